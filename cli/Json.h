/*
 * Declares a writer that keeps a reference to its stream, which must therefore outlive it.
 */
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace kestrava::cli {

/// A minimal streaming writer for the --json listings: arrays of flat objects.
class JsonArrayWriter
{
public:
    explicit JsonArrayWriter(std::ostream& out);
    ~JsonArrayWriter();

    void beginObject();
    void endObject();
    void field(std::string_view key, std::string_view value);
    // Without this overload a string literal would become a bool, because that built-in conversion
    // is preferred to the one that constructs a string_view.
    void field(std::string_view key, const char* value) { field(key, std::string_view(value)); }
    void field(std::string_view key, long long value);
    // An int would otherwise be ambiguous between long long, double and bool.
    void field(std::string_view key, int value) { field(key, static_cast<long long>(value)); }
    void field(std::string_view key, double value);
    void field(std::string_view key, bool value);

    static std::string quote(std::string_view text);

private:
    void key(std::string_view name);
    std::ostream& m_out;
    bool m_firstObject = true;
    bool m_firstField = true;
};

} // namespace kestrava::cli
