/*
 * Converts an account record to and from a fixed-size byte image, and maps account type codes to a
 * real-funds flag and a display name. toImage() and fromImage() share the Offset constants and
 * store numbers in little-endian order, so a field must keep the same offset and width in both.
 * The transaction count is the exception, as it is written but not read back.
 */
#include "AccountRecord.h"

#include "Endian.h"

#include <cstring>

namespace kestrava {

AccountRecord::Image AccountRecord::toImage() const
{
    // Starts from zeros, so bytes that no field covers have a fixed value and equal records give
    // equal images.
    Image image {};
    std::uint8_t* p = image.data();
    writeLE(p + Offset::file_pos, file_pos);
    writeLE(p + Offset::acc_no, acc_no);
    writeLE(p + Offset::deleted, deleted);
    writeLE(p + Offset::open_date, open_date);
    writeLE(p + Offset::close_date, close_date);
    p[Offset::type] = std::uint8_t(type);
    p[Offset::real_funds] = real_funds;
    p[Offset::reconcile] = std::uint8_t(reconcile);
    writeLE(p + Offset::start_bal, start_bal);
    writeLE(p + Offset::range_start_bal, range_start_bal);
    writeLE(p + Offset::budget_amt, budget_amt);
    writeLE(p + Offset::range_budget, range_budget);
    writeLE(p + Offset::range_debits, range_debits);
    writeLE(p + Offset::range_credits, range_credits);
    writeLE(p + Offset::balance, balance);
    writeLE(p + Offset::reconciled_bal, reconciled_bal);
    // The list itself lives in memory only; its count is recorded as the 16-bit field it was.
    writeLE(p + Offset::trn_count, std::int16_t(trns.size() > 32767 ? 32767 : trns.size()));
    writeLE(p + Offset::last_check_no, last_check_no);
    writeLE(p + Offset::premerge_bal, premerge_bal);
    // Copies the whole array, including whatever follows the terminator. The size comes from the
    // member, so changing the array's length changes the image as well.
    std::memcpy(p + Offset::name, name, sizeof(name));
    writeLE(p + Offset::budget_avg, budget_avg);
    std::memcpy(p + Offset::acc_number, acc_number, sizeof(acc_number));
    return image;
}

AccountRecord AccountRecord::fromImage(const Image& image)
{
    const std::uint8_t* p = image.data();
    AccountRecord r;
    r.file_pos = readLE<std::int32_t>(p + Offset::file_pos);
    r.acc_no = readLE<std::int16_t>(p + Offset::acc_no);
    r.deleted = readLE<std::int32_t>(p + Offset::deleted);
    r.open_date = readLE<std::int32_t>(p + Offset::open_date);
    r.close_date = readLE<std::int32_t>(p + Offset::close_date);
    r.type = char(p[Offset::type]);
    r.real_funds = p[Offset::real_funds];
    r.reconcile = char(p[Offset::reconcile]);
    r.start_bal = readLE<double>(p + Offset::start_bal);
    r.range_start_bal = readLE<double>(p + Offset::range_start_bal);
    r.budget_amt = readLE<double>(p + Offset::budget_amt);
    r.range_budget = readLE<double>(p + Offset::range_budget);
    r.range_debits = readLE<double>(p + Offset::range_debits);
    r.range_credits = readLE<double>(p + Offset::range_credits);
    r.balance = readLE<double>(p + Offset::balance);
    r.reconciled_bal = readLE<double>(p + Offset::reconciled_bal);
    // The count stored before this field is skipped, so trns is left as a new record has it.
    // toImage() caps that count at 32767, since 40000 would turn into -25536 in 16 bits.
    r.last_check_no = readLE<std::int16_t>(p + Offset::last_check_no);
    r.premerge_bal = readLE<double>(p + Offset::premerge_bal);
    std::memcpy(r.name, p + Offset::name, sizeof(r.name));
    // An image may fill the field with no terminator. The last byte is overwritten so that the
    // name can be read as a C string, at the cost of that byte in a full-length name.
    r.name[sizeof(r.name) - 1] = 0;
    r.budget_avg = readLE<double>(p + Offset::budget_avg);
    std::memcpy(r.acc_number, p + Offset::acc_number, sizeof(r.acc_number));
    r.acc_number[sizeof(r.acc_number) - 1] = 0;
    return r;
}

// Checking, bank and asset accounts give 1. Credit cards, income, expense and unknown codes give
// 0.
std::uint8_t realFundsOf(AccountType type)
{
    return (type == 'C' || type == 'B' || type == 'A') ? 1 : 0;
}

// An unknown code gives an empty string rather than null, so the result can be printed without a
// test. The names are string literals and must not be freed.
const char* typeName(AccountType type)
{
    switch (type) {
    case 'C':
        return "Checking";
    case 'B':
        return "Bank";
    case 'I':
        return "Income";
    case 'E':
        return "Expense";
    case 'V':
        return "Credit Card";
    case 'A':
        return "Asset";
    default:
        return "";
    }
}

} // namespace kestrava
