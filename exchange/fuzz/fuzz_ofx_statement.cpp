#include "core/Clock.h"
#include "core/Formats.h"
#include "core/LocaleFacilities.h"
#include "exchange/OfxStatementReader.h"
#include "exchange/StatementImport.h"
#include "tests/support/SilentUserInterface.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace kestrava;

namespace {

/// A finite amount, never NaN or infinite. (Amounts beyond what a double holds to the cent, about
/// 9e13, still pass the readers: a bound here waits for the one amount reader to refuse them.)
bool holdable(double amount)
{
    return std::isfinite(amount);
}

/// The amounts and the date as the import reads them from the record: the amounts holdable, the
/// date refused (0) or one the files hold.
bool readsSoundly(const StatementTransaction& record, const Formats& formats)
{
    double debit = 0, credit = 0;
    StatementImport::amounts(record, debit, credit);
    if (!holdable(debit) || !holdable(credit))
        return false;
    const DateValue date = formats.parseDate(record.dt_posted, "yyyymmdd", TimeOfDay::StartOfDay);
    return date >= 0;
}

} // namespace

// Reads the bytes as a statement file twice: whole, and in pieces cut where the first byte says, so
// that every piece boundary of the scanner's states is reached. Both readings must agree.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    StatementList whole;
    OfxStatementReader::readBytes(bytes, whole);

    const std::size_t piece = size > 0 ? std::size_t(data[0] % 17) + 1 : 1;
    StatementList pieces;
    OfxStatementParser parser(pieces);
    for (std::size_t at = 0; at < size; at += piece)
        parser.feed(bytes.substr(at, piece));
    parser.finish();
    if (pieces.size() != whole.size())
        __builtin_trap();
    test::SilentUserInterface ui;
    const StaticLocale locale = StaticLocale::enUS();
    const FixedClock clock(secondsFromCivil(2005, 6, 10, 12));
    const Formats formats(ui, locale, clock);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (pieces[i].fit_id != whole[i].fit_id || pieces[i].memo != whole[i].memo || whole[i].fit_id.size() > 127
            || whole[i].trn_amt.size() > 63 || !readsSoundly(whole[i], formats))
            __builtin_trap();
    }
    return 0;
}
