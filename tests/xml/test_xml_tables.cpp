/*
 * Checks the free helpers declared with the indexed document: the lookup from an encoding name to
 * a code page number, the unit-sum hash, entity decoding and encoding, UTF-8 and UTF-16 code point
 * reading and writing, and 16-bit byte swapping. Each test feeds fixed inputs and compares exact
 * results. The tables record edge cases such as unknown or over-long names, out-of-range numeric
 * references, lone surrogates and byte sequences that are cut short.
 */
#include <gtest/gtest.h>

#include "xml/IndexedXml.h"

#include <string>

namespace {

// Some names depend on case ("UTF-32" and "utf-32" differ), and a trailing blank is ignored
// ("cp1256 "). An empty name and a null pointer give 0. Unknown names, names with non-ASCII units
// and over-long names give -1.
TEST(XmlTables, EncodingToCodePage)
{
    const struct
    {
        std::u16string name;
        int32_t codePage;
    } cases[] = {
        {u"UTF-8", 65001},
        {u"utf8", 65001},
        {u"Utf-8", 65001},
        {u"UTF-16LE", 1200},
        {u"UTF-16BE", 1201},
        {u"UTF-16", 1200},
        {u"UTF-32", 65005},
        {u"UTF-32BE", 65005},
        {u"utf-32", 12000},
        {u"Utf-32", 12000},
        {u"utf-32be", 12001},
        {u"", 0},
        {u"no-such-encoding", -1},
        {u"UTF-3", -1},
        {u"ISO-8859-1", 28591},
        {u"iso_8859-1:1987", 28591},
        {u"Shift_JIS", 932},
        {u"shifft_jis", 932},
        {u"windows-1252", 1252},
        {u"cp1256 ", 1256},
        {u"cp1256", 1256},
        {u"cp500", 775},
        {u"KS_C_5601-1987", 949},
        {u"_iso-2022-jp$sio", 50222},
        {u"extended_unix_code_packed_format_for_japanese", 20932},
        {u"x-mac-ce", 10029},
        {u"GB18030", 54936},
        {u"visual", 28598},
        {u"latin1\u00E9", -1},
        {std::u16string(99, u'a'), -1},
        {std::u16string(120, u'a'), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodingToCodePage(CXmlTextRef(c.name.c_str())), c.codePage)
            << QString::fromStdU16String(c.name).toStdString();
    EXPECT_EQ(EncodingToCodePage(nullptr), 0);
}

// The hash is the sum of the UTF-16 units modulo n: "ab" gives 195 % 155 = 40, and an empty string
// gives 0.
TEST(XmlTables, HashStringSumsUnitsModuloN)
{
    EXPECT_EQ(HashString(u"ab", 155), (97 + 98) % 155);
    EXPECT_EQ(HashString(u"utf-8", 155), (117 + 116 + 102 + 45 + 56) % 155);
    EXPECT_EQ(HashString(u"", 130), 0);
}

// Named references accept listed spellings, and all-caps spellings map to the capital letter
// ("&EACUTE;" gives É). Numeric references take decimal, "x" or "X" hex, and code points above
// U+FFFF become surrogate pairs. Unknown names, zero, values above U+10FFFF and references with no
// ';' stay as written, and scanning resumes at the next '&' ("a&&lt;" gives "a&<"). "&#65x;" gives
// just "A".
TEST(XmlTables, DecodeEntities)
{
    const struct
    {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"&lt;b&gt;", u"<b>"},
        {u"&#65;&#x41;&#X41;", u"AAA"},
        {u"&#x1F600;", u"\xD83D\xDE00"},
        {u"&#x10FFFF;", u"\xDBFF\xDFFF"},
        {u"&eacute;&Eacute;", u"\u00E9\u00C9"},
        {u"&AMP;", u"&"},
        {u"&EACUTE;", u"\u00C9"},
        {u"&LARR;&larr;", u"\u21D0\u2190"},
        {u"&Dagger;&DAGGER;&dagger;", u"\u2021\u2021\u2020"},
        {u"&apos;&quot;&euro;&diams;", u"'\"\u20AC\u2666"},
        {u"&thetasym;", u"\u03D1"},
        {u"&abcdefghij;", u"&abcdefghij;"},
        {u"&#123456789;", u"&#123456789;"},
        {u"&#12345678;", u"&#12345678;"},
        {u"&nosuch;", u"&nosuch;"},
        {u"&#;&#x;&#0;", u"&#;&#x;&#0;"},
        {u"&;", u"&;"},
        {u"&amp", u"&amp"},
        {u"a&&lt;", u"a&<"},
        {u"&\u00E9;", u"&\u00E9;"},
        {u"&#x110000;&#1114112;", u"&#x110000;&#1114112;"},
        {u"&#99999999999;", u"&#99999999999;"},
        {u"&#xD800;", u"&#xD800;"},
        // A pair of references to surrogates writes the one character they encode; a lone
        // or reversed one stays as written.
        {u"&#xD83D;&#xDE00;", u"\xD83D\xDE00"},
        {u"&#55357;&#56832;!", u"\xD83D\xDE00!"},
        {u"&#xD83D;x&#xDE00;", u"&#xD83D;x&#xDE00;"},
        {u"&#xDE00;&#xD83D;", u"&#xDE00;&#xD83D;"},
        {u"&#xD83D;&#xD83D;&#xDE00;", u"&#xD83D;\xD83D\xDE00"},
        {u"&#xD83D;&amp;", u"&#xD83D;&"},
        {u"&#65x;", u"A"},
        {u"plain text", u"plain text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeEntities(c.in.c_str(), -1), QString::fromStdU16String(c.out))
            << QString::fromStdU16String(c.in).toStdString();
    // The length bounds the input: 4 units cover "&lt;", while 3 units leave "&lt" without its
    // ';', so it stays as written.
    EXPECT_EQ(DecodeEntities(u"&lt;&gt;", 4), QString("<"));
    EXPECT_EQ(DecodeEntities(u"&lt;&gt;", 3), QString("&lt"));
    EXPECT_EQ(DecodeEntities(nullptr, -1), QString());
    // A leading U+FEFF or U+FFFE is text like any other unit, never a byte-order mark.
    for (const char16_t* text : {u"\uFEFFab", u"\uFFFEab", u"\uFEFF&lt;"}) {
        // Decoding starts with the first unit, so U+FEFF and U+FFFE come through unchanged.
        const QString decoded = DecodeEntities(text, -1);
        ASSERT_FALSE(decoded.isEmpty());
        EXPECT_EQ(decoded.at(0).unicode(), text[0]);
    }
}

TEST(XmlTables, EncodeEntities)
{
    const char16_t* text = u"<a & 'b' \"c\">";
    // '<', '>' and '&' are always escaped; quotes and apostrophes only with XADD_ENCODE_QUOTES.
    EXPECT_EQ(EncodeEntities(text), QString("&lt;a &amp; 'b' \"c\"&gt;"));
    EXPECT_EQ(EncodeEntities(text, XADD_ENCODE_QUOTES), QString("&lt;a &amp; &apos;b&apos; &quot;c&quot;&gt;"));
    EXPECT_EQ(EncodeEntities(nullptr), QString());
    const QString many(1000, QChar('&'));
    // Each '&' becomes the 5-unit "&amp;", so 1000 give 5000. Decoding that output restores the
    // input.
    EXPECT_EQ(EncodeEntities(CXmlTextRef(many)).size(), 5000);
    EXPECT_EQ(DecodeEntities(reinterpret_cast<const char16_t*>(EncodeEntities(CXmlTextRef(many)).utf16()), -1), many);
}

// PutUtf8CodePoint advances out and adds the bytes written to count. With a null out it only
// counts. ReadUtf8CodePoint advances its cursor past the bytes it read. The values are the edges
// of each encoded length.
TEST(XmlTables, Utf8CodePointsRoundTrip)
{
    for (uint32_t v : {0x00u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
        char buffer[4];
        char* out = buffer;
        int32_t count = 0;
        PutUtf8CodePoint(v, out, count);
        EXPECT_EQ(out - buffer, count);
        char* none = nullptr;
        int32_t counted = 0;
        PutUtf8CodePoint(v, none, counted);
        EXPECT_EQ(counted, count);
        const unsigned char* cursor = reinterpret_cast<const unsigned char*>(buffer);
        EXPECT_EQ(ReadUtf8CodePoint(cursor, cursor + count), int32_t(v));
        EXPECT_EQ(cursor, reinterpret_cast<const unsigned char*>(buffer) + count);
    }
    // No character: U+FFFD.
    for (uint32_t v : {0x110000u, 0xD800u, 0xFFFFFFFFu}) {
        // Values above U+10FFFF and surrogates are written as the three bytes of U+FFFD.
        char buffer[4];
        char* out = buffer;
        int32_t count = 0;
        PutUtf8CodePoint(v, out, count);
        EXPECT_EQ(std::string(buffer, size_t(count)), "\xEF\xBF\xBD");
    }
}

// An invalid lead byte, or a lead byte not followed by a continuation byte, consumes 1 byte and
// gives -1. A sequence cut short consumes what is there. Overlong and surrogate encodings still
// decode here.
TEST(XmlTables, ReadUtf8CodePointInvalidSequences)
{
    const struct
    {
        std::string bytes;
        int32_t value;
        size_t consumed;
    } cases[] = {
        {"\xF8\x80\x80\x80", -1, 1}, {"\xC3(", -1, 1},
        {"\xE2\x82", -1, 2},         {"\xC0\xAF", 0x2F, 2}, // no overlong check here: IsValidUtf8 is the strict test
        {"\xED\xA0\x80", 0xD800, 3},
    };
    for (const auto& c : cases) {
        const auto* begin = reinterpret_cast<const unsigned char*>(c.bytes.data());
        const unsigned char* cursor = begin;
        EXPECT_EQ(ReadUtf8CodePoint(cursor, begin + c.bytes.size()), c.value);
        EXPECT_EQ(size_t(cursor - begin), c.consumed);
    }
}

TEST(XmlTables, Utf16CodePoints)
{
    char16_t buffer[2];
    char16_t* out = buffer;
    int32_t count = 0;
    // U+1F600 needs a surrogate pair, written as two units.
    PutUtf16CodePoint(0x1F600, out, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(buffer[0], 0xD83D);
    EXPECT_EQ(buffer[1], 0xDE00);
    const char16_t* cursor = buffer;
    EXPECT_EQ(ReadUtf16CodePoint(cursor, buffer + 2), 0x1F600);
    cursor = buffer;
    // The pair is read only when both units lie before the end; a high surrogate followed by 0
    // gives -1.
    EXPECT_EQ(ReadUtf16CodePoint(cursor, buffer + 1), -1);
    const char16_t zeroAfter[] = {0xD83D, 0};
    cursor = zeroAfter;
    EXPECT_EQ(ReadUtf16CodePoint(cursor, zeroAfter + 2), -1);
    char16_t* none = nullptr;
    int32_t counted = 0;
    PutUtf16CodePoint(0x41, none, counted);
    PutUtf16CodePoint(0x110000, none, counted);
    // With a null out only the count grows: 1 for U+0041 and 1 for the single U+FFFD written in
    // place of 0x110000.
    EXPECT_EQ(counted, 2);
}

TEST(XmlTables, SwapBytes16)
{
    char16_t units[] = {0x1234, 0xFF00};
    // The bytes of each unit are swapped in place.
    SwapBytes16(units, 2);
    EXPECT_EQ(units[0], 0x3412);
    EXPECT_EQ(units[1], 0x00FF);
}

} // namespace
