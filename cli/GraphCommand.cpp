// The graphs: one chart of the database computed as the graphs window computes it, printed as a
// table, as JSON or written as comma-separated values.
#include "CliContext.h"
#include "Commands.h"
#include "Json.h"
#include "TablePrinter.h"
#include "core/TextUtil.h"
#include "reports/ChartComputation.h"
#include "reports/ChartParameters.h"

#ifdef KESTRAVA_CHART_PNG
#include "reports/ui/ChartPng.h"
#endif

#include <cctype>
#include <charconv>
#include <sstream>

namespace kestrava::cli {

namespace {

    const char* const kUsage
        = "graph DB --rows R --columns C [--account NAME] [--dates CHOICE | --from DATE --to DATE] "
          "[--mode spent|budgeted] [--type T] [--csv FILE] [--png FILE [--size WxH]] [--json]";

    // Used when --png comes without --size: cmdGraph starts from a default PngSize, and pngSizeOf
    // replaces it only when the option is given.
    constexpr int kDefaultPngWidth = 800;
    constexpr int kDefaultPngHeight = 500;
    // Applies to each side on its own, so the largest picture is 8000 by 8000, or 64 million
    // pixels.
    constexpr int kLargestPngSide = 8000;

    struct PngSize
    {
        int width = kDefaultPngWidth;
        int height = kDefaultPngHeight;
    };

    /// "WxH" in pixels, each side from 1 to 8000.
    std::optional<PngSize> pngSizeOf(const std::string& text)
    {
        PngSize size;
        const char* end = text.data() + text.size();
        // from_chars skips no blanks and reports overflow as an error. It leaves afterWidth on the
        // first unused character: for "1024x768" that is the 'x'. A bare "1024" stops at end,
        // which has to be tested before the pointer is read.
        const auto [afterWidth, widthError] = std::from_chars(text.data(), end, size.width);
        if (widthError != std::errc() || afterWidth == end || (*afterWidth != 'x' && *afterWidth != 'X'))
            return std::nullopt;
        // The height must use up the rest of the text, so "800x600px" is refused, and so is "800x"
        // with nothing after the separator.
        const auto [afterHeight, heightError] = std::from_chars(afterWidth + 1, end, size.height);
        if (heightError != std::errc() || afterHeight != end)
            return std::nullopt;
        // from_chars accepts a minus sign for an int, so "-5x10" gets this far and is stopped by
        // the lower bound.
        if (size.width < 1 || size.height < 1 || size.width > kLargestPngSide || size.height > kLargestPngSide)
            return std::nullopt;
        return size;
    }

    // True only when the picture was drawn and the file written. Built without KESTRAVA_CHART_PNG,
    // it shows a message and returns false, so cmdGraph ends with ExitFailed.
    bool writePng(CliContext& c, const ChartGrid& grid, ChartType type, const PngSize& size, const std::string& path)
    {
#ifdef KESTRAVA_CHART_PNG
        ChartPngRequest request;
        request.width = size.width;
        request.height = size.height;
        // The value labels lead with the same symbol as the program's amounts.
        request.currencySymbol = utf8Left(c.formats().formatAmount(0, false, true, false), 1);
        const std::string png = chartPng(grid, type, request);
        // An empty result means that nothing was drawn; the path is then left untouched and the
        // message names it.
        if (!png.empty())
            return c.writeFile(path, png);
        c.ui().showMessage("Cannot draw the chart for " + path);
#else
        (void)grid;
        (void)type;
        (void)size;
        (void)path;
        c.ui().showMessage("This kestrava-cli was built without Qt and cannot draw charts");
#endif
        return false;
    }

    /// Lower case, with blanks, dashes and brackets dropped: "Bar (Vertical)" and "bar-vertical" match.
    std::string squeezed(std::string_view text)
    {
        std::string out;
        for (char ch : text) {
            // The casts are needed because isalnum and tolower are undefined for negative values,
            // which a plain char can hold for a byte of UTF-8 text.
            if (std::isalnum(static_cast<unsigned char>(ch)))
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        return out;
    }

    /// A list entry given by its number or its text; -1 when neither.
    template <typename Names> int choiceOf(const std::string& text, const Names& names)
    {
        // At most three digits, so stoi cannot overflow. Numbers count from 0: with five names "4"
        // picks the last one and "5" gives -1 without being tried as a name.
        if (!text.empty() && text.size() < 4 && text.find_first_not_of("0123456789") == std::string::npos) {
            const int n = std::stoi(text);
            return n < int(names.size()) ? n : -1;
        }
        // Both sides are squeezed before comparing, and the first match wins if two names squeeze
        // to the same text.
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (squeezed(names[i]) == squeezed(text))
                return int(i);
        }
        return -1;
    }

    // Works like choiceOf, except that a number goes to chartTypeOf and is not taken as a position
    // in chartTypeOrder(). Only names are looked up by walking that order.
    std::optional<ChartType> typeOf(const std::string& text)
    {
        if (!text.empty() && text.size() < 4 && text.find_first_not_of("0123456789") == std::string::npos)
            return chartTypeOf(std::stoi(text));
        for (ChartType type : chartTypeOrder()) {
            if (squeezed(chartTypeName(type)) == squeezed(text))
                return type;
        }
        return std::nullopt;
    }

    // Quotes a field only when it holds a comma, a quote or a line feed, and doubles the quotes
    // inside. Plain text comes back unchanged, while 5" pipe becomes "5"" pipe".
    std::string csvField(const std::string& text)
    {
        if (text.find_first_of(",\"\n") == std::string::npos)
            return text;
        std::string quoted = "\"";
        for (char ch : text)
            quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        return quoted + "\"";
    }

    // A grid may carry fewer labels than rows or columns; the missing ones come back empty instead
    // of reading past the end. The index must not be negative, which holds for the callers since
    // they count from 0.
    std::string labelOf(const std::vector<std::string>& labels, int index)
    {
        return index < int(labels.size()) ? labels[std::size_t(index)] : std::string();
    }

    // The header line begins with a comma because the first field of each later line is the row
    // label. Two columns Jan and Feb give ",Jan,Feb", then lines such as "Food,10,20".
    std::string csvText(const ChartGrid& grid)
    {
        std::ostringstream out;
        for (int c = 0; c < grid.columns; ++c)
            out << ',' << csvField(labelOf(grid.columnLabels, c));
        out << "\r\n";
        for (int r = 0; r < grid.rows; ++r) {
            out << csvField(labelOf(grid.rowLabels, r));
            for (int c = 0; c < grid.columns; ++c)
                out << ',' << grid.at(r, c);
            out << "\r\n";
        }
        return out.str();
    }

    // Writes a single object by hand and borrows only the quoting of JsonArrayWriter. The values
    // are nested by row, so values[r][c] matches grid.at(r, c).
    void printJson(const ChartGrid& grid, ChartType type, std::ostream& out)
    {
        const auto list = [&out](const std::vector<std::string>& texts) {
            out << '[';
            for (std::size_t i = 0; i < texts.size(); ++i)
                out << (i ? ", " : "") << JsonArrayWriter::quote(texts[i]);
            out << ']';
        };
        out << "{\n  \"title\": " << JsonArrayWriter::quote(grid.title)
            << ",\n  \"subtitle\": " << JsonArrayWriter::quote(grid.subtitle)
            << ",\n  \"type\": " << JsonArrayWriter::quote(chartTypeName(type)) << ",\n  \"rows\": " << grid.rows
            << ",\n  \"columns\": " << grid.columns << ",\n  \"row_labels\": ";
        // The label lists go out exactly as the grid holds them, whereas the table and the CSV
        // take one label per row and column and leave a missing one blank.
        list(grid.rowLabels);
        out << ",\n  \"column_labels\": ";
        list(grid.columnLabels);
        out << ",\n  \"values\": [";
        for (int r = 0; r < grid.rows; ++r) {
            out << (r ? ",\n    [" : "\n    [");
            for (int c = 0; c < grid.columns; ++c)
                out << (c ? ", " : "") << grid.at(r, c);
            out << ']';
        }
        // With no rows the bracket closes on the same line, giving an empty list.
        out << (grid.rows ? "\n  ]\n}\n" : "]\n}\n");
    }

    void printTable(const ChartGrid& grid, std::ostream& out)
    {
        out << grid.title << '\n' << grid.subtitle << '\n';
        // The untitled first column holds the row labels, so each row added below has grid.columns
        // + 1 cells, as many as there are titles.
        std::vector<TablePrinter::Column> titles { { "" } };
        for (int c = 0; c < grid.columns; ++c)
            titles.push_back({ labelOf(grid.columnLabels, c), true });
        TablePrinter table(titles);
        for (int r = 0; r < grid.rows; ++r) {
            std::vector<std::string> row { labelOf(grid.rowLabels, r) };
            for (int c = 0; c < grid.columns; ++c)
                row.push_back(std::to_string(grid.at(r, c)));
            table.addRow(std::move(row));
        }
        table.print(out);
    }

    /// The chart parameters of the command line; nothing after a usage line or a message.
    std::optional<ChartParameters> parametersOf(CliContext& c, int& exitCode)
    {
        // Set ahead of the checks so that each early return carries the right code: wrong usage
        // until the options are understood, failure from the opening of the database on. The
        // caller reads it only when no parameters come back.
        exitCode = ExitUsage;
        ChartParameters p;
        const auto rows = c.args().value("rows");
        const auto columns = c.args().value("columns");
        // The order of the tests matters: both options are known to be present before either is
        // dereferenced. The -1 of choiceOf then turns an unknown row or column into a usage line.
        if (!rows || !columns || (p.rows = choiceOf(*rows, chartRowNames())) < 0
            || (p.columns = choiceOf(*columns, chartColumnNames())) < 0) {
            c.usage(kUsage);
            return std::nullopt;
        }
        if (auto mode = c.args().value("mode")) {
            if (*mode != "spent" && *mode != "budgeted") {
                c.usage(kUsage);
                return std::nullopt;
            }
            p.expenseMode = *mode == "spent" ? ModeSpent : ModeBudgeted;
        }
        if (auto type = c.args().value("type")) {
            const auto chosen = typeOf(*type);
            if (!chosen) {
                c.usage(kUsage);
                return std::nullopt;
            }
            p.type = *chosen;
        }
        const auto dates = c.args().value("dates");
        // Either date alone is enough to make the range custom, and a custom range cannot be
        // combined with --dates.
        const bool custom = c.args().has("from") || c.args().has("to");
        if (dates && custom) {
            c.usage(kUsage);
            return std::nullopt;
        }
        // With no date option at all the chart covers the year to date. An unknown --dates text
        // leaves -1 here, caught just below.
        p.dates = custom ? DatesCustom : dates ? choiceOf(*dates, chartDateNames()) : DatesYearToDate;
        if (p.dates < 0) {
            c.usage(kUsage);
            return std::nullopt;
        }
        exitCode = ExitFailed;
        if (!c.openDatabase(true))
            return std::nullopt;
        if (auto name = c.args().value("account")) {
            // Names can only be looked up once the database is open. An account whose number is
            // not positive is refused with the same message as an unknown name.
            const AccountRecord* account = c.db().accounts.byName(*name);
            if (!account || account->acc_no <= 0) {
                c.ui().showMessage("Invalid or Ambiguous Account name");
                return std::nullopt;
            }
            p.account = account->acc_no;
        }
        // Fills both ends first, so that --from or --to can then replace its own end. With only
        // --from, the other end stays as it was set here or by ChartParameters.
        if (const auto range = chartDatesOf(p.dates, c.clock().now())) {
            p.from = range->from;
            p.to = range->to;
        }
        if (auto from = c.args().value("from")) {
            const auto value = c.parseDate(*from, TimeOfDay::StartOfDay);
            if (!value)
                return std::nullopt;
            p.from = *value;
        }
        if (auto to = c.args().value("to")) {
            // Read as the end of the day, while --from is read as the start, so that both named
            // days belong to the range.
            const auto value = c.parseDate(*to, TimeOfDay::EndOfDay);
            if (!value)
                return std::nullopt;
            p.to = *value;
        }
        // Checked last because it judges columns, rows and account together, and the account is
        // known only after the lookup.
        if (const std::string problem = chartSettingsProblem(p.columns, p.rows, p.account); !problem.empty()) {
            c.ui().showMessage(problem);
            return std::nullopt;
        }
        return p;
    }

} // namespace

int cmdGraph(CliContext& c)
{
    if (c.args().positional().size() != 1)
        return c.usage(kUsage);
    // Holds the default size unless --size is given; an unreadable size empties it. It is checked
    // even without --png, and before parametersOf opens the database.
    std::optional<PngSize> pngSize = PngSize {};
    if (auto size = c.args().value("size"))
        pngSize = pngSizeOf(*size);
    if (!pngSize)
        return c.usage(kUsage);
    int exitCode = ExitDone;
    const std::optional<ChartParameters> p = parametersOf(c, exitCode);
    if (!p)
        return exitCode;
    const std::optional<ChartGrid> grid = computeChart(c.db(), *p, c.formats(), c.ui(), DateValue(c.clock().now()));
    if (!grid)
        return ExitFailed;
    // The files come before the printed output. If the picture fails, a CSV file already written
    // stays, but no table or JSON is printed.
    if (auto file = c.args().value("csv")) {
        if (!c.writeFile(*file, csvText(*grid)))
            return ExitFailed;
    }
    if (auto file = c.args().value("png")) {
        if (!writePng(c, *grid, p->type, *pngSize, *file))
            return ExitFailed;
    }
    if (c.json())
        printJson(*grid, p->type, c.out());
    else
        printTable(*grid, c.out());
    return ExitDone;
}

} // namespace kestrava::cli
