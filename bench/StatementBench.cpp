// Reading a 50 MB bank statement: the OFX scanner and reader over bytes in memory, and the same
// through the file reader (64 KB reads from the page cache), in the SGML and XML forms.
#include "exchange/OfxStatementReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace kestrava::bench {

namespace {

    // A lower bound: the loop in statement() tests the size before each record, so the text ends
    // past it by part of a record and the closing tags.
    constexpr std::size_t kTarget = 50u * 1024 * 1024;

    /// A statement of about 50 MB with transactions like the banks write them.
    std::string statement(bool xml)
    {
        std::string text = xml ? "<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\n<OFX>\n"
                               : "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX>\r\n";
        // Writes one element with its value. The SGML form ends a value at the line break, while
        // the XML form adds the closing tag, so fewer XML records fit into the same number of
        // bytes.
        const auto leaf = [&](const char* tag, const std::string& value) {
            text += '<';
            text += tag;
            text += '>';
            text += value;
            if (xml) {
                text += "</";
                text += tag;
                text += '>';
            }
            text += "\r\n";
        };
        text += "<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STMTRS>\r\n<CURDEF>USD\r\n<BANKACCTFROM>\r\n";
        leaf("BANKID", "121000248");
        leaf("ACCTID", "1234567890");
        leaf("ACCTTYPE", "CHECKING");
        text += "</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n";
        for (long n = 0; text.size() < kTarget; ++n) {
            text += "<STMTTRN>\r\n";
            leaf("TRNTYPE", n % 3 ? "DEBIT" : "CHECK");
            // Adding 10 keeps both parts at two digits without padding: months 10 to 12, days 10
            // to 28. For n = 20 the date starts with 20241211.
            leaf("DTPOSTED", "2024" + std::to_string(10 + n % 3) + std::to_string(10 + n % 19) + "120000.000[-5:EST]");
            // The cents run from 10 to 99 for the same reason; n = 1000 gives -3.20.
            leaf("TRNAMT", "-" + std::to_string(n % 997) + "." + std::to_string(10 + n % 90));
            // The large base keeps the number at ten digits, and adding n makes the identifier
            // different in each record.
            leaf("FITID", "2024" + std::to_string(1000000000 + n));
            if (n % 3 == 0)
                leaf("CHECKNUM", std::to_string(1000 + n % 9000));
            leaf("NAME", "POS PURCHASE " + std::to_string(n % 5000) + " SUPERMARKET");
            leaf("MEMO", "CARD 1234 TERMINAL " + std::to_string(n % 77) + " CITY NAME ST");
            text += "</STMTTRN>\r\n";
        }
        text += "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
        return text;
    }

    // The first call builds both forms, whichever is asked for, and they stay in memory until the
    // program ends. The benchmarks call it ahead of their loops, so building the text is not
    // measured.
    const std::string& cached(bool xml)
    {
        static const std::string sgml = statement(false);
        static const std::string xmlText = statement(true);
        return xml ? xmlText : sgml;
    }

    void BM_ParseStatement(benchmark::State& state)
    {
        const std::string& text = cached(state.range(0) != 0);
        std::size_t records = 0;
        for (auto _ : state) {
            // A new list for each pass, so records do not pile up and the count is that of one
            // pass. Freeing the list falls within the measured time.
            StatementList list;
            OfxStatementReader::readBytes(text, list);
            records = list.size();
            benchmark::DoNotOptimize(list.size());
        }
        state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
        state.counters["records"] = double(records);
        state.SetLabel(state.range(0) ? "xml" : "sgml");
    }
    BENCHMARK(BM_ParseStatement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

    /// The scanner alone: elements counted, nothing kept.
    class CountingSink final : public OfxTagScanner::Sink
    {
    public:
        bool element(const OfxTagScanner&, const OfxTagScanner::Element& element) override
        {
            // The comparison adds 1 for a leaf and 0 for any other kind.
            count += element.kind == OfxTagScanner::Kind::Leaf;
            return true;
        }
        std::size_t count = 0;
    };

    // Runs over the same text as BM_ParseStatement, so the gap between the two shows what making
    // the records costs on top of scanning.
    void BM_ScanStatement(benchmark::State& state)
    {
        const std::string& text = cached(state.range(0) != 0);
        for (auto _ : state) {
            // Sink and scanner are made anew for each pass, so the count starts at zero and no
            // scanner state carries over.
            CountingSink sink;
            OfxTagScanner scanner(sink);
            scanner.feed(text);
            scanner.finish();
            benchmark::DoNotOptimize(sink.count);
        }
        state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
        state.SetLabel(state.range(0) ? "xml" : "sgml");
    }
    BENCHMARK(BM_ScanStatement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

    void BM_ReadStatementFile(benchmark::State& state)
    {
        const std::string& text = cached(false);
        // A writable array, because mkstemp replaces the X characters in place with the name it
        // chose.
        char path[] = "/tmp/kestrava-bench-statement-XXXXXX";
        const int fd = ::mkstemp(path);
        if (fd < 0) {
            state.SkipWithError("cannot make a temporary file");
            return;
        }
        ::close(fd);
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the first read. Its pages were just written, so the reads normally come
        // from memory and not from the disk.
        std::ofstream(path, std::ios::binary) << text;
        for (auto _ : state) {
            StatementList list;
            OfxStatementReader reader;
            reader.read(path, list);
            benchmark::DoNotOptimize(list.size());
        }
        // Removed only after the loop, as each iteration reads the same file again.
        std::remove(path);
        state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    }
    BENCHMARK(BM_ReadStatementFile)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kestrava::bench

BENCHMARK_MAIN();
