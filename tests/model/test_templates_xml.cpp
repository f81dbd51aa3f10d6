// Checks the program's two template files against what the model, the simulator, the
// generator and the user interface read of them.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "model/ActionManager.h"
#include "model/HelpTexts.h"
#include "model/StandEventKinds.h"
#include "xml/IndexedXml.h"

// Readable failure messages for strings and string lists.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Template file with one entry per element type under HMI_TOOL_PRJ/entity/stand_element, each
// holding only an attr list of properties.
const QString kTemplates = QStringLiteral(ZL_DATA_DIR "/xmlBaseElement.xml");
// Standard project file: the project settings, the entity types, the config sections and the
// relation trees checked in the last test.
const QString kStandard = QStringLiteral(ZL_DATA_DIR "/hmi_prj_stand.xml");

// One property as read from attr/<key>: the text of its title, value and type fields, plus the
// option list when one is present.
struct Property
{
    QString key, title, value, kind;
    // The has flags record which fields appeared, so ExpectValidValue can tell a missing field
    // from one whose text is empty.
    bool hasTitle = false, hasValue = false, hasKind = false, hasList = false;
    // Tags are kept with the texts so that duplicate tags and the "range" tag of buttonRange lists
    // can be checked.
    std::vector<std::pair<QString, QString>> options; // (tag, text)
};

// Walks the tags of path from the document level; true when every step was found. The
// found element is left current.
bool Walk(CIndexedXml& xml, const QStringList& path)
{
    // Resets the cursor to the document level, so each walk starts from the top whatever the
    // previous call left current.
    xml.SetPositions(0, 0, 0);
    for (int i = 0; i < path.size(); ++i) {
        // The first tag is searched at the top level itself; each later tag is searched only after
        // descending into the element found at the previous step.
        if (i > 0 && !xml.Descend())
            return false;
        // A tag missing at any depth ends the walk with false.
        if (!xml.NextElement(path[i]))
            return false;
    }
    return true;
}

// Tags of the children of the element at path, in document order.
QStringList Children(CIndexedXml& xml, const QStringList& path)
{
    QStringList tags;
    // An empty path lists the document's top-level elements, which the standard-project test uses
    // to check the single root.
    if (path.isEmpty())
        xml.SetPositions(0, 0, 0);
    else if (!Walk(xml, path) || !xml.Descend())
        return tags;
    // Called without a tag, NextElement steps through the children one by one, so the tags are
    // collected in document order.
    while (xml.NextElement())
        tags << xml.GetTag();
    return tags;
}

// The properties below path/attr, in document order.
std::vector<Property> Properties(CIndexedXml& xml, const QStringList& path)
{
    std::vector<Property> props;
    // Each child of attr is one property and its tag is the key: for example,
    // attr/name/{title,value,type} becomes a Property whose key is "name".
    for (const QString& key : Children(xml, path + QStringList{"attr"})) {
        Property p;
        p.key = key;
        // Children and Walk both reposition the shared cursor from the top, so these nested loops
        // do not depend on where the previous call left it.
        for (const QString& field : Children(xml, path + QStringList{"attr", key})) {
            const QStringList fieldPath = path + QStringList{"attr", key, field};
            // A list field adds only options; its own text is not stored, and continue skips the
            // title/value/type dispatch.
            if (field == "list") {
                p.hasList = true;
                for (const QString& tag : Children(xml, fieldPath)) {
                    // Children leaves the cursor past the option elements, so each option is
                    // walked to again from the top before its text is read.
                    Walk(xml, fieldPath + QStringList{tag});
                    p.options.emplace_back(tag, xml.GetText());
                }
                continue;
            }
            // Fields other than title, value and type are walked to but not recorded.
            Walk(xml, fieldPath);
            const QString text = xml.GetText();
            if (field == "title") {
                p.title = text;
                p.hasTitle = true;
            } else if (field == "value") {
                p.value = text;
                p.hasValue = true;
            } else if (field == "type") {
                p.kind = text;
                p.hasKind = true;
            }
        }
        // A property is kept even when it has none of the expected fields, so that
        // ExpectValidValue reports the missing ones through the has flags.
        props.push_back(p);
    }
    return props;
}

// Linear search that returns the first property with the key; the pointer points into props and is
// valid only while that vector lives.
const Property* Find(const std::vector<Property>& props, const QString& key)
{
    for (const Property& p : props)
        if (p.key == key)
            return &p;
    return nullptr;
}

// Drops the tags and keeps the display texts in document order, which is what the choice tests
// compare.
QStringList OptionTexts(const Property& p)
{
    QStringList texts;
    for (const auto& o : p.options)
        texts << o.second;
    return texts;
}

// toUInt fails on negative or non-numeric text, so "-1" and "" are rejected while "0" and "30"
// pass.
bool IsUnsignedNumber(const QString& s)
{
    bool ok = false;
    s.toUInt(&ok);
    return ok;
}

// Unlike IsUnsignedNumber, this accepts a sign, so "-5" passes.
bool IsIntText(const QString& s)
{
    bool ok = false;
    s.toInt(&ok);
    return ok;
}

bool IsFloatText(const QString& s)
{
    bool ok = false;
    s.toDouble(&ok);
    return ok && !s.contains('e') && !s.contains('E') && !s.startsWith('+');
}

// Needs exactly three comma-separated integers, each from 0 to 255: "255,0,128" passes, while
// "256,0,0" and "1,2" fail.
bool IsColourText(const QString& s)
{
    const QStringList parts = s.split(',');
    if (parts.size() != 3)
        return false;
    for (const QString& part : parts) {
        bool ok = false;
        const int v = part.toInt(&ok);
        if (!ok || v < 0 || v > 255)
            return false;
    }
    return true;
}

// Every stored value must be one that its editor and the validation accept as it stands.
void ExpectValidValue(const QString& where, const Property& p)
{
    // The trace names the location, the key, the kind and the value, so a failure inside the
    // callers' loops points to the exact property.
    SCOPED_TRACE((where + "/" + p.key + " (" + p.kind + ") = \"" + p.value + "\"").toStdString());
    // Every property needs title, value and type fields, even when its kind puts no check on the
    // value.
    EXPECT_TRUE(p.hasTitle && p.hasValue && p.hasKind);
    EXPECT_FALSE(p.title.isEmpty());
    // A combo stores an index into its list, not the option text: with three options, "2" is the
    // last one and "3" fails.
    if (p.kind == "combo" || p.kind == "comboChannel") {
        ASSERT_TRUE(p.hasList);
        bool ok = false;
        const int index = p.value.toInt(&ok);
        EXPECT_TRUE(ok && index >= 0 && index < static_cast<int>(p.options.size()));
        std::set<QString> tags;
        for (const auto& o : p.options) {
            EXPECT_FALSE(o.second.isEmpty());
            // insert reports false for a tag already seen, so a repeated option tag fails.
            EXPECT_TRUE(tags.insert(o.first).second) << "duplicate option tag " << o.first.toStdString();
        }
    } else if (p.kind == "comboFontID" || p.kind == "comboLayer") {
        // These choices carry no list in the template (checked below); the only stored value
        // accepted is the first index, "0".
        EXPECT_EQ(p.value, "0");
    } else if (p.kind == "check") {
        // The check values are the literal lower-case texts; "1" or "True" fail.
        EXPECT_TRUE(p.value == "true" || p.value == "false");
    } else if (p.kind == "number") {
        EXPECT_TRUE(IsUnsignedNumber(p.value));
    } else if (p.kind == "int") {
        EXPECT_TRUE(IsIntText(p.value));
    } else if (p.kind == "float") {
        EXPECT_TRUE(IsFloatText(p.value));
    } else if (p.kind == "buttonColor") {
        EXPECT_TRUE(IsColourText(p.value));
    } else if (p.kind == "buttonRange") {
        // Each buttonRange option is tagged "range" and holds "low,high" as unsigned numbers in
        // order: "32,126" passes and "126,32" fails.
        ASSERT_TRUE(p.hasList);
        ASSERT_FALSE(p.options.empty());
        for (const auto& o : p.options) {
            EXPECT_EQ(o.first, "range");
            const QStringList bounds = o.second.split(',');
            ASSERT_EQ(bounds.size(), 2);
            EXPECT_TRUE(IsUnsignedNumber(bounds[0]) && IsUnsignedNumber(bounds[1]));
            EXPECT_LE(bounds[0].toUInt(), bounds[1].toUInt());
        }
    } else {
        // Kinds that take free text, a name or a picker are not value-checked, but they must be
        // one of these; any other kind fails as unknown.
        const QStringList known = {"editName",    "edit",         "group",        "readonly",
                                   "buttonFile",  "buttonDir",    "buttonFont",   "commoallfonts",
                                   "select_elem", "select_event", "select_widget"};
        EXPECT_TRUE(known.contains(p.kind)) << "unknown kind";
    }
    // Only the list-based kinds may carry a list.
    if (p.kind != "combo" && p.kind != "comboChannel" && p.kind != "buttonRange") {
        EXPECT_FALSE(p.hasList);
    }
}

// Returns an empty array when the file cannot be opened, which the caller's non-empty assertion
// then reports.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The keys that the help tables describe, by grid row (row 1 is the first property).
struct HelpRow
{
    // One-based, as GetHelpText takes it; the matching property is props[row - 1].
    int row;
    const char* key;
};

struct TemplateCase
{
    const char* type;
    const char* defaultName;
    // Left empty for types that have no help table, such as video and Spline.
    std::vector<HelpRow> rows;
};

// The order matters: the stand_element children must appear in exactly this order, and each
// default name must equal the name row's value.
const std::vector<TemplateCase> kTemplateCases = {
    {"page", "new_page", {{2, "name"}, {4, "layer"}, {5, "priority"}}},
    {"container", "new_container", {{2, "name"}, {4, "widget_index"}, {5, "static_mode"}}},
    {"text",
     "new_text",
     {{2, "name"},
      {4, "width"},
      {5, "alignment"},
      {6, "orientation"},
      {7, "drawColor"},
      {8, "drawMode"},
      {9, "fontID"},
      {10, "NumberChars"},
      {11, "direction"},
      {12, "static_mode"},
      {13, "dynamic_xy"},
      {14, "teststring"},
      {15, "textscrollmode"},
      {18, "x"},
      {19, "y"},
      {21, "fillmode"}}},
    {"image",
     "new_image",
     {{2, "name"},
      {4, "image_path"},
      {5, "dynamic_xy"},
      {6, "image_compression"},
      {7, "image_type"},
      {8, "x"},
      {9, "y"}}},
    {"fill_rect",
     "new_fill",
     {{2, "name"},
      {5, "static_mode"},
      {6, "drawColor"},
      {7, "fill_mode"},
      {9, "x"},
      {10, "y"},
      {11, "width"},
      {12, "height"}}},
    {"font",
     "new_font",
     {{2, "name"},
      {3, "range"},
      {5, "font_height"},
      {7, "font_name"},
      {8, "font_size"},
      {10, "font_bold"},
      {11, "gdi_char_set"},
      {12, "italic"},
      {13, "strikeout"},
      {14, "underline"},
      {16, "BGColor"}}},
    {"video", "new_video", {}},
    {"Spline", "new_spline", {}},
    {"stand_event", "new_stand_event", {{2, "name"}, {4, "execute_elem"}, {5, "event"}}},
    {"custom_event", "new_custom_event", {{2, "name"}}},
    {"action_group", "new_action_entry", {{2, "name"}}},
    {"timer_action", "new_timer_action", {{2, "name"}, {3, "start"}, {4, "duration"}}},
    {"set_action",
     "new_set_action",
     {{2, "name"},
      {3, "set_elem"},
      {4, "elem_type"},
      {6, "set_new_x"},
      {7, "set_new_y"},
      {9, "delta_x"},
      {10, "delta_y"},
      {12, "set_new_width"},
      {13, "set_new_height"},
      {15, "delta_w"},
      {16, "delta_h"},
      {18, "set_dyn_widget"},
      {20, "set_screen_on_off"},
      {22, "set_text_buffer"},
      {23, "set_text_scroll_step"},
      {25, "set_for_color"},
      {26, "send_event"},
      {27, "call_function"}}},
};

// Keys that the model, the generator, the simulator and the preview read by name.
const std::map<QString, QStringList> kKeysRead = {
    {"page", {"name", "x", "y", "width", "height", "layer", "priority"}},
    {"container",
     {"name", "x", "y", "width", "height", "widget_index", "widget_alignment", "widget_inter_element_space",
      "static_mode"}},
    {"text",
     {"name",
      "x",
      "y",
      "width",
      "height",
      "drawColor",
      "drawMode",
      "clippingMode",
      "alignment",
      "orientation",
      "direction",
      "fontID",
      "NumberOfLines",
      "NumberChars",
      "static_mode",
      "dynamic_xy",
      "teststring",
      "textscrollmode",
      "textscroll_offset",
      "bgcolor",
      "fillimage",
      "fillmode"}},
    {"fill_rect",
     {"name", "x", "y", "width", "height", "drawColor", "fill_mode", "global_alpha", "dyn_alpha", "static_mode"}},
    {"image",
     {"name", "x", "y", "width", "height", "image_path", "x_clip", "y_clip", "width_clip", "height_clip",
      "image_dynamic_xy", "image_global_alpha", "image_compression", "image_index", "image_mode", "image_type",
      "static_mode", "dynamic_xy"}},
    {"font",
     {"name", "font_height", "font_name", "font_size", "font_bold", "gdi_char_set", "gdi_vertical_font", "italic",
      "strikeout", "underline", "range", "BGColor"}},
    {"stand_event", {"name", "event", "execute_elem"}},
    {"custom_event", {"name"}},
    {"action_group", {"name"}},
    {"timer_action", {"name", "start", "duration", "elapse"}},
    {"set_action",
     {"name", "set_elem", "elem_type", "set_dyn_widget", "send_event", "set_new_x", "set_new_y", "delta_x", "delta_y",
      "set_new_width", "set_new_height", "delta_w", "delta_h", "set_screen_on_off", "set_text_buffer", "set_for_color",
      "set_text_scroll_step", "call_function"}},
};

// Kinds that the model interprets for some keys.
const std::vector<std::tuple<const char*, const char*, const char*>> kKindsRead = {
    {"page", "layer", "comboLayer"},   {"text", "fontID", "comboFontID"},    {"font", "range", "buttonRange"},
    {"stand_event", "event", "combo"}, {"set_action", "elem_type", "combo"}, {"container", "static_mode", "check"},
    {"text", "drawMode", "combo"},     {"text", "alignment", "combo"},       {"fill_rect", "fill_mode", "combo"},
};

TEST(TemplateFiles, AreUtf8WithDeclarationCrLfAndNoAttributes)
{
    for (const QString& path : {kTemplates, kStandard}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = ReadBytes(path);
        ASSERT_FALSE(bytes.isEmpty());
        // The declaration must be exactly this text, followed directly by CRLF.
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
        // Every LF must follow a CR and every CR must precede an LF, so every line ends in CRLF.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
            }
            if (bytes[i] == '\r') {
                ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
            }
        }
        // The only '=' stands in the declaration: no attributes anywhere.
        EXPECT_EQ(bytes.count('='), 2);
        // The file must end with a line break as well.
        EXPECT_TRUE(bytes.endsWith("\r\n"));
    }
}

TEST(TemplateFiles, ElementTemplatesHoldValidProperties)
{
    CIndexedXml xml;
    ASSERT_TRUE(xml.LoadFile(kTemplates));

    QStringList types;
    for (const TemplateCase& c : kTemplateCases)
        types << c.type;
    // The types are compared as an ordered list, so an extra, missing or reordered type fails.
    EXPECT_EQ(Children(xml, {"HMI_TOOL_PRJ", "entity", "stand_element"}), types);

    for (const TemplateCase& c : kTemplateCases) {
        SCOPED_TRACE(c.type);
        const QStringList path = {"HMI_TOOL_PRJ", "entity", "stand_element", c.type};
        // Each template element holds a single attr child and nothing else.
        ASSERT_EQ(Children(xml, path), QStringList{"attr"});
        const std::vector<Property> props = Properties(xml, path);
        // At least the group heading and the name row are needed for the next checks to index
        // props[1].
        ASSERT_GE(props.size(), 2u);

        // Row 1 heads the grid as a group; row 2 is the name, as every help table has it.
        EXPECT_EQ(props[0].kind, "group");
        EXPECT_EQ(props[1].key, "name");
        EXPECT_EQ(props[1].kind, "editName");
        EXPECT_EQ(props[1].value, c.defaultName);

        std::set<QString> keys;
        for (const Property& p : props) {
            // A duplicate key would hide its second entry from Find.
            EXPECT_TRUE(keys.insert(p.key).second) << "duplicate key " << p.key.toStdString();
            ExpectValidValue(c.type, p);
        }
        for (const HelpRow& r : c.rows) {
            // Stops before a help row could index past the end of props.
            ASSERT_LE(r.row, static_cast<int>(props.size()));
            EXPECT_EQ(props[r.row - 1].key, r.key) << "row " << r.row;
            // A help row must land on its key and have help text: for text, row 9 is props[8],
            // which must be fontID.
            EXPECT_FALSE(GetHelpText(c.type, r.row).isEmpty()) << "row " << r.row;
        }
        // Group headings are described by no help text.
        for (int row = 1; row <= static_cast<int>(props.size()); ++row) {
            if (props[row - 1].kind == "group") {
                EXPECT_TRUE(GetHelpText(c.type, row).isEmpty()) << "group row " << row;
            }
        }
        // Types missing from kKeysRead, such as video and Spline, skip the required-key check.
        const auto read = kKeysRead.find(c.type);
        if (read != kKeysRead.end()) {
            for (const QString& key : read->second)
                EXPECT_NE(Find(props, key), nullptr) << "missing key " << key.toStdString();
        }
    }

    // Each key that the model interprets by its kind must have exactly that kind, or the model
    // would read its value wrongly.
    for (const auto& [type, key, kind] : kKindsRead) {
        const std::vector<Property> props = Properties(xml, {"HMI_TOOL_PRJ", "entity", "stand_element", type});
        const Property* p = Find(props, key);
        ASSERT_NE(p, nullptr) << type << "/" << key;
        EXPECT_EQ(p->kind, kind) << type << "/" << key;
    }
}

TEST(TemplateFiles, ChoiceTextsAreTheOnesTheReadersCompare)
{
    CIndexedXml xml;
    ASSERT_TRUE(xml.LoadFile(kTemplates));
    // A missing property gives an empty list, so the comparison fails with a readable difference
    // instead of dereferencing null.
    auto options = [&](const char* type, const char* key) {
        const std::vector<Property> props = Properties(xml, {"HMI_TOOL_PRJ", "entity", "stand_element", type});
        const Property* p = Find(props, key);
        return p ? OptionTexts(*p) : QStringList();
    };
    EXPECT_EQ(options("stand_event", "event"),
              (QStringList{"Run", "Button Press", "Button Up", "Button Long Press", "Button Repeat", "Program Control",
                           "Page On", "Page Off"}));
    EXPECT_EQ(options("set_action", "elem_type"),
              (QStringList{"Set position", "Set position inc", "Set width and height", "Set W/H inc",
                           "Set dynamic container", "Set dynamic container inc", "Set page on/off", "Set text",
                           "Set text_scroll on/off", "Set foreground color", "Set background color",
                           "Set button status", "Set text scroll step", "Call Function", "Send event"}));
    // A combo stores an index, so the run's kind list must equal the template texts in the same
    // order, not merely as a set.
    EXPECT_EQ(options("set_action", "elem_type"), SetActionKindOptions()) << "the run's kinds, in the stored order";
    QStringList standEvents;
    // The run's event texts are char16_t arrays and are turned into QStrings for the comparison.
    for (const char16_t* text : kStandEventKindTexts)
        standEvents << QString::fromUtf16(text);
    EXPECT_EQ(options("stand_event", "event"), standEvents) << "the run's events, in the stored order";
    EXPECT_EQ(options("text", "alignment"), (QStringList{"Left", "Center", "Right"}));
    EXPECT_EQ(options("text", "drawMode"), (QStringList{"Normal", "Transparent", "Reverse"}));
    // Only the first fill option is fixed here.
    EXPECT_EQ(options("fill_rect", "fill_mode").value(0), "Normal");
}

TEST(TemplateFiles, StandardProjectHasSettingsSectionsAndTrees)
{
    CIndexedXml xml;
    ASSERT_TRUE(xml.LoadFile(kStandard));
    // The standard project has a single root, with entity before relation.
    EXPECT_EQ(Children(xml, {}), QStringList{"HMI_TOOL_PRJ"});
    EXPECT_EQ(Children(xml, {"HMI_TOOL_PRJ"}), (QStringList{"entity", "relation"}));

    // Project settings.
    const std::vector<Property> proj = Properties(xml, {"HMI_TOOL_PRJ", "entity", "proj", "proj"});
    for (const Property& p : proj)
        ExpectValidValue("proj", p);
    // Three general settings plus width, height and enable flags for six layers: 21 keys in all.
    QStringList settings = {"source_path", "generate_font", "frame_per_second"};
    for (int n = 1; n <= 6; ++n)
        settings << QString("layer%1_en").arg(n) << QString("layer%1_width").arg(n) << QString("layer%1_height").arg(n);
    for (const QString& key : settings)
        ASSERT_NE(Find(proj, key), nullptr) << key.toStdString();
    // The ASSERT above makes each Find here non-null; only layer 1 starts enabled.
    EXPECT_EQ(Find(proj, "layer1_en")->value, "true");
    for (int n = 2; n <= 6; ++n)
        EXPECT_EQ(Find(proj, QString("layer%1_en").arg(n))->value, "false");
    EXPECT_EQ(Find(proj, "generate_font")->kind, "check");
    // Frames per second must be a plain unsigned number, for example "30".
    EXPECT_TRUE(IsUnsignedNumber(Find(proj, "frame_per_second")->value));

    // Entity types: the collections precede the configuration (a name is typed by the
    // first entity type holding it, and "fonts" names both the collection and a section).
    const QStringList entityTypes = Children(xml, {"HMI_TOOL_PRJ", "entity"});
    EXPECT_LT(entityTypes.indexOf("fonts"), entityTypes.indexOf("config"));
    for (const char* type : {"page", "container", "text", "image", "fill_rect", "font", "video", "Spline",
                             "stand_event", "custom_event", "action_group", "timer_action", "set_action"})
        EXPECT_TRUE(entityTypes.contains(type)) << type;

    // The config sections are checked as an ordered list.
    EXPECT_EQ(Children(xml, {"HMI_TOOL_PRJ", "entity", "config"}),
              (QStringList{"directories", "Target_CPU", "RTOS", "screen_driver", "Color_Depth", "input_output",
                           "image_conversion", "fonts", "strings", "Miscellaneous"}));
    // Every property in every config section has to pass the same value checks as the element
    // templates.
    for (const QString& section : Children(xml, {"HMI_TOOL_PRJ", "entity", "config"}))
        for (const Property& p : Properties(xml, {"HMI_TOOL_PRJ", "entity", "config", section}))
            ExpectValidValue(section, p);
    const std::vector<Property> colorDepth = Properties(xml, {"HMI_TOOL_PRJ", "entity", "config", "Color_Depth"});
    const Property* depth = Find(colorDepth, "color_depth_colors");
    ASSERT_NE(depth, nullptr);
    // The colour depths are compared in stored order, since the combo value is an index into them.
    EXPECT_EQ(OptionTexts(*depth), (QStringList{"1BPV", "1BP", "2BPV", "2BP", "4BPV", "4BP", "RGB565"}));

    const std::vector<Property> texts = Properties(xml, {"HMI_TOOL_PRJ", "entity", "texts", "texts"});
    const Property* wide = Find(texts, "wide_char");
    ASSERT_NE(wide, nullptr);
    // The texts collection starts with wide characters off.
    EXPECT_EQ(wide->value, "false");
    const std::vector<Property> fonts = Properties(xml, {"HMI_TOOL_PRJ", "entity", "fonts", "fonts"});
    ASSERT_FALSE(fonts.empty());
    // The fonts collection's first grid row must have help text.
    EXPECT_FALSE(GetHelpText("fonts", 1).isEmpty());

    // Every node shown in a tree has an entity of its own type and name and a relation node
    // with a link list; the roots link their branches.
    const std::vector<std::pair<QString, QStringList>> nodes = {
        {"proj", {"pages"}},
        {"resource", {"fonts", "images", "texts", "fill_rects", "containers"}},
        {"action_list", {"events", "action_groups", "timer_actions", "set_actions"}},
        {"events", {"stand_events", "custom_events"}},
        {"pages", {}},
        {"containers", {}},
        {"texts", {}},
        {"images", {}},
        {"fill_rects", {}},
        {"fonts", {}},
        {"stand_events", {}},
        {"custom_events", {}},
        {"action_groups", {}},
        {"timer_actions", {}},
        {"set_actions", {}},
    };
    // Each node needs an entity under type and name both equal to the node, and a relation element
    // list whose children are its links in order; the collections start with no links.
    for (const auto& [node, links] : nodes) {
        SCOPED_TRACE(node.toStdString());
        EXPECT_TRUE(Walk(xml, {"HMI_TOOL_PRJ", "entity", node, node, "attr"}));
        EXPECT_TRUE(Walk(xml, {"HMI_TOOL_PRJ", "relation", node, node, "element"}));
        EXPECT_EQ(Children(xml, {"HMI_TOOL_PRJ", "relation", node, node, "element"}), links);
    }
    // Element types with a relation node of their own need their relation type to exist.
    const QStringList relationTypes = Children(xml, {"HMI_TOOL_PRJ", "relation"});
    // These element types keep relation nodes of their own, so each needs its relation type under
    // relation.
    for (const char* type : {"page", "container", "stand_event", "custom_event", "action_group", "timer_action"})
        EXPECT_TRUE(relationTypes.contains(type)) << type;
}

} // namespace
