#include "OfxTagScanner.h"

#include <algorithm>
#include <cstring>

namespace kestrava {

namespace {

    /// Appends [from, to) to a buffer of `width` characters; what does not fit is passed over.
    template <std::size_t N>
    void appendCut(std::array<char, N>& buffer, std::size_t& length, const char* from, const char* to)
    {
        constexpr std::size_t width = N - 1;
        const std::size_t room = width - length;
        const std::size_t count = std::min(room, std::size_t(to - from));
        std::memcpy(buffer.data() + length, from, count);
        length += count;
    }

    bool isLineSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    constexpr std::string_view kCdataStart = "![CDATA[";

} // namespace

std::size_t findPathSegment(std::string_view path, std::string_view name)
{
    if (path.size() < name.size() + 2)
        return std::string_view::npos;
    for (std::size_t at = path.find(name, 1); at != std::string_view::npos; at = path.find(name, at + 1)) {
        const std::size_t after = at + name.size();
        if (path[at - 1] == '/' && after < path.size() && path[after] == '/')
            return at - 1;
    }
    return std::string_view::npos;
}

bool OfxTagScanner::isOpen(std::string_view name) const
{
    return findPathSegment(path(), name) != std::string_view::npos;
}

void OfxTagScanner::feed(std::string_view bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        switch (m_state) {
        case State::Stopped:
            return;
        case State::BetweenTags: {
            const void* open = std::memchr(p, '<', std::size_t(end - p));
            if (!open)
                return;
            p = static_cast<const char*>(open) + 1;
            beginTag();
            break;
        }
        case State::InTag: {
            const char* close = static_cast<const char*>(std::memchr(p, '>', std::size_t(end - p)));
            appendCut(m_tag, m_tagLength, p, close ? close : end);
            if (!close)
                return;
            p = close + 1;
            m_valueLength = 0;
            m_valueHasText = false;
            m_valueFull = false;
            m_state = State::InValue;
            break;
        }
        case State::InValue:
            p = scanValue(p, end);
            break;
        case State::AwaitingValue:
            p = skipLineSpace(p, end);
            break;
        case State::MarkupStart:
            p = scanMarkupStart(p, end);
            break;
        case State::InCdata:
            p = scanCdata(p, end);
            break;
        }
    }
}

void OfxTagScanner::finish()
{
    if ((m_state == State::InValue || m_state == State::MarkupStart) && !m_valueHasText)
        m_valueLength = 0;
    if (m_state == State::MarkupStart) {
        // The "<" (and what followed it) began a tag that the end cut off.
        completeElement();
        if (m_state == State::Stopped)
            return;
        beginTag();
        appendCut(m_tag, m_tagLength, kCdataStart.data(), kCdataStart.data() + m_markupMatched);
    }
    // A tag cut off by the end keeps the value of the element before it.
    if (m_state != State::BetweenTags && m_state != State::Stopped)
        completeElement();
    m_state = State::Stopped;
}

void OfxTagScanner::beginTag()
{
    m_previous = m_tag;
    m_previousLength = m_tagLength;
    m_tagLength = 0;
    m_state = State::InTag;
}

const char* OfxTagScanner::scanValue(const char* p, const char* end)
{
    const char* stop = p;
    while (stop < end && *stop != '<' && *stop != '\n' && *stop != '\r')
        ++stop;
    if (!m_valueFull)
        appendCut(m_value, m_valueLength, p, stop);
    if (!m_valueHasText)
        m_valueHasText = std::any_of(p, stop, [](char c) { return c != ' ' && c != '\t'; });
    if (stop == end)
        return end;
    // Blanks alone are layout between tags (one-line files, indented comments), not a value.
    if (!m_valueHasText)
        m_valueLength = 0;
    if (*stop == '<') {
        m_markupMatched = 0;
        m_state = State::MarkupStart;
        return stop + 1;
    }
    // Some banks put a leaf's value on the line after its tag, or carry a value on over several
    // lines: the value runs on to its tag's end or the next tag, its lines joined without their
    // line breaks and indentation.
    const bool closing = m_tagLength > 0 && m_tag[0] == '/';
    if (!closing) {
        m_state = State::AwaitingValue;
        return stop;
    }
    completeElement();
    if (m_state != State::Stopped)
        m_state = State::BetweenTags;
    return stop;
}

const char* OfxTagScanner::skipLineSpace(const char* p, const char* end)
{
    while (p < end && isLineSpace(*p))
        ++p;
    if (p == end)
        return end;
    if (*p == '<') {
        m_markupMatched = 0;
        m_state = State::MarkupStart;
        return p + 1;
    }
    m_state = State::InValue;
    return p;
}

const char* OfxTagScanner::scanMarkupStart(const char* p, const char* end)
{
    while (p < end && m_markupMatched < kCdataStart.size() && *p == kCdataStart[m_markupMatched]) {
        ++m_markupMatched;
        ++p;
    }
    if (m_markupMatched == kCdataStart.size()) {
        m_cdataBrackets = 0;
        m_state = State::InCdata;
        return p;
    }
    if (p == end)
        return end;
    // Not a CDATA section: the "<" began the next tag, with the characters matched so far.
    completeElement();
    if (m_state == State::Stopped)
        return end;
    beginTag();
    appendCut(m_tag, m_tagLength, kCdataStart.data(), kCdataStart.data() + m_markupMatched);
    return p;
}

const char* OfxTagScanner::scanCdata(const char* p, const char* end)
{
    for (; p < end; ++p) {
        const char c = *p;
        if (c == ']' && m_cdataBrackets < 2) {
            ++m_cdataBrackets;
            continue;
        }
        if (c == '>' && m_cdataBrackets == 2) {
            m_valueHasText = true;
            m_state = State::InValue;
            return p + 1;
        }
        // A "]" that did not begin the end (a third one keeps the last two pending).
        const std::size_t kept = c == ']' ? 1 : m_cdataBrackets;
        appendValue(std::string_view("]]", kept));
        if (c == ']')
            continue;
        m_cdataBrackets = 0;
        appendValue(c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string_view(p, 1));
    }
    return end;
}

void OfxTagScanner::appendValue(std::string_view text)
{
    // The value is cut where something no longer fits whole, so that no escape is cut in two.
    if (m_valueFull || m_valueLength + text.size() > kValueChars) {
        m_valueFull = true;
        return;
    }
    appendCut(m_value, m_valueLength, text.data(), text.data() + text.size());
}

void OfxTagScanner::completeElement()
{
    Element element { Kind::Leaf, { m_tag.data(), m_tagLength }, { m_value.data(), m_valueLength } };
    if (m_tagLength > 0 && m_tag[0] == '/')
        element.kind = closeTag();
    else if (m_valueLength == 0)
        element.kind = openAggregate();
    if (!m_sink.element(*this, element))
        m_state = State::Stopped;
}

OfxTagScanner::Kind OfxTagScanner::openAggregate()
{
    const std::size_t lead = m_pathLength == 0 ? 1 : 0;
    if (m_pathLength + lead + m_tagLength + 1 > kPathChars)
        return Kind::Aggregate;
    if (lead)
        m_path[m_pathLength++] = '/';
    std::memcpy(m_path.data() + m_pathLength, m_tag.data(), m_tagLength);
    m_pathLength += m_tagLength;
    m_path[m_pathLength++] = '/';
    return Kind::Aggregate;
}

OfxTagScanner::Kind OfxTagScanner::closeTag()
{
    const std::string_view name(m_tag.data() + 1, m_tagLength - 1);
    const std::size_t at = findPathSegment(path(), name);
    if (at != std::string_view::npos) {
        m_pathLength = at + 1;
        return Kind::Closing;
    }
    if (name == previousTag())
        return Kind::LeafEnd;
    return Kind::Unmatched;
}

} // namespace kestrava
