// The graphs through kestrava-cli: the chart as a table, JSON and CSV, and its refusals.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace kestrava::test;

namespace {

// Checks the graph command by its results: labels and figures in JSON and CSV, the size of a PNG
// picture, and the refusals. The fixture stores one income and three payments spread over March
// and April 2005, with amounts that have cents, so that the grouping and the whole-number figures
// can both be verified. Pictures are not compared by content; a small reader takes their
// dimensions from the file header. Exit code 1 stands for a request that cannot be carried out and
// 2 for a command line that is not accepted.
class CliGraph : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cli.ok({ "new", db });
        for (const auto& [name, type] : std::vector<std::pair<std::string, std::string>> {
                 { "Checking", "C" }, { "Salary", "I" }, { "Food", "E" }, { "Fun", "E" } })
            cli.ok({ "account-add", db, "--name", name, "--type", type, "--open", "2004-01-01" });
        cli.ok({ "add", db, "--account", "Checking", "--source", "Salary", "--item", "Pay", "--credit", "1000",
                 "--date", "2005-03-01", "--check", "0" });
        // The one payment with a sub category; Baker has none and ends up under (None).
        cli.ok({ "add", db, "--account", "Checking", "--source", "Food", "--item", "Market", "--debit", "12.99",
                 "--date", "2005-03-03", "--check", "0", "--subcat", "Fruit" });
        cli.ok({ "add", db, "--account", "Checking", "--source", "Food", "--item", "Baker", "--debit", "7.5", "--date",
                 "2005-04-03", "--check", "0" });
        cli.ok({ "add", db, "--account", "Checking", "--source", "Fun", "--item", "Cinema", "--debit", "20", "--date",
                 "2005-04-05", "--check", "0" });
    }

    CliRunner cli;
    std::string db = cli.db();
};

} // namespace

TEST_F(CliGraph, SpendingPerMonthAsJson)
{
    const std::string json = cli.ok({ "graph", db, "--rows", "Expense Accounts", "--columns", "months", "--from",
                                      "2005-03-01", "--to", "2005-04-30", "--json" });
    EXPECT_NE(json.find("\"title\": \"Expense Accounts Total Spent\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"subtitle\": \"01-Mar-05 Through 30-Apr-05\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"row_labels\": [\"Food\", \"Fun\"]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"column_labels\": [\"03/05\", \"04/05\"]"), std::string::npos) << json;
    // Rows are accounts and columns are months. Food has 12.99 in March and 7.5 in April, plotted
    // as 12 and 7: the cents are dropped, since rounding would give 13 and 8. Fun has no payment
    // in March and gets a 0.
    EXPECT_NE(json.find("[12, 7],\n    [0, 20]"), std::string::npos) << json;
}

TEST_F(CliGraph, TableAndCsv)
{
    const std::string csv = cli.dir.file("chart.csv");
    const std::string table = cli.ok({ "graph", db, "--rows", "0", "--columns", "4", "--account", "Food", "--dates",
                                       "All Dates", "--type", "pie", "--csv", csv });
    EXPECT_NE(table.find("Food  Sub Categories"), std::string::npos) << table;
    std::ifstream in(csv);
    std::stringstream text;
    text << in.rdbuf();
    // The single row has an empty label, hence the comma at its start. 12.99 falls under Fruit and
    // 7.5 under (None), again without cents, and the lines end in CRLF.
    EXPECT_EQ(text.str(), ",Fruit,(None)\r\n,12,7\r\n");
}

TEST_F(CliGraph, RefusalsAndWrongUsage)
{
    // The same choice for rows and columns is understood but cannot be plotted, so the code is 1.
    const CliResult conflict = cli.run({ "graph", db, "--rows", "1", "--columns", "1" });
    EXPECT_EQ(conflict.exitCode, 1);
    EXPECT_NE(conflict.err.find("Row and Column values are conflicting. Change one or the other."), std::string::npos);
    // Monthly columns beginning in 2000 are more than a chart may have.
    const CliResult tooMany = cli.run({ "graph", db, "--rows", "0", "--columns", "months", "--from", "2000-01-01" });
    EXPECT_EQ(tooMany.exitCode, 1);
    EXPECT_NE(tooMany.err.find("Too many rows or columns to plot. Reduce the date range."), std::string::npos);
    // From here on the values themselves are not accepted: a row choice of 9, an unknown chart
    // type, and a named date range together with --from.
    EXPECT_EQ(cli.run({ "graph", db, "--rows", "9", "--columns", "0" }).exitCode, 2);
    EXPECT_EQ(cli.run({ "graph", db, "--rows", "0", "--columns", "0", "--type", "radar" }).exitCode, 2);
    EXPECT_EQ(
        cli.run({ "graph", db, "--rows", "0", "--columns", "0", "--dates", "1", "--from", "2005-01-01" }).exitCode, 2);
}

namespace {

/// Width and height from a PNG file's header, {0, 0} when it is not one.
std::pair<int, int> pngSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A PNG opens with an 8-byte signature, followed by the length and name of the IHDR chunk, 4
    // bytes each. Width and height therefore lie at 16 and 20, and 24 bytes are enough.
    std::string header(24, '\0');
    in.read(header.data(), 24);
    // A file shorter than 24 bytes leaves the stream in a failed state. The comparison starts at 1
    // because the first signature byte is not a letter.
    if (!in || header.compare(1, 3, "PNG") != 0)
        return { 0, 0 };
    const auto big = [&header](int at) {
        int value = 0;
        // PNG stores numbers with the high byte first: 640 is 0, 0, 2, 128, and 2 * 256 + 128 =
        // 640. Without the cast to unsigned char, 128 could be read as -128 and give 384.
        for (int i = 0; i < 4; ++i)
            value = value * 256 + static_cast<unsigned char>(header[static_cast<std::size_t>(at + i)]);
        return value;
    };
    return { big(16), big(20) };
}

} // namespace

TEST_F(CliGraph, DrawsTheChartIntoAPngPicture)
{
    const std::string png = cli.dir.file("chart.png");
    const CliResult r
        = cli.run({ "graph", db, "--rows", "Expense Accounts", "--columns", "Months", "--from", "2005-03-01", "--to",
                    "2005-04-30", "--type", "3D Vert Bar", "--png", png, "--size", "640x360" });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A successful drawing must stay silent on stderr.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(pngSize(png), (std::pair<int, int> { 640, 360 }));
    const std::string plain = cli.dir.file("default.png");
    EXPECT_EQ(cli.run({ "graph", db, "--rows", "0", "--columns", "0", "--type", "pie", "--png", plain }).exitCode, 0);
    // Without --size the picture is 800 by 500.
    EXPECT_EQ(pngSize(plain), (std::pair<int, int> { 800, 500 }));
}

TEST_F(CliGraph, RefusesAPictureSizeItCannotRead)
{
    // Covers a missing separator, a missing height or width, a zero, a third part, a width that is
    // too large and a negative one.
    for (const char* size : { "640", "640x", "x360", "0x360", "640x360x2", "99999x10", "-5x10" }) {
        const CliResult r = cli.run(
            { "graph", db, "--rows", "0", "--columns", "0", "--png", cli.dir.file("bad.png"), "--size", size });
        EXPECT_EQ(r.exitCode, 2) << size;
    }
    // No size is given here, so the command line is valid and the failure comes from the folder
    // that does not exist; the code is therefore 1, and the message must repeat the full path with
    // the system's reason.
    const CliResult unwritable
        = cli.run({ "graph", db, "--rows", "0", "--columns", "0", "--png", cli.dir.file("missing/folder/chart.png") });
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("Cannot open file " + cli.dir.file("missing/folder/chart.png")
                                  + " (No such file or directory)"),
              std::string::npos)
        << unwritable.err;
}
