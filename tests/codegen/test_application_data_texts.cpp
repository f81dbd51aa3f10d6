/*
 * Tests how project texts become C source in the application data: TextToCharArray renders one
 * text as a character slot, GetTextAnchorXY places its anchor by alignment, and the
 * AppDataTextTest fixture adds a font plus editable or static texts for the table writers.
 * WriteEditTextData fills one shared character array and hands back each text's offset in it.
 * WriteTextPropTable must run after it with those offsets, because each editable row points at its
 * slot by index. Static texts get arrays and position rows of their own. A faulty text is reported
 * through the sink, and the writers still close each table they open.
 */
#include "ApplicationDataFixture.h"

// Each slot holds count characters, padded with 0x00 or cut to fit, then the '\0' terminator; a
// scrolling slot adds two more 0x00 after it. A negative count keeps the whole text unpadded: "Hi"
// with -1 and scroll gives H, i, '\0', 0x00, 0x00, and "abc" with 2 is cut to a, b. Each entry is
// one UTF-16 unit, so the CJK character is the single entry 0x4e2d.
TEST(TextToCharArray, WritesSlotsOfTheGivenLength)
{
    const struct
    {
        QString text;
        int count;
        bool scroll;
        const char* items;
    } cases[] = {
        {"Hi", 5, false, " /*H*/0x48,/*i*/0x69,0x00,0x00,0x00,'\\0'"},
        {"", 0, false, " '\\0'"},
        {"", 0, true, " '\\0',0x00,0x00"},
        {"abc", 2, true, " /*a*/0x61,/*b*/0x62,'\\0',0x00,0x00"},
        {"Hi", -1, true, " /*H*/0x48,/*i*/0x69,'\\0',0x00,0x00"},
        {QString::fromUtf16(u"\u4e2d"), -1, false, " /*\u4e2d*/0x4e2d,'\\0'"},
        // Control characters and the halves of a pair show as blanks in the comments.
        {QString::fromUtf16(u"a\nb\x7f\U0001F600"), -1, false,
         " /*a*/0x61,/* */0x0a,/*b*/0x62,/* */0x7f,/* */0xd83d,/* */0xde00,'\\0'"},
    };
    // The expected items are byte strings read as UTF-8 so that the CJK comment matches the
    // QString; each begins with the blank the writer puts before the first entry.
    for (const auto& c : cases)
        EXPECT_EQ(TextToCharArray(c.text, c.count, c.scroll), QString::fromUtf8(c.items)) << c.items;
}

// The anchor x is x for Left, x + width/2 for Center and x + width - 1 for Right: 7+40/2 = 27, and
// width 41 also gives 27 because the half is rounded down; 9+30-1 = 38. Right with width 0 at 0
// wraps the unsigned result to 0xFFFFFFFF. Alignment is matched with its case, so "right" is
// unknown: the call returns false and sets both outputs to 0.
TEST(TextAnchor, FollowsTheAlignment)
{
    const struct
    {
        const char* alignment;
        const char* width;
        const char* x;
        uint32_t anchorX;
        bool known;
    } cases[] = {
        {"Left", "40", "7", 7, true},   {"Center", "40", "7", 27, true},        {"Center", "41", "7", 27, true},
        {"Right", "30", "9", 38, true}, {"Right", "0", "0", 0xFFFFFFFFu, true}, {"right", "30", "9", 0, false},
    };
    for (const auto& c : cases) {
        // Both outputs start at 1, so the checks show that the call writes them on every path, the
        // unknown alignment included.
        uint32_t x = 1, y = 1;
        EXPECT_EQ(GetTextAnchorXY(c.alignment, c.width, c.x, "5", x, y), c.known) << c.alignment;
        EXPECT_EQ(x, c.anchorX) << c.alignment << " " << c.width;
        // The y argument "5" passes through unchanged whenever the alignment is known.
        EXPECT_EQ(y, c.known ? 5u : 0u);
    }
}

namespace {
class AppDataTextTest : public AppDataTest
{
protected:
    // Each row of the property table names its text's font; with "big" loaded the rows use
    // HMI_BIG, while without a font the writers refuse the text, as TextWithoutAFontIsRefused
    // shows.
    void SetUp() override
    {
        AppDataTest::SetUp();
        Add("font", "big");
        doc.LoadFonts(QString());
    }
    // An editable text; movable puts it in the first group.
    void AddEditable(const char* name, bool movable, const char* text, const char* numberChars, PropertyList more = {})
    {
        // static_mode false makes the text editable, so it goes into the shared hmi_edit_text_data
        // array instead of an array of its own; dynamic_xy picks between the movable and fixed
        // position tables.
        Add("text", name,
            {{"static_mode", "false"},
             {"dynamic_xy", movable ? "true" : "false"},
             {"teststring", text},
             {"NumberChars", numberChars}});
        // The extra properties are set after creation, so they replace what Add gave, such as
        // width 12 in place of the 100 shown for texts that set none.
        for (const auto& [key, value] : more)
            Set("text", name, key, value);
    }
};
} // namespace

// The slot sizes add up to the offsets: t1 holds 5 characters plus '\0' = 6 entries from 0; t2
// holds 2 plus '\0' plus 2 scroll entries = 5 from 6; t3 starts at 11, and its zero-length slot is
// the single '\0'.
TEST_F(AppDataTextTest, EditableTextsShareOneArrayInSlots)
{
    // Fixed texts come after the movable ones whatever their order in the project.
    AddEditable("t2", false, "abc", "2", {{"textscrollmode", "true"}, {"alignment", "2"}, {"drawMode", "2"}});
    AddEditable("t1", true, "Hi", "5");
    AddEditable("t3", false, "", "0", {{"width", "12"}});
    QString out;
    QStringList offsets;
    // WriteEditTextData fills offsets and WriteTextPropTable needs them for the
    // &hmi_edit_text_data[...] pointers, so these two calls must run in this order.
    EXPECT_TRUE(Writer().WriteEditTextData(offsets, out));
    EXPECT_TRUE(Writer().WriteTextPropTable(true, offsets, out));
    // The offsets follow the array's order, movable t1 first, not the order in which the texts
    // were added.
    EXPECT_EQ(offsets, QStringList({"0", "6", "11"}));
    // For t2, alignment "2" and drawMode "2" come out as ALIGN_RIGHT and DRAW_REVERSE, and its
    // scroll mode adds SCROLABLE; the texts that set none get ALIGN_LEFT and DRAW_NORMAL. Each row
    // ends with the slot's character count and the address of its first entry.
    EXPECT_EQ(out,
              "/*Dynamic text string   */\r\n"
              " static HMI_CHAR_STR DISPLAY_SEGMENT_RAM hmi_edit_text_data[]=\r\n"
              "{\r\n"
              "\t  /*H*/0x48,/*i*/0x69,0x00,0x00,0x00,'\\0'\r\n"
              "\t, /*a*/0x61,/*b*/0x62,'\\0',0x00,0x00\r\n"
              "\t, '\\0'\r\n"
              "};\r\n"
              "/*Editable text info list   */\r\n"
              " static HMI_TEXT_PROP_STR const DISPLAY_SEGMENT_ROM hmi_edit_text_table[HMI_DYN_EDIT_TEXTS_NUMBER]=\r\n"
              "{\r\n"
              "\t {(HMI_TEXT_PROP_ALIGN_LEFT|HMI_TEXT_PROP_DRAW_NORMAL),100,HMI_BIG,5,&hmi_edit_text_data[0]}\r\n"
              "\t,{(HMI_TEXT_PROP_ALIGN_RIGHT|HMI_TEXT_PROP_SCROLABLE|HMI_TEXT_PROP_DRAW_REVERSE),100,HMI_BIG,2,"
              "&hmi_edit_text_data[6]}\r\n"
              "\t,{(HMI_TEXT_PROP_ALIGN_LEFT|HMI_TEXT_PROP_DRAW_NORMAL),12,HMI_BIG,0,&hmi_edit_text_data[11]}\r\n"
              "};\r\n");
    // A sound set of texts reports nothing.
    EXPECT_TRUE(sink.messages.isEmpty());
}

// An empty, negative or over-large NumberChars makes both writers fail, each adding its own
// message about the text, while the good text is still written and both arrays are closed.
TEST_F(AppDataTextTest, EditableTextWithoutASoundSlotLengthFailsBothTables)
{
    for (const char* bad : {"", "-3", "70000"}) {
        sink.messages.clear();
        // Each pass removes the previous pass's "bad" text and its link from the texts collection,
        // so that Add can create it again under the same name.
        doc.DeleteEntity("text", "bad");
        doc.UnlinkChild("texts", "texts", "bad");
        AddEditable("ok", true, "x", "1");
        AddEditable("bad", true, "yy", bad);
        QString out;
        QStringList offsets;
        EXPECT_FALSE(Writer().WriteEditTextData(offsets, out)) << bad;
        EXPECT_FALSE(Writer().WriteTextPropTable(true, offsets, out)) << bad;
        // The bad text gets an empty offset; the good one still starts at 0.
        EXPECT_EQ(offsets, QStringList({"0", ""}));
        EXPECT_EQ(sink.messages,
                  QStringList({"Text bad NumberChar invalid!", "Please check text bad NumberChars or Width value!"}))
            << bad;
        EXPECT_EQ(out.count("};"), 2);
        // None of the bad text's characters reach the data array.
        EXPECT_FALSE(out.contains("/*y*/"));
    }
}

// A static text gets its own ROM array named after it, holding the whole text with no padding,
// cutting or scroll entries, although NumberChars is 1 and scroll mode is on; its row still
// records 1 and carries no SCROLABLE flag. The centre alignment puts its anchor at 7+40/2 = 27.
TEST_F(AppDataTextTest, StaticTextsHaveOwnArraysAndNoScrolling)
{
    Add("text", "s1",
        {{"teststring", "Ok"},
         {"NumberChars", "1"},
         {"textscrollmode", "true"},
         {"alignment", "1"},
         {"drawMode", "9"},
         {"x", "7"},
         {"width", "40"},
         {"drawColor", "0,0,0"}});
    QString out;
    EXPECT_TRUE(Writer().WriteStaticTextArrays(out));
    EXPECT_TRUE(Writer().WriteTextXyTable(false, false, out));
    // A static row points at its array through a (void *) cast instead of an index, so no offsets
    // are passed.
    EXPECT_TRUE(Writer().WriteTextPropTable(false, {}, out));
    EXPECT_EQ(out,
              "\r\n"
              " static HMI_CHAR_STR const DISPLAY_SEGMENT_ROM hmi_s1_static_text[]=\r\n"
              "{\r\n"
              "\t /*O*/0x4f,/*k*/0x6b,'\\0'\r\n"
              "};\r\n"
              "/*Uneditable text static property   */\r\n"
              " static HMI_TEXT_XY_STR DISPLAY_SEGMENT_RAM "
              "hmi_static_xy_static_text_prop_table[HMI_STATIC_TEXTS_NUMBER]=\r\n"
              "{\r\n"
              "\t/* hmi_s1 */\r\n"
              "\t {{27,0},0}\r\n"
              "};\r\n"
              "/*uneditable text info list   */\r\n"
              " static HMI_TEXT_PROP_STR const DISPLAY_SEGMENT_ROM "
              "hmi_static_xy_static_text_table[HMI_STATIC_TEXTS_NUMBER]=\r\n"
              "{\r\n"
              "\t {(HMI_TEXT_PROP_ALIGN_CENTRE|HMI_TEXT_PROP_DRAW_TRANSP),40,HMI_BIG,1,"
              "(void *)hmi_s1_static_text}\r\n"
              "};\r\n");
}

// Fixed and movable editable texts go to separate position tables, picked by the third argument.
// The text with an empty y is fixed, so only the fixed table fails and reports it, and that table
// still holds the sound row: 9 + 30 - 1 = 38 for right alignment.
TEST_F(AppDataTextTest, PositionTablesByKindAndTheirChecks)
{
    AddEditable("fixed", false, "a", "1", {{"x", "9"}, {"width", "30"}, {"alignment", "2"}});
    AddEditable("moving", true, "b", "1", {{"x", "3"}, {"y", "4"}});
    AddEditable("bad", false, "c", "1", {{"y", ""}});
    QString fixed, moving;
    EXPECT_FALSE(Writer().WriteTextXyTable(true, false, fixed));
    EXPECT_TRUE(Writer().WriteTextXyTable(true, true, moving));
    EXPECT_EQ(fixed,
              "/*Editable text static property   */\r\n"
              " static HMI_TEXT_XY_STR const DISPLAY_SEGMENT_ROM "
              "hmi_static_xy_edit_text_prop_table[HMI_DYN_EDIT_TEXTS_NUMBER-HMI_DYN_XY_EDIT_TEXTS_NUMBER]=\r\n"
              "{\r\n"
              "\t/* hmi_fixed */\r\n"
              "\t {{38,0},255}\r\n"
              "};\r\n");
    // The movable row keeps x 3 and y 4 as given, since left alignment adds nothing to x.
    EXPECT_TRUE(moving.contains("hmi_dyn_xy_edit_text_prop_table[HMI_DYN_XY_EDIT_TEXTS_NUMBER]=\r\n{\r\n"
                                "\t/* hmi_moving */\r\n\t {{3,4},255}\r\n};\r\n"));
    EXPECT_EQ(sink.messages, QStringList{"bad Name,X,Y is invalid! Please check it. "});
}

// With the fonts cleared, each text is refused for its font, and s1 also for its empty width.
TEST_F(AppDataTextTest, TextWithoutAFontIsRefused)
{
    doc.ClearFonts();
    Add("text", "s1", {{"width", ""}});
    Add("text", "s2");
    QString out;
    // Every problem of every text is named.
    EXPECT_FALSE(Writer().WriteTextPropTable(false, {}, out));
    EXPECT_EQ(sink.messages,
              QStringList({"Please check text s1 NumberChars or Width value!",
                           "Text s1 has no font! Please check its fontID.",
                           "Text s2 has no font! Please check its fontID."}));
    // Fixing the width removes only its own message: the font messages stay, and no row is written
    // with an empty font name.
    doc.SetElementProperty("text", "s1", "width", "value", "8");
    sink.messages.clear();
    out.clear();
    // The bare "HMI_" font macro would not compile.
    EXPECT_FALSE(Writer().WriteTextPropTable(false, {}, out));
    EXPECT_EQ(sink.messages,
              QStringList(
                  {"Text s1 has no font! Please check its fontID.", "Text s2 has no font! Please check its fontID."}));
    EXPECT_FALSE(out.contains("HMI_,")) << out.toStdString();
}
