/*
 * Checks the project's code page layer against fixed byte and UTF-16 expectations, against iconv
 * for one page, and against itself. The helpers ToWide and ToBytes run each conversion in two
 * passes: first they ask for the length with no buffer, then they convert into a buffer of that
 * length. So every table case also checks that both passes agree. Some tests change the
 * program-wide ANSI page, either directly or through CAnsiPageScope. The round-trip tests compare
 * the library's RoundTrips and RoundTripsAllItWrites answers with converting text both ways.
 */
#include <gtest/gtest.h>

#include "AnsiPageScope.h"
#include "platform/CodePage.h"

#include <iconv.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The call with a null buffer and size 0 returns the number of UTF-16 units needed, and the string
// is sized from it. The second call must then write exactly that many units, so a count of 0
// yields an empty string.
std::u16string ToWide(unsigned codePage, const std::string& bytes)
{
    const int n = MultiByteToWideChar(codePage, bytes.data(), int(bytes.size()), nullptr, 0);
    std::u16string out(size_t(n), u'\0');
    const int written = MultiByteToWideChar(codePage, bytes.data(), int(bytes.size()), out.data(), n);
    EXPECT_EQ(written, n);
    return out;
}

// Same two-pass pattern for encoding. The lost flag from the counting pass must equal the one from
// the converting pass, so the count alone already tells whether a default character will be used.
// lost is optional and written only when given.
std::string ToBytes(unsigned codePage, const std::u16string& text, bool* lost = nullptr)
{
    bool countLost = false;
    const int n = WideCharToMultiByte(codePage, text.data(), int(text.size()), nullptr, 0, &countLost);
    std::string out(size_t(n), '\0');
    bool convertLost = false;
    const int written = WideCharToMultiByte(codePage, text.data(), int(text.size()), out.data(), n, &convertLost);
    EXPECT_EQ(written, n);
    EXPECT_EQ(countLost, convertLost);
    if (lost)
        *lost = convertLost;
    return out;
}

struct DecodeCase
{
    const char* what;
    unsigned codePage;
    std::string bytes;
    std::u16string text;
};

TEST(CodePage, DecodesAsWindowsDoes)
{
    // Malformed UTF-8 gives U+FFFD per rejected unit as listed. An encoded surrogate or a sequence
    // above U+10FFFF gives one per byte, while a sequence cut off at the end gives a single one. A
    // multibyte sequence between long ASCII runs must still decode in place. The last two cases
    // expect CP_ACP and a page glibc lacks to decode 0x80 alike, as the ANSI page in force does.
    const DecodeCase cases[] = {
        {"utf8 two-byte", 65001, "A\xC3\xA9", u"A\u00E9"},
        {"utf8 four-byte", 65001, "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"utf8 bad continuation", 65001, "\xC3(", u"\uFFFD("},
        {"utf8 encoded surrogate", 65001, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"utf8 overlong", 65001, "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"utf8 truncated at end", 65001, "ab\xE2\x82", u"ab\uFFFD"},
        {"utf8 above U+10FFFF", 65001, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"utf8 long ascii run then multibyte", 65001, std::string(37, 'x') + "\xC3\xA9" + std::string(20, 'y'),
         std::u16string(37, u'x') + u"\u00E9" + std::u16string(20, u'y')},
        {"1252 high bytes and the five undefined", 1252, "\x80\x81\x8D\x8F\x90\x9D\x9F\xE9",
         u"\u20AC\u0081\u008D\u008F\u0090\u009D\u0178\u00E9"},
        {"latin-1", 28591, "\x80\xE9", u"\u0080\u00E9"},
        {"shift-jis", 932, "a\x82\xA0", u"a\u3042"},
        {"shift-jis lone lead byte at end", 932, "a\x82", u"a\uFFFD"},
        {"cyrillic 1251", 1251, "\xC0\xFF", u"\u0410\u044F"},
        {"iso-2022-jp", 50220, "\x1B$B$\"\x1B(Ba", u"\u3042a"},
        {"ascii rejects high bytes", 20127, "a\xE9", u"a\uFFFD"},
        {"iso 6937 accent before its letter", 20269,
         "\xC1"
         "e",
         u"\u00E8"},
        {"utf-16le", 1200, std::string("A\0\x42\x30", 4), u"A\u3042"},
        {"utf-16be", 1201, std::string("\0A\x30\x42", 4), u"A\u3042"},
        {"utf-32le", 12000, std::string("\x00\xF6\x01\x00", 4), u"\U0001F600"},
        {"ansi page", CP_ACP, "\x80", u"\u20AC"},
        {"page glibc lacks behaves as ansi", 57002, "\x80", u"\u20AC"},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(ToWide(c.codePage, c.bytes), c.text) << c.what;
}

struct EncodeCase
{
    const char* what;
    unsigned codePage;
    std::u16string text;
    std::string bytes;
    bool lost;
};

TEST(CodePage, EncodesWithDefaultCharAndLossFlag)
{
    // Unmappable characters become '?' and set the lost flag. In UTF-8 a lone surrogate becomes
    // the three bytes of U+FFFD without setting it. A surrogate pair counts as one character, so
    // 1252 writes a single '?' for it. For iso-2022-jp the encoder escapes back to ASCII before a
    // default character and at the end, then shifts in again for the next kana.
    const EncodeCase cases[] = {
        {"utf8", 65001, u"A\u00E9\u20AC", "A\xC3\xA9\xE2\x82\xAC", false},
        {"utf8 pair", 65001, u"\U0001F600", "\xF0\x9F\x98\x80", false},
        {"utf8 lone high surrogate", 65001,
         u"a\xD800"
         u"b",
         "a\xEF\xBF\xBD"
         "b",
         false},
        {"utf8 lone low surrogate at end", 65001, u"a\xDC00", "a\xEF\xBF\xBD", false},
        {"1252 euro and the five undefined", 1252, u"\u20AC\u0081\u008D\u008F\u0090\u009D", "\x80\x81\x8D\x8F\x90\x9D",
         false},
        {"1252 unmappable", 1252, u"a\u0100b", "a?b", true},
        {"1252 one pair, one default char", 1252, u"\U0001F600", "?", true},
        {"1252 lone surrogate", 1252, u"\xD800", "?", true},
        {"latin-1", 28591, u"\u00E9\u20AC", "\xE9?", true},
        {"shift-jis", 932, u"a\u3042", "a\x82\xA0", false},
        {"shift-jis unmappable", 932, u"\u00E9", "?", true},
        {"iso-2022-jp returns to ascii at the end", 50220, u"a\u3042", "a\x1B$B$\"\x1B(B", false},
        {"iso-2022-jp default char inside a shift", 50220, u"\u3042\u0100\u3042", "\x1B$B$\"\x1B(B?\x1B$B$\"\x1B(B",
         true},
        {"ascii", 20127, u"\u00E9", "?", true},
        {"utf-16be", 1201, u"A\U0001F600", std::string("\0A\xD8\x3D\xDE\x00", 6), false},
        {"ansi page", CP_ACP, u"\u20AC", "\x80", false},
    };
    for (const EncodeCase& c : cases) {
        bool lost = false;
        EXPECT_EQ(ToBytes(c.codePage, c.text, &lost), c.bytes) << c.what;
        EXPECT_EQ(lost, c.lost) << c.what;
    }
}

// Each byte that iconv's CP1252 defines must decode to the same unit here. The five bytes iconv
// leaves undefined are skipped for that comparison but still appended to all, so the last step
// checks that all 256 bytes decode and encode back unchanged.
TEST(CodePage, Cp1252AgreesWithIconvAndRoundTripsEveryByte)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP1252");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += char(b);
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue; // undefined for iconv; Windows gives the C1 control
        char in = char(b);
        char16_t out = 0;
        char* inp = &in;
        char* outp = reinterpret_cast<char*>(&out);
        size_t inLeft = 1, outLeft = 2;
        ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), size_t(-1)) << b;
        EXPECT_EQ(ToWide(1252, std::string(1, char(b))), std::u16string(1, out)) << b;
    }
    iconv_close(cd);
    // Starts true so the check shows ToBytes really wrote false.
    bool lost = true;
    EXPECT_EQ(ToBytes(1252, ToWide(1252, all), &lost), all);
    EXPECT_FALSE(lost);
}

TEST(CodePage, BufferRulesAndTerminatedInput)
{
    char16_t small[2];
    // A buffer too small for the whole result makes the call return 0 rather than a partial count:
    // three units into two here, and the two UTF-8 bytes of U+00E9 into one below. An input length
    // of 0 also returns 0.
    EXPECT_EQ(MultiByteToWideChar(65001, "abc", 3, small, 2), 0);
    char bytes[2];
    EXPECT_EQ(WideCharToMultiByte(65001, u"\u00E9", 1, bytes, 1, nullptr), 0);
    EXPECT_EQ(MultiByteToWideChar(65001, "abc", 0, small, 2), 0);
    // -1: up to and including the terminating zero.
    char16_t out[8];
    // "ab" with -1 counts and writes its zero, giving 3.
    EXPECT_EQ(MultiByteToWideChar(65001, "ab", -1, out, 8), 3);
    EXPECT_EQ(out[2], u'\0');
    // The terminator needs room too, so two bytes are too few for "ab" and three are enough.
    EXPECT_EQ(WideCharToMultiByte(1252, u"ab", -1, bytes, 2, nullptr), 0);
    char three[3];
    EXPECT_EQ(WideCharToMultiByte(1252, u"ab", -1, three, 3, nullptr), 3);
}

TEST(CodePage, AnsiPageIsOneProgramWideSetting)
{
    // The page set here changes what CP_ACP means for every later call in both directions: 0xC0
    // decodes to a Cyrillic letter under 1251 and a Latin one under 1252. IsCodePageAvailable
    // accepts CP_ACP but refuses 57002 and an unknown number.
    EXPECT_TRUE(SetAnsiCodePage(1251));
    EXPECT_EQ(ToWide(CP_ACP, "\xC0"), u"\u0410");
    EXPECT_EQ(ToBytes(CP_ACP, u"\u0410"), "\xC0");
    EXPECT_TRUE(SetAnsiCodePage(1252));
    EXPECT_EQ(ToWide(CP_ACP, "\xC0"), u"\u00C0");
    EXPECT_TRUE(IsCodePageAvailable(932));
    EXPECT_TRUE(IsCodePageAvailable(CP_ACP));
    EXPECT_FALSE(IsCodePageAvailable(57002));
    EXPECT_FALSE(IsCodePageAvailable(12345));
}

// The ANSI page takes only a page that writes ASCII as itself and every other character with
// bytes from 0x80 up: the loader reads an undeclared file whose bytes are all ASCII as UTF-8.
TEST(CodePage, AnsiPageTakesOnlyPagesThatKeepAsciiAndWriteTheRestFrom0x80Up)
{
    const struct
    {
        unsigned page;
        bool taken;
    } cases[] = {
        {874, true},    {932, true},    {936, true},     {949, true},    {950, true},    {1250, true},   {1251, true},
        {1252, true},   {1253, true},   {1254, true},    {1255, true},   {1256, true},   {1257, true},   {1258, true},
        {28591, true},  {54936, true},  {65001, true},   {65000, false}, {50220, false}, {50221, false}, {50222, false},
        {50225, false}, {50227, false}, {20106, false},  {20107, false}, {20108, false}, {20127, false}, {1200, false},
        {1201, false},  {12000, false}, {864, false}, // '%' is the Arabic percent sign
        {57002, false}, {12345, false}, {CP_ACP, false},
    };
    // The list holds each accepted page exactly once, with 1252 first.
    const std::vector<unsigned>& pages = AnsiCapablePages();
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front(), 1252u);
    // Starting from 1251 lets a refused page be told from one that was set, since a refusal must
    // leave 1251 in force.
    CAnsiPageScope scope(1251);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(IsAnsiCapable(c.page), c.taken);
        EXPECT_EQ(std::count(pages.begin(), pages.end(), c.page), c.taken ? 1 : 0);
        EXPECT_EQ(scope.Set(c.page), c.taken);
        EXPECT_EQ(AnsiCodePage(), c.taken ? c.page : 1251u);
        // Put back to 1251 after each case so the next refusal is checked against it.
        scope.Set(1251);
    }
}

// Converting both ways and comparing: what the tables must answer.
bool RoundTripsWhole(unsigned page, const std::u16string& text) { return ToWide(page, ToBytes(page, text)) == text; }

TEST(CodePage, RoundTripsAsConvertingBothWays)
{
    const struct
    {
        const char* what;
        unsigned page;
        std::u16string text;
        bool back;
    } cases[] = {
        {"empty", 932, u"", true},
        {"katakana, half-width katakana, kanji", 932, u"a\u30A2\uFF71\u6F22z", true},
        {"yen sign written as a backslash", 932, u"\u00A5100", false},
        {"character 932 lacks", 932, u"\u00E9", false},
        {"precomposed letter", 1258, u"ng\u1EE7 \u00E0", true},
        {"letter then a mark 1258 joins", 1258, u"na\u0300", false},
        {"mark 1258 joins, first", 1258, u"\u0300a", true},
        {"mark after a letter it does not join", 1258, u"\u0111\u0323", true},
        {"mark 1258 writes as another", 1258, u"a\u0340", false},
        {"hebrew letter then a point 1255 joins", 1255, u"\u05D0\u05B7", false},
        {"hebrew point alone", 1255, u" \u05B7", true},
        {"beyond the bmp", 54936, u"x\U0001F600", true},
        {"utf-8 page", 65001, u"\u00E9\U0001F600", true},
        {"lone surrogate", 65001, u"a\xD800", false},
        {"1252", 1252, u"\u20AC\u0081", true},
        {"stateful page, converted whole", 50220, u"a\u3042b", true},
        {"ansi page", CP_ACP, u"\u20AC", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RoundTrips(c.page, c.text.data(), int(c.text.size())), c.back);
        EXPECT_EQ(RoundTripsWhole(c.page, c.text), c.back);
    }
}

// A page that needs no RoundTrips reads back every character it writes without loss; pages
// with look-alikes or joins (932 writes the yen sign as '\\', 1258 joins a letter and an accent)
// need it. Code page 0 and a page this system lacks stand for the ANSI page.
TEST(CodePage, RoundTripsAllItWritesOnlyWhereEveryWrittenCharacterComesBack)
{
    for (const unsigned page : {1252u, 28591u, 65001u}) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(RoundTripsAllItWrites(page));
        // Brute-force backing for the answer above: every BMP character outside the surrogate
        // range that encodes without loss must decode to itself.
        for (uint32_t u = 1; u < 0x10000; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;
            const std::u16string c(1, char16_t(u));
            bool lost = false;
            const std::string bytes = ToBytes(page, c, &lost);
            if (!lost) {
                ASSERT_EQ(ToWide(page, bytes), c) << u;
            }
        }
    }
    for (const unsigned page : {932u, 936u, 950u, 1255u, 1258u})
        EXPECT_FALSE(RoundTripsAllItWrites(page)) << page;
    // 57002 must be absent here to follow the ANSI page. With 932 in force both it and CP_ACP
    // answer false; with 1252 both answer true.
    ASSERT_FALSE(IsCodePageAvailable(57002));
    CAnsiPageScope ansi(932);
    EXPECT_FALSE(RoundTripsAllItWrites(CP_ACP));
    EXPECT_FALSE(RoundTripsAllItWrites(57002));
    ansi.Set(1252);
    EXPECT_TRUE(RoundTripsAllItWrites(CP_ACP));
    EXPECT_TRUE(RoundTripsAllItWrites(57002));
}

// The characters of page that come back alone.
std::vector<char16_t> CharactersThatComeBack(unsigned page)
{
    std::vector<char16_t> back;
    // Only single units from U+0001 to U+FFFF are tried, skipping surrogate units, which cannot
    // stand alone.
    for (uint32_t u = 1; u < 0x10000; ++u)
        if ((u < 0xD800 || u > 0xDFFF) && RoundTripsWhole(page, std::u16string(1, char16_t(u))))
            back.push_back(char16_t(u));
    return back;
}

// Pages that join a letter and a mark: every pair of characters that come back.
TEST(CodePage, RoundTripsOfEveryPairAgreeWithConvertingOnJoiningPages)
{
    for (const unsigned page : {1255u, 1258u}) {
        SCOPED_TRACE(page);
        const std::vector<char16_t> back = CharactersThatComeBack(page);
        // Counts ordered pairs of characters that each come back alone but not together. It must
        // end positive, so each page is seen joining at least one pair.
        int joined = 0;
        for (const char16_t first : back)
            for (const char16_t second : back) {
                const std::u16string pair{first, second};
                const bool whole = RoundTripsWhole(page, pair);
                joined += whole ? 0 : 1;
                // RoundTrips on the two-unit text must match converting both ways for every
                // ordered pair.
                ASSERT_EQ(RoundTrips(page, pair.data(), 2), whole) << int(first) << ' ' << int(second);
            }
        EXPECT_GT(joined, 0);
    }
}

// Random texts of characters that come back, marks, letters, characters the page lacks and a
// character beyond the BMP.
TEST(CodePage, RoundTripsOfRandomTextsAgreeWithConverting)
{
    // A fixed seed makes each failing text reproducible from its index n.
    std::mt19937 random(20240611);
    for (const unsigned page : {932u, 936u, 949u, 950u, 1258u, 54936u}) {
        SCOPED_TRACE(page);
        const std::vector<char16_t> back = CharactersThatComeBack(page);
        // U+1F600 is stored as a surrogate pair and picks take one unit at a time, so a pick may
        // add either half alone.
        const std::u16string others = u"\u00A5\u00E9\u0100\u0300\u0301\u0303\u0309\u0323\u0340\u3042\U0001F600";
        int comeBack = 0;
        for (int n = 0; n < 3000; ++n) {
            std::u16string text;
            // Texts are 1 to 40 units long. About 60% of units come from the characters that come
            // back and 20% from 'A' to 'z' (58 code points, including the punctuation between the
            // cases). About 12% are marks U+0300 to U+032F and the rest come from others.
            const int length = 1 + int(random() % 40);
            for (int k = 0; k < length; ++k) {
                const unsigned pick = random() % 100;
                if (pick < 60)
                    text += back[random() % back.size()];
                else if (pick < 80)
                    text += char16_t(u'A' + random() % 58);
                else if (pick < 92)
                    text += char16_t(0x0300 + random() % 0x30);
                else
                    text += others[random() % others.size()];
            }
            const bool whole = RoundTripsWhole(page, text);
            comeBack += whole ? 1 : 0;
            ASSERT_EQ(RoundTrips(page, text.data(), int(text.size())), whole) << n;
        }
        // At least one random text per page must come back, so both answers are exercised.
        EXPECT_GT(comeBack, 0);
    }
}

} // namespace
