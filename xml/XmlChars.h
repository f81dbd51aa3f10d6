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
