// The two font files of a project with DejaVu fonts: header, tables, and the fonts the
// font list cannot render.

#include "CodegenFixture.h"
#include "codegen/FontWriter.h"
#include "codegen/GenContext.h"
#include "codegen/GlyphSource.h"
#include "model/MoxDoc.h"
#include "model/NamedFont.h"
#include "model/SchemaNames.h"
#include "platform/MessageSink.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Fixture over the fonts_dejavu project. Messages from the writers land in a recording sink that
// each test reads, and every test starts from exactly three fonts.
class FontWriterTest : public ::testing::Test
{
protected:
    // The sink is installed before the document opens, so messages raised while opening are
    // recorded too. The font count of 3 is a precondition for every test that reads three table
    // rows.
    void SetUp() override
    {
        SetMessageSink(&sink);
        doc.SetTemplateFolder(QStringLiteral(ZL_DATA_DIR));
        ASSERT_TRUE(doc.OnOpenDocument(QStringLiteral(ZL_FIXTURES_DIR "/codegen/fonts_dejavu/project.xml")));
        ASSERT_EQ(doc.GetFontCount(), 3);
    }
    // Clears the global sink pointer, which would otherwise point at this fixture's sink after it
    // is destroyed.
    void TearDown() override { SetMessageSink(nullptr); }

    // Uses EXPECT rather than ASSERT because gtest's fatal assertions cannot be used in a function
    // that returns a value. A failed write still returns whatever text was produced.
    QString Header()
    {
        QString text;
        EXPECT_TRUE(writer.WriteFontHeader(text));
        return text;
    }
    // Returns the writer's result so that tests can check a failure and still read the partial
    // text.
    bool Data(QString& text) { return writer.WriteFontData(text); }

    // The members are built in declaration order: doc before the context that refers to it, and
    // the context before the writer that refers to it. Reordering them would hand an unbuilt
    // object to a constructor.
    CRecordingMessageSink sink;
    CMoxDoc doc;
    CGenContext context{doc, QStringLiteral("/tmp/")};
    CFontWriter writer{context};
};

// Shared by every test in which no font of the project can be rendered.
const QString kNoFont = QStringLiteral(
    "Generate font is on, but the project has no font to generate! Add a font, or turn 'Generate font' off");

// Pads the name so that "(" always follows 65 characters. "#define " is 8 characters, and 57 minus
// the name's length in spaces follows the name. For HMI_ASCII (9 characters) that is 48 spaces,
// and 8 + 9 + 48 = 65.
QString Define(const QString& name, const QString& value)
{
    return "#define " + name + QString(64 - 8 - name.size() + 1, u' ') + "(" + value + ")\r\n";
}

// The rows of the font table, from the data file's text.
QString FontTableRows(const QString& text)
{
    // The table's rows begin right after this text, which is 23 characters long.
    const QString opening = QStringLiteral("hmi_font_table[ ]=\r\n{\r\n");
    const qsizetype start = text.indexOf(opening) + opening.size();
    // The search starts at the rows, so a "};" that closes an earlier array is not taken.
    const qsizetype end = text.indexOf(QStringLiteral("};"), start);
    // The result keeps the CRLF after the last row, so splitting it yields one empty item more
    // than there are rows.
    return start < opening.size() || end < 0 ? QString() : text.mid(start, end - start);
}

} // namespace

// The header is an include guard, one define per font numbered in list order, fixed search-mode
// and encoding constants, and an extern table sized by the font count.
TEST_F(FontWriterTest, HeaderNamesTheFontsInListOrder)
{
    const QString expected = "#ifndef HMI_RES_FONT_H\r\n#define HMI_RES_FONT_H\t\r\n\r\n" + Define("HMI_ASCII", "0")
        + Define("HMI_LATIN", "1") + Define("HMI_DIGITS_BOLD", "2") + Define("HMI_FONT_SEARCH_MODE_TLUP", "0x01")
        + Define("HMI_FONT_SEARCH_MODE_DIRECT", "0x02") + Define("HMI_FONT_ENCODING_1BPP", "0x04")
        + Define("HMI_FONT_ENCODING_2BPP", "0x08") + Define("HMI_FONT_ENCODING_4BPP", "0x0c")
        + Define("HMI_LINEAR_ENCODE_STR", "0") + Define("HMI_BINARY_ENCODE_STR", "1")
        + Define("HMI_HYBRID_ENCODE_STR", "2") + Define("HMI_CHAR_SEARCH_MODE", "HMI_LINEAR_ENCODE_STR")
        + "\r\nextern HMI_FONT_STR const DISPLAY_SEGMENT_ROM hmi_font_table[3];\r\n\r\n#endif";
    EXPECT_EQ(Header(), expected);
}

// Checks the data file's fixed opening and closing text, the per-font array names, and one table
// row per font.
TEST_F(FontWriterTest, DataHoldsEveryFontsTablesAndOneRowEach)
{
    QString text;
    ASSERT_TRUE(Data(text));
    // On failure, the recorded messages are printed to explain it.
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join('\n').toStdString();
    EXPECT_TRUE(
        text.startsWith("#ifndef HMI_RES_FONT_C\r\n#define HMI_RES_FONT_C\t\r\n\r\n#include \"hmi_engine.h\"\r\n"
                        "#include \"hmi_res_font.h\"\r\n/*Font char bitmap data   */\r\n"));
    EXPECT_TRUE(text.endsWith("};\r\n\r\n#endif\r\n\r\n"));
    // Names keep their case; the blank has a record but no array.
    EXPECT_TRUE(text.contains(" static HMI_FONT_CHAR_PROP const DISPLAY_SEGMENT_ROM hmi_Latin_bitmap_prop[ ]=\r\n"));
    EXPECT_TRUE(text.contains(" static HMI_FONT_RANGE_STR const DISPLAY_SEGMENT_ROM hmi_Latin_bitmap_range[ ]=\r\n"));
    EXPECT_TRUE(text.contains("hmi_digits_bold_bitmap_90[ ]="));
    // Code 32 is blank, so it gets no bitmap array, only a record whose pointer is NULL.
    EXPECT_FALSE(text.contains("hmi_ascii_bitmap_32[ ]"));
    EXPECT_TRUE(text.contains(",NULL}\r\n"));
    // 32 to 126 is one run (two entries); digits and capitals are two.
    const QStringList rows = FontTableRows(text).split(QStringLiteral("\r\n"));
    // Three rows plus the empty item left after the final CRLF.
    ASSERT_EQ(rows.size(), 4);
    // Each row reads {range entries, height, range table}. For Latin only the height, 13, and the
    // table name are checked.
    EXPECT_EQ(rows[0], "\t {2,16,hmi_ascii_bitmap_range}");
    EXPECT_TRUE(rows[1].startsWith("\t,{") && rows[1].endsWith(",13,hmi_Latin_bitmap_range}")) << rows[1].toStdString();
    EXPECT_EQ(rows[2], "\t,{4,12,hmi_digits_bold_bitmap_range}");
    // Together with the next line, this shows that every CR and every LF belongs to a CRLF pair,
    // with no bare line ends.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(u'\n'));
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(u'\r'));
}

// The header declares two fonts here, while the data table still writes three rows. The removed
// font's row becomes {0,0,NULL} in its place, so digits_bold stays the third row.
TEST_F(FontWriterTest, FontMissingFromTheListIsWrittenWithoutGlyphs)
{
    ASSERT_TRUE(doc.RemoveFont("Latin"));
    EXPECT_TRUE(Header().contains("hmi_font_table[2];"));
    QString text;
    ASSERT_TRUE(Data(text));
    EXPECT_EQ(FontTableRows(text),
              "\t {2,16,hmi_ascii_bitmap_range}\r\n\t,{0,0,NULL}\r\n\t,{4,12,hmi_digits_bold_bitmap_range}\r\n");
    EXPECT_FALSE(text.contains("hmi_Latin_bitmap"));
}

// The first edit makes a size the font cannot be built at. The second adds a range "50,60" to
// digits_bold next to its existing "48,57". The open failure is reported before the overlap.
TEST_F(FontWriterTest, EveryFontProblemIsReportedAndFailsTheFile)
{
    // A font that cannot be made and two ranges that overlap: both are told in one run.
    ASSERT_TRUE(doc.SetElementProperty(kFontType, "ascii", "font_size", kValue, "999999"));
    ASSERT_TRUE(doc.RebuildFont("ascii"));
    ASSERT_FALSE(doc.FindFont("ascii")->HasFont());
    ASSERT_TRUE(doc.AddPropertyListItems(kFontType, "digits_bold", "range", {"range"}, {"50,60"}));
    QString text;
    EXPECT_FALSE(Data(text));
    EXPECT_EQ(sink.messages,
              (QStringList{"Font ascii cannot be opened! Please check its 'Font name' and 'Font size' attributes",
                           "Font Range \"50,60\" overlaps \"48,57\"! Please check digits_bold font 'Font Range' "
                           "attribute"}));
}

// With the project untouched, the check passes and says nothing.
TEST_F(FontWriterTest, CheckBeforeWritingReportsEveryBadFontNamingFontAndRange)
{
    EXPECT_TRUE(writer.CheckFontsToGenerate());
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join('\n').toStdString();

    // A font that cannot be opened, and faults in the range lists of all three fonts.
    ASSERT_TRUE(doc.SetElementProperty(kFontType, "ascii", "font_size", kValue, "999999"));
    ASSERT_TRUE(doc.RebuildFont("ascii"));
    ASSERT_TRUE(doc.AddPropertyListItems(kFontType, "ascii", "range", {"range"}, {"57,48"}));
    ASSERT_TRUE(doc.AddPropertyListItems(kFontType, "Latin", "range", {"range", "range"}, {"0x30,0x39", "-5,10"}));
    ASSERT_TRUE(
        doc.AddPropertyListItems(kFontType, "digits_bold", "range", {"range", "range"}, {"50,60", "70000,70001"}));
    // Builds the shared suffix of every range message around its problem text.
    const auto message = [](const char* font, const QString& problem) {
        return problem + " Please check " + font + " font 'Font Range' attribute";
    };
    const QStringList expected{
        "Font ascii cannot be opened! Please check its 'Font name' and 'Font size' attributes",
        message("ascii", R"(Font Range "57,48" is reversed: its first code is above its last!)"),
        message("Latin", R"(Font Range "0x30,0x39" is hexadecimal: codes are written in decimal, as "48,57"!)"),
        message("Latin", R"(Font Range "-5,10": its first code is negative; codes run from 0 to 65535!)"),
        message("digits_bold",
                R"(Font Range "70000,70001": its first code is above 65535 (0xFFFF), the last character code!)"),
        message("digits_bold", R"(Font Range "50,60" overlaps "48,57"!)"),
    };
    // In the expected list, digits_bold's 65535 fault comes before its overlap, although "50,60"
    // was added first. Each range's own checks are reported before overlaps between ranges.
    EXPECT_FALSE(writer.CheckFontsToGenerate());
    EXPECT_EQ(sink.messages, expected);

    // The data writer keeps the same checks as its guard and tells them from the same place;
    // it walks the ranges of the fonts it renders only.
    sink.messages.clear();
    QString text;
    EXPECT_FALSE(Data(text));
    QStringList walked = expected;
    // Entry 1 is ascii's reversed range. The data writer does not walk it, because ascii cannot be
    // opened.
    walked.removeAt(1);
    EXPECT_EQ(sink.messages, walked);
}

// The first check fails with only the no-font message. After a range fault is added, that fault is
// the only message and the no-font message is not repeated.
TEST_F(FontWriterTest, CheckBeforeWritingRefusesFontsNoneOfWhichCanBeRendered)
{
    // Fonts missing from the font list are written without glyphs: with all of them missing,
    // the files would hold nothing. Their ranges are checked all the same.
    for (const char* name : {"ascii", "Latin", "digits_bold"})
        ASSERT_TRUE(doc.RemoveFont(name));
    EXPECT_FALSE(writer.CheckFontsToGenerate());
    EXPECT_EQ(sink.messages, QStringList{kNoFont});

    sink.messages.clear();
    ASSERT_TRUE(doc.AddPropertyListItems(kFontType, "Latin", "range", {"range"}, {"0,70000"}));
    EXPECT_FALSE(writer.CheckFontsToGenerate());
    EXPECT_EQ(sink.messages,
              QStringList{R"(Font Range "0,70000": its last code is above 65535 (0xFFFF), the last character code! )"
                          "Please check Latin font 'Font Range' attribute"});
}

// Even when failing, the data writer fills all three rows with {0,0,NULL}.
TEST_F(FontWriterTest, ProjectWithoutRenderedFontsFails)
{
    for (const char* name : {"ascii", "Latin", "digits_bold"})
        ASSERT_TRUE(doc.RemoveFont(name));
    QString text;
    EXPECT_FALSE(Data(text));
    EXPECT_EQ(FontTableRows(text), "\t {0,0,NULL}\r\n\t,{0,0,NULL}\r\n\t,{0,0,NULL}\r\n");
    EXPECT_EQ(sink.messages, QStringList{kNoFont});
}

// The range list is emptied, then given one range with no glyphs. The row keeps height 16 with
// zero entries and a NULL table, and the file shows back-to-back section comments with nothing
// between them.
TEST_F(FontWriterTest, FontWhoseRangesRenderNothingKeepsItsHeight)
{
    // DejaVu Sans has no glyphs in the private-use area.
    ASSERT_TRUE(doc.SetElementProperty(kFontType, "ascii", "range", "list", QString()));
    ASSERT_TRUE(doc.AddPropertyListItems(kFontType, "ascii", "range", {"range"}, {"57344,57350"}));
    QString text;
    ASSERT_TRUE(Data(text));
    EXPECT_TRUE(FontTableRows(text).startsWith("\t {0,16,NULL}\r\n"));
    EXPECT_FALSE(text.contains("hmi_ascii_bitmap"));
    EXPECT_TRUE(
        text.startsWith("#ifndef HMI_RES_FONT_C\r\n#define HMI_RES_FONT_C\t\r\n\r\n#include \"hmi_engine.h\"\r\n"
                        "#include \"hmi_res_font.h\"\r\n/*Font char bitmap data   */\r\n"
                        "/*Font char property table   */\r\n/*Font char bitmap data   */\r\n"));
}

// Checks how the platform source classifies characters. 'A' is inked, with at least stride times
// black-box-height bytes of bits. Space and 0xA0 are blank, and space has a positive advance.
// 0xE000 is missing. The descent matches the font's text metrics.
TEST_F(FontWriterTest, PlatformGlyphsAreInkedBlankOrMissing)
{
    const CNamedFont* entry = doc.FindFont("ascii");
    ASSERT_TRUE(entry && entry->HasFont());
    CPlatformGlyphSource source(*entry->GetFont());
    CGlyphBitmap glyph;
    ASSERT_EQ(source.GetGlyph('A', glyph), EGlyphKind::Inked);
    EXPECT_GE(glyph.bits.size(), glyph.Stride() * int(glyph.metrics.gmBlackBoxY));
    EXPECT_EQ(source.GetGlyph(' ', glyph), EGlyphKind::Blank);
    EXPECT_GT(glyph.metrics.gmCellIncX, 0);
    EXPECT_EQ(source.GetGlyph(0xA0, glyph), EGlyphKind::Blank);
    EXPECT_EQ(source.GetGlyph(0xE000, glyph), EGlyphKind::Missing);
    EXPECT_EQ(source.GetDescent(), entry->GetFont()->GetTextMetrics().tmDescent);
}

TEST_F(FontWriterTest, FontOfSizeZeroWritesTheCellItIsRenderedIn)
{
    // Size 0 asks for the default cell of 16 pixels, the cell of a 12-point font.
    ASSERT_TRUE(doc.GetElementProperty(kFontType, "ascii", "font_size", kValue) == "12");
    // Output at size 12 is kept to compare with output at size 0.
    QString sized;
    ASSERT_TRUE(Data(sized));
    ASSERT_TRUE(doc.SetElementProperty(kFontType, "ascii", "font_size", kValue, "0"));
    ASSERT_TRUE(doc.RebuildFont("ascii"));
    QString unsized;
    ASSERT_TRUE(Data(unsized));
    EXPECT_TRUE(FontTableRows(unsized).startsWith("\t {2,16,hmi_ascii_bitmap_range}\r\n"));
    // The whole file is identical, not just the table row.
    EXPECT_EQ(unsized, sized);
}

// Narrows ascii to the single code 87, so the one refused glyph is 'W' at both sizes.
TEST_F(FontWriterTest, GlyphTooLargeForItsRecordIsRefusedNamingFontAndCharacter)
{
    // At 250 points the W of DejaVu Sans is wider than a byte holds; at 12,000 points every
    // glyph is, and none may be rendered to find out.
    ASSERT_TRUE(doc.SetElementProperty(kFontType, "ascii", "range", "list", QString()));
    ASSERT_TRUE(doc.AddPropertyListItems(kFontType, "ascii", "range", {"range"}, {"87,87"}));
    for (const char* size : {"250", "12000"}) {
        // Cleared on each pass so that each size must produce exactly one message.
        sink.messages.clear();
        ASSERT_TRUE(doc.SetElementProperty(kFontType, "ascii", "font_size", kValue, size));
        ASSERT_TRUE(doc.RebuildFont("ascii"));
        // The font still builds at both sizes; the refusal comes from writing the data, not from
        // opening the font.
        ASSERT_TRUE(doc.FindFont("ascii")->HasFont());
        QString text;
        EXPECT_FALSE(Data(text));
        ASSERT_EQ(sink.messages.size(), 1) << size;
        EXPECT_TRUE(sink.messages[0].startsWith(
            "Font ascii: the glyph of the character 'W' (0x0057) does not fit the font tables ("))
            << sink.messages[0].toStdString();
        EXPECT_TRUE(sink.messages[0].endsWith(", at most 255)! Please check ascii font 'Font size' attribute"))
            << sink.messages[0].toStdString();
    }
}

// An empty range item fails the data file, and the message names the item by its position in
// Latin's list.
TEST_F(FontWriterTest, FontRangeThatCannotBeReadIsNamed)
{
    ASSERT_TRUE(doc.AddPropertyListItems(kFontType, "Latin", "range", {"range"}, {""}));
    QString text;
    EXPECT_FALSE(Data(text));
    EXPECT_EQ(sink.messages, QStringList{"Font Range item 3 is empty! Please check Latin font 'Font Range' attribute"});
}

// Uses the shared codegen fixture, which drives the full generator on a project in a temporary
// folder.
class FontSwitchTest : public CodegenTest
{};

// A new project with font generation on but no fonts fails before any file is written. The no-font
// message comes first, then the generic failure.
TEST_F(FontSwitchTest, FontsAskedForInAProjectWithoutFontsWriteNothing)
{
    NewProjectInTemp();
    SetProjectSetting("generate_font", "true");
    EXPECT_FALSE(generator.OnGenerateCode(doc));
    EXPECT_EQ(sink.messages, (QStringList{kNoFont, "Generate failure!"}));
    // The font files are checked before any file is written.
    for (const char* file :
         {"hmi_element_id.h", "hmi_action_data.dac", "hmi_application_data.dac", "hmi_res_font.h", "hmi_res_font.dac"})
        EXPECT_FALSE(QFileInfo::exists(temp.filePath(file))) << file;

    // The check before writing and the data writer alone say the same.
    sink.messages.clear();
    // A fresh context on the same document; each writer below is a separate instance, and each
    // reports once.
    CGenContext context(doc, TempFolder());
    EXPECT_FALSE(CFontWriter(context).CheckFontsToGenerate());
    QString text;
    EXPECT_FALSE(CFontWriter(context).WriteFontData(text));
    EXPECT_EQ(sink.messages, (QStringList{kNoFont, kNoFont}));
}
