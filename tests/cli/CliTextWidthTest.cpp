// Texts of every UTF-8 width at and one past their field's width, through the command line's doors:
// what is stored is the longest start of the text that fits, cut at a character boundary.
#include "CliRunner.h"

#include "core/TextUtil.h"
#include "tests/support/FieldWidthTexts.h"

#include <gtest/gtest.h>

#include <regex>

using namespace kestrava::test;

namespace {

/// Every string value of `key` in a JSON listing, in order (the texts here need no escapes).
std::vector<std::string> jsonTexts(const std::string& json, const std::string& key)
{
    std::vector<std::string> out;
    const std::regex pattern("\"" + key + "\": \"([^\"\\\\]*)\"");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), pattern); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

TEST(CliTextWidth, AccountNamesItemsAndSubCategoriesAreCutAtCharacterBoundaries)
{
    const std::vector<FieldWidthText> names25 = fieldWidthTexts(25);
    for (std::size_t index = 0; index < names25.size(); ++index) {
        const FieldWidthText& name = names25[index];
        SCOPED_TRACE(name.label);
        CliRunner cli;
        const std::string db = cli.db();
        cli.ok({ "new", db });
        cli.ok(
            { "account-add", db, "--name", "Checking", "--type", "C", "--open", "2005-01-01", "--number", name.text });
        cli.ok({ "account-add", db, "--name", name.text, "--type", "E", "--open", "2005-01-01" });
        std::vector<std::string> names = jsonTexts(cli.ok({ "accounts", db, "--json" }), "name");
        ASSERT_EQ(names.size(), 2u);
        std::erase(names, "Checking");
        ASSERT_EQ(names.size(), 1u);
        expectFitted(names[0], name.text, 25);
        std::vector<std::string> numbers = jsonTexts(cli.ok({ "accounts", db, "--json" }), "acc_number");
        std::erase(numbers, "");
        ASSERT_EQ(numbers.size(), 1u);
        // The accounts dialog's rule: at most 17 characters, which must then fit the field's bytes.
        expectFitted(numbers[0], kestrava::utf8Left(name.text, 17), 25);
        const std::string item = fieldWidthTexts(60)[index].text;
        const std::string subCategory = fieldWidthTexts(24)[index].text;
        cli.ok({ "add", db, "--account", "Checking", "--source", names[0], "--item", item, "--subcat", subCategory,
                 "--debit", "1", "--date", "2005-06-01", "--check", "0" });
        const std::string book = cli.ok({ "book", db, "Checking", "--json" });
        ASSERT_EQ(jsonTexts(book, "item").size(), 1u);
        expectFitted(jsonTexts(book, "item")[0], item, 60);
        expectFitted(jsonTexts(book, "sub_cat")[0], subCategory, 24);

        cli.ok({ "schedule-add", db, "--account", "Checking", "--source", names[0], "--item", item, "--subcat",
                 subCategory, "--debit", "2", "--date", "2005-07-01", "--every", "1", "--unit", "M" });
        const std::string schedule = cli.ok({ "schedule", db, "--json" });
        ASSERT_EQ(jsonTexts(schedule, "item").size(), 1u);
        expectFitted(jsonTexts(schedule, "item")[0], item, 60);
        expectFitted(jsonTexts(schedule, "sub_cat")[0], subCategory, 24);
    }
}

} // namespace
