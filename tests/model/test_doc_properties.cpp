// Property reads and writes, mapped choice values, SelectElements, entities and renames.
#include "test_doc_fixture.h"

#include "model/PropertyErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Value reads the "value" field, which is the mapped text shown to the user rather than the stored
// value. Children drops GetRelationChildren's result, so a missing node and a node without
// children both give an empty list.
class DocPropertiesTest : public MoxDocFixtureTest
{
protected:
    QString Value(const QString& type, const QString& name, const QString& key)
    {
        return doc.GetElementProperty(type, name, key, "value");
    }
    QStringList Children(const QString& type, const QString& name)
    {
        QStringList names;
        doc.GetRelationChildren(type, name, names);
        return names;
    }
};

// A stored index is mapped to its option text. An index beyond the options reads back as the raw
// number "7" through Value, but as an empty combo text. FindEntity leaves the cursor on text1 for
// GetAttrComboText, which answers "right" where the displayed option is "Right". GetElementValue
// gives the stored "2".
TEST_F(DocPropertiesTest, ComboMapping)
{
    // Stored 2 of Left, Center, Right; 7 beyond the options; -1 reads as the first.
    EXPECT_EQ(Value("text", "text1", "alignment"), "Right");
    EXPECT_EQ(Value("text", "text2", "alignment"), "7");
    EXPECT_EQ(Value("text", "text3", "alignment"), "Left");
    EXPECT_EQ(doc.GetElementComboText("text", "text1", "alignment"), "Right");
    EXPECT_EQ(doc.GetElementComboText("text", "text2", "alignment"), "");
    EXPECT_EQ(doc.GetElementComboText("text", "text3", "alignment"), "Left");
    ASSERT_EQ(doc.FindEntity("text", "text1", true), "text");
    EXPECT_EQ(doc.GetAttrComboText({"alignment", "value"}, true, Project()), "right");
    EXPECT_EQ(doc.GetElementValue("text", "text1", "alignment"), "2");
    EXPECT_EQ(doc.GetElementProperty("text", "text1", "alignment", "title"), "Alignment");
    EXPECT_EQ(doc.GetElementProperty("text", "text1", "alignment", "type"), "combo");
    EXPECT_EQ(doc.GetElementProperty("text", "text1", "alignment", "list"), "");
}

// fontID is mapped by index into the font names: a stored 5 with only two fonts falls back to the
// first, "font1". With the font list cleared, there is no name to map to, and the value reads
// empty.
TEST_F(DocPropertiesTest, FontAndLayerMapping)
{
    QStringList fonts;
    doc.GetFontNames(fonts);
    ASSERT_EQ(fonts, (QStringList{"font1", "font2"}));
    EXPECT_EQ(Value("text", "text1", "fontID"), "font2");
    EXPECT_EQ(Value("text", "text2", "fontID"), "font1"); // 5 with two fonts: the first
    // Enabled layers: layer1 and layer3.
    EXPECT_EQ(Value("page", "page1", "layer"), "layer3");
    EXPECT_EQ(Value("page", "page2", "layer"), "layer1");

    doc.ClearFonts();
    EXPECT_EQ(Value("text", "text2", "fontID"), "");
}

// The rows come in groups of four: key, editor kind, shown value and title. An out-of-range stored
// choice is shown as a message in place of the value, "7" for alignment and "5" for the font.
// mid(4, 8) skips the name group of text1. The teststring value comes back unescaped as "a <b> &
// c".
TEST_F(DocPropertiesTest, ElementPropertiesRows)
{
    QStringList rows;
    ASSERT_TRUE(doc.GetElementProperties("text", "text2", rows));
    EXPECT_EQ(rows,
              (QStringList{"name", "editName", "text2", "Name", "alignment", "combo", "\"7\" is none of its options",
                           "Alignment", "fontID", "comboFontID", "\"5\" is none of the fonts", "Font"}));
    rows.clear();
    ASSERT_TRUE(doc.GetElementProperties("", "text1", rows)); // type looked up by name
    EXPECT_EQ(rows.mid(4, 8),
              (QStringList{"alignment", "combo", "Right", "Alignment", "fontID", "comboFontID", "font2", "Font"}));
    EXPECT_EQ(rows.mid(12), (QStringList{"teststring", "edit", "a <b> & c", "Text"}));
    EXPECT_FALSE(doc.GetElementProperties("text", "ghost", rows));
}

// Each failed read returns an empty string, and each failed write returns false. The whole
// document text is compared afterwards to show that none of them wrote anything, including the
// "list" write with markup in it.
TEST_F(DocPropertiesTest, MissingElementsChangeNothing)
{
    const QString before = Project().GetDocumentText();
    EXPECT_EQ(doc.GetElementProperty("text", "ghost", "alignment", "value"), "");
    EXPECT_EQ(doc.GetElementValue("", "text1", "alignment"), "");
    EXPECT_FALSE(doc.DeleteEntity("text", "ghost"));
    EXPECT_FALSE(doc.SetElementProperty("text", "ghost", "alignment", "value", "1"));
    EXPECT_FALSE(doc.SetElementProperty("text", "text1", "nokey", "value", "1"));
    EXPECT_FALSE(doc.SetElementProperty("text", "text1", "alignment", "nofield", "1"));
    EXPECT_FALSE(doc.SetElementProperty("text", "text1", "alignment", "list", "<x>1</x>"));
    EXPECT_EQ(Project().GetDocumentText(), before);
}

TEST_F(DocPropertiesTest, EmptyTypeNeverWorksOnTheElementUnderTheCursor)
{
    // A caller may have left the cursor on an element; an empty type names no element.
    ASSERT_EQ(doc.FindEntity("text", "text1", true), "text");
    const QString before = Project().GetDocumentText();
    QStringList items;
    EXPECT_EQ(doc.GetElementProperty("", "text1", "alignment", "value"), "");
    EXPECT_EQ(doc.GetElementProperty("", "", "alignment", "title"), "");
    EXPECT_EQ(doc.GetElementComboText("", "text1", "alignment"), "");
    doc.GetPropertyList("", "text1", "alignment", items);
    EXPECT_TRUE(items.isEmpty());
    EXPECT_FALSE(doc.SetElementProperty("", "text1", "teststring", "value", "x"));
    EXPECT_FALSE(doc.SetElementProperty("", "", "alignment", "list", ""));
    EXPECT_FALSE(doc.AddPropertyListItems("", "text1", "alignment", {"up"}, {"Up"}));
    EXPECT_FALSE(doc.RenameEntity("", "text1", "renamed"));
    EXPECT_FALSE(doc.DeleteEntity("", "text1"));
    // Nor does an empty key stand for the first property.
    EXPECT_EQ(GetAttrValue({"", "value"}, false, Project()), "");
    EXPECT_FALSE(GetAttrListItems("", -1, false, Project(), items));
    EXPECT_FALSE(doc.SetAttrValue({"", "value"}, Project(), "x"));
    EXPECT_EQ(Project().GetDocumentText(), before);
    // The cursor is still on text1, so none of these calls moved it.
    EXPECT_EQ(Project().GetTag(), "text1");

    // The cursor now sits on the page1 relation node, and the same empty-type calls on page1 must
    // neither see it nor change it.
    ASSERT_EQ(doc.FindRelationNode("page1", "page", true), "page");
    EXPECT_FALSE(doc.GetRelationChildren("", "page1", items));
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(doc.CountContainerChildren("", "page1"), 0);
    EXPECT_FALSE(doc.LinkChild("", "page1", "text", "text3"));
    EXPECT_FALSE(doc.RenameRelationNode("", "page1", "renamed"));
    EXPECT_EQ(Project().GetDocumentText(), before);
}

// The value contains markup. It is stored escaped, so it reads back character for character and
// the document stays well-formed.
TEST_F(DocPropertiesTest, SetPropertyEscapesText)
{
    EXPECT_TRUE(doc.SetElementProperty("text", "text1", "teststring", "value", "x</value><y>"));
    EXPECT_EQ(doc.GetElementValue("text", "text1", "teststring"), "x</value><y>");
    EXPECT_TRUE(Project().CheckWellFormed());
}

// The values are paired with the keys by position. One value for two keys makes the call fail,
// while two values write "0" to alignment and "hello" to teststring.
TEST_F(DocPropertiesTest, SetAttrValuesAllOrNothing)
{
    ASSERT_EQ(doc.FindEntity("text", "text1", true), "text");
    EXPECT_FALSE(doc.SetAttrValues({"alignment", "teststring"}, {"0"}));
    EXPECT_TRUE(doc.SetAttrValues({"alignment", "teststring"}, {"0", "hello"}));
    EXPECT_EQ(doc.GetElementValue("text", "text1", "alignment"), "0");
    EXPECT_EQ(doc.GetElementValue("text", "text1", "teststring"), "hello");
}

// The range list of font1 starts with two items.
TEST_F(DocPropertiesTest, PropertyListClearAndAdd)
{
    QStringList items;
    doc.GetPropertyList("font", "font1", "range", items);
    EXPECT_EQ(items, (QStringList{"0x20-0x7E", "0xA0-0xFF"}));

    // Adding fails with three items for two tags, and with the tag "bad tag". The count of two
    // afterwards shows that neither call added items.
    EXPECT_FALSE(doc.AddPropertyListItems("font", "font1", "range", {"range", "range"}, {"a", "b", "c"}));
    EXPECT_FALSE(doc.AddPropertyListItems("font", "font1", "range", {"bad tag"}, {"a"}));
    items.clear();
    doc.GetPropertyList("font", "font1", "range", items);
    EXPECT_EQ(items.size(), 2);

    // The copy goes to the per-user data folder; test mode keeps it out of the real one.
    QStandardPaths::setTestModeEnabled(true);
    const QString copy = CMoxDoc::GetDeletedListCopyPath();
    ASSERT_FALSE(copy.isEmpty());
    QFile::remove(copy);
    // ClearPropertyList writes the project to the copy path. The saved copy matches the project
    // text as it stands after the clear.
    EXPECT_TRUE(doc.ClearPropertyList("font", "font1", "range"));
    EXPECT_TRUE(QFileInfo::exists(copy));
    CIndexedXml saved;
    EXPECT_TRUE(saved.LoadFile(copy));
    EXPECT_EQ(saved.GetDocumentText(), Project().GetDocumentText());
    QFile::remove(copy);
    QStandardPaths::setTestModeEnabled(false);
    items.clear();
    doc.GetPropertyList("font", "font1", "range", items);
    EXPECT_TRUE(items.isEmpty());

    // The new items are stored escaped, so "a<&>b" reads back as given and the document stays
    // well-formed.
    EXPECT_TRUE(doc.AddPropertyListItems("font", "font1", "range", {"range", "range"}, {"0x41-0x5A", "a<&>b"}));
    doc.GetPropertyList("font", "font1", "range", items);
    EXPECT_EQ(items, (QStringList{"0x41-0x5A", "a<&>b"}));
    EXPECT_TRUE(Project().CheckWellFormed());
}

// The result is flat, one value per requested column per element: with name and execute_elem, each
// match adds two entries. Filters are key/value pairs, and every pair must match. Adding
// "execute_elem", "text2" narrows the two Button Press events to ev_press2.
TEST_F(DocPropertiesTest, SelectElementsWithFilters)
{
    QStringList values;
    EXPECT_TRUE(doc.SelectElements("stand_event", {"name", "execute_elem"}, {"event", "Button Press"}, values));
    EXPECT_EQ(values, (QStringList{"ev_press", "text1", "ev_press2", "text2"}));

    values.clear();
    doc.SelectElements("stand_event", {"name"}, {"event", "Button Press", "execute_elem", "text2"}, values);
    EXPECT_EQ(values, (QStringList{"ev_press2"}));

    values.clear();
    doc.SelectElements("stand_event", {"name"}, {"event", "Button Press", "execute_elem"}, values);
    EXPECT_TRUE(values.isEmpty()); // an odd number of filter items accepts nothing

    // Without filters, every stand event matches, in collection order.
    values.clear();
    doc.SelectElements("stand_event", {"name"}, {}, values);
    EXPECT_EQ(values, (QStringList{"ev_run", "ev_press", "ev_press2"}));

    values.clear();
    // With no columns, the call still succeeds, but there is nothing to emit.
    EXPECT_TRUE(doc.SelectElements("stand_event", {}, {}, values));
    EXPECT_TRUE(values.isEmpty());
}

TEST_F(DocPropertiesTest, SelectElementsFollowsTheCollection)
{
    // ghost is linked without entity; orphan has an entity but no link.
    QStringList values;
    // Only text1, text2 and text3 appear, since ghost and orphan are skipped. The alignment column
    // gives the mapped text, so text2's out-of-range 7 appears as "7". The fontID filter is
    // compared against the mapped value "font2".
    doc.SelectElements("text", {"name", "alignment"}, {}, values);
    EXPECT_EQ(values, (QStringList{"text1", "Right", "text2", "7", "text3", "Left"}));
    values.clear();
    doc.SelectElements("text", {"name"}, {"fontID", "font2"}, values);
    EXPECT_EQ(values, (QStringList{"text1"}));
}

// With the "value" field and a list argument, the range column gives one list per element, in the
// same order as the names, and adds nothing to values.
TEST_F(DocPropertiesTest, SelectElementsButtonRangeGivesLists)
{
    QStringList values;
    QList<QStringList> lists;
    EXPECT_TRUE(doc.SelectElements("font", {"name", "range"}, {}, values, "value", lists));
    EXPECT_EQ(values, (QStringList{"font1", "font2"}));
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0], (QStringList{"0x20-0x7E", "0xA0-0xFF"}));
    EXPECT_EQ(lists[1], (QStringList{"0x30-0x39"}));
}

TEST_F(DocPropertiesTest, ElementRecordsAnswerAsTheSingleLookups)
{
    // Combo choices in and beyond their options, fonts, layers, button ranges, and elements
    // in collection order.
    for (const QString type : {"text", "page", "font", "stand_event"}) {
        // The names from SelectElements give the expected rows and their order. The parent and
        // current positions are saved to show that SelectElementRecords leaves the cursor where it
        // was.
        QStringList names;
        doc.SelectElements(type, {"name"}, {}, names);
        const int32_t parent = Project().GetParentPos(), current = Project().GetCurrentPos();
        CElementRecords records;
        EXPECT_TRUE(doc.SelectElementRecords(type, records));
        EXPECT_EQ(Project().GetParentPos(), parent);
        EXPECT_EQ(Project().GetCurrentPos(), current);
        ASSERT_EQ(records.names, names) << type.toStdString();
        ASSERT_EQ(records.rows.size(), names.size());
        EXPECT_FALSE(records.columns.isEmpty());
        for (qsizetype row = 0; row < names.size(); ++row) {
            for (auto column = records.columns.cbegin(); column != records.columns.cend(); ++column) {
                // Each cell must hold the same mapped value, stored value and editor kind that the
                // single lookups give for that element and key.
                const CPropertyRecord& property = records.At(row, *column);
                const std::string where = (names[row] + u' ' + column.key()).toStdString();
                EXPECT_EQ(property.mapped, Value(type, names[row], column.key())) << where;
                EXPECT_EQ(property.stored, doc.GetElementValue(type, names[row], column.key())) << where;
                EXPECT_EQ(property.kind, doc.GetElementProperty(type, names[row], column.key(), "type")) << where;
            }
        }
    }
    CElementRecords records;
    // An unknown type still returns true, but with no rows.
    EXPECT_TRUE(doc.SelectElementRecords("no_such_type", records));
    EXPECT_TRUE(records.rows.isEmpty());
}

TEST_F(DocPropertiesTest, ElementValuesAnswerAsTheSingleReads)
{
    // Combo choices in and beyond their options, fonts, layers, a key the element lacks and an
    // empty key, each read as GetElementProperty reads it, with the cursor left where it was.
    const QStringList keys = {"alignment", "fontID", "layer", "x", "no_such_key", ""};
    for (const auto& [type, name] : {std::pair<QString, QString>{"text", "text1"},
                                     {"text", "text2"},
                                     {"text", "text3"},
                                     {"page", "page1"},
                                     {"page", "page2"}}) {
        // Both cursor positions are saved so that they can be checked after the batch read.
        const int32_t parent = Project().GetParentPos(), current = Project().GetCurrentPos();
        QStringList values;
        EXPECT_TRUE(doc.GetElementValues(type, name, keys, values));
        EXPECT_EQ(Project().GetParentPos(), parent);
        EXPECT_EQ(Project().GetCurrentPos(), current);
        ASSERT_EQ(values.size(), keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i)
            EXPECT_EQ(values[i], Value(type, name, keys[i])) << (name + u' ' + keys[i]).toStdString();
    }
    // For a missing element, the call returns false, and the stale content is replaced by one
    // empty string per key.
    QStringList values{"stale"};
    EXPECT_FALSE(doc.GetElementValues("text", "ghost", {"alignment", "x"}, values));
    EXPECT_EQ(values, (QStringList{"", ""}));
}

// CreateEntity copies the type's template. The new text gets its name field set and the template's
// alignment, read as "Left".
TEST_F(DocPropertiesTest, EntityCreateFromTemplateAndDelete)
{
    EXPECT_TRUE(doc.IsTemplatesLoaded());
    EXPECT_TRUE(doc.CreateEntity("text", "fresh", false));
    EXPECT_EQ(doc.GetElementValue("text", "fresh", "name"), "fresh");
    EXPECT_EQ(Value("text", "fresh", "alignment"), "Left");
    // Creating an existing name returns true but adds no second entity, so the name is counted
    // once.
    EXPECT_TRUE(doc.CreateEntity("text", "fresh", false)); // exists: no change
    QStringList names;
    doc.GetEntityNames("text", names);
    EXPECT_EQ(names.count("fresh"), 1);
    // Creation is refused for a type without a template, for an empty name, and for "no good" with
    // the last argument true.
    EXPECT_FALSE(doc.CreateEntity("image", "img", false)); // no template, no entity/image
    EXPECT_FALSE(doc.CreateEntity("text", "", false));
    EXPECT_FALSE(doc.CreateEntity("text", "no good", true));
    EXPECT_TRUE(doc.DeleteEntity("text", "fresh"));
    EXPECT_FALSE(doc.EntityExists("text", "fresh"));
    EXPECT_TRUE(Project().CheckWellFormed());
}

// A rename must reach every place the name is stored while each occurrence keeps its position.
// "headline" takes text1's slot in the entity list, the texts collection, page1 and cont1.
// set_elem of sa1, set_dyn_widget of sa2 and execute_elem of ev_run follow it, while references to
// text2 stay as they were.
TEST_F(DocPropertiesTest, RenameElementReachesEveryReference)
{
    ASSERT_TRUE(doc.RenameElement("text", "text1", "headline"));

    EXPECT_FALSE(doc.EntityExists("text", "text1"));
    EXPECT_EQ(doc.GetElementValue("text", "headline", "name"), "headline");
    EXPECT_EQ(Value("text", "headline", "alignment"), "Right");
    // Positions kept in the entity branch, the collection, the page and the container.
    QStringList names;
    doc.GetEntityNames("text", names);
    EXPECT_EQ(names, (QStringList{"headline", "text2", "text3", "orphan"}));
    EXPECT_EQ(Children("texts", "texts"), (QStringList{"headline", "text2", "text3", "ghost"}));
    EXPECT_EQ(Children("page", "page1"), (QStringList{"cont1", "headline", "text2"}));
    EXPECT_EQ(Children("container", "cont1"), (QStringList{"text2", "headline", "dyn1"}));
    // References by set actions and stand events.
    EXPECT_EQ(doc.GetElementValue("set_action", "sa1", "set_elem"), "headline");
    EXPECT_EQ(doc.GetElementValue("set_action", "sa2", "set_dyn_widget"), "headline");
    EXPECT_EQ(doc.GetElementValue("set_action", "sa2", "set_elem"), "text2");
    EXPECT_EQ(doc.GetElementValue("stand_event", "ev_run", "execute_elem"), "headline");
    EXPECT_EQ(doc.GetElementValue("stand_event", "ev_press2", "execute_elem"), "text2");
    EXPECT_TRUE(Project().CheckWellFormed());
}

// A container rename reaches its own relation node, page1 and the containers collection. An action
// rename reaches its group and the set_actions collection. A group rename reaches the stand event
// linking it. An event rename reaches the send_event of sa1 and the stand_events collection.
TEST_F(DocPropertiesTest, RenameContainerAndActions)
{
    ASSERT_TRUE(doc.RenameElement("container", "cont1", "box"));
    EXPECT_TRUE(doc.RelationNodeExists("container", "box"));
    EXPECT_EQ(Children("container", "box"), (QStringList{"text2", "text1", "dyn1"}));
    EXPECT_EQ(Children("page", "page1"), (QStringList{"box", "text1", "text2"}));
    EXPECT_EQ(Children("containers", "containers"), (QStringList{"box", "dyn1"}));

    ASSERT_TRUE(doc.RenameElement("set_action", "sa2", "setter"));
    EXPECT_EQ(Children("action_group", "grp1"), (QStringList{"sa1", "setter"}));
    EXPECT_EQ(Children("set_actions", "set_actions"), (QStringList{"sa1", "setter"}));

    ASSERT_TRUE(doc.RenameElement("action_group", "grp1", "group"));
    EXPECT_EQ(Children("stand_event", "ev_run"), (QStringList{"group"}));
    EXPECT_TRUE(doc.RelationNodeExists("action_group", "group"));

    ASSERT_TRUE(doc.RenameElement("stand_event", "ev_press", "pressed"));
    EXPECT_EQ(doc.GetElementValue("set_action", "sa1", "send_event"), "pressed");
    EXPECT_EQ(Children("stand_events", "stand_events"), (QStringList{"ev_run", "pressed", "ev_press2"}));
}

TEST_F(DocPropertiesTest, FailedRenameLosesNothing)
{
    // A name starting with a digit and an unknown old name are both refused, and the document text
    // stays the same.
    const QString before = Project().GetDocumentText();
    EXPECT_FALSE(doc.RenameElement("text", "text1", "1bad"));
    EXPECT_FALSE(doc.RenameElement("text", "missing", "other"));
    EXPECT_EQ(Project().GetDocumentText(), before);
    EXPECT_FALSE(doc.RenameReferences("", "set_elem", "a", "b"));

    // An element without its relation node (a failed add leaves one, older files hold them)
    // is not renamed at all: its links would keep the old name.
    ASSERT_TRUE(doc.DeleteRelationNode("container", "cont1"));
    const QString withoutNode = Project().GetDocumentText();
    observer.hints.clear();
    EXPECT_FALSE(doc.RenameElement("container", "cont1", "box"));
    // Going through ApplyPropertyEdit, the same rename reports PROP_ERR_SAVE_FAILED. It sends no
    // hint and leaves the renamed flag unset.
    EXPECT_EQ(doc.ApplyPropertyEdit("container", "cont1", "name", "editName", "box", "cont1"), PROP_ERR_SAVE_FAILED);
    EXPECT_EQ(Project().GetDocumentText(), withoutNode);
    EXPECT_TRUE(doc.EntityExists("container", "cont1"));
    EXPECT_TRUE(observer.hints.isEmpty());
    EXPECT_FALSE(doc.IsRenamed());
}

// A miss and an empty list both give 0, the same as a hit on the first item.
TEST(ModelTypes, StringHelpers)
{
    EXPECT_EQ(FindStringIndex({"a", "b", "c"}, "c"), 2);
    EXPECT_EQ(FindStringIndex({"a", "b", "c"}, "z"), 0);
    EXPECT_EQ(FindStringIndex({}, "z"), 0);
}

// removeDuplicates returns how many items it removed, so 0 means that every listed face is
// distinct.
TEST(ModelTypes, SystemFontFacesAreListed)
{
    QStringList faces;
    GetSystemFontFaces(faces);
    EXPECT_FALSE(faces.isEmpty());
    EXPECT_EQ(faces.removeDuplicates(), 0);
}

} // namespace
