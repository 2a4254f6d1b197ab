#pragma once

#include "core/AccountRecord.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrava {

/// The leading decimal number of the text, as the C library reads it ("12.5abc" is 12.5); 0 when
/// the text does not begin with one. Independent of the process locale.
double qifNumber(std::string_view text);
/// The leading integer of the text; 0 when there is none.
long leadingInteger(std::string_view text);
/// A T or $ line's amount: the leading number of its first 29 characters without their ',' and
/// '$' (text after the number, such as a cleared flag run on from a missing line end, is not part
/// of it); an empty value is 0. None when the value holds no number, an exponent, or a number the
/// files cannot hold.
std::optional<double> qifAmount(std::string_view value);

/// What an L or Y line names.
struct QifName
{
    std::string name;
    /// 'B' for a bracketed account, 'A' for an asset (Y lines), 'E' for a category.
    AccountType type = 'E';
    std::string subCategory;
};
QifName qifName(char code, std::string_view value);

/// Splits "Bills:Phone:Mobile" into "Bills:Phone" and "Mobile" at the last ':' after the first
/// character; a value without such a colon is all name.
void splitSubCategory(std::string_view value, std::string& name, std::string& subCategory);

} // namespace kestrava
