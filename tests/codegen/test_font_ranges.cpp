// Range reading and encoding of one font, over a glyph source made up by the test.

#include "codegen/FontRanges.h"
#include "codegen/GenContext.h"
#include "model/MoxDoc.h"
#include "platform/MessageSink.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A glyph source with the glyphs a test gives it; every other code is missing.
class CStubGlyphSource : public IGlyphSource
{
public:
    EGlyphKind GetGlyph(uint32_t code, CGlyphBitmap& glyph) override
    {
        ++calls;
        const auto found = glyphs.find(code);
        if (found == glyphs.end() && !inkAll)
            return EGlyphKind::Missing;
        glyph = found == glyphs.end() ? Square(4) : found->second;
        return glyph.bits.isEmpty() ? EGlyphKind::Blank : EGlyphKind::Inked;
    }
    int32_t GetDescent() const override { return 3; }
    bool GetGlyphMinSize(uint32_t code, uint32_t& width, uint32_t& height) override
    {
        const auto found = minSizes.find(code);
        if (found == minSizes.end())
            return false;
        width = found->second.first;
        height = found->second.second;
        return true;
    }

    static CGlyphBitmap Blank()
    {
        CGlyphBitmap glyph;
        glyph.metrics.gmBlackBoxX = 1;
        glyph.metrics.gmBlackBoxY = 1;
        glyph.metrics.gmCellIncX = 5;
        return glyph;
    }
    // A size x size glyph with every pixel set.
    static CGlyphBitmap Square(uint32_t size)
    {
        CGlyphBitmap glyph;
        glyph.metrics.gmBlackBoxX = size;
        glyph.metrics.gmBlackBoxY = size;
        glyph.metrics.gmptGlyphOrigin = QPoint(1, int(size));
        glyph.metrics.gmCellIncX = int16_t(size + 2);
        glyph.bits = QByteArray(glyph.Stride() * int(size), '\0');
        for (uint32_t y = 0; y < size; ++y)
            for (uint32_t x = 0; x < size; ++x)
                glyph.bits[int(y) * glyph.Stride() + int(x / 8)] |= char(0x80 >> (x % 8));
        return glyph;
    }
    void Ink(uint32_t first, uint32_t last)
    {
        for (uint32_t code = first; code <= last; ++code)
            glyphs[code] = Square(4);
    }

    std::map<uint32_t, CGlyphBitmap> glyphs;
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> minSizes; // what GetGlyphMinSize tells
    bool inkAll = false;
    int64_t calls = 0;
};

class FontRangesTest : public ::testing::Test
{
protected:
    void SetUp() override { SetMessageSink(&sink); }
    void TearDown() override { SetMessageSink(nullptr); }

    bool Write(const QStringList& ranges, const QString& name = QStringLiteral("f"))
    {
        return WriteFontRanges(context, name, ranges, &source, 16, texts);
    }

    CRecordingMessageSink sink;
    CMoxDoc doc;
    CGenContext context{doc, QStringLiteral("/tmp/")};
    CStubGlyphSource source;
    CFontRangeTexts texts;
};

// The message of a range problem of font f.
QString Message(const QString& problem)
{
    return problem + QStringLiteral(" Please check f font 'Font Range' attribute");
}

QString Entry(QChar lead, const char* code, const char* mode, int index)
{
    return QStringLiteral("\t%1{%2,HMI_FONT_ENCODING_1BPP|HMI_FONT_SEARCH_MODE_%3,&hmi_f_bitmap_prop[%4]}\r\n")
        .arg(lead)
        .arg(QLatin1StringView(code), QLatin1StringView(mode))
        .arg(index);
}

} // namespace

TEST_F(FontRangesTest, WorkedExampleGivesThreeEntriesAndABlankWithoutArray)
{
    source.glyphs[32] = CStubGlyphSource::Blank();
    source.Ink(65, 67);
    ASSERT_TRUE(Write({"65,67", "32,32"}));
    EXPECT_EQ(texts.entryCount, 3);
    EXPECT_EQ(texts.rangeRows,
              Entry(u' ', "0x0020", "DIRECT", 0) + Entry(u',', "0x0041", "TLUP", 1)
                  + Entry(u',', "0x0043", "DIRECT", 3));
    const QStringList rows = texts.propRows.split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 5); // four records and what follows the last line end
    EXPECT_EQ(rows[0], QStringLiteral("\t {0x00,0x05,0x0d,0x05,0x01,0x01,NULL}"));
    EXPECT_EQ(rows[1], QStringLiteral("\t,{0x01,0x05,0x09,0x06,0x04,0x04,hmi_f_bitmap_65}"));
    EXPECT_EQ(rows[3], QStringLiteral("\t,{0x01,0x05,0x09,0x06,0x04,0x04,hmi_f_bitmap_67}"));
    EXPECT_EQ(rows[4], QString());
    EXPECT_FALSE(texts.glyphArrays.contains(QStringLiteral("hmi_f_bitmap_32")));
    for (const char* array : {"hmi_f_bitmap_65[ ]=", "hmi_f_bitmap_66[ ]=", "hmi_f_bitmap_67[ ]="})
        EXPECT_TRUE(texts.glyphArrays.contains(QLatin1StringView(array))) << array;
    EXPECT_TRUE(sink.messages.isEmpty());
}

TEST_F(FontRangesTest, RunsEndAtRangesAndAtCharactersTheFontLacks)
{
    source.Ink(65, 80);
    source.glyphs.erase(75);                       // missing: splits the run
    source.glyphs[77] = CStubGlyphSource::Blank(); // empty but not the blank: splits it too
    ASSERT_TRUE(Write({"71,80", "65,70"}));        // adjacent ranges stay apart
    EXPECT_EQ(texts.rangeRows,
              Entry(u' ', "0x0041", "TLUP", 0) + Entry(u',', "0x0046", "DIRECT", 5) + Entry(u',', "0x0047", "TLUP", 6)
                  + Entry(u',', "0x004a", "DIRECT", 9) + Entry(u',', "0x004c", "DIRECT", 10)
                  + Entry(u',', "0x004e", "TLUP", 11) + Entry(u',', "0x0050", "DIRECT", 13));
    EXPECT_EQ(texts.entryCount, 7);
    EXPECT_EQ(source.calls, 16);
}

TEST_F(FontRangesTest, RangesThatCannotBeWalkedFailTheFontNamingTheRange)
{
    const QString unreadable = QStringLiteral("Font Range \"%1\" cannot be read: it needs two codes \"first,last\"!");
    struct Case
    {
        QStringList ranges;
        QStringList messages;
    };
    const Case cases[] = {
        {{"57,48"}, {Message(R"(Font Range "57,48" is reversed: its first code is above its last!)")}},
        // _wtoi reads "0x30" as 0: a hexadecimal range is named with the decimal it means.
        {{"0x30,0x39"},
         {Message(R"(Font Range "0x30,0x39" is hexadecimal: codes are written in decimal, as "48,57"!)")}},
        {{"0X41,90"}, {Message(R"(Font Range "0X41,90" is hexadecimal: codes are written in decimal, as "65,90"!)")}},
        {{"-5,10"}, {Message(R"(Font Range "-5,10": its first code is negative; codes run from 0 to 65535!)")}},
        {{"10,-1"}, {Message(R"(Font Range "10,-1": its last code is negative; codes run from 0 to 65535!)")}},
        {{"70000,80000"},
         {Message(R"(Font Range "70000,80000": its first code is above 65535 (0xFFFF), the last character code!)")}},
        {{"65000,65536"},
         {Message(R"(Font Range "65000,65536": its last code is above 65535 (0xFFFF), the last character code!)")}},
        // _wtoi saturates: a number too long for 32 bits is still above the last code.
        {{"32,99999999999"},
         {Message(R"(Font Range "32,99999999999": its last code is above 65535 (0xFFFF), the last character code!)")}},
        {{",65"}, {Message(R"(Font Range ",65" has no first code!)")}},
        {{"65, "}, {Message(R"(Font Range "65, " has no last code!)")}},
        {{"4a,57"}, {Message(R"(Font Range "4a,57": its first code is not a decimal number!)")}},
        {{"48,5 7"}, {Message(R"(Font Range "48,5 7": its last code is not a decimal number!)")}},
        {{"0x,57"}, {Message(R"(Font Range "0x,57": its first code is not a decimal number!)")}},
        {{"65"}, {Message(unreadable.arg("65"))}},
        {{"65,"}, {Message(unreadable.arg("65,"))}},
        {{"65;70"}, {Message(unreadable.arg("65;70"))}},
        {{}, {Message("Font f has no Font Range!")}},
        // Overlaps name both ranges: the shared 70, one inside another, a repeat.
        {{"65,70", "70,80"}, {Message(R"(Font Range "70,80" overlaps "65,70"!)")}},
        {{"65,70", "60,66"}, {Message(R"(Font Range "65,70" overlaps "60,66"!)")}},
        {{"65,70", "65,70"}, {Message(R"(Font Range "65,70" overlaps "65,70"!)")}},
        // Each range that meets another is named once, in list order, with one it meets.
        {{"100,200", "65,70", "60,66", "68,69", "150,160"},
         {Message(R"(Font Range "65,70" overlaps "60,66"!)"), Message(R"(Font Range "68,69" overlaps "65,70"!)"),
          Message(R"(Font Range "150,160" overlaps "100,200"!)")}},
        // Every fault of the list is told in one run, each item by its text or, when empty, its place.
        {{"65,70", "", " ", "x", "57,48", "66,67"},
         {Message("Font Range item 2 is empty!"), Message("Font Range item 3 is empty!"), Message(unreadable.arg("x")),
          Message(R"(Font Range "57,48" is reversed: its first code is above its last!)"),
          Message(R"(Font Range "66,67" overlaps "65,70"!)")}},
    };
    for (const Case& c : cases) {
        // A run of its own for each case: a run shows a bounded number of messages.
        sink.messages.clear();
        const CGenContext run(doc, QStringLiteral("/tmp/"));
        EXPECT_FALSE(WriteFontRanges(run, "f", c.ranges, &source, 16, texts)) << c.ranges.join('|').toStdString();
        EXPECT_EQ(sink.messages, c.messages) << c.ranges.join('|').toStdString();
        EXPECT_EQ(texts.entryCount, 0);
        EXPECT_EQ(source.calls, 0);

        // The check before writing says the same, and passes no range on.
        sink.messages.clear();
        const CGenContext check(doc, QStringLiteral("/tmp/"));
        std::vector<CFontRange> ranges{{1, 2, "kept"}};
        EXPECT_FALSE(CheckFontRanges(check, "f", c.ranges, ranges));
        EXPECT_EQ(sink.messages, c.messages) << c.ranges.join('|').toStdString();
        EXPECT_TRUE(ranges.empty());
    }
    // Calls that no project can make are refused without a message.
    sink.messages.clear();
    EXPECT_FALSE(Write({"65,70"}, QString()));
    EXPECT_FALSE(WriteFontRanges(context, "f", {"65,70"}, nullptr, 16, texts));
    EXPECT_TRUE(sink.messages.isEmpty());
}

TEST_F(FontRangesTest, SoundRangesPassInTheOrderTheyAreWalked)
{
    // Blanks around a bound and a sign are read as _wtoi reads them; pieces after the second
    // are not read; a one-code range and the last UTF-16 unit are ranges too.
    std::vector<CFontRange> ranges;
    ASSERT_TRUE(CheckFontRanges(context, "f", {" 200 , 300 ,9", "+65,+70", "0,0", "65535,65535", "71,71"}, ranges));
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join('\n').toStdString();
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {0, 0}, {65, 70}, {71, 71}, {200, 300}, {65535, 65535}};
    ASSERT_EQ(ranges.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ranges[i].start, expected[i].first) << i;
        EXPECT_EQ(ranges[i].end, expected[i].second) << i;
    }
    EXPECT_EQ(ranges[3].text, " 200 , 300 ,9");
}

TEST_F(FontRangesTest, GlyphTooLargeForItsRecordStopsTheFontAndNamesTheCharacter)
{
    source.Ink(65, 70);
    source.glyphs[67] = CStubGlyphSource::Square(273);
    EXPECT_FALSE(Write({"65,70"}));
    EXPECT_EQ(sink.messages,
              QStringList{"Font f: the glyph of the character 'C' (0x0043) does not fit the font tables (right 274, "
                          "at most 255)! Please check f font 'Font size' attribute"});
    EXPECT_EQ(source.calls, 3); // nothing after C is rendered

    // A glyph the source measures as too large is refused before it is rendered.
    sink.messages.clear();
    source.calls = 0;
    source.glyphs[67] = CStubGlyphSource::Square(4);
    source.minSizes[66] = {12, 16000};
    EXPECT_FALSE(Write({"65,70"}));
    EXPECT_EQ(sink.messages,
              QStringList{"Font f: the glyph of the character 'B' (0x0042) does not fit the font tables (height "
                          "16000, at most 255)! Please check f font 'Font size' attribute"});
    EXPECT_EQ(source.calls, 1);

    // A size that fits goes on to the rendered glyph.
    sink.messages.clear();
    source.minSizes[66] = {255, 255};
    EXPECT_TRUE(Write({"65,70"}));
    EXPECT_TRUE(sink.messages.isEmpty());
}

TEST_F(FontRangesTest, RangeEndingAtTheLastUtf16UnitEndsItsWalk)
{
    source.inkAll = true;
    ASSERT_TRUE(Write({"65530,65535"}));
    EXPECT_EQ(texts.rangeRows, Entry(u' ', "0xfffa", "TLUP", 0) + Entry(u',', "0xffff", "DIRECT", 5));
    EXPECT_EQ(source.calls, 6);
    EXPECT_TRUE(sink.messages.isEmpty());
}

TEST(FontRangeHelpers, OverlapAndSort)
{
    EXPECT_TRUE(RangesOverlap(10, 20, 20, 30));
    EXPECT_FALSE(RangesOverlap(10, 20, 21, 30));
    EXPECT_TRUE(RangesOverlap(10, 20, 0, 0xFFFF));
    EXPECT_TRUE(RangesOverlap(10, 20, 12, 12));

    std::vector<CFontRange> ranges{{200, 300, "a"}, {100, 150, "b"}, {100, 100, "c"}};
    SortFontRanges(ranges);
    EXPECT_EQ(ranges[0].text, "b"); // equal starts keep their order
    EXPECT_EQ(ranges[1].text, "c");
    EXPECT_EQ(ranges[2].text, "a");
}

TEST(TransposeGlyphBitmap, BandsOfEightRowsOneByteAColumn)
{
    // 10 x 12, every pixel set: stride 4, 48 bytes of rows.
    CGlyphBitmap glyph;
    glyph.metrics.gmBlackBoxX = 10;
    glyph.metrics.gmBlackBoxY = 12;
    glyph.bits = QByteArray(48, '\0');
    for (int y = 0; y < 12; ++y) {
        glyph.bits[y * 4] = char(0xFF);
        glyph.bits[y * 4 + 1] = char(0xC0);
    }
    glyph.bits[9 * 4 + 2] = char(0xFF); // padding beyond the width is not read
    ASSERT_EQ(TransposedSize(10, 12), 20u);
    std::vector<uint8_t> out(20, 0xAA);
    const auto* bits = reinterpret_cast<const uint8_t*>(glyph.bits.constData());
    ASSERT_TRUE(TransposeGlyphBitmap(bits, 48, 10, 12, out.data()));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(out[i], 0xFF) << i;
        EXPECT_EQ(out[10 + i], 0x0F) << i; // rows 12 to 15 do not exist: bits 4 to 7 clear
    }

    // One pixel at column 3, row 9: the second band's fourth byte, bit 1.
    QByteArray single(48, '\0');
    single[9 * 4] = char(0x10);
    ASSERT_TRUE(TransposeGlyphBitmap(reinterpret_cast<const uint8_t*>(single.constData()), 48, 10, 12, out.data()));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(out[i], i == 13 ? 0x02 : 0x00) << i;

    EXPECT_FALSE(TransposeGlyphBitmap(bits, 47, 10, 12, out.data())); // one byte short of 12 rows
    EXPECT_FALSE(TransposeGlyphBitmap(bits, 48, 0, 12, out.data()));
    EXPECT_FALSE(TransposeGlyphBitmap(bits, 48, 10, 0, out.data()));
    EXPECT_FALSE(TransposeGlyphBitmap(nullptr, 48, 10, 12, out.data()));
}

TEST_F(FontRangesTest, GlyphArrayLinesOfSixteenBytes)
{
    CGlyphEncoder encoder("f", source, 16);
    CGlyphBitmap glyph = CStubGlyphSource::Square(17); // 17 x 17: 17 bytes a band, three bands
    glyph.metrics.gmBlackBoxY = 8;
    QString text;
    encoder.WriteGlyphBitmapArray(65, reinterpret_cast<const uint8_t*>(glyph.bits.constData()),
                                  size_t(glyph.bits.size()), 16, glyph.metrics, text);
    QString sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += (i ? "," : "") + QStringLiteral("0xff");
    EXPECT_EQ(text,
              "/* A */\r\n static UINT8 const DISPLAY_SEGMENT_ROM hmi_f_bitmap_65[ ]=\r\n{\r\n\t " + sixteen
                  + "\r\n\t,0xff\r\n};\r\n");

    // A bitmap shorter than its rows gives no array at all.
    text.clear();
    encoder.WriteGlyphBitmapArray(65, reinterpret_cast<const uint8_t*>(glyph.bits.constData()), 10, 16, glyph.metrics,
                                  text);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(FontRangesTest, CommentsShowControlCharactersAsABlank)
{
    CGlyphEncoder encoder("f", source, 16);
    const CGlyphBitmap glyph = CStubGlyphSource::Square(4);
    const struct
    {
        uint32_t code;
        QString comment;
    } cases[] = {
        {0x41, "/* A */"},
        {0x0, "/*   */"},
        {0x0A, "/*   */"},
        {0x0D, "/*   */"},
        {0x1F, "/*   */"},
        {0x7F, "/*   */"},
        {0xD800, "/*   */"},
        {0xDFFF, "/*   */"},
        {0x2A, "/* * */"},
        {0x2F, "/* / */"},
        {0x4E2D, QStringLiteral("/* ") + QChar(0x4E2D) + QStringLiteral(" */")},
    };
    for (const auto& c : cases) {
        QString text;
        encoder.WriteGlyphBitmapArray(c.code, reinterpret_cast<const uint8_t*>(glyph.bits.constData()),
                                      size_t(glyph.bits.size()), 16, glyph.metrics, text);
        EXPECT_EQ(text.section(QStringLiteral("\r\n"), 0, 0), c.comment) << c.code;
        EXPECT_EQ(text.count(u'\n'), text.count(QStringLiteral("\r\n"))) << c.code;
        EXPECT_EQ(text.count(u'\r'), text.count(QStringLiteral("\r\n"))) << c.code;
    }
}

TEST_F(FontRangesTest, PropertyRecordFields)
{
    CGlyphEncoder encoder("big", source, -20); // a character height counts by its size
    CGlyphMetrics metrics;
    metrics.gmptGlyphOrigin = QPoint(-2, 25);
    metrics.gmCellIncX = 9;
    metrics.gmBlackBoxX = 300;
    metrics.gmBlackBoxY = 14;
    QString record;
    encoder.WriteGlyphProp(metrics, 106, 56, record);
    // left 2, right 9 + 2, top |20 - 25 - 3|, advance, width, height
    EXPECT_EQ(record, "{0x02,0x0b,0x08,0x09,0x12c,0x0e,hmi_big_bitmap_106}");
}

TEST_F(FontRangesTest, RecordFieldsMustFitTheEngineFields)
{
    // Cell 16, descent 3: top = |16 - originY - 3|.
    CGlyphEncoder encoder("f", source, 16);
    struct Case
    {
        int originX, originY, advance;
        uint32_t width, height;
        const char* problem;
    };
    const Case cases[] = {
        {1, 13, 6, 4, 4, ""},
        {-255, 13, 0, 255, 255, ""}, // left and right 255, the largest
        {-256, 13, 0, 4, 4, "left 256, at most 255"},
        {7, 13, 6, 4, 4, "right -1, at least 0"}, // a box that starts past the advance
        {0, 13, 256, 4, 4, "right 256, at most 255"},
        {0, -243, 6, 4, 4, "top 256, at most 255"},
        {0, 13, -6, 4, 4, "advance -6, at least 0"},
        {0, 13, 6, 256, 4, "width 256, at most 255"},
        {0, 13, 6, 4, 256, "height 256, at most 255"},
    };
    for (const Case& c : cases) {
        CGlyphMetrics metrics;
        metrics.gmptGlyphOrigin = QPoint(c.originX, c.originY);
        metrics.gmCellIncX = int16_t(c.advance);
        metrics.gmBlackBoxX = c.width;
        metrics.gmBlackBoxY = c.height;
        EXPECT_EQ(encoder.RecordProblem(metrics), QString::fromLatin1(c.problem)) << c.problem;
    }
}
