/*
 * Checks the strings that tie OFX and QFX statements to the program on a freedesktop desktop: the
 * Exec argument, the desktop file around it, the MIME type XML, and the test whether the types
 * already open here. These tests pass strings in and look at what comes back. The one on offers
 * keeps state instead, in a settings store held in memory.
 */
#include "exchange/StatementAssociation.h"

#include "core/SettingsStore.h"

#include <gtest/gtest.h>

using namespace kestrava;
namespace association = kestrava::StatementAssociation;

namespace {

TEST(StatementAssociationTest, ProgramPathsAreQuotedForTheExecKeyOnlyWhenTheyNeedIt)
{
    EXPECT_EQ(association::execArgument("/usr/bin/kestrava"), "/usr/bin/kestrava");
    EXPECT_EQ(association::execArgument("/opt/kestrava-0.1/bin/kestrava"), "/opt/kestrava-0.1/bin/kestrava");
    // A percent sign starts a field code in an Exec key, so a literal one is doubled; that alone
    // does not call for quotes.
    EXPECT_EQ(association::execArgument("/opt/100%/kestrava"), "/opt/100%%/kestrava");
    EXPECT_EQ(association::execArgument("/opt/My Apps/kestrava"), "\"/opt/My Apps/kestrava\"");
    EXPECT_EQ(association::execArgument("/opt/it's/kestrava"), "\"/opt/it's/kestrava\"");
    // Backslashes are escaped for the argument and doubled again for the file.
    EXPECT_EQ(association::execArgument("/a\\b/k"), "\"/a\\\\\\\\b/k\"");
    // Within the quotes the double quote, dollar sign and backquote get a backslash, which the
    // file's own escaping doubles, so two stand before each of them.
    EXPECT_EQ(association::execArgument("/a\"$`/100%"), "\"/a\\\\\"\\\\$\\\\`/100%%\"");
    EXPECT_NE(association::desktopFile("/usr/bin/kestrava").find("\nExec=/usr/bin/kestrava -X %f\n"),
              std::string::npos);
}

TEST(StatementAssociationTest, TheTypesOpenHereOnlyWithOurDesktopFileForThisProgram)
{
    const std::string ours = association::desktopFile("/opt/Kestrava/kestrava");
    EXPECT_TRUE(association::pointsAt("kestrava.desktop\n", ours, "/opt/Kestrava/kestrava"));
    // The program's path is compared without regard to case, and the line end after the desktop
    // file's name in the case above is optional.
    EXPECT_TRUE(association::pointsAt("kestrava.desktop", ours, "/OPT/kestrava/KESTRAVA"));
    EXPECT_FALSE(association::pointsAt("gnucash.desktop", ours, "/opt/Kestrava/kestrava"));
    EXPECT_FALSE(association::pointsAt("", ours, "/opt/Kestrava/kestrava"));
    // The right name is not enough: the desktop file has to start this very program.
    EXPECT_FALSE(association::pointsAt("kestrava.desktop", ours, "/usr/bin/kestrava"));
    EXPECT_FALSE(association::pointsAt("kestrava.desktop", "", "/opt/Kestrava/kestrava"));
}

TEST(StatementAssociationTest, OffersStopOnlyWhenAskedTo)
{
    MemorySettingsStore settings;
    EXPECT_FALSE(association::offersStopped(settings));
    association::setOffersStopped(settings, true);
    EXPECT_EQ(settings.getInt("Settings", "QFXReq", 0), 1);
    EXPECT_TRUE(association::offersStopped(settings));
    association::setOffersStopped(settings, false);
    EXPECT_FALSE(association::offersStopped(settings));
}

TEST(StatementAssociationTest, MimeTypesDescribeBothStatementKinds)
{
    const std::string xml = association::mimeTypes();
    // The OFX tag is looked for in its escaped form because a bare < is not allowed in an XML
    // attribute value.
    for (const char* part :
         { "<mime-type type=\"application/x-ofx\">", "<glob pattern=\"*.ofx\"/>", "value=\"OFXHEADER:\"",
           "value=\"&lt;OFX&gt;\"", "<mime-type type=\"application/vnd.intu.qfx\">",
           "<sub-class-of type=\"application/x-ofx\"/>", "<glob pattern=\"*.qfx\"/>" })
        EXPECT_NE(xml.find(part), std::string::npos) << part;
}

} // namespace
