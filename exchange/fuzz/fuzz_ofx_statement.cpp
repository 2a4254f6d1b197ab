#include "exchange/OfxStatementReader.h"

#include <cstddef>
#include <cstdint>

using namespace kestrava;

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
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (pieces[i].fit_id != whole[i].fit_id || pieces[i].memo != whole[i].memo || whole[i].fit_id.size() > 127
            || whole[i].trn_amt.size() > 63)
            __builtin_trap();
    }
    return 0;
}
