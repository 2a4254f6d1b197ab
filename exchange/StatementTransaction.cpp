/*
 * Cuts statement values to the byte width of their field.
 */
#include "StatementTransaction.h"

#include "core/Utf8Text.h"

namespace kestrava {

void assignStatementField(std::string& field, std::size_t width, std::string_view value)
{
    value = value.substr(0, value.find('\0'));
    if (width == StatementTransaction::kLongField) {
        // A value of 127 bytes stays whole, one of 128 is cut to 126 or fewer.
        if (value.size() >= width)
            value = utf8Fit(value, width - 2);
    } else {
        value = utf8Fit(value, width - 1);
    }
    field.assign(value);
}

} // namespace kestrava
