/*
 * Streams a JSON array of flat objects straight to an output stream, keeping only two flags
 * between calls. The constructor writes the opening bracket and the destructor the closing one, so
 * the text is complete only once the writer goes out of scope. Callers put their field calls
 * between beginObject and endObject, and the flags decide where commas go.
 */
#include "Json.h"

#include <cmath>
#include <cstdio>

namespace kestrava::cli {

JsonArrayWriter::JsonArrayWriter(std::ostream& out)
    : m_out(out)
{
    m_out << '[';
}

JsonArrayWriter::~JsonArrayWriter()
{
    // With no object written the result is "[]" on one line; otherwise the last object's line has
    // to be ended first.
    m_out << (m_firstObject ? "]\n" : "\n]\n");
}

void JsonArrayWriter::beginObject()
{
    m_out << (m_firstObject ? "\n  {" : ",\n  {");
    m_firstObject = false;
    // Starts afresh for each object, so its first key gets no comma in front.
    m_firstField = true;
}

void JsonArrayWriter::endObject()
{
    m_out << '}';
}

void JsonArrayWriter::key(std::string_view name)
{
    if (!m_firstField)
        m_out << ", ";
    m_firstField = false;
    m_out << quote(name) << ": ";
}

void JsonArrayWriter::field(std::string_view name, std::string_view value)
{
    key(name);
    m_out << quote(value);
}

void JsonArrayWriter::field(std::string_view name, long long value)
{
    key(name);
    m_out << value;
}

void JsonArrayWriter::field(std::string_view name, double value)
{
    key(name);
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        m_out << "null";
        return;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    m_out << buffer;
}

void JsonArrayWriter::field(std::string_view name, bool value)
{
    key(name);
    m_out << (value ? "true" : "false");
}

std::string JsonArrayWriter::quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    return out + '"';
}

} // namespace kestrava::cli
