/*
 * Tests the document's font list, its layer settings and the value helpers. Fonts load from the
 * project's font elements into a list in which a font's position is its fontID. An entry whose
 * font cannot be made stays in place without a font, so later entries keep their IDs; renaming,
 * removing, replacing and rebuilding all work on the list by name. RenumberTextFonts rewrites the
 * texts' fontIDs before a removal, and the helpers split comma text, parse colours and resolve
 * paths against the project's folder.
 */
#include "test_elements_fixture.h"

#include "model/NamedFont.h"
#include "model/ValueHelpers.h"
#include "platform/Fonts.h"

namespace {

// Names come back in list order, which is also fontID order.
QStringList FontNames(const CMoxDoc& doc)
{
    QStringList names;
    doc.GetFontNames(names);
    return names;
}

} // namespace

// font_b keeps index 1 even though it has no font, so font_c stays at 2.
TEST_F(ElementsDocTest, FontListKeepsPositionsForAFontThatCannotBeMade)
{
    EXPECT_EQ(FontNames(doc), (QStringList{"font_a", "font_b", "font_c"}));
    // font_b asks for a size no font is made for: it stays in the list, without font.
    ASSERT_NE(doc.FindFont("font_b"), nullptr);
    EXPECT_FALSE(doc.FindFont("font_b")->HasFont());
    CFontDesc desc;
    EXPECT_FALSE(doc.GetFontLogFont("font_b", desc));
    EXPECT_EQ(doc.GetFontIndex("font_c"), 2);

    ASSERT_TRUE(doc.GetFontLogFont("font_c", desc));
    EXPECT_EQ(desc.lfFaceName, "DejaVu Serif");
    EXPECT_EQ(desc.lfHeight, 12); // 9 points at 96 dpi
    EXPECT_EQ(desc.lfWeight, FW_BOLD);
    EXPECT_EQ(desc.lfItalic, 1);
    EXPECT_EQ(desc.lfUnderline, 1);
    EXPECT_EQ(desc.lfStrikeOut, 0);
    EXPECT_EQ(desc.lfPitchAndFamily, FF_MODERN);
}

// Height is the point size scaled to 96 dpi: 12 gives 16, 9 gives 12, and -10 gives -13. A
// non-number gives 0, bold and italic need exactly "true", and the character set keeps its low 8
// bits, so 300 becomes 44.
TEST(FontDesc, PropertiesMapToTheFontAskedFor)
{
    struct Case
    {
        const char* size;
        const char* bold;
        const char* charSet;
        const char* italic;
        int32_t height;
        int32_t weight;
        uint8_t charSetOut;
        uint8_t italicOut;
    };
    const Case cases[] = {
        {"12", "false", "0", "false", 16, FW_DONTCARE, 0, 0},
        {"9", "true", "134", "true", 12, FW_BOLD, 134, 1},
        {"-10", "TRUE", "300", "True", -13, FW_DONTCARE, 44, 0}, // exact "true" only; low 8 bits
        {"abc", "", "", "", 0, FW_DONTCARE, 0, 0},
        {"99999999", "false", "0", "false", 99999999, FW_DONTCARE, 0, 0}, // not wrapped by the scaling
    };
    for (const Case& c : cases) {
        // The last two arguments set strike-out and underline; they are fixed here to "true" and
        // "false".
        const CFontDesc desc = MakeFontDesc("DejaVu Sans", c.size, c.bold, c.charSet, c.italic, "true", "false");
        EXPECT_EQ(desc.lfHeight, c.height) << c.size;
        EXPECT_EQ(desc.lfWeight, c.weight) << c.bold;
        EXPECT_EQ(desc.lfCharSet, c.charSetOut) << c.charSet;
        EXPECT_EQ(desc.lfItalic, c.italicOut) << c.italic;
        EXPECT_EQ(desc.lfStrikeOut, 1);
        EXPECT_EQ(desc.lfUnderline, 0);
    }
    // A face name of 30 characters is kept, while 31 characters leaves the face name empty.
    const QString face30(30, QLatin1Char('f'));
    EXPECT_EQ(MakeFontDesc(face30, "12", "", "", "", "", "").lfFaceName, face30);
    EXPECT_EQ(MakeFontDesc(face30 + "g", "12", "", "", "", "", "").lfFaceName, QString());
}

// AddFont refuses an existing name, GetFontAt returns null outside 0 to count-1, and RenameFont
// and RemoveFont fail for a name not in the list.
TEST_F(ElementsDocTest, FontListOperations)
{
    EXPECT_FALSE(doc.AddFont("font_a", "DejaVu Sans", "8", "", "", "", "", "", ""));
    EXPECT_EQ(doc.GetFontAt(3), nullptr);
    EXPECT_EQ(doc.GetFontAt(-1), nullptr);
    EXPECT_EQ(doc.GetFontAt(1), doc.FindFont("font_b"));
    EXPECT_EQ(doc.GetFontIndex("nope"), -1);

    EXPECT_TRUE(doc.RenameFont("font_b", "font_bb"));
    EXPECT_FALSE(doc.RenameFont("font_b", "x"));
    EXPECT_EQ(doc.GetFontIndex("font_bb"), 1);
    EXPECT_TRUE(doc.RemoveFont("font_a"));
    EXPECT_FALSE(doc.RemoveFont("font_a"));
    EXPECT_EQ(FontNames(doc), (QStringList{"font_bb", "font_c"}));

    doc.ClearFonts();
    EXPECT_EQ(doc.GetFontIndex("font_c"), -1);
    EXPECT_FALSE(doc.FontExists("font_c"));
    // Adding one font element by name.
    doc.LoadFonts("font_c");
    // Loading the same name a second time does not add a second entry.
    doc.LoadFonts("font_c");
    EXPECT_EQ(FontNames(doc), (QStringList{"font_c"}));
}

// A size of 10 points gives height 13 after the rebuild, and the entry stays at index 1.
TEST_F(ElementsDocTest, ReplaceAndRebuildKeepThePosition)
{
    // Editing the stored size makes font_b's entry a real font, still at fontID 1.
    ASSERT_TRUE(doc.SetElementProperty("font", "font_b", "font_size", "value", "10"));
    EXPECT_TRUE(doc.RebuildFont("font_b"));
    ASSERT_TRUE(doc.GetFontAt(1)->HasFont());
    EXPECT_EQ(doc.GetFontAt(1)->m_name, "font_b");
    CFontDesc desc;
    ASSERT_TRUE(doc.GetFontLogFont("font_b", desc));
    EXPECT_EQ(desc.lfHeight, 13);
    EXPECT_EQ(desc.lfWeight, FW_BOLD);

    // A replacement that cannot be made leaves an entry without font in place.
    CNamedFont* entry = doc.ReplaceFont("font_a", "DejaVu Sans", "100000", "", "", "", "", "", "");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->HasFont());
    EXPECT_EQ(doc.GetFontAt(0), entry);
    // Unknown names give null or false and leave the list unchanged.
    EXPECT_EQ(doc.ReplaceFont("nope", "DejaVu Sans", "8", "", "", "", "", "", ""), nullptr);
    EXPECT_FALSE(doc.RebuildFont("nope"));
    EXPECT_EQ(FontNames(doc), (QStringList{"font_a", "font_b", "font_c"}));
}

// Starting from IDs 0, 1, 2 for text_a, text_b and text_c, IDs above the removed font move down by
// one and a text on the removed font falls to 0. A negative ID and an unknown or empty name change
// nothing.
TEST_F(ElementsDocTest, RenumberingTextFontsBeforeARemoval)
{
    struct Case
    {
        const char* removed;
        const char* a; // fontIDs of text_a, text_b, text_c, text_neg afterwards
        const char* b;
        const char* c;
        const char* neg;
    };
    const Case cases[] = {
        {"font_b", "0", "0", "1", "-1"}, {"font_a", "0", "0", "1", "-1"}, {"font_c", "0", "1", "0", "-1"},
        {"nope", "0", "1", "2", "-1"},   {"", "0", "1", "2", "-1"},
    };
    for (const Case& c : cases) {
        // Each case reloads the project and its fonts, since the previous case rewrote IDs and
        // removed a font.
        ASSERT_TRUE(doc.GetProjectXml().LoadFile(ElementsFixture("project.xml")));
        doc.LoadFonts(QString());
        doc.RenumberTextFonts(c.removed);
        doc.RemoveFont(c.removed);
        const QStringList ids{
            doc.GetElementValue("text", "text_a", "fontID"), doc.GetElementValue("text", "text_b", "fontID"),
            doc.GetElementValue("text", "text_c", "fontID"), doc.GetElementValue("text", "text_neg", "fontID")};
        EXPECT_EQ(ids, (QStringList{c.a, c.b, c.c, c.neg})) << c.removed;
    }
    // After removing font_b, text_c still names font_c.
    EXPECT_EQ(doc.GetFontCount(), 3);
    doc.RenumberTextFonts("font_b");
    doc.RemoveFont("font_b");
    // The stored fontID property names the font, while GetElementValue in the loop reported its
    // index.
    EXPECT_EQ(doc.GetElementProperty("text", "text_c", "fontID", "value"), "font_c");
}

TEST_F(ElementsDocTest, LayerQueries)
{
    struct Case
    {
        const char* layer;
        bool enabled;
        uint32_t width;
        uint32_t height;
    };
    const Case cases[] = {
        {"layer1", true, 320, 240},                             // always enabled, whatever its switch
        {"layer2", true, 100, 0},                               // a negative size reads as 0
        {"layer3", false, 30, 40},                              // empty switch
        {"layer4", false, 40, 50},   {"layer5", false, 50, 60}, // "True" is not "true"
        {"layer6", true, 60, 70},                               // leading number of "60px"
        {"layer9", false, 320, 240},                            // unknown: layer1's settings and switch
    };
    for (const Case& c : cases) {
        // Width and height start at 1 so the test shows that every call overwrites them.
        uint32_t width = 1, height = 1;
        EXPECT_EQ(doc.GetLayerInfo(c.layer, width, height), c.enabled) << c.layer;
        EXPECT_EQ(width, c.width) << c.layer;
        EXPECT_EQ(height, c.height) << c.layer;
    }

    QStringList enabled, pages, used;
    // Only "false" switches a layer off here, layer1 included.
    EXPECT_TRUE(doc.GetEnabledLayers(enabled));
    EXPECT_EQ(enabled, (QStringList{"layer2", "layer3", "layer5", "layer6"}));
    // Page layers and used layers are the same two layers in this fixture.
    EXPECT_TRUE(doc.GetPageLayers(pages));
    EXPECT_EQ(pages, (QStringList{"layer3", "layer6"}));
    EXPECT_TRUE(doc.GetUsedLayers(used));
    EXPECT_EQ(used, (QStringList{"layer3", "layer6"}));
}

// Without a project, GetLayerInfo returns false and zeroes both sizes, and the list queries fail
// and add nothing.
TEST(Layers, WithoutProjectSettings)
{
    CMoxDoc doc;
    uint32_t width = 1, height = 1;
    EXPECT_FALSE(doc.GetLayerInfo("layer1", width, height));
    EXPECT_EQ(width, 0u);
    EXPECT_EQ(height, 0u);
    QStringList layers;
    EXPECT_FALSE(doc.GetEnabledLayers(layers));
    EXPECT_FALSE(doc.GetUsedLayers(layers));
    EXPECT_TRUE(layers.isEmpty());
}

// SplitString appends pieces after whatever is already in parts. It returns true only when the
// text holds a comma; a trailing empty piece is dropped, so "," yields one empty piece and ""
// yields nothing.
TEST(ValueHelpers, SplitString)
{
    struct Case
    {
        const char* text;
        QStringList parts;
        bool found;
    };
    const Case cases[] = {
        {"12,0,255", {"12", "0", "255"}, true},
        {"1,,2,", {"1", "", "2"}, true},
        {",", {""}, true},
        {",a", {"", "a"}, true},
        {"abc", {"abc"}, false},
        {"", {}, false},
    };
    for (const Case& c : cases) {
        QStringList parts{"kept"};
        EXPECT_EQ(SplitString(c.text, parts), c.found) << c.text;
        EXPECT_EQ(parts, QStringList{"kept"} + c.parts) << c.text;
    }
}

// ParseRgb packs the pieces as 0xRRGGBB, while ParseRgbToColorref puts red in the low byte, as
// 0xBBGGRR. Each piece keeps its low 8 bits, so 300 becomes 0x2C and -1 becomes 0xFF, and fewer
// than three pieces gives 0 from both.
TEST(ValueHelpers, ColourTexts)
{
    struct Case
    {
        const char* text;
        uint32_t rgb;
        uint32_t colorref;
    };
    const Case cases[] = {
        {"255,128,0", 0xFF8000, 0x0080FF},
        {"255,128,0,10", 0xFF8000, 0},   // alpha ignored; the grid's form wants exactly three
        {"300,0,0", 0x2C0000, 0x00002C}, // low 8 bits
        {"-1,0,0", 0xFF0000, 0x0000FF},
        {"1,2", 0, 0},
        {"", 0, 0},
        {"red", 0, 0},
        {"1,2,", 0, 0}, // the trailing empty piece is dropped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRgb(c.text), c.rgb) << c.text;
        EXPECT_EQ(ParseRgbToColorref(c.text), c.colorref) << c.text;
    }
}

// Relative paths resolve against the folder of the project file: backslashes become slashes, ".."
// is collapsed, and an empty path gives the folder itself.
TEST(ValueHelpers, ResolveProjectPath)
{
    CMoxDoc doc;
    EXPECT_EQ(doc.ResolveProjectPath("pictures/logo.bmp"), QString()); // never saved: no folder
    // An absolute path is cleaned of "." even when the project has no folder.
    EXPECT_EQ(doc.ResolveProjectPath("/opt/zorvane/./logo.bmp"), "/opt/zorvane/logo.bmp");
    doc.SetPathName("/home/user/proj/screen.xml");
    struct Case
    {
        const char* relative;
        const char* resolved;
    };
    const Case cases[] = {
        {"logo.bmp", "/home/user/proj/logo.bmp"},
        {"pictures\\logo.bmp", "/home/user/proj/pictures/logo.bmp"},
        {"..\\shared\\logo.bmp", "/home/user/shared/logo.bmp"},
        {"/opt/zorvane/logo.bmp", "/opt/zorvane/logo.bmp"},
        {"", "/home/user/proj"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.ResolveProjectPath(c.relative), c.resolved) << c.relative;
}
