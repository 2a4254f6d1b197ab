#include "QifLineSource.h"

namespace kestrava {

QifLineSource::QifLineSource(std::istream& in)
    : m_in(*in.rdbuf())
{
}

int QifLineSource::get()
{
    const int c = m_in.sbumpc();
    if (c != std::char_traits<char>::eof())
        ++m_bytes;
    return c;
}

QifLineSource::Result QifLineSource::next(std::string& line)
{
    constexpr int kEnd = std::char_traits<char>::eof();
    line.clear();
    int c = get();
    if (c == kEnd)
        return Result::End;
    ++m_lineNumber;
    std::size_t length = 0;
    bool cut = false;
    // The text of a line ends at a NUL byte, as C strings do; what follows it up to the line end is not read.
    while (c != kEnd && c != '\n' && c != '\r') {
        if (c == 0)
            cut = true;
        if (!cut && ++length <= kMaxLine)
            line.push_back(char(c));
        c = get();
    }
    if (c == '\r' && m_in.sgetc() == '\n')
        get();
    return length > kMaxLine ? Result::TooLong : Result::Line;
}

} // namespace kestrava
