#pragma once

#include <istream>
#include <string>

namespace kestrava {

/// The lines of a QIF file, decoded: a line that is valid UTF-8 is taken as it is, any other line
/// is read as Windows-1252 (the 8-bit files of older programs), so that every text stored from the
/// file is UTF-8. A line ends at LF, CR or CR LF, so files from every system read alike; a line
/// holds text only up to its first NUL byte; a byte-order mark in front of the first line is not
/// part of it. Lines are limited to 255 characters of text.
class QifLineSource
{
public:
    static constexpr std::size_t kMaxLine = 255;

    enum class Result
    {
        Line, ///< line holds the next line without its end
        TooLong, ///< the line is longer than kMaxLine: line holds its first kMaxLine characters
        End, ///< no more lines
    };

    explicit QifLineSource(std::istream& in);

    Result next(std::string& line);
    /// Lines read so far, counting from 1 for the first.
    int lineNumber() const { return m_lineNumber; }
    long long bytesRead() const { return m_bytes; }

private:
    int get();

    std::streambuf& m_in;
    int m_lineNumber = 0;
    long long m_bytes = 0;
    std::string m_raw;
};

} // namespace kestrava
