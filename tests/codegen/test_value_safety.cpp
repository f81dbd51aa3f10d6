// The refusal of project values that would not stand in C as what they claim to be.

#include "CodegenFixture.h"
#include "ProjectFixture.h"
#include "codegen/ActionData.h"
#include "codegen/ApplicationData.h"
#include "codegen/ElementIdHeader.h"
#include "codegen/GenContext.h"
#include "codegen/ValueSafety.h"
#include "model/PropertyErrors.h"
#include "model/SchemaNames.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

class ValueSafetyTest : public ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        b.Add("page", "p1", {{"x", "0"}, {"priority", "254"}});
        b.Add("text", "t1", {{"static_mode", "false"}, {"dynamic_xy", "true"}});
        b.Add("timer_action", "tm", {{"start", "1e1"}, {"duration", "-0.5"}});
        b.Add("stand_event", "run", {{"event", "Run"}, {"execute_elem", "not;an id"}});
        b.Add("stand_event", "press", {{"event", "Button Press"}, {"execute_elem", "t1"}});
        b.Add("set_action", "pos", {{"elem_type", "Set position"}, {"set_elem", "t1"}, {"set_new_x", "-1"}});
        b.Add("set_action", "fn", {{"elem_type", "Call Function"}, {"call_function", "do_it"}});
        // A value of a kind the action does not have is never written, so never looked at; nor
        // is a static container's first child.
        b.Add("set_action", "txt", {{"elem_type", "Set text"}, {"set_elem", "t1"}, {"call_function", "x();y("}});
        b.Add("container", "stat", {{"widget_index", "abc"}});
    }
    bool Check() { return CheckValueSafety(CGenContext(doc, QStringLiteral("/tmp/"))); }
};

TEST_F(ValueSafetyTest, AValidProjectPasses)
{
    EXPECT_TRUE(Check());
    EXPECT_TRUE(sink.messages.isEmpty()) << qPrintable(sink.messages.join('\n'));
}

TEST_F(ValueSafetyTest, EveryUnsafeValueIsNamedInOneRun)
{
    b.Set("set_action", "fn", "call_function", "f();system(\"x\")");
    b.Set("timer_action", "tm", "start", "1);evil(");
    b.Set("timer_action", "tm", "duration", "1e999");
    b.Add("timer_action", "tm2", {{"start", "1e-999"}});
    b.Set("text", "t1", "y", "1}};int z[]={{2");
    b.Set("page", "p1", "priority", "0x10");
    b.Set("set_action", "pos", "set_new_y", "5,HMI_X");
    b.Set("stand_event", "press", "execute_elem", "t1,0");
    b.Add("set_action", "pg", {{"elem_type", "Set page on/off"}, {"set_elem", "p1"}, {"set_screen_on_off", "1)"}});
    b.Add("set_action", "ev", {{"elem_type", "Send event"}, {"send_event", "a b"}});
    EXPECT_FALSE(Check());
    EXPECT_EQ(sink.messages,
              QStringList({
                  "page p1 priority \"0x10\" is not a number!",
                  "text t1 y \"1}};int z[]={{2\" is not a number!",
                  "timer_action tm start \"1);evil(\" is not a finite number!",
                  "timer_action tm duration \"1e999\" is not a finite number!",
                  "timer_action tm2 start \"1e-999\" is too close to 0 for a C constant!",
                  "stand_event press execute_elem \"t1,0\" is not a C identifier!",
                  "set_action pos set_new_y \"5,HMI_X\" is not a number!",
                  "set_action fn call_function \"f();system(\"x\")\" is not a C identifier!",
                  "set_action pg set_screen_on_off \"1)\" is not true or false!",
                  "set_action ev send_event \"a b\" is not a C identifier!",
              }));
}

// Every layer's size is written, as the header reads it, into the device's 16-bit sizes: one
// below 0, empty, not a number or removed is refused, not written as 0.
TEST_F(ValueSafetyTest, LayerSizesFitSixteenBits)
{
    b.Set("proj", "proj", "layer1_width", "65535");
    b.Set("proj", "proj", "layer2_height", "0");
    EXPECT_TRUE(Check());
    b.Set("proj", "proj", "layer6_width", "65536");
    b.Set("proj", "proj", "layer1_height", "4294967296");
    b.Set("proj", "proj", "layer2_height", "-70000");
    b.Set("proj", "proj", "layer3_width", "-1");
    b.Set("proj", "proj", "layer3_height", "");
    b.Set("proj", "proj", "layer4_width", "-");
    b.Set("proj", "proj", "layer5_height", "12px");
    QString text = doc.GetProjectXml().GetDocumentText();
    const qsizetype start = text.indexOf("<layer4_height>");
    ASSERT_GE(start, 0);
    text.remove(start, text.indexOf("</layer4_height>") + 16 - start);
    ASSERT_TRUE(doc.GetProjectXml().SetDocumentText(text));
    EXPECT_FALSE(Check());
    EXPECT_EQ(
        sink.messages,
        QStringList({"Layer 1 height \"4294967296\" is outside 0 to 65535!",
                     "Layer 2 height \"-70000\" is outside 0 to 65535!", "Layer 3 width \"-1\" is outside 0 to 65535!",
                     "Layer 3 height \"\" is not a number!", "Layer 4 width \"-\" is not a number!",
                     "Layer 4 has no height property!", "Layer 5 height \"12px\" is not a number!",
                     "Layer 6 width \"65536\" is outside 0 to 65535!"}));
}

// The grid and Generate judge a value by one table: a row for each kind of field, edited in the
// grid's path with the row kind the templates give it, and then checked as Generate checks the
// project. Both take it, or both refuse it with the same words.
TEST_F(ValueSafetyTest, TheGridTakesWhatGenerateTakes)
{
    b.Add("image", "img");
    b.Add("fill_rect", "fill");
    b.Add("set_action", "inc", {{"elem_type", "Set position inc"}, {"set_elem", "t1"}});
    b.Add("set_action", "step", {{"elem_type", "Set text scroll step"}, {"set_elem", "t1"}});
    b.Add("set_action", "pg", {{"elem_type", "Set page on/off"}, {"set_elem", "p1"}});
    b.Add("text", "tc", {{"alignment", "Center"}, {"width", "40"}, {"x", "65500"}});
    b.Add("text", "tr", {{"alignment", "Right"}, {"width", "0"}, {"x", "5"}});
    b.Add("container", "dyn", {{"static_mode", "false"}});
    b.Add("container", "kid");
    b.Link("container", "dyn", "container", "kid");
    b.Add("container", "hollow", {{"static_mode", "false"}});
    b.Add("set_action", "fg", {{"elem_type", "Set foreground color"}, {"set_elem", "fill"}});
    for (const char* font : {"f1", "f2"}) {
        b.Add("font", font);
        doc.LoadFonts(font);
    }
    struct Case
    {
        const char* type;
        const char* name;
        const char* key;
        const char* kind;
        std::string value;
        const char* refusal;            // empty: taken
        const char* sentence = nullptr; // the refusal, where it is not the value's own: whole, or
                                        // from the anchor's place on
    };
    const char* const anchorBeyond = "text tc x \"65500\" with its width and alignment puts the text's anchor at ";
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const Case cases[] = {
        // Whole numbers in their ranges: a page's priority, positions, sizes, counts, set values.
        {"page", "p1", "priority", "number", "-", "is not a number!"},
        {"page", "p1", "priority", "number", "255", "is outside 0 to 254!"},
        {"page", "p1", "priority", "number", "0", ""},
        {"image", "img", "x", "number", "70000", "is outside 0 to 65535!"},
        {"image", "img", "y", "number", "65535", ""},
        {"fill_rect", "fill", "x", "number", "-1", "is outside 0 to 65535!"},
        {"fill_rect", "fill", "width", "number", "-", "is not a number!"},
        {"fill_rect", "fill", "height", "number", "12px", "is not a number!"},
        {"text", "t1", "width", "number", "65536", "is outside 0 to 65535!"},
        {"text", "t1", "NumberChars", "number", "-", "is not a number!"},
        {"set_action", "inc", "delta_x", "int", "-", "is not a number!"},
        {"set_action", "inc", "delta_x", "int", "-5", ""},
        {"set_action", "inc", "delta_y", "int", "2147483648", "is outside -2147483648 to 2147483647!"},
        {"set_action", "pos", "set_new_x", "int", "-2147483648", ""},
        {"set_action", "step", "set_text_scroll_step", "int", "-000", ""},
        // Decimal constants, identifiers and switches.
        {"timer_action", "tm", "start", "float", "-", "is not a finite number!"},
        {"timer_action", "tm", "duration", "float", tiny, "is too close to 0 for a C constant!"},
        {"timer_action", "tm", "duration", "edit", "1e39", "is not a finite number!"},
        {"timer_action", "tm", "start", "float", "-0", ""},
        {"set_action", "fn", "call_function", "edit", "do it", "is not a C identifier!"},
        {"set_action", "fn", "call_function", "edit", "_done", ""},
        {"set_action", "pg", "set_screen_on_off", "check", "1", "is not true or false!"},
        {"set_action", "pg", "set_screen_on_off", "check", "false", ""},
        // A called function is declared by the files: no keyword, no name C or the engine keeps.
        {"set_action", "fn", "call_function", "edit", "int", "is a C keyword!"},
        {"set_action", "fn", "call_function", "edit", "while", "is a C keyword!"},
        {"set_action", "fn", "call_function", "edit", "log", "is a name C reserves!"},
        {"set_action", "fn", "call_function", "edit", "printf", "is a name C reserves!"},
        {"set_action", "fn", "call_function", "edit", "UINT8", "is a name the engine defines!"},
        {"set_action", "fn", "call_function", "edit", "logo", ""},
        // Choices hold one of their options: the project stores the position, which one past the
        // options keeps as its number. A word or a sign is no position either, though the
        // readers would take it for the first option or the one its digits name.
        {"text", "t1", "alignment", "combo", "5", "is none of its options!"},
        {"text", "t1", "alignment", "combo", "Diagonal", "is none of its options!"},
        {"text", "t1", "alignment", "combo", "-1", "is none of its options!"},
        {"fill_rect", "fill", "fill_mode", "combo", "+1", "is none of its options!"},
        {"set_action", "inc", "elem_type", "combo", "-1", "is none of its options!"},
        {"text", "t1", "alignment", "combo", "Center", ""},
        // A page's layer is stored as its position among the enabled layers; the readers take one
        // past them, a word or a sign for the first. The refusal names the layers to choose from.
        {"page", "p1", "layer", "comboLayer", "1", "is none of the enabled layers (layer1)!"},
        {"page", "p1", "layer", "comboLayer", "abc", "is none of the enabled layers (layer1)!"},
        {"page", "p1", "layer", "comboLayer", "-1", "is none of the enabled layers (layer1)!"},
        // A text's font is stored as its position among the fonts; the readers take a word, a sign
        // or one past them for the first.
        {"text", "t1", "fontID", "comboFontID", "2", "is none of the fonts!"},
        {"text", "t1", "fontID", "comboFontID", "Diagonal", "is none of the fonts!"},
        {"text", "t1", "fontID", "comboFontID", "-1", "is none of the fonts!"},
        {"text", "t1", "fontID", "comboFontID", "", "is none of the fonts!"},
        {"text", "t1", "fontID", "comboFontID", "f2", ""},
        // A centred or right-aligned text's anchor stays in 0 to 65535, whichever value moves it.
        {"text", "tc", "x", "number", "65515", ""},
        {"text", "tc", "x", "number", "65535", "",
         "text tc x \"65535\" with its width and alignment puts the "
         "text's anchor at 65555, outside 0 to 65535!"},
        {"text", "tc", "width", "number", "80", "", "65540, outside 0 to 65535!"},
        {"text", "tc", "alignment", "combo", "Right", "", "65539, outside 0 to 65535!"},
        {"text", "tr", "x", "number", "0", "",
         "text tr x \"0\" with its width and alignment puts the text's "
         "anchor at -1, outside 0 to 65535!"},
        // A dynamic container's first child is named by a whole number, never read as 0; one that
        // no int holds can be no child's.
        {"container", "dyn", "widget_index", "number", "-", "is not a number!"},
        {"container", "dyn", "widget_index", "number", "abc", "is not a number!"},
        {"container", "dyn", "widget_index", "number", "", "is not a number!"},
        {"container", "dyn", "widget_index", "number", "2147483648", "is outside 0 to 0, the indexes of its children!"},
        {"container", "hollow", "widget_index", "number", "-99999999999", "is no index of a child: it has none!"},
        // A choice that makes a value read judges the value the element holds: a container made
        // dynamic its first child, a set action its new kind's values, a stand event its element.
        {"container", "stat", "static_mode", "check", "false", "",
         "container stat widget_index \"abc\" is not a number!"},
        {"container", "kid", "static_mode", "check", "false", ""},
        {"set_action", "txt", "elem_type", "combo", "Call Function", "",
         "set_action txt call_function \"x();y(\" is not a C identifier!"},
        {"set_action", "txt", "elem_type", "combo", "Set position", ""},
        {"stand_event", "run", "event", "combo", "Button Up", "",
         "stand_event run execute_elem \"not;an id\" is not a C identifier!"},
        // A font's character set and a colour's components are 8 bits: nothing wraps.
        {"font", "f1", "gdi_char_set", "int", "384", "is outside 0 to 255!"},
        {"font", "f1", "gdi_char_set", "int", "128", ""},
        {"text", "t1", "drawColor", "buttonColor", "256,0,0", "has a component outside 0 to 255!"},
        {"fill_rect", "fill", "drawColor", "buttonColor", "0,-1,0", "has a component outside 0 to 255!"},
        {"fill_rect", "fill", "drawColor", "buttonColor", "255,128,0", ""},
        // A colour is never read as black: three components, each a whole number, which blanks may
        // surround. A fourth, an alpha value, is not read.
        {"text", "t1", "drawColor", "buttonColor", "abc,0,0", "has a component that is not a number!"},
        {"fill_rect", "fill", "drawColor", "buttonColor", "0,,0", "has a component that is not a number!"},
        {"fill_rect", "fill", "drawColor", "buttonColor", "16px,0,0", "has a component that is not a number!"},
        {"fill_rect", "fill", "drawColor", "buttonColor", "255,255", "has fewer than three components!"},
        {"set_action", "fg", "set_for_color", "buttonColor", "", "has fewer than three components!"},
        {"set_action", "fg", "set_for_color", "buttonColor", "1,2,3,4", ""},
        {"set_action", "fg", "set_for_color", "buttonColor", "0, 128 ,255", ""},
        // A font's size and height are whole numbers of the heights the font code makes: a size in
        // points, a height in pixels; 0 is the default.
        {"font", "f1", "font_size", "number", "16abc", "is not a number!"},
        {"font", "f1", "font_size", "number", "abc", "is not a number!"},
        {"font", "f1", "font_height", "number", "0x10", "is not a number!"},
        {"font", "f1", "font_size", "number", "12289", "is outside -12288 to 12288!"},
        {"font", "f1", "font_size", "number", "-12288", ""},
        {"font", "f1", "font_size", "number", "0", ""},
        {"font", "f1", "font_height", "number", "-16385", "is outside -16384 to 16384!"},
        {"font", "f1", "font_height", "number", "16384", ""},
        // The project's settings: the frame rate in 8 bits, 0 for the default, and layer sizes.
        {"proj", "proj", "frame_per_second", "number", "300", "is outside 0 to 255!"},
        {"proj", "proj", "frame_per_second", "number", "-1", "is outside 0 to 255!"},
        {"proj", "proj", "frame_per_second", "number", "25fps", "is not a number!"},
        {"proj", "proj", "frame_per_second", "number", "0", ""},
        {"proj", "proj", "frame_per_second", "number", "255", ""},
        {"proj", "proj", "layer2_height", "number", "-", "is not a number!"},
        {"proj", "proj", "layer2_height", "number", "", "is not a number!"},
    };
    const std::map<std::string, std::string> subjects = {{"frame_per_second", "Frames per second"},
                                                         {"layer2_height", "Layer 2 height"}};
    for (const Case& c : cases) {
        const QString value = QString::fromStdString(c.value);
        const std::string subject =
            subjects.count(c.key) ? subjects.at(c.key) : std::string(c.type) + ' ' + c.name + ' ' + c.key;
        QString expected =
            *c.refusal ? QString::fromStdString(subject + " \"" + c.value + "\" " + c.refusal) : QString();
        if (c.sentence)
            expected = QChar(c.sentence[0]).isDigit() ? QString::fromUtf8(anchorBeyond) + QString::fromUtf8(c.sentence)
                                                      : QString::fromUtf8(c.sentence);
        const std::string row = std::string(c.name) + ' ' + c.key + " = " + c.value;
        const QString old = doc.GetElementValue(c.type, c.name, c.key);
        ASSERT_NE(old, value) << row;
        // The grid: refused in Generate's words, or stored.
        const int code = doc.ApplyPropertyEdit(c.type, c.name, c.key, c.kind, value, old);
        EXPECT_EQ(code, expected.isEmpty() ? PROP_ERR_NONE : PROP_ERR_VALUE_RULE) << row;
        EXPECT_EQ(code == PROP_ERR_NONE ? QString() : CMoxDoc::GetErrorText(doc.GetErrorName(), code), expected) << row;
        // Generate, on the project holding the value.
        b.Set(c.type, c.name, c.key, value);
        sink.messages.clear();
        EXPECT_EQ(Check(), expected.isEmpty()) << row;
        EXPECT_EQ(sink.messages, expected.isEmpty() ? QStringList() : QStringList{expected}) << row;
        b.Set(c.type, c.name, c.key, old);
    }
}

// A font stored as text, not as a font's position, is written by that text: it must name a font.
TEST_F(ValueSafetyTest, AFontStoredAsTextIsJudgedByTheNameWritten)
{
    b.Add("font", "f1");
    doc.LoadFonts("f1");
    ASSERT_TRUE(doc.SetElementProperty("text", "t1", "fontID", "type", "edit"));
    b.Set("text", "t1", "fontID", "f1");
    EXPECT_TRUE(Check()) << qPrintable(sink.messages.join('\n'));
    b.Set("text", "t1", "fontID", "0");
    EXPECT_FALSE(Check());
    EXPECT_EQ(sink.messages, QStringList{"text t1 fontID \"0\" is none of the fonts!"});
}

// A switch a hand edit removed is named as missing; one left empty is shown as it is.
TEST_F(ValueSafetyTest, AMissingSwitchIsToldFromAnEmptyOne)
{
    b.Add("text", "t2");
    b.Set("text", "t2", "dynamic_xy", "");
    b.Add("set_action", "pg", {{"elem_type", "Set page on/off"}, {"set_elem", "p1"}, {"set_screen_on_off", ""}});
    b.Add("set_action", "pg2", {{"elem_type", "Set page on/off"}, {"set_elem", "p1"}});
    QString text = doc.GetProjectXml().GetDocumentText();
    for (const auto& [name, key] : {std::pair{"t2", "static_mode"}, {"pg2", "set_screen_on_off"}}) {
        const qsizetype start = text.indexOf(QString("<%1>").arg(key), text.indexOf(QString("<%1>").arg(name)));
        const QString end = QString("</%1>").arg(key);
        ASSERT_GE(start, 0);
        text.remove(start, text.indexOf(end, start) + end.size() - start);
    }
    ASSERT_TRUE(doc.GetProjectXml().SetDocumentText(text));
    EXPECT_FALSE(Check());
    EXPECT_EQ(sink.messages,
              QStringList({"text t2 has no static_mode property!", "text t2 dynamic_xy \"\" is not true or false!",
                           "set_action pg set_screen_on_off \"\" is not true or false!",
                           "set_action pg2 has no set_screen_on_off property!"}));
}

} // namespace

namespace {

// Through the whole command: nothing is written when a value is unsafe, and files of an earlier
// run stay as they were.
class UnsafeGenerateTest : public CodegenTest
{
protected:
    void SetUp() override
    {
        CodegenTest::SetUp();
        NewProjectInTemp();
        CProjectBuilder b(doc);
        b.Add("set_action", "fn", {{"elem_type", "Call Function"}, {"call_function", "f();system(\"x\")"}});
        b.Add("timer_action", "tm", {{"start", "1);evil("}});
        ASSERT_EQ(b.Failures(), QStringList());
        for (const char* file : {"hmi_element_id.h", "hmi_action_data.dac"})
            ASSERT_TRUE(WriteBytes(temp.filePath(file), "earlier run\r\n"));
    }
};

TEST_F(UnsafeGenerateTest, InjectedValuesAreRefusedBeforeAnyFileIsWritten)
{
    EXPECT_FALSE(generator.OnGenerateCode(doc));
    EXPECT_EQ(
        sink.messages,
        QStringList({"timer_action tm start \"1);evil(\" is not a finite number!",
                     "set_action fn call_function \"f();system(\"x\")\" is not a C identifier!", "Generate failure!"}));
    for (const char* file : {"hmi_element_id.h", "hmi_action_data.dac"})
        EXPECT_EQ(ReadBytes(temp.filePath(file)), "earlier run\r\n") << file;
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("hmi_application_data.dac")));
}

} // namespace

namespace {

// Every property a writer puts into the files must be named by the safety table: each property
// of each element of the richest projects in turn takes a value the file would show as it
// stands, and the files must hold it only for the properties the table names.
TEST(ValueSafetyTable, NamesEveryPropertyAWriterPastes)
{
    CRecordingMessageSink sink;
    SetMessageSink(&sink);
    SetAnsiCodePage(1252);
    for (const char* fixture : {"full", "actions"}) {
        CMoxDoc doc;
        doc.SetTemplateFolder(QStringLiteral(ZL_DATA_DIR));
        ASSERT_TRUE(doc.OnOpenDocument(CodegenFixture(QString::fromLatin1(fixture) + "/project.xml")));
        const QString original = doc.GetProjectXml().GetDocumentText();
        QStringList types;
        doc.GetEntityTypes(types);
        for (const QString& type : types) {
            QStringList names;
            doc.GetEntityNames(type, names);
            if (names.isEmpty() || type == u"proj" || type == u"config")
                continue;
            QStringList rows;
            doc.GetElementProperties(type, names.first(), rows);
            for (qsizetype r = 0; r + 3 < rows.size(); r += 4) {
                const QString& key = rows[r];
                if (key == kName || IsPastedKeyChecked(type, key))
                    continue;
                // A number where one is allowed, else a word; both show as they stand only when
                // pasted.
                for (const QString& name : names) {
                    if (!doc.SetElementProperty(type, name, key, kValue, QStringLiteral("28417")))
                        doc.SetElementProperty(type, name, key, kValue, QStringLiteral("zq28417"));
                }
                CGenContext context(doc, QStringLiteral("/nonexistent/"));
                QString files;
                CElementIdWriter(context).WriteElementIdHeader(files);
                CActionDataWriter(context).WriteActionData(files);
                CApplicationDataWriter(context).WriteApplicationData(files);
                EXPECT_FALSE(files.contains(QStringLiteral("28417")))
                    << fixture << ": " << type.toStdString() << " " << key.toStdString()
                    << " is pasted into the files but the safety table does not name it";
                ASSERT_TRUE(doc.GetProjectXml().SetDocumentText(original));
            }
        }
    }
    SetMessageSink(nullptr);
}

} // namespace
