/*
 * Checks how bytes become CSV rows and how a mapping survives being stored. The first tests split
 * text into fields, decode it to UTF-8 and tell text from binary data. The later ones save
 * mappings in a settings store held in memory, find them again by the fingerprint of a header, and
 * make sure that damaged text yields no mapping.
 */
#include "exchange/CsvReader.h"
#include "core/SettingsStore.h"
#include "exchange/CsvMapping.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

    TEST(CsvReaderTest, QuotesHoldSeparatorsLineBreaksAndQuotes)
    {
        const auto rows = readCsvRows("a,\"b,c\",\"say \"\"hi\"\"\"\r\n\r\n1,\"two\nlines\",3\r4,5,6", ',');
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].fields, (std::vector<std::string> { "a", "b,c", "say \"hi\"" }));
        EXPECT_EQ(rows[1].line, 3);
        EXPECT_EQ(rows[1].fields[1], "two\nlines");
        EXPECT_EQ(rows[2].line, 5);
        EXPECT_EQ(rows[2].fields, (std::vector<std::string> { "4", "5", "6" }));
    }

    TEST(CsvReaderTest, AnOpenQuoteKeepsWhatFollows)
    {
        // Separator and line break both become part of the open field, which leaves one row
        // instead of two.
        const auto rows = readCsvRows("a;\"never closed;x\ny", ';');
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].fields[1], "never closed;x\ny");
    }

    TEST(CsvReaderTest, DecodesUtf8OrWindows1252Once)
    {
        // The literal is split because "D" and "a" are hex digits and would otherwise be read as
        // part of \xBF.
        const DecodedCsvText bom = decodeCsvBytes("\xEF\xBB\xBF"
                                                  "Date,\xC3\xA9");
        EXPECT_TRUE(bom.hadBom);
        EXPECT_EQ(bom.text, "Date,\xC3\xA9");
        // \xE4 followed by "m" is not valid UTF-8, so the bytes are read as Windows-1252: E4
        // becomes C3 A4, and 80 becomes E2 82 AC, the euro sign.
        const DecodedCsvText latin = decodeCsvBytes("Pr\xE4mie \x80");
        EXPECT_FALSE(latin.wasUtf8);
        EXPECT_EQ(latin.text, "Pr\xC3\xA4mie \xE2\x82\xAC");
    }

    TEST(CsvReaderTest, BinaryIsNoText)
    {
        // The length is given because the text holds null bytes, at which a plain literal would
        // end.
        EXPECT_TRUE(looksBinary(std::string("PK\x03\x04\0\0", 6)));
        EXPECT_FALSE(looksBinary("Date;Amount\r\n01.01.2020;5,00\r\n"));
    }

    TEST(CsvMappingTest, SurvivesTheSettingsWithAnyText)
    {
        CsvMapping m;
        m.name = "Bank & Co / \"Giro\" \xC3\xB6";
        m.separator = ';';
        m.skipBefore = 4;
        m.skipAfter = 1;
        m.dateColumn = 1;
        m.descriptionColumns = { 2, 5 };
        m.amountKind = CsvMapping::AmountKind::Indicator;
        m.amountColumn = 4;
        m.indicatorColumn = 3;
        // An empty value and one with "=" and "&" must come back unchanged, although the stored
        // text uses these two characters to divide its own parts.
        m.debitValues = { "", "Af", "a=b&c" };
        m.referenceColumn = 7;
        m.dateOrder = CsvDateOrder::MonthDayYear;
        m.decimalMark = ',';
        m.fingerprint = csvHeaderFingerprint({ "Datum", " Bedrag " });

        MemorySettingsStore settings;
        CsvProfiles profiles(settings);
        profiles.save(m);
        CsvMapping other = m;
        other.name = "Other";
        other.fingerprint = "x";
        profiles.save(other);
        profiles.save(m); // saving again replaces

        ASSERT_EQ(profiles.all().size(), 2u);
        // The saved header was "Datum" and " Bedrag ", so the fingerprint must ignore case and
        // surrounding blanks.
        const std::optional<CsvMapping> back = profiles.byFingerprint(csvHeaderFingerprint({ "DATUM", "Bedrag" }));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->name, m.name);
        EXPECT_EQ(back->serialize(), m.serialize());
        EXPECT_EQ(back->debitValues, m.debitValues);
        EXPECT_EQ(back->descriptionColumns, m.descriptionColumns);
        EXPECT_FALSE(profiles.byName("Missing"));
    }

    TEST(CsvMappingTest, ADamagedSettingIsNoMapping)
    {
        EXPECT_FALSE(CsvMapping::deserialize("x", "sep=44&skip=zz"));
        EXPECT_FALSE(CsvMapping::deserialize("x", ""));
        CsvMapping m;
        std::string text = m.serialize();
        // sep holds a character code: 44 is the comma, 65 the letter A, which is refused as a
        // separator. The replacement relies on a default mapping being written with the comma.
        text.replace(text.find("sep=44"), 6, "sep=65");
        EXPECT_FALSE(CsvMapping::deserialize("x", text));
    }

} // namespace
} // namespace kestrava
