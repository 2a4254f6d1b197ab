/*
 * Fills elements of an HTML page held as a string and picks out "app:" links, without building a
 * document tree. setInnerHtml walks the page tag by tag with nextTag, compares each opening tag's
 * id through idOf, then walks on to the matching end tag and replaces what lies between. Tags are
 * passed around as offsets into the page, which hold only until the text is changed, so the single
 * replacement comes last.
 */
#include "HtmlTemplate.h"

#include "core/TextUtil.h"

#include <cctype>

namespace kestrava {

namespace {

    struct Tag
    {
        std::size_t begin = 0; ///< the '<'
        std::size_t end = 0; ///< after the '>'
        std::string name;
        bool closing = false;
    };

    /// The tag starting at or after `from`; nothing when the page has no more tags.
    std::optional<Tag> nextTag(std::string_view page, std::size_t from)
    {
        while (true) {
            const std::size_t lt = page.find('<', from);
            if (lt == std::string_view::npos)
                return std::nullopt;
            // Comments are stepped over whole, so markup inside them is neither matched nor
            // counted; an unclosed comment ends the search.
            if (page.substr(lt, 4) == "<!--") {
                const std::size_t close = page.find("-->", lt + 4);
                if (close == std::string_view::npos)
                    return std::nullopt;
                from = close + 3;
                continue;
            }
            Tag tag;
            tag.begin = lt;
            std::size_t p = lt + 1;
            if (p < page.size() && page[p] == '/') {
                tag.closing = true;
                ++p;
            }
            // Lower-casing the name lets setInnerHtml compare start and end tags directly. The
            // casts keep bytes above 127 within the range the cctype functions accept.
            while (p < page.size() && std::isalnum(static_cast<unsigned char>(page[p])))
                tag.name += char(std::tolower(static_cast<unsigned char>(page[p++])));
            // Quoted attribute values may hold '>'.
            char quote = 0;
            while (p < page.size() && (quote || page[p] != '>')) {
                if (quote && page[p] == quote)
                    quote = 0;
                else if (!quote && (page[p] == '"' || page[p] == '\''))
                    quote = page[p];
                ++p;
            }
            // A tag cut off by the end of the page is not reported.
            if (p >= page.size())
                return std::nullopt;
            tag.end = p + 1;
            return tag;
        }
    }

    /// The value of the tag's id attribute, quoted or not; empty when it has none.
    std::string idOf(std::string_view tagText)
    {
        for (std::size_t p = 1; p + 3 <= tagText.size(); ++p) {
            // Whitespace is required before the name so that "data-id=" or "valid=" is not taken
            // for an id. Starting at 1 keeps p - 1 inside the text.
            if (!equalsNoCase(tagText.substr(p, 3), "id=") || !std::isspace(static_cast<unsigned char>(tagText[p - 1])))
                continue;
            p += 3;
            if (p < tagText.size() && (tagText[p] == '"' || tagText[p] == '\'')) {
                const std::size_t close = tagText.find(tagText[p], p + 1);
                // A quoted value without its closing quote counts as no id.
                return close == std::string_view::npos ? std::string()
                                                       : std::string(tagText.substr(p + 1, close - p - 1));
            }
            std::size_t e = p;
            while (e < tagText.size() && !std::isspace(static_cast<unsigned char>(tagText[e])) && tagText[e] != '>'
                   && tagText[e] != '/')
                ++e;
            return std::string(tagText.substr(p, e - p));
        }
        return {};
    }

} // namespace

bool HtmlTemplate::setInnerHtml(std::string& page, std::string_view id, std::string_view html)
{
    // idOf returns an empty string for tags without an id, so an empty id would match the first
    // such tag.
    if (id.empty())
        return false;
    std::size_t from = 0;
    while (const auto open = nextTag(page, from)) {
        from = open->end;
        if (open->closing
            || !equalsNoCase(idOf(std::string_view(page).substr(open->begin, open->end - open->begin)), id))
            continue;
        // The matching end tag: same-name elements nested inside are counted.
        int depth = 1;
        std::size_t at = open->end;
        while (const auto tag = nextTag(page, at)) {
            at = tag->end;
            if (tag->name != open->name)
                continue;
            // For a div holding one inner div, depth runs 1, 2, 1, 0, and the outer end tag is the
            // one found.
            depth += tag->closing ? -1 : 1;
            if (depth == 0) {
                // Only the text between the two tags is replaced; the tags and their attributes
                // stay, so the same element can be filled again by its id.
                page.replace(open->end, tag->begin - open->end, html);
                return true;
            }
        }
        // The first element with the id decides: if its end tag is missing, later elements are not
        // tried.
        return false;
    }
    return false;
}

std::optional<std::string> HtmlTemplate::appCommand(std::string_view url)
{
    if (!startsWithNoCase(url, "app:"))
        return std::nullopt;
    // Skips the four characters of the prefix: "app:print" gives "print", and a bare "app:" gives
    // an empty string, which still differs from the nothing returned for other links.
    return std::string(url.substr(4));
}

} // namespace kestrava
