/*
 * Converts an account's figures and a date range into finished texts with their end columns, so
 * that drawing needs no further account logic. Without an account only the name is set and
 * `noAccount` keeps its default of true.
 */
#include "PrintHeader.h"

#include "core/AccountRecord.h"
#include "core/Formats.h"
#include "core/TextUtil.h"

namespace kestrava {

namespace {

    constexpr double kWideValue = 99999999.99;

    PrintHeader::Figure figure(const Formats& formats, const char* label, double value, bool shown, int column,
                               int line, int shift)
    {
        // `column` picks from both tables, so it must be 0 to 2. The shift moves only the label:
        // column 1 with shift 2 ends its label at 32 while the value still ends at 47.
        static constexpr int labelEnds[] = { 7, 34, 62 };
        static constexpr int valueEnds[] = { 20, 47, 75 };
        PrintHeader::Figure f;
        f.label = label;
        f.value = shown ? formats.formatAmount(value, true, false, false) : "n/a";
        f.red = shown && Formats::isRedAmount(value);
        f.labelEnd = labelEnds[column] - shift;
        f.valueEnd = valueEnds[column];
        f.line = line;
        return f;
    }

} // namespace

PrintHeader PrintHeader::build(const Formats& formats, const DateRange& range, const AccountRecord* account)
{
    PrintHeader header;
    if (!account) {
        header.name = "NO ACCOUNT SELECTED";
        return header;
    }
    header.noAccount = false;
    header.name = shownText(account->name);
    header.fromText = formats.fromLabel(range);
    header.toText = formats.toLabel(range);
    const bool special = account->acc_no < 0;
    header.typeLine = special ? "(Special account)" : "(" + std::string(typeName(account->type)) + " Account)";
    // One value above the limit shifts all six labels, which keeps the two lines aligned with each
    // other.
    const bool wide
        = account->range_debits > kWideValue || account->range_credits > kWideValue || account->balance > kWideValue;
    const int shift = wide ? 2 : 0;
    // A negative account number replaces the start and end balance with "n/a". An Income account
    // has no end balance either, and the reconciled balance needs the 'Y' mark.
    header.figures = {
        figure(formats, "Start Bal:", account->range_start_bal, !special, 0, 0, shift),
        figure(formats, "Budget:", account->range_budget, true, 1, 0, shift),
        figure(formats, "Rec Bal:", account->reconciled_bal, account->reconcile == 'Y', 2, 0, shift),
        figure(formats, "Debit:", account->range_debits, true, 0, 1, shift),
        figure(formats, "Credit:", account->range_credits, true, 1, 1, shift),
        figure(formats, "End Bal:", account->balance, !special && account->type != 'I', 2, 1, shift),
    };
    return header;
}

} // namespace kestrava
