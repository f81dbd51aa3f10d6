#pragma once
// Character classes shared by the scanner, the walks and the edits of the XML engine.

#include <cstdint>

namespace xmlchars {

// Only tab, LF, CR and space are blanks.
inline bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// A start tag's name begins with 'A' to 'Z', '_', ':' or any unit from 'a' upward.
inline bool IsNameStart(char16_t c) { return (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || c >= u'a'; }

// Where the scanner ends a tag name.
inline bool EndsTagName(char16_t c) { return c == 0 || IsBlank(c) || c == u'/' || c == u'>'; }

// Where a name given to a comparison or a walk ends.
inline bool EndsGivenName(char16_t c)
{
    return c == 0 || IsBlank(c) || c == u'/' || c == u'=' || c == u'[' || c == u']';
}

// How the scanner reads a start tag after its name, one unit at a time: '=' opens a value,
// quotes delimit it, an unquoted value ends at a blank. A quote anywhere else is a plain unit.
class CStartTagReader
{
public:
    // Takes the next unit; true when it ends the tag.
    bool Ends(char16_t c)
    {
        bool ends = false;
        switch (m_state) {
        case Plain:
            ends = c == u'>';
            m_empty = ends && m_previous == u'/';
            if (c == u'=')
                m_state = AfterEquals;
            break;
        case AfterEquals:
            ends = c == u'>';
            if (c == u'"' || c == u'\'') {
                m_quote = c;
                m_state = Quoted;
            } else if (!IsBlank(c) && !ends) {
                m_state = Unquoted;
            }
            break;
        case Quoted:
            if (c == m_quote)
                m_state = Plain;
            break;
        case Unquoted:
            ends = c == u'>';
            if (IsBlank(c))
                m_state = Plain;
            break;
        }
        m_previous = c;
        return ends;
    }
    // Whether the units taken so far leave it inside a quoted value.
    bool InQuotedValue() const { return m_state == Quoted; }
    // Whether the tag ended with "/>".
    bool EndedEmpty() const { return m_empty; }

private:
    enum
    {
        Plain,
        AfterEquals,
        Quoted,
        Unquoted
    } m_state = Plain;
    char16_t m_quote = 0;
    char16_t m_previous = 0;
    bool m_empty = false;
};

// A reference's name ('#' and digits, or an entity's name) is at most this many units, all
// ASCII, between its '&' and its ';'.
constexpr int kMaxReferenceName = 9;

// Units of a zero-terminated text; 0 for null.
inline int32_t TextLength(const char16_t* s)
{
    int32_t n = 0;
    if (s != nullptr)
        while (s[n] != 0)
            ++n;
    return n;
}

} // namespace xmlchars
