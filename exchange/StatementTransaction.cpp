#include "StatementTransaction.h"

namespace kestrava {

void assignStatementField(std::string& field, std::size_t width, std::string_view value)
{
    value = value.substr(0, value.find('\0'));
    if (width == StatementTransaction::kLongField) {
        if (value.size() >= width)
            value = value.substr(0, width - 2);
    } else {
        value = value.substr(0, width - 1);
    }
    field.assign(value);
}

} // namespace kestrava
