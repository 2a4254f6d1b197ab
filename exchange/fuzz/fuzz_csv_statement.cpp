#include "exchange/CsvStatement.h"

#include <cstddef>
#include <cstdint>
#include <set>

using namespace kestrava;

// Decodes the bytes, proposes a mapping and reads the records with it. Every record must carry a date
// of eight digits, a plain amount, an id that fits its field and is unique in the file; a saved mapping
// must come back from the settings as it was.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (looksBinary(bytes))
        return 0;
    const DecodedCsvText decoded = decodeCsvBytes(bytes);
    const CsvDetection detection = detectCsvMapping(decoded.text);
    const std::optional<CsvMapping> back = CsvMapping::deserialize("", detection.mapping.serialize());
    if (!back || back->serialize() != detection.mapping.serialize())
        __builtin_trap();
    if (!detection.mapping.problem().empty())
        return 0;
    const CsvStatement statement = csvStatement(detection.rows, detection.mapping, "fuzz");
    std::set<std::string> ids;
    for (const StatementTransaction& t : statement.records) {
        if (t.dt_posted.size() != 8 || t.trn_amt.empty() || t.fit_id.empty() || t.fit_id.size() > 126
            || t.payee_name.size() > 126 || t.check_num.size() > 63 || !ids.insert(t.fit_id).second)
            __builtin_trap();
        for (const char c : t.trn_amt)
            if (c != '-' && c != '.' && (c < '0' || c > '9'))
                __builtin_trap();
    }
    return 0;
}
