/*
 * Tests the writer of the element-id header and the checks that run before it. The ElementIdTest
 * fixture opens a new project in a temp folder, adds elements through the document and renders the
 * header again on each call. Define then cuts the value of one #define line out of that text.
 * Other tests run the whole generator to see identifier clashes refused with exact messages and no
 * header file written. The last test scans every identifier the writers emit and requires each to
 * be known from an element, the header's identifier list, a font glyph stem, the fixed names list,
 * a C keyword, a directive or a called function.
 */
#include "CodegenFixture.h"

#include "codegen/ActionData.h"
#include "codegen/ApplicationData.h"
#include "codegen/ElementIdHeader.h"
#include "codegen/ElementQueries.h"
#include "codegen/FontWriter.h"
#include "codegen/GenContext.h"
#include "codegen/GeneratedNames.h"
#include "model/ReservedNames.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>

namespace {
// Each test starts from a new project in the temp folder, so elements a test adds are seen only by
// that test.
class ElementIdTest : public CodegenTest
{
protected:
    void SetUp() override
    {
        CodegenTest::SetUp();
        NewProjectInTemp();
    }

    // An ASSERT that fails here leaves only this helper, not the calling test, so the test goes on
    // and reports its own failures too. Each value is set as the "value" attribute of its
    // property.
    void AddElement(const QString& type, const QString& name, const std::map<QString, QString>& values = {})
    {
        ASSERT_TRUE(doc.CreateEntity(type, name, true)) << name.toStdString();
        ASSERT_TRUE(doc.LinkToCollection(type, name)) << name.toStdString();
        for (const auto& [key, value] : values)
            ASSERT_TRUE(doc.SetElementProperty(type, name, key, "value", value)) << key.toStdString();
    }

    // A fresh context is built on each call, so the text always matches the document as it stands
    // now. The check is an EXPECT because gtest's ASSERT cannot be used in a function that returns
    // a value.
    QString Header()
    {
        const CGenContext context(doc, TempFolder());
        QString out;
        EXPECT_TRUE(CElementIdWriter(context).WriteElementIdHeader(out));
        return out;
    }
    // The value of the #define line of name, "" when there is none.
    std::string Define(const QString& name)
    {
        const QString header = Header();
        // The trailing space makes a name match only whole: HMI_MAX_WIDTH will not match a longer
        // name that begins with it.
        const qsizetype at = header.indexOf("#define " + name + ' ');
        if (at < 0)
            return {};
        // The value is the text between the first '(' after the name and the next ")\r\n", so
        // "#define HMI_MAX_WIDTH (100)\r\n" gives "100". Lines must be parenthesised and end in
        // CRLF.
        const qsizetype open = header.indexOf('(', at);
        return header.mid(open + 1, header.indexOf(")\r\n", open) - open - 1).toStdString();
    }
};
} // namespace

// Empty and 0 ask for the default; the checks refuse what lies outside 0 to 255, which the
// header then never wraps into 8 bits.
TEST_F(ElementIdTest, FramesPerSecondIsOneToTwoHundredFiftyFive)
{
    // Each pair is the stored setting and the value the header must show. Every pass overwrites
    // the same setting, so each case sees only its own value.
    const std::pair<QString, std::string> cases[] = {{"30", "30"}, {"1", "1"},    {"255", "255"}, {"", "25"},
                                                     {"0", "25"},  {"-30", "25"}, {"300", "25"}};
    for (const auto& [stored, written] : cases) {
        SetProjectSetting("frame_per_second", stored);
        EXPECT_EQ(Define("HMI_FRAME_PRE_SECOND"), written) << stored.toStdString();
    }
}

TEST_F(ElementIdTest, PixelFormatOfEachColourDepth)
{
    // Indexes 0 to 7 of color_depth_colors: two each for 1, 2 and 4 bits, 6 for RGB565, and 7 with
    // an empty value.
    const char* formats[] = {"HMI_1BPP", "HMI_1BPP", "HMI_2BPP", "HMI_2BPP", "HMI_4BPP", "HMI_4BPP", "HMI_RGB565", ""};
    for (int index = 0; index < 8; ++index) {
        ASSERT_TRUE(
            doc.SetElementProperty("config", "Color_Depth", "color_depth_colors", "value", QString::number(index)));
        EXPECT_EQ(Define("HMI_PIX_FORMAT"), formats[index]) << index;
    }
}

TEST_F(ElementIdTest, UnicodeSwitchOnlyForTrue)
{
    // The test is case-sensitive: only "true" gives 1, while "True", "1" and empty give 0.
    for (const QString& value : QStringList{"true", "True", "1", ""}) {
        ASSERT_TRUE(doc.SetElementProperty("texts", "texts", "wide_char", "value", value));
        EXPECT_EQ(Define("HMI_TEXT_UNICODE_ENABLED"), value == "true" ? "1" : "0") << value.toStdString();
    }
}

TEST_F(ElementIdTest, LayerPrioritiesAndSizes)
{
    // With no pages, both counts are 0 and no HMI_LAYER_LAYER line is written at all.
    EXPECT_EQ(Define("HMI_PRIORTY_NUMBER"), "0");
    EXPECT_EQ(Define("HMI_ALL_LAYERS_NUMBER"), "0");
    EXPECT_FALSE(Header().contains("HMI_LAYER_LAYER"));

    SetProjectSetting("layer1_en", "false"); // layer1 counts all the same
    SetProjectSetting("layer1_width", "100");
    SetProjectSetting("layer2_en", "true");
    SetProjectSetting("layer2_width", "90");
    SetProjectSetting("layer2_height", "500");
    SetProjectSetting("layer3_en", "false");
    SetProjectSetting("layer3_width", "800");
    // The page layer is the position among the layers offered: layer1 is switched off, so
    // layer2 is first.
    AddElement("page", "a", {{"layer", "0"}, {"priority", "3"}});
    AddElement("page", "b", {{"layer", "0"}, {"priority", "-7"}});

    // Pages a and b both sit on layer 0, the first layer offered.
    EXPECT_EQ(Define("HMI_LAYER_1_HIGHEST_PRIORITY"), "8");
    EXPECT_EQ(Define("HMI_LAYER_0_HIGHEST_PRIORITY"), "0");
    EXPECT_EQ(Define("HMI_PRIORTY_NUMBER"), "8");
    EXPECT_EQ(Define("HMI_LAYER_2_MAX_W_LENGTH"), "800");
    // The per-layer line keeps layer3's 800 while the overall maximum stays 100, so the two values
    // are derived separately.
    EXPECT_EQ(Define("HMI_MAX_WIDTH"), "100");
    EXPECT_EQ(Define("HMI_MAX_HEIGHT"), "500");
    EXPECT_EQ(Define("HMI_ALL_LAYERS_NUMBER"), "1");
    // Layer2 is the first layer offered, so its index is 0.
    EXPECT_EQ(Define("HMI_LAYER_LAYER2"), "0");

    AddElement("page", "c", {{"layer", "0"}, {"priority", "-2147483648"}});
    // 2147483649 is above the largest 32-bit int, so this count must come out right past that
    // bound without wrapping.
    EXPECT_EQ(Define("HMI_PRIORTY_NUMBER"), "2147483649");
}

TEST_F(ElementIdTest, KindsOfTimerActions)
{
    // A zero, empty, unreadable or vanishingly small duration runs once, a negative one repeats,
    // and " 2.5s" counts as a duration despite its blank and unit.
    const std::pair<QString, int> cases[] = {{"0", TIMER_ACTION_ONE_TIME},    {"", TIMER_ACTION_ONE_TIME},
                                             {"soon", TIMER_ACTION_ONE_TIME}, {"1e-60", TIMER_ACTION_ONE_TIME},
                                             {"-0.5", TIMER_ACTION_REPEAT},   {" 2.5s", TIMER_ACTION_DURATION}};
    for (const auto& [duration, kind] : cases)
        EXPECT_EQ(TimerActionKind(duration), kind) << duration.toStdString();
    AddElement("timer_action", "t1", {{"duration", "-1"}});
    // The list starts with "kept" to show that the selection appends to it and does not replace
    // it.
    QStringList names{"kept"};
    const CGenContext context(doc, TempFolder());
    EXPECT_TRUE(SelectTimerActionsByKind(context, TIMER_ACTION_REPEAT, names));
    EXPECT_EQ(names, QStringList({"kept", "t1"}));
    // STAND_EVENT_KIND_COUNT is past the last kind. The call fails and leaves the list as it was,
    // which the size check confirms.
    EXPECT_FALSE(SelectStandEventsByKind(context, STAND_EVENT_KIND_COUNT, names));
    EXPECT_EQ(names.size(), 2);
}

TEST_F(ElementIdTest, EditTextLengthIsTheLargestNumberChars)
{
    // The largest length counts only non-static texts with a number: c's "many" adds nothing and
    // static d's 99 is left out. All three non-static texts count as edit texts and as scroll
    // texts, though only a sets dynamic_xy.
    AddElement("text", "a", {{"static_mode", "false"}, {"dynamic_xy", "true"}, {"NumberChars", "12"}});
    AddElement("text", "b", {{"static_mode", "false"}, {"NumberChars", "40"}});
    AddElement("text", "c", {{"static_mode", "false"}, {"NumberChars", "many"}});
    AddElement("text", "d", {{"NumberChars", "99"}}); // static texts hold no buffer
    EXPECT_EQ(Define("HMI_MAX_TEXT_LENGTH"), "40");
    EXPECT_EQ(Define("HMI_DYN_EDIT_TEXTS_NUMBER"), "3");
    EXPECT_EQ(Define("HMI_DYN_TEXT_SCROLL_NUMBER"), "3");
}

// A fill of another mode than Normal keeps its identifier but is in no table: the count of each
// table is the number of its rows.
TEST_F(ElementIdTest, EveryFillIsCountedAndHasItsRowWhateverItsMode)
{
    // fill_mode 0 Normal, 1 Vertical, 2 Horizontal.
    AddElement("fill_rect", "v", {{"fill_mode", "1"}});
    // v, n and h are static because static_mode is not set; dv and dh are dynamic.
    AddElement("fill_rect", "n", {{"fill_mode", "0"}});
    AddElement("fill_rect", "h", {{"fill_mode", "2"}});
    AddElement("fill_rect", "dv", {{"fill_mode", "1"}, {"static_mode", "false"}});
    AddElement("fill_rect", "dh", {{"fill_mode", "2"}, {"static_mode", "false"}});
    EXPECT_EQ(Define("HMI_STATIC_FILL_PAGES_NUMBER"), "3");
    EXPECT_EQ(Define("HMI_DYN_FILL_PAGES_NUMBER"), "2");
    EXPECT_EQ(Define("HMI_ALL_STATIC_OBJECTS_NUMBER"), "3");
    EXPECT_EQ(Define("HMI_ALL_DYN_OBJECTS_NUMBER"), "2");

    const CGenContext context(doc, TempFolder());
    QString data;
    CApplicationDataWriter(context).WriteApplicationData(data);
    // The slice runs from the table's name to the next "};". A table that is absent gives an empty
    // string, so its count is 0.
    const auto rows = [&](const char* table) {
        const qsizetype start = data.indexOf(QLatin1String(table));
        return start < 0 ? QString() : data.mid(start, data.indexOf("};", start) - start);
    };
    EXPECT_EQ(rows(kHmiFillsStaticXyTable).count("/* hmi_"), 3);
    EXPECT_EQ(rows(kHmiFillsDynXyTable).count("/* hmi_"), 2);
    const QString staticProps = rows(kHmiFillsStaticPropTable);
    // The first row opens with a blank and each later row with a comma. Only the Normal fill n has
    // a non-zero first pair.
    EXPECT_TRUE(staticProps.contains("/* hmi_v */\r\n\t {0,0,255}")) << staticProps.toStdString();
    EXPECT_TRUE(staticProps.contains("/* hmi_n */\r\n\t,{100,20,255}")) << staticProps.toStdString();
    EXPECT_TRUE(staticProps.contains("/* hmi_h */\r\n\t,{0,0,255}")) << staticProps.toStdString();
}

TEST_F(ElementIdTest, ClashingIdentifiersAreRefusedBeforeAnyFileIsWritten)
{
    // Each case pairs the elements it adds with the exact message list, in order, that the failed
    // run must leave.
    struct Case
    {
        std::vector<std::pair<QString, QString>> elements; // type, name
        QStringList messages;
    };
    // A text of no font is a fault the text table names in the same run.
    const Case cases[] = {
        {{{"image", "Logo"}, {"image", "logo"}},
         {"The names \"Logo\" (image) and \"logo\" (image) both give the identifier HMI_LOGO in the generated "
          "files. Rename one of them."}},
        {{{"fill_rect", "bar"}, {"container", "bar_x"}},
         {"The names \"bar\" (fill_rect) and \"bar_x\" (container) both give the identifier HMI_BAR_X in the "
          "generated files. Rename one of them."}},
        {{{"text", "nb_elements"}},
         {"The name \"nb_elements\" (text) gives the identifier HMI_NB_ELEMENTS, which the generated files "
          "already use. Rename the element.",
          "Text nb_elements has no font! Please check its fontID."}},
        {{{"text", "f1"}, {"font", "f1"}},
         {"The names \"f1\" (text) and \"f1\" (font) both give the identifier HMI_F1 in the generated files. "
          "Rename one of them.",
          "Text f1 has no font! Please check its fontID."}},
        {{{"text", "element_id"}},
         {"The name \"element_id\" (text) gives the identifier HMI_ELEMENT_ID, a name the engine's header "
          "hmi_engine.h defines. Rename the element.",
          "Text element_id has no font! Please check its fontID."}},
    };
    // Images need a readable file at their image_path. The explicit length 14 keeps the pixel's
    // three zero bytes, which a constructor taking only a C string would cut off at the first
    // zero.
    ASSERT_TRUE(WriteBytes(temp.filePath("pic.ppm"), QByteArray("P6\n1 1\n255\n\0\0\0", 14)));
    for (const Case& c : cases) {
        // Each case gets a new project, so elements from earlier cases do not add to the clash.
        NewProjectInTemp();
        for (const auto& [type, name] : c.elements) {
            std::map<QString, QString> values;
            if (type == "fill_rect")
                values = {{"static_mode", "false"}};
            if (type == "image")
                values = {{"image_path", "pic.ppm"}};
            AddElement(type, name, values);
        }
        // Clearing the sink makes the comparison see only this run's messages.
        sink.messages.clear();
        EXPECT_FALSE(generator.OnGenerateCode(doc));
        EXPECT_EQ(sink.messages, c.messages + QStringList{"Generate failure!"});
        // The header file must not exist, which shows the run stopped before writing it.
        EXPECT_FALSE(QFileInfo::exists(temp.filePath("hmi_element_id.h")));
    }
}

TEST_F(ElementIdTest, NonStaticImageHasDistinctDynamicEntry)
{
    AddElement("image", "pic", {{"static_mode", "false"}});
    const QString header = Header();
    // The dynamic entry comes first in the list, taking 0, and the element's own identifier takes
    // 1.
    EXPECT_TRUE(header.contains("\tHMI_PIC_DYN,/* 0 */\r\n"));
    EXPECT_TRUE(header.contains("\tHMI_PIC,/* 1 */\r\n"));
    EXPECT_EQ(Define("HMI_DYN_BITMAPS_NUMBER"), "1");
    EXPECT_EQ(Define("HMI_ALL_DYN_OBJECTS_NUMBER"), "1");
    // The whole run needs the picture itself.
    ASSERT_TRUE(WriteBytes(temp.filePath("pic.ppm"), QByteArray("P6\n1 1\n255\n\0\0\0", 14)));
    ASSERT_TRUE(doc.SetElementProperty("image", "pic", "image_path", "value", "pic.ppm"));
    // On failure, the sink's messages are printed to explain why.
    ASSERT_TRUE(generator.OnGenerateCode(doc)) << sink.messages.join('\n').toStdString();
}

// Every name the files write that no element gives is one the names module lists, so that the
// clash check knows it: a table or macro a writer adds must be added there too.
TEST(GeneratedNamesTest, EveryFixedNameTheFilesWriteIsListed)
{
    // A plain TEST, so it installs its own sink and code page and removes the sink at the end.
    CRecordingMessageSink sink;
    SetMessageSink(&sink);
    SetAnsiCodePage(1252);
    static const QRegularExpression noise(QStringLiteral("/\\*.*?\\*/|\"[^\"\\r\\n]*\"|'(\\\\.|[^'])'"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression word(QStringLiteral("\\b[A-Za-z_][A-Za-z0-9_]*\\b"));
    const QStringList directives{"define", "ifndef", "if", "endif", "else", "undef", "include"};
    // Every writer appends its output to one string for each of the three fixture projects.
    for (const char* fixture : {"full", "actions", "sample"}) {
        CMoxDoc doc;
        doc.SetTemplateFolder(QStringLiteral(ZL_DATA_DIR));
        ASSERT_TRUE(doc.OnOpenDocument(CodegenFixture(QString::fromLatin1(fixture) + "/project.xml")));
        CGenContext context(doc, QStringLiteral("/nonexistent/"));
        CElementIdWriter header(context);
        QString files;
        header.WriteElementIdHeader(files);
        CActionDataWriter(context).WriteActionData(files);
        CApplicationDataWriter(context).WriteApplicationData(files);
        CFontWriter(context).WriteFontHeader(files);
        CFontWriter(context).WriteFontData(files);

        QSet<QString> known;
        // The identifiers the header writer recorded include derived ones such as dynamic entries.
        for (const CGeneratedIdentifier& id : header.GetIdentifiers())
            known.insert(id.identifier);
        QStringList fonts, types;
        doc.GetEntityTypes(types);
        for (const QString& type : types) {
            QStringList names;
            // For each element, both its identifier and every data name it gives are known.
            context.SelectElements(type, {"name"}, {}, names);
            for (const QString& name : names) {
                known.insert(ElementId(name));
                for (const QString& dataName : ElementDataNames(type, name))
                    known.insert(dataName);
                if (type == "font")
                    fonts << name;
            }
        }
        QStringList functions;
        // Function names from Call Function actions appear in the code as written.
        context.SelectElements("set_action", {"call_function"}, {"elem_type", "Call Function"}, functions);
        const QSet<QString> fixed(FixedGeneratedNames().cbegin(), FixedGeneratedNames().cend());
        QString code = files;
        code.remove(noise);
        for (auto it = word.globalMatch(code); it.hasNext();) {
            const QString name = it.next().captured();
            // Glyph arrays are named from the font's stem plus a character code, so any name with
            // that prefix is accepted.
            const bool glyph = std::any_of(fonts.cbegin(), fonts.cend(),
                                           [&](const QString& font) { return name.startsWith(FontGlyphStem(font)); });
            if (known.contains(name) || fixed.contains(name) || glyph || IsCKeyword(name) || directives.contains(name)
                || functions.contains(name))
                continue;
            ADD_FAILURE() << fixture << ": " << name.toStdString() << " is written but not listed";
            // Once a name is reported it becomes known, so each unlisted name fails only once per
            // fixture.
            known.insert(name);
        }
    }
    SetMessageSink(nullptr);
}
