/*
 * Checks how report pages are filled in and how their links are read. setInnerHtml edits the page
 * string in place: it looks for the element with the id and replaces everything between its tags,
 * leaving the tags as they were. appCommand picks the command out of a link, and htmlEscape
 * prepares text before it goes into a page.
 */
#include "reports/HtmlTemplate.h"

#include "core/HtmlText.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

    // Holds the awkward cases: the id accname also inside a comment, an id in mixed case without
    // quotes, one in single quotes, a div within a div, and a data-id, which is not an id.
    const char* const kPage = "<html><body><!-- <td id=\"accname\">comment</td> -->"
                              "<table><tr><td id=\"accname\" class=\"n\">old<b>bold</b></td>"
                              "<td ID=StartBal>1</td><td><div id='box'><div>in</div>tail</div></td>"
                              "<td data-id=\"Budget\">b</td></tr></table></body></html>";

    TEST(HtmlTemplateTest, TheInnerHtmlOfTheElementWithTheIdIsReplaced)
    {
        struct Case
        {
            const char* id;
            const char* expectedPart;
        };
        // For box the search has to count the inner div; stopping at the first closing tag would
        // leave "tail" behind.
        for (const Case& c :
             { Case { "accname", "<td id=\"accname\" class=\"n\">New</td>" },
               Case { "startbal", "<td ID=StartBal>New</td>" }, Case { "box", "<div id='box'>New</div></td>" } }) {
            std::string page = kPage;
            EXPECT_TRUE(HtmlTemplate::setInnerHtml(page, c.id, "New")) << c.id;
            EXPECT_NE(page.find(c.expectedPart), std::string::npos) << page;
            EXPECT_NE(page.find("<!-- <td id=\"accname\">comment</td> -->"), std::string::npos);
        }
    }

    TEST(HtmlTemplateTest, AnUnknownIdChangesNothing)
    {
        // Budget occurs in the page only as a data-id.
        for (const char* id : { "missing", "Budget", "" }) {
            std::string page = kPage;
            EXPECT_FALSE(HtmlTemplate::setInnerHtml(page, id, "x")) << id;
            EXPECT_EQ(page, kPage);
        }
    }

    TEST(HtmlTemplateTest, AppLinksInAnyLetterCaseAreCommands)
    {
        EXPECT_EQ(HtmlTemplate::appCommand("app:BudgetVsActual"), "BudgetVsActual");
        EXPECT_EQ(HtmlTemplate::appCommand("APP:SubCatChart"), "SubCatChart");
        // Nothing after the colon still gives a command, an empty one, unlike the addresses below,
        // which give no value.
        EXPECT_EQ(HtmlTemplate::appCommand("App:"), "");
        EXPECT_FALSE(HtmlTemplate::appCommand("https://example.org/app:x"));
        EXPECT_FALSE(HtmlTemplate::appCommand("ap:x"));
    }

    TEST(HtmlTemplateTest, EscapedUserTextCannotFormMarkup)
    {
        // Quotes are replaced too, since they could end an attribute value. The & of a new entity
        // is not escaped again, or &lt; would turn into &amp;lt;.
        EXPECT_EQ(htmlEscape("<a href=\"app:SubCatChart\">x</a> & 'y'"),
                  "&lt;a href=&quot;app:SubCatChart&quot;&gt;x&lt;/a&gt; &amp; &#39;y&#39;");
        EXPECT_EQ(htmlEscape("Groceries"), "Groceries");
    }

} // namespace
} // namespace kestrava
