#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kestrava {

/// The tag scanner under the statement reader. It is fed bytes in pieces of any size (a file without
/// line breaks works the same), cuts each element into a tag and a value, and keeps the path of the
/// open aggregates ("/OFX/BANKMSGSRSV1/.../STMTTRN/"). Its buffers have fixed widths: a longer tag or
/// value is cut to its width and the rest of it is passed over; an aggregate that does not fit into
/// the path any more is not entered. Nothing is ever written past a buffer. A value of blanks alone
/// counts as no value; a value that stands alone on the line after its tag is read, and a value
/// continued on the next lines is joined up to the next tag. A CDATA section in a value is read as
/// its content, with its "&" and "<" written as the entities "&amp;" and "&lt;" so that the value
/// decodes like any other (see ofxValueText).
class OfxTagScanner
{
public:
    /// Widths in characters (the buffers hold one byte more).
    static constexpr std::size_t kTagChars = 63;
    static constexpr std::size_t kValueChars = 255;
    static constexpr std::size_t kPathChars = 511;

    enum class Kind
    {
        Aggregate, ///< a tag without text: entered into the open path
        Leaf, ///< a tag with text
        Closing, ///< "/NAME" whose name was open: the path was cut in front of it
        LeafEnd, ///< "/NAME" ending the leaf just read (the XML form); the path stays
        Unmatched, ///< "/NAME" that closes nothing
    };

    struct Element
    {
        Kind kind;
        std::string_view tag;
        std::string_view value;
    };

    /// Receives each element after the open path was updated for it; false stops the scanner.
    class Sink
    {
    public:
        virtual ~Sink() = default;
        virtual bool element(const OfxTagScanner& scanner, const Element& element) = 0;
    };

    explicit OfxTagScanner(Sink& sink)
        : m_sink(sink)
    {
    }

    /// Scans the next bytes of the file.
    void feed(std::string_view bytes);
    /// The file ended: an element cut short by the end is completed and the scanner stops.
    void finish();
    bool stopped() const { return m_state == State::Stopped; }

    std::string_view path() const { return { m_path.data(), m_pathLength }; }
    std::string_view previousTag() const { return { m_previous.data(), m_previousLength }; }
    /// Whether "/name/" occurs in the open path.
    bool isOpen(std::string_view name) const;

private:
    enum class State
    {
        BetweenTags, ///< skipping text up to the next "<"
        InTag, ///< collecting the tag up to ">"
        InValue, ///< collecting the value up to a line end or "<"
        AwaitingValue, ///< a line ended after an opening tag or its value: more of the value may follow
        MarkupStart, ///< a "<" in a value context: "<![CDATA[" or the next tag
        InCdata, ///< collecting a CDATA section's content up to "]]>"
        Stopped,
    };

    void beginTag();
    void completeElement();
    Kind openAggregate();
    Kind closeTag();
    const char* scanValue(const char* p, const char* end);
    const char* skipLineSpace(const char* p, const char* end);
    const char* scanMarkupStart(const char* p, const char* end);
    const char* scanCdata(const char* p, const char* end);
    void appendValue(std::string_view text);

    Sink& m_sink;
    State m_state = State::BetweenTags;
    std::array<char, kTagChars + 1> m_tag {};
    std::size_t m_tagLength = 0;
    std::array<char, kTagChars + 1> m_previous {};
    std::size_t m_previousLength = 0;
    std::array<char, kValueChars + 1> m_value {};
    std::size_t m_valueLength = 0;
    bool m_valueHasText = false;
    bool m_valueFull = false; ///< a CDATA escape did not fit: nothing more is appended
    std::size_t m_markupMatched = 0; ///< characters of "![CDATA[" seen after a "<"
    std::size_t m_cdataBrackets = 0; ///< "]" seen in a CDATA section that may begin its "]]>"
    std::array<char, kPathChars + 1> m_path {};
    std::size_t m_pathLength = 0;
};

/// Where "/name/" begins in the path, or npos.
std::size_t findPathSegment(std::string_view path, std::string_view name);

} // namespace kestrava
