// Property edits: the text checks, the validation codes and their messages, the commit of
// choice values and renames with their hints, and the grid's per-row queries.

#include "model/HelpTexts.h"
#include "model/MoxDoc.h"
#include "model/PropertyErrors.h"
#include "platform/Fonts.h"
#include "RecordingObserver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tests the text checks for identifiers and numbers, the fixed message for each validation code,
// and how CMoxDoc::ApplyPropertyEdit commits or refuses an edit. A refused edit returns a code and
// leaves a name in GetErrorName; GetErrorText combines the two into the message, and the project
// text stays byte for byte the same. An accepted edit stores the value and sends exactly one hint
// to the recording observer. The fixture opens one project from the fixtures directory for each
// test, so edits in one test never reach another. Later tests cover renames, the font list,
// restoring the XML cursor, per-row kind and help lookups, and the edit-error slot.
const QString kProject = QStringLiteral(ZL_FIXTURES_DIR "/validation/project.xml");

// Each test gets a freshly opened document with the observer attached, so every expectation about
// hints counts only what that test triggered.
class ValidationTest : public ::testing::Test
{
protected:
    // The open is asserted before the observer is attached, so a missing fixture stops the test
    // early, and no hint sent while opening can reach the observer.
    void SetUp() override
    {
        ASSERT_TRUE(doc.OnOpenDocument(kProject));
        doc.AddObserver(&observer);
    }
    // The observer is declared after doc, so it is destroyed first; detaching it here keeps doc
    // from holding a pointer to a destroyed observer.
    void TearDown() override { doc.RemoveObserver(&observer); }

    // The tab mode is set before the selection so the path is read as an application-tree path.
    // The recorded hints are cleared afterwards, so selection changes never count toward a test's
    // hint expectations.
    void SelectApp(const QStringList& path)
    {
        doc.SetTabMode(TAB_APPLICATION);
        doc.SetAppSelection(path, false);
        observer.hints.clear();
    }
    void SelectRes(const QStringList& path)
    {
        doc.SetTabMode(TAB_RESOURCE);
        doc.SetResSelection(path);
        observer.hints.clear();
    }
    // Returns a reference into the XML; tests copy it into a local QString before editing, so the
    // later comparison sees the old text rather than the same live buffer.
    const QString& ProjectText() { return doc.GetProjectXml().GetDocumentText(); }

    CMoxDoc doc;
    CRecordingObserver observer;
};

// Alternating type and name pairs from the project root down to text1: proj/proj, pages/pages,
// page/page1, container/cont_mixed, text/text1. The rename test swaps only the final name.
const QStringList kText1Path = {"proj",  "proj",      "pages",      "pages", "page",
                                "page1", "container", "cont_mixed", "text",  "text1"};

} // namespace

// One table drives all three predicates, so each text's three outcomes can be read side by side.
// An identifier must start with a letter or underscore, which is why "9abc" fails. A float may end
// in a point ("3.") and may start "-.", yet a bare ".5" fails. An int takes no point at all, so
// "3." is a float but not an int.
TEST(PropertyTextChecks, IdentifierFloatAndIntTexts)
{
    struct Case
    {
        const char16_t* text;
        bool identifier, isFloat, isInt;
    };
    const Case cases[] = {
        {u"", false, false, false},     {u"_a1", true, false, false},
        {u"Abc_9", true, false, false}, {u"9abc", false, false, false},
        {u"a-b", false, false, false},  {u"\u00e9t\u00e9", false, false, false}, // letters are ASCII only
        {u"-", false, true, true}, // a lone minus sign passes both number checks
        {u"12", false, true, true},     {u"-12", false, true, true},
        {u"3.", false, true, false},    {u"-.5", false, true, false},
        {u"0.25", false, true, false},  {u"1.2.3", false, false, false},
        {u"+1", false, false, false},   {u"1e5", false, false, false},
        {u"1-2", false, false, false},  {u".5", false, false, false},
        {u" 1", false, false, false},
    };
    // The text is streamed on failure so a broken row can be told apart from the others.
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(IsIdentifierText(text), c.identifier) << text.toStdString();
        EXPECT_EQ(IsFloatText(text), c.isFloat) << text.toStdString();
        EXPECT_EQ(IsIntText(text), c.isInt) << text.toStdString();
    }
}

// IsFiniteFloatText is wider than IsFloatText: "+4", "1e1" and "1E-3" pass here although "+1" and
// "1e5" fail IsFloatText. It still refuses overflow such as "1e999", trailing junk, surrounding
// spaces, inf, nan, hex and the empty text.
TEST(PropertyTextChecks, TimerValuesMustBeFiniteDecimalConstants)
{
    for (const char* text : {"3", "-0.5", "2.50", "1e1", "+4", ".5", "7.", "1E-3"})
        EXPECT_TRUE(IsFiniteFloatText(text)) << text;
    for (const char* text : {"1);evil(", "abc", "1e", "1e999", "3e38x", "inf", "nan", "0x10", " 1", "1 ", "--1", ""})
        EXPECT_FALSE(IsFiniteFloatText(text)) << text;
    // C refuses a constant that is not 0 but nearer 0 than any double; the float it makes is 0.
    for (const char* text : {"1e-400", "2.4e-324", "-0.001e-330"})
        EXPECT_TRUE(IsUnderflowingFloatText(text)) << text;
    // "2.4e-324" and "2.5e-324" lie on either side of the point where a value stops rounding to 0.
    // A zero mantissa such as "0e-400" is exactly 0, so it does not count as underflow, whatever
    // its exponent.
    for (const char* text : {"2.5e-324", "1e-50", "0e-400", "0.0e-999", "0", "1e1"})
        EXPECT_FALSE(IsUnderflowingFloatText(text)) << text;
}

// Codes 3, 4, 5, 12 and 13 put the name into their text, and code 13 is the name alone. Every code
// outside 1 to 13 (14, 42, -1) gives the same text as code 1, while code 0 gives the empty text.
// The doubled spaces in codes 6 to 8 are part of the expected text.
TEST(PropertyErrorText, EveryCodeHasItsExactMessage)
{
    const QString name = QStringLiteral("box");
    const std::pair<int, const char*> cases[] = {
        {0, ""},
        {1, "Unknow error"},
        {2, "Save failed!"},
        {3, "box Element Name only alpha,numeric,underscore and start with alpha or underscore!"},
        {4, "Already exist box element"},
        {5, "Only containter to be containted at box dynamic container"},
        {6, "Max layer is  6"},
        {7, "Max layer height is  65535"},
        {8, "Max layer width is  65535"},
        {9, "Container index should less than child element number"},
        {10, "Float number only contain '-','.' and numberic!"},
        {11, "Int number only contain '-' and numberic"},
        {12, "box not number"},
        {13, "box"},
        {14, "Unknow error"},
        {42, "Unknow error"},
        {-1, "Unknow error"},
    };
    // The code is streamed on failure because several codes share one message.
    for (const auto& [code, text] : cases)
        EXPECT_EQ(CMoxDoc::GetErrorText(name, code), QString::fromUtf8(text)) << code;
    // With an empty name the text around it is kept as is, which leaves two spaces together.
    EXPECT_EQ(CMoxDoc::GetErrorText(QString(), 4), QStringLiteral("Already exist  element"));
}

// Every case runs against the same document, so the final checks prove that no refusal, or run of
// refusals, leaves a partial write, a hint or the renamed flag behind.
TEST_F(ValidationTest, EachRefusalGivesItsCodeAndNamedMessageAndChangesNothing)
{
    struct Case
    {
        const char* type;
        const char* name;
        const char* key;
        const char* kind;
        std::string newValue;
        const char* oldValue;
        int code;
        std::string message;
    };
    // Which code wins depends on the value: "65536" for a layer height gives the max-height code,
    // but "-1" gives PROP_ERR_VALUE_RULE. For that code the whole message comes from GetErrorName,
    // because code 13 returns the name alone. A lone "-" passes IsIntText in the first test but is
    // still refused for NumberChars by the value rule. The code-12 name is the row's label ("X
    // position"), not its key ("x"). Large texts are built with std::string so the 39-digit and
    // 400-digit cases stay readable.
    const Case cases[] = {
        {"text", "text1", "name", "editName", "9abc", "text1", PROP_ERR_BAD_NAME,
         "9abc Element Name only alpha,numeric,underscore and start with alpha or underscore!"},
        {"text", "text1", "name", "editName", "text-1", "text1", PROP_ERR_BAD_NAME,
         "text-1 Element Name only alpha,numeric,underscore and start with alpha or underscore!"},
        {"text", "text1", "name", "editName", "page1", "text1", PROP_ERR_NAME_EXISTS, "Already exist page1 element"},
        {"text", "text1", "name", "editName", "pages", "text1", PROP_ERR_NAME_EXISTS, "Already exist pages element"},
        {"text", "text1", "x", "number", "", "10", PROP_ERR_NOT_NUMBER, "X position not number"},
        {"container", "cont_mixed", "static_mode", "check", "false", "true", PROP_ERR_NOT_CONTAINER,
         "Only containter to be containted at cont_mixed dynamic container"},
        {"container", "cont_dyn", "widget_index", "number", "1", "0", PROP_ERR_CONTAINER_INDEX,
         "Container index should less than child element number"},
        {"container", "cont_dyn", "widget_index", "number", "-1", "0", PROP_ERR_CONTAINER_INDEX,
         "Container index should less than child element number"},
        {"proj", "proj", "layer1_height", "number", "65536", "240", PROP_ERR_MAX_LAYER_HEIGHT,
         "Max layer height is  65535"},
        {"proj", "proj", "layer1_width", "number", "70000", "320", PROP_ERR_MAX_LAYER_WIDTH,
         "Max layer width is  65535"},
        {"proj", "proj", "layer2_width", "int", "99999999999", "320", PROP_ERR_MAX_LAYER_WIDTH,
         "Max layer width is  65535"},
        // Below 0 the size is no size: refused in the words Generate refuses it with.
        {"proj", "proj", "layer1_width", "number", "-1", "320", PROP_ERR_VALUE_RULE,
         "Layer 1 width \"-1\" is outside 0 to 65535!"},
        {"proj", "proj", "layer3_height", "number", "-70000", "240", PROP_ERR_VALUE_RULE,
         "Layer 3 height \"-70000\" is outside 0 to 65535!"},
        {"proj", "proj", "layer2_height", "number", "-", "272", PROP_ERR_VALUE_RULE,
         "Layer 2 height \"-\" is not a number!"},
        {"proj", "proj", "layer6_height", "int", "-5", "240", PROP_ERR_VALUE_RULE,
         "Layer 6 height \"-5\" is outside 0 to 65535!"},
        {"proj", "proj", "layer1_height", "number", "", "240", PROP_ERR_VALUE_RULE,
         "Layer 1 height \"\" is not a number!"},
        {"proj", "proj", "layer4_width", "int", "", "320", PROP_ERR_VALUE_RULE, "Layer 4 width \"\" is not a number!"},
        {"text", "text1", "NumberChars", "int", "", "8", PROP_ERR_BAD_INT, "Int number only contain '-' and numberic"},
        // The words Generate refuses the same priority with.
        {"page", "page1", "priority", "number", "-1", "0", PROP_ERR_VALUE_RULE,
         "page page1 priority \"-1\" is outside 0 to 254!"},
        {"page", "page1", "priority", "number", "255", "0", PROP_ERR_VALUE_RULE,
         "page page1 priority \"255\" is outside 0 to 254!"},
        {"page", "page1", "priority", "number", "99999999999999999999", "0", PROP_ERR_VALUE_RULE,
         "page page1 priority \"99999999999999999999\" is outside 0 to 254!"},
        // The values Generate refuses for a timer, in its words: past the largest float, or
        // nearer 0 than any double.
        {"timer_action", "timer1", "start", "float", "340282356779733661637539395458142568447", "0.0",
         PROP_ERR_VALUE_RULE,
         "timer_action timer1 start \"340282356779733661637539395458142568447\" is not a finite number!"},
        {"timer_action", "timer1", "duration", "float", "-1" + std::string(39, '0'), "1.5", PROP_ERR_VALUE_RULE,
         "timer_action timer1 duration \"-1" + std::string(39, '0') + "\" is not a finite number!"},
        {"timer_action", "timer1", "duration", "float", "0." + std::string(400, '0') + "1", "1.5", PROP_ERR_VALUE_RULE,
         "timer_action timer1 duration \"0." + std::string(400, '0') + "1\" is too close to 0 for a C constant!"},
        {"timer_action", "timer1", "start", "float", "-", "0.0", PROP_ERR_VALUE_RULE,
         "timer_action timer1 start \"-\" is not a finite number!"},
        // An older project may keep the value as text.
        {"timer_action", "timer1", "start", "edit", "1e39", "0.0", PROP_ERR_VALUE_RULE,
         "timer_action timer1 start \"1e39\" is not a finite number!"},
        {"timer_action", "timer1", "duration", "float", "1.2.3", "1.5", PROP_ERR_BAD_FLOAT,
         "Float number only contain '-','.' and numberic!"},
        {"timer_action", "timer1", "start", "float", "+1", "0.0", PROP_ERR_BAD_FLOAT,
         "Float number only contain '-','.' and numberic!"},
        {"text", "text1", "NumberChars", "int", "a", "8", PROP_ERR_BAD_INT, "Int number only contain '-' and numberic"},
        // The row's form holds a lone '-', which no field takes.
        {"text", "text1", "NumberChars", "int", "-", "8", PROP_ERR_VALUE_RULE,
         "text text1 NumberChars \"-\" is not a number!"},
        {"text", "text1", "NumberChars", "int", "1.5", "8", PROP_ERR_BAD_INT,
         "Int number only contain '-' and numberic"},
        // Nothing to store into: no element, no property, no value field, no type.
        {"text", "ghost", "teststring", "string", "x", "y", PROP_ERR_SAVE_FAILED, "Save failed!"},
        {"text", "ghost", "name", "editName", "fresh", "ghost", PROP_ERR_SAVE_FAILED, "Save failed!"},
        {"text", "text1", "nokey", "string", "x", "y", PROP_ERR_SAVE_FAILED, "Save failed!"},
        {"text", "text1", "novalue", "string", "x", "", PROP_ERR_SAVE_FAILED, "Save failed!"},
        {"", "fonts", "antialias", "check", "true", "false", PROP_ERR_SAVE_FAILED, "Save failed!"},
    };
    const QString before = ProjectText();
    for (const Case& c : cases) {
        // newValue is held as std::string to allow the built cases, so it is converted here; the
        // other fields go in as C strings.
        const int code =
            doc.ApplyPropertyEdit(c.type, c.name, c.key, c.kind, QString::fromStdString(c.newValue), c.oldValue);
        EXPECT_EQ(code, c.code) << c.name << "/" << c.key << " = " << c.newValue;
        // GetErrorName is read right after each call, because the next call replaces it.
        EXPECT_EQ(CMoxDoc::GetErrorText(doc.GetErrorName(), code), QString::fromStdString(c.message))
            << c.name << "/" << c.key;
    }
    EXPECT_EQ(ProjectText(), before);
    EXPECT_TRUE(observer.hints.isEmpty());
    EXPECT_FALSE(doc.IsRenamed());
}

// Each value is stored exactly as typed, with no reformatting. "a < b & c" comes back unchanged
// through GetElementValue. "-" is accepted for textscroll_offset, a plain float, while the same
// text is refused for a timer's start. For cont_dyn the index 0 passes, where 1 and -1 were
// refused in the refusal test.
TEST_F(ValidationTest, AcceptedValuesAreStoredAsTyped)
{
    struct Case
    {
        const char* type;
        const char* name;
        const char* key;
        const char* kind;
        const char* newValue;
        const char* oldValue;
    };
    const Case cases[] = {
        {"text", "text1", "x", "number", "15", "10"},
        {"page", "page1", "priority", "number", "254", "0"},
        {"text", "text1", "textscroll_offset", "float", "-", "0.5"},
        {"timer_action", "timer1", "start", "float", "-.5", "0.0"},
        {"timer_action", "timer1", "duration", "float", "3.", "1.5"},
        {"text", "text1", "teststring", "string", "a < b & c", "Hello"},
        // Made dynamic with no links, or with only containers linked.
        {"container", "cont_inner", "static_mode", "check", "false", "true"},
        {"container", "cont_static", "static_mode", "check", "false", "true"},
        {"container", "cont_dyn", "widget_index", "number", "0", "5"},
        // A static container does not use its index.
        {"container", "cont_mixed", "widget_index", "number", "7", "0"},
        {"proj", "proj", "layer1_width", "number", "65535", "320"},
        // A configuration page names its type; the section shares its name with the fonts node.
        {"config", "fonts", "antialias", "check", "true", "false"},
    };
    for (const Case& c : cases) {
        // Hints are cleared on each pass so the size check counts only this edit's hint.
        observer.hints.clear();
        ASSERT_EQ(doc.ApplyPropertyEdit(c.type, c.name, c.key, c.kind, c.newValue, c.oldValue), PROP_ERR_NONE)
            << c.name << "/" << c.key;
        EXPECT_EQ(doc.GetElementValue(c.type, c.name, c.key), QString::fromUtf8(c.newValue)) << c.name << "/" << c.key;
        ASSERT_EQ(observer.hints.size(), 1);
        EXPECT_EQ(observer.hints[0].hint, HINT_PROPERTY_CHANGED);
        // A plain property change sends a payload that is present but empty. Only a rename fills
        // it, with the old and new names.
        ASSERT_TRUE(observer.hints[0].payload.has_value());
        EXPECT_TRUE(observer.hints[0].payload->isEmpty());
        // A successful commit also clears the error name left by any earlier call.
        EXPECT_TRUE(doc.GetErrorName().isEmpty());
    }
    // The "config"/"fonts" edit above changed the config section only; the fonts node of the same
    // name still holds false.
    EXPECT_EQ(doc.GetElementValue("fonts", "fonts", "antialias"), QStringLiteral("false"));
    EXPECT_FALSE(doc.IsRenamed());
}

// When the new text equals the old one, the call returns success before any check or write. This
// is why "" is not refused as a non-number here, and why renaming to the element's own name leaves
// IsRenamed false.
TEST_F(ValidationTest, UnchangedValueWritesNothingAndSendsNoHint)
{
    const QString before = ProjectText();
    EXPECT_EQ(doc.ApplyPropertyEdit("text", "text1", "x", "number", "10", "10"), PROP_ERR_NONE);
    // Even a value that would be refused, and a rename to the element's own name.
    EXPECT_EQ(doc.ApplyPropertyEdit("text", "text1", "x", "number", "", ""), PROP_ERR_NONE);
    EXPECT_EQ(doc.ApplyPropertyEdit("text", "text1", "name", "editName", "text1", "text1"), PROP_ERR_NONE);
    EXPECT_EQ(ProjectText(), before);
    EXPECT_TRUE(observer.hints.isEmpty());
    EXPECT_FALSE(doc.IsRenamed());
}

// Choice kinds store the option's position, not its text; "Right" becomes "2". The old value
// "previous" never matches, so every case commits. For comboLayer, the switched-off layer is
// skipped when counting, so layer4 is stored as 2. The layer name itself goes into the property's
// "value" field, as the check after the loop shows.
TEST_F(ValidationTest, ChoiceKindsStoreTheOptionPosition)
{
    struct Case
    {
        const char* type;
        const char* name;
        const char* key;
        const char* kind;
        const char* newValue;
        const char* stored;
    };
    const Case cases[] = {
        {"text", "text1", "alignment", "combo", "Right", "2"},
        {"config", "Color_Depth", "color_depth_colors", "combo", "16", "2"},
        {"text", "text1", "nolist", "combo", "A", "0"},
        {"text", "text1", "fontID", "comboFontID", "font_b", "1"},
        {"page", "page1", "layer", "comboLayer", "layer4", "2"}, // layer3 is switched off
    };
    for (const Case& c : cases) {
        ASSERT_EQ(doc.ApplyPropertyEdit(c.type, c.name, c.key, c.kind, c.newValue, "previous"), PROP_ERR_NONE)
            << c.key << " = " << c.newValue;
        EXPECT_EQ(doc.GetElementValue(c.type, c.name, c.key), QString::fromUtf8(c.stored))
            << c.key << " = " << c.newValue;
    }
    EXPECT_EQ(doc.GetElementProperty("page", "page1", "layer", "value"), QStringLiteral("layer4"));
    // One HINT_PROPERTY_CHANGED per case, in order, with nothing else recorded.
    EXPECT_EQ(observer.Numbers(), QList<int>(static_cast<qsizetype>(std::size(cases)), HINT_PROPERTY_CHANGED));
    // A text that is none of the options, compared exactly, is refused and the stored choice stays.
    for (const char* other : {"Diagonal", "right"}) {
        // The match is case-sensitive, so "right" is refused just like "Diagonal", and the stored
        // "2" is kept.
        EXPECT_EQ(doc.ApplyPropertyEdit("text", "text1", "alignment", "combo", other, "Right"), PROP_ERR_VALUE_RULE);
        EXPECT_EQ(doc.GetErrorName(), QStringLiteral("text text1 alignment \"%1\" is none of its options!").arg(other));
        EXPECT_EQ(doc.GetElementValue("text", "text1", "alignment"), QStringLiteral("2"));
    }
}

// A rename does more than write the name. It sends HINT_NAME_CHANGED with the old and new names,
// sets IsRenamed, rewrites the last entry of the selection path, and updates the container's child
// list in place (title keeps text1's position before cont_inner). It also updates set_action's
// reference and moves the name between used and free.
TEST_F(ValidationTest, RenameFollowsSelectionReferencesAndSendsHint8)
{
    SelectApp(kText1Path);
    ASSERT_EQ(doc.ApplyPropertyEdit("text", "text1", "name", "editName", "title", "text1"), PROP_ERR_NONE);

    ASSERT_EQ(observer.hints.size(), 1);
    EXPECT_EQ(observer.hints[0].hint, HINT_NAME_CHANGED);
    EXPECT_EQ(observer.hints[0].payload, QStringList({"text1", "title"}));
    EXPECT_TRUE(doc.IsRenamed());

    QStringList path;
    doc.GetAppSelPath(path);
    QStringList expected = kText1Path;
    expected.last() = "title";
    EXPECT_EQ(path, expected);

    EXPECT_FALSE(doc.EntityExists("text", "text1"));
    EXPECT_EQ(doc.GetElementValue("text", "title", "name"), QStringLiteral("title"));
    QStringList children;
    doc.GetRelationChildren("container", "cont_mixed", children);
    EXPECT_EQ(children, QStringList({"title", "cont_inner"}));
    EXPECT_EQ(doc.GetElementValue("set_action", "set1", "set_elem"), QStringLiteral("title"));

    // The old name is free again, the new one taken.
    EXPECT_TRUE(doc.IsNameUnused("text1"));
    EXPECT_FALSE(doc.IsNameUnused("title"));
}

// The selection is rewritten only when it names the renamed element. Renaming timer1 still sends
// its one hint and sets IsRenamed.
TEST_F(ValidationTest, RenameOfAnotherElementKeepsTheSelection)
{
    SelectApp(kText1Path);
    ASSERT_EQ(doc.ApplyPropertyEdit("timer_action", "timer1", "name", "editName", "t_2", "timer1"), PROP_ERR_NONE);
    QStringList path;
    doc.GetAppSelPath(path);
    EXPECT_EQ(path, kText1Path);
    EXPECT_EQ(observer.hints.size(), 1);
    EXPECT_TRUE(doc.IsRenamed());
}

// The font list is renamed in place: font_c takes font_a's slot ahead of font_b. Any index stored
// for a font therefore still points to the same font, and the resource selection follows the new
// name.
TEST_F(ValidationTest, FontRenameAndFontEditsKeepTheFontListInStep)
{
    SelectRes({"resource", "resource", "fonts", "fonts", "font", "font_a"});
    ASSERT_EQ(doc.GetFontCount(), 2);
    CFontDesc before;
    ASSERT_TRUE(doc.GetFontLogFont("font_a", before));

    ASSERT_EQ(doc.ApplyPropertyEdit("font", "font_a", "name", "editName", "font_c", "font_a"), PROP_ERR_NONE);
    QStringList names;
    doc.GetFontNames(names);
    EXPECT_EQ(names, QStringList({"font_c", "font_b"}));
    EXPECT_EQ(doc.GetResSelName(), QStringLiteral("font_c"));

    // Other properties rebuild the entry in place: the texts' fontIDs stay valid.
    ASSERT_EQ(doc.ApplyPropertyEdit("font", "font_c", "italic", "check", "true", "false"), PROP_ERR_NONE);
    ASSERT_EQ(doc.ApplyPropertyEdit("font", "font_c", "font_size", "number", "24", "12"), PROP_ERR_NONE);
    names.clear();
    doc.GetFontNames(names);
    EXPECT_EQ(names, QStringList({"font_c", "font_b"}));
    CFontDesc after;
    ASSERT_TRUE(doc.GetFontLogFont("font_c", after));
    EXPECT_EQ(before.lfItalic, 0);
    EXPECT_EQ(after.lfItalic, 1);
    EXPECT_EQ(after.lfHeight, 2 * before.lfHeight);
    // Three edits give three hints: the rename's, then one per property change.
    EXPECT_EQ(observer.Numbers(), QList<int>({HINT_NAME_CHANGED, HINT_PROPERTY_CHANGED, HINT_PROPERTY_CHANGED}));
}

// FindEntity leaves the XML cursor on page1. Each kind of outcome (commit, refusal, save failure,
// rename) must restore the parent, current and child positions. Only then can a caller that walks
// the XML call ApplyPropertyEdit in the middle of its walk.
TEST_F(ValidationTest, CommitPutsTheCallersCursorBack)
{
    CIndexedXml& xml = doc.GetProjectXml();
    ASSERT_EQ(doc.FindEntity("page", "page1", true), QStringLiteral("page"));
    const int32_t parent = xml.GetParentPos(), current = xml.GetCurrentPos(), child = xml.GetChildPos();
    auto cursorKept = [&] {
        return xml.GetParentPos() == parent && xml.GetCurrentPos() == current && xml.GetChildPos() == child;
    };
    EXPECT_EQ(doc.ApplyPropertyEdit("text", "text1", "alignment", "combo", "Center", "Left"), PROP_ERR_NONE);
    EXPECT_TRUE(cursorKept());
    EXPECT_EQ(doc.ApplyPropertyEdit("text", "text1", "x", "number", "", "10"), PROP_ERR_NOT_NUMBER);
    EXPECT_TRUE(cursorKept());
    EXPECT_EQ(doc.ApplyPropertyEdit("text", "ghost", "x", "number", "1", "10"), PROP_ERR_SAVE_FAILED);
    EXPECT_TRUE(cursorKept());
    EXPECT_EQ(doc.ApplyPropertyEdit("timer_action", "timer1", "name", "editName", "t_9", "timer1"), PROP_ERR_NONE);
    EXPECT_TRUE(cursorKept());
}

// GetPropertyKindAt reads the row kinds of the element under the cursor. Row 0 and rows past the
// end give the empty text, and the cursor is left where it was.
TEST_F(ValidationTest, PropertyKindOfARow)
{
    CIndexedXml& xml = doc.GetProjectXml();
    ASSERT_EQ(doc.FindEntity("text", "text1", true), QStringLiteral("text"));
    const int32_t current = xml.GetCurrentPos();
    EXPECT_EQ(doc.GetPropertyKindAt(1), QStringLiteral("editName"));
    EXPECT_EQ(doc.GetPropertyKindAt(3), QStringLiteral("combo"));
    EXPECT_EQ(doc.GetPropertyKindAt(0), QString());
    EXPECT_EQ(doc.GetPropertyKindAt(100), QString());
    EXPECT_EQ(xml.GetCurrentPos(), current);

    // GetSelectedPropertyKind reads the selected element of the current tab instead of the cursor.
    SelectApp(kText1Path);
    EXPECT_EQ(doc.GetSelectedPropertyKind(2), QStringLiteral("number"));
    EXPECT_EQ(doc.GetSelectedPropertyKind(4), QStringLiteral("comboFontID"));

    // The Configure tab reads its section as a config entity, not whatever shares the name.
    doc.SetTabMode(TAB_CONFIGURE);
    doc.SetConfigSection("fonts");
    EXPECT_EQ(doc.GetSelectedPropertyKind(1), QStringLiteral("check"));
    doc.SetConfigSection("nosection");
    EXPECT_EQ(doc.GetSelectedPropertyKind(1), QString());

    // With no selection on this tab, every row gives the empty text.
    doc.SetTabMode(TAB_EVENT_ACTION); // nothing selected there
    EXPECT_EQ(doc.GetSelectedPropertyKind(1), QString());
}

// Help is looked up by the selected element's type and the row. Rows without text, rows past the
// table, row 0 and negative rows all give the empty text.
TEST_F(ValidationTest, HelpTextOfTheSelectedRow)
{
    SelectApp({"proj", "proj", "pages", "pages", "page", "page1"});
    EXPECT_EQ(doc.GetPropertyHelp(5), QStringLiteral("The Priority of the page, from 0 to 254."));
    EXPECT_EQ(doc.GetPropertyHelp(2), QStringLiteral("Page name."));
    EXPECT_EQ(doc.GetPropertyHelp(1), QString()); // within the table, no text
    EXPECT_EQ(doc.GetPropertyHelp(6), QString()); // beyond the table
    EXPECT_EQ(doc.GetPropertyHelp(0), QString());
    EXPECT_EQ(doc.GetPropertyHelp(-1), QString());

    // On the Configure tab the section is read with the config type, whose row 1 has no text. The
    // fonts type's own row 1 text, checked in the next test, is not returned.
    doc.SetTabMode(TAB_CONFIGURE);
    doc.SetConfigSection("fonts");
    EXPECT_EQ(doc.GetPropertyHelp(1), QString());
}

// The texts are compared exactly, including doubled spaces, tabs, trailing spaces and the space
// before a period. The empty text stands both for a row without text and for a type without a
// table ("video", "config", "").
TEST(PropertyHelpTables, TextsAreKeptExactly)
{
    struct Case
    {
        const char* type;
        int row;
        const char* text;
    };
    const Case cases[] = {
        {"fill_rect", 5,
         "Enable/disable to change x,y,width,height and color at run time. Notes:only valid when fill mode is "
         "normal. "},
        {"fill_rect", 11, "Fill area width.  range 0--LCD width."},
        {"fill_rect", 13, ""},
        {"text", 15, "Enable/disable  text scroll."},
        {"text", 21, "Text fill mode."},
        {"text", 22, ""},
        {"image", 9, "Image y coordinate. left top point.range 0--LCD height."},
        {"container", 5, "Select the container is dynamic or static."},
        {"font", 3, "Char ranges ."},
        {"font", 17, "Enable/disable font prerendering."},
        {"fonts", 1, "Anti-aliased."},
        {"stand_event", 4, "The element which cause event occurring."},
        {"custom_event", 2, "Custom event name."},
        {"action_group", 2, "Action entry name."},
        {"timer_action", 4,
         "The duration time of the timer action.value <0 ,repeat do this timer action.value =0, the timer action do "
         "one time.value >0,the timer action do the duration time.unit is second.The elapse time from the timer "
         "action run. "},
        {"set_action", 25,
         "The set element selected element color.\tNOtes:1)the element must be a dynamic prop \telement.2)Active only "
         "when Action type select Set foreground color."},
        {"set_action", 27,
         "The function name would be call.\tNotes:Active only when Action type select Call function."},
        {"set_action", 28, ""},
        {"video", 1, ""},
        {"config", 1, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetHelpText(c.type, c.row), QString::fromUtf8(c.text)) << c.type << " row " << c.row;
}

// The slot starts at 0 and takes only codes that a commit can return. PROP_ERR_NO_ROWS and -1 make
// SetEditError return false and keep the earlier code. A later valid code replaces the stored one,
// and ClearEditError resets it to 0.
TEST_F(ValidationTest, EditErrorKeepsOnlyTheCodesOfACommit)
{
    EXPECT_EQ(doc.GetEditError(), 0);
    EXPECT_TRUE(doc.SetEditError(PROP_ERR_NOT_CONTAINER));
    EXPECT_FALSE(doc.SetEditError(PROP_ERR_NO_ROWS));
    EXPECT_FALSE(doc.SetEditError(-1));
    EXPECT_EQ(doc.GetEditError(), PROP_ERR_NOT_CONTAINER);
    EXPECT_TRUE(doc.SetEditError(PROP_ERR_NOT_NUMBER));
    EXPECT_EQ(doc.GetEditError(), PROP_ERR_NOT_NUMBER);
    doc.ClearEditError();
    EXPECT_EQ(doc.GetEditError(), 0);
}
