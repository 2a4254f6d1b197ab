#include "QifLineSource.h"

#include "core/TextUtil.h"

namespace kestrava {

namespace {

    // Enough bytes for kMaxLine characters of any width; the rest of a longer line is passed over.
    constexpr std::size_t kMaxBytes = QifLineSource::kMaxLine * 4;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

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
    m_raw.clear();
    int c = get();
    if (c == kEnd)
        return Result::End;
    ++m_lineNumber;
    std::size_t length = 0;
    bool nul = false;
    // The text of a line ends at a NUL byte, as C strings do; what follows it up to the line end is not read.
    while (c != kEnd && c != '\n' && c != '\r') {
        if (c == 0)
            nul = true;
        if (!nul && ++length <= kMaxBytes + 3)
            m_raw.push_back(char(c));
        c = get();
    }
    if (c == '\r' && m_in.sgetc() == '\n')
        get();
    std::string_view raw = m_raw;
    if (m_lineNumber == 1 && raw.starts_with(kByteOrderMark))
        raw.remove_prefix(kByteOrderMark.size());
    // A line kept only in part may end inside a character: that character is not part of the test.
    if (raw.size() > kMaxBytes)
        raw = withoutCutCharacter(raw.substr(0, kMaxBytes));
    line = decodedText(raw);
    // A line of at most kMaxLine bytes has at most as many characters: most lines are not counted.
    if (line.size() <= kMaxLine || utf8Length(line) <= kMaxLine)
        return Result::Line;
    line = utf8Left(line, kMaxLine);
    return Result::TooLong;
}

} // namespace kestrava
