/*
 * Tests how the document names, builds and adds elements. Default names come from one counter
 * shared by all types and all documents, and they skip any name already used in the project's
 * entities or relation nodes. Templates are filled in with a name without moving the template
 * store's cursor. AddNewElement returns a result code: it links the new element under the selected
 * parent and in its collection, and it sends exactly one hint only when it fully succeeds. A new
 * font joins the font list, and a new image starts from the program folder.
 */
#include "test_elements_fixture.h"

#include "model/ValueHelpers.h"

#include <QCoreApplication>

namespace {

// The number at the end of a default name made with prefix.
int NumberAfter(const QString& name, const QString& prefix)
{
    // Failures are recorded rather than aborting the test, so a name without a number returns
    // toInt's 0 and the caller's comparison fails too.
    EXPECT_TRUE(name.startsWith(prefix)) << name.toStdString();
    bool ok = false;
    const int n = name.mid(prefix.size()).toInt(&ok);
    EXPECT_TRUE(ok) << name.toStdString();
    return n;
}

// Wraps markup in the root with the entity section first and the relation section second, the
// layout that lookups walk.
QString ProjectWith(const QString& entities, const QString& relations)
{
    return QStringLiteral("<HMI_TOOL_PRJ><entity>") + entities + QStringLiteral("</entity><relation>") + relations
        + QStringLiteral("</relation></HMI_TOOL_PRJ>");
}

} // namespace

// Each maker must return exactly one more than the previous call, whatever the type, which proves
// that all prefixes draw on one counter; the action group prefix is new_action_entry.
TEST(DefaultNames, EveryTypeHasItsPrefixAndTheCounterIsShared)
{
    struct Case
    {
        QString (CMoxDoc::*make)();
        const char* prefix;
    };
    const Case cases[] = {
        {&CMoxDoc::MakeDefaultSplineName, "new_spline"},
        {&CMoxDoc::MakeDefaultPageName, "new_page"},
        {&CMoxDoc::MakeDefaultImageName, "new_image"},
        {&CMoxDoc::MakeDefaultTextName, "new_text"},
        {&CMoxDoc::MakeDefaultFillName, "new_fill"},
        {&CMoxDoc::MakeDefaultContainerName, "new_container"},
        {&CMoxDoc::MakeDefaultVideoName, "new_video"},
        {&CMoxDoc::MakeDefaultFontName, "new_font"},
        {&CMoxDoc::MakeDefaultActionGroupName, "new_action_entry"},
        {&CMoxDoc::MakeDefaultTimerActionName, "new_timer_action"},
        {&CMoxDoc::MakeDefaultSetActionName, "new_set_action"},
        {&CMoxDoc::MakeDefaultCustomEventName, "new_custom_event"},
        {&CMoxDoc::MakeDefaultStandEventName, "new_stand_event"},
    };
    CMoxDoc doc;
    // The start is only bounded from below, since the counter carries over from other documents in
    // the same process, as NumberingGoesOnAcrossProjects shows.
    int previous = NumberAfter(doc.MakeDefaultName("page"), "new_page");
    EXPECT_GE(previous, 3);
    for (const Case& c : cases) {
        // Calls each maker through its member pointer on the same document.
        const int n = NumberAfter((doc.*c.make)(), QLatin1String(c.prefix));
        EXPECT_EQ(n, previous + 1) << c.prefix;
        previous = n;
    }
    // A type without a prefix of its own is named like an image.
    EXPECT_EQ(NumberAfter(doc.MakeDefaultName("proj"), "new_image"), previous + 1);
}

TEST(DefaultNames, ClashesRetryWithGrowingStepsAndLookAtEveryType)
{
    CMoxDoc doc;
    // c is the number just handed out, so the next text name first tries c+1.
    const int c = NumberAfter(doc.MakeDefaultTextName(), "new_text");
    auto name = [&](int offset) { return QStringLiteral("new_text%1").arg(c + offset); };
    // Taken: c+1 by a text, c+2 by a page, c+3 by a relation node only, c+13 by a font.
    const QString entities = QStringLiteral("<text><%1><attr/></%1></text><page><%2><attr/></%2></page>"
                                            "<font><%3><attr/></%3></font>")
                                 .arg(name(1), name(2), name(13));
    const QString relations = QStringLiteral("<container><%1><element/></%1></container>").arg(name(3));
    // Clashes are checked against every type and against relation nodes. Trace: c+1 is a text, +1
    // gives c+2, a page; +1 gives c+3, a relation node; +10 gives c+13, a font; +100 gives c+113,
    // which is free.
    ASSERT_TRUE(doc.GetProjectXml().SetDocumentText(ProjectWith(entities, relations)));

    // Steps +1, +1, +10, +100 from c+1.
    EXPECT_EQ(doc.MakeDefaultTextName(), name(113));
    // The counter kept every step.
    EXPECT_EQ(doc.MakeDefaultFontName(), QStringLiteral("new_font%1").arg(c + 114));
}

// The counter outlives a destroyed document, and it is not restarted by loading and resetting
// another one.
TEST(DefaultNames, NumberingGoesOnAcrossProjects)
{
    int last = 0;
    {
        CMoxDoc doc;
        last = NumberAfter(doc.MakeDefaultPageName(), "new_page");
    }
    CMoxDoc other;
    ASSERT_TRUE(other.GetProjectXml().LoadFile(ElementsFixture("project.xml")));
    // Reset after LoadFile must keep the shared numbering going.
    other.Reset();
    EXPECT_EQ(NumberAfter(other.MakeDefaultPageName(), "new_page"), last + 1);
}

// GetElementTemplate returns the type's attr markup with the name written into a value. It returns
// empty for a type with no template and for an empty type, and with false the template store's
// cursor stays at 0, 0, 0.
TEST_F(ElementsDocTest, TemplateTakesTheNameAndLeavesTheCursor)
{
    CIndexedXml& templates = doc.GetTemplatesXml();
    templates.SetPositions(0, 0, 0);
    const QString markup = doc.GetElementTemplate("text", "my_text", false);
    EXPECT_TRUE(markup.startsWith("<attr>")) << markup.toStdString();
    EXPECT_TRUE(markup.contains("<value>my_text</value>"));
    EXPECT_TRUE(markup.contains("<fontID>"));
    EXPECT_EQ(templates.GetParentPos(), 0);
    EXPECT_EQ(templates.GetCurrentPos(), 0);
    EXPECT_EQ(templates.GetChildPos(), 0);

    EXPECT_EQ(doc.GetElementTemplate("fill_rect", "my_fill", false), QString());
    EXPECT_EQ(doc.GetElementTemplate("", "x", false), QString());
}

// One expected outcome of AddNewElement; code is compared with the ADD_ERR_ constants.
struct AddCase
{
    const char* label;
    const char* parentType; // "" = nothing selected
    const char* parentName;
    const char* type;
    const char* name;
    int code;
};

// Makes gtest print the label instead of raw bytes when a case fails.
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.label; }

class AddNewElementTest : public ElementsDocTest, public ::testing::WithParamInterface<AddCase>
{};

// Checks the return code, then what each code leaves in the project: the entity, the parent's
// links, the collection's link, and the hints.
TEST_P(AddNewElementTest, ResultCodeLinksAndHint)
{
    const AddCase& c = GetParam();
    const QString type = c.type;
    const QString name = c.name;
    const QString parentType = c.parentType;
    const QString parentName = c.parentName;
    // An empty parent type stands for no selection: the Application tab is shown and hints are
    // cleared, but nothing is selected.
    if (parentType.isEmpty()) {
        doc.SetTabMode(TAB_APPLICATION);
        recorder.hints.clear();
    } else {
        SelectInApplication(parentType, parentName);
    }
    // Links and prior existence are captured first, so a failed add can be told apart from a name
    // that was already there.
    const QStringList parentLinksBefore = parentType.isEmpty() ? QStringList() : Links(parentType, parentName);
    const bool existedBefore = !doc.FindElementType(name, false).isEmpty();
    const QString collection = GetCollectionName(type);

    EXPECT_EQ(doc.AddNewElement(type, name), c.code);

    // Codes NONE and RELATION_NODE both leave the entity, a link appended under the parent and a
    // link in its collection; only the code and the hint differ.
    switch (c.code) {
    case CMoxDoc::ADD_ERR_NONE:
    case CMoxDoc::ADD_ERR_RELATION_NODE:
        EXPECT_TRUE(doc.EntityExists(type, name));
        EXPECT_EQ(Links(parentType, parentName), parentLinksBefore + QStringList{name});
        EXPECT_TRUE(doc.IsLinked(collection, collection, name));
        EXPECT_EQ(doc.FindElementType(name, false), type);
        break;
    // A name already linked under the parent leaves the parent's list unchanged.
    case CMoxDoc::ADD_ERR_ALREADY_LINKED: EXPECT_EQ(Links(parentType, parentName), parentLinksBefore); break;
    default:
        // A failing add leaves nothing behind: no entity, no link under the parent or in
        // the collection.
        EXPECT_EQ(!doc.FindElementType(name, false).isEmpty(), existedBefore);
        if (!parentType.isEmpty()) {
            EXPECT_EQ(Links(parentType, parentName), parentLinksBefore);
        }
        if (!collection.isEmpty() && !existedBefore) {
            EXPECT_FALSE(doc.IsLinked(collection, collection, name));
        }
        break;
    }

    // Only full success notifies, with one hint carrying the name, the type and the parent's type
    // and name; every other code sends nothing.
    if (c.code == CMoxDoc::ADD_ERR_NONE) {
        ASSERT_EQ(recorder.hints.size(), 1);
        EXPECT_EQ(recorder.hints[0].hint, HINT_ELEMENT_ADDED);
        EXPECT_EQ(recorder.hints[0].payload, (QStringList{name, type, parentType, parentName}));
    } else {
        EXPECT_TRUE(recorder.hints.empty());
    }
}

// Code 6 covers every case in which the entity itself cannot be made: no template, a name held by
// another type or only by a relation node, an empty or non-tag name, or an empty type.
INSTANTIATE_TEST_SUITE_P(
    Codes, AddNewElementTest,
    ::testing::Values(AddCase{"TextUnderPage", "page", "page_main", "text", "my_text", 0},
                      AddCase{"ContainerUnderDynamicContainer", "container", "dyn_box", "container", "my_box", 0},
                      AddCase{"TextUnderStaticContainer", "container", "box", "text", "my_text", 0},
                      AddCase{"TextUnderDynamicContainer", "container", "dyn_box", "text", "my_text", 1},
                      AddCase{"TextUnderNonNode", "text", "text_a", "text", "my_text", 1},
                      AddCase{"AlreadyLinked", "page", "page_main", "text", "text_a", 2},
                      AddCase{"NoSelection", "", "", "text", "my_text", 3},
                      AddCase{"TypeWithoutCollection", "page", "page_main", "video", "my_video", 4},
                      AddCase{"NoRelationBranchForType", "page", "page_main", "timer_action", "my_timer", 5},
                      AddCase{"NoTemplate", "page", "page_main", "fill_rect", "my_fill", 6},
                      AddCase{"NameOfAnotherType", "page", "page_two", "text", "box", 6},
                      AddCase{"NameOfRelationNodeOnly", "page", "page_two", "text", "new_text41", 6},
                      AddCase{"EmptyName", "page", "page_main", "text", "", 6},
                      AddCase{"NotAnIdentifier", "page", "page_main", "text", "a<b", 6},
                      AddCase{"EmptyType", "page", "page_main", "", "my_thing", 6}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.label); });

// With the fonts collection selected in the Resource tab, AddNewElementOfType picks the default
// name itself and adds the font under that collection.
TEST_F(ElementsDocTest, AddingUnderACollectionLinksOnceAndAFontJoinsTheFontList)
{
    doc.SetTabMode(TAB_RESOURCE);
    doc.SetResSelection({"resource", "resource", "fonts", "fonts"});
    recorder.hints.clear();
    const int fontsBefore = doc.GetFontCount();

    ASSERT_EQ(doc.AddNewElementOfType("font"), CMoxDoc::ADD_ERR_NONE);
    ASSERT_EQ(recorder.hints.size(), 1);
    // The generated name is known only from the hint's payload.
    const QString name = recorder.hints[0].payload->value(0);
    EXPECT_TRUE(name.startsWith("new_font"));
    EXPECT_EQ(recorder.hints[0].payload, (QStringList{name, "font", "fonts", "fonts"}));
    EXPECT_EQ(Links("fonts", "fonts"), (QStringList{"font_a", "font_b", "font_c", name}));
    EXPECT_EQ(doc.GetElementValue("font", name, "name"), name);
    // The new font takes the next fontID.
    EXPECT_EQ(doc.GetFontCount(), fontsBefore + 1);
    // The new font's index equals the count before the add, so it is placed at the end of the font
    // list.
    EXPECT_EQ(doc.GetFontIndex(name), fontsBefore);
}

// A new image's image_path starts with the executable's folder.
TEST_F(ElementsDocTest, NewImageStartsInTheProgramFolder)
{
    SelectInApplication("page", "page_main");
    ASSERT_EQ(doc.AddNewElement("image", "my_image"), CMoxDoc::ADD_ERR_NONE);
    // The folder comes without a trailing separator, as every user of it adds its own.
    const QString folder = GetExeDirectory();
    EXPECT_EQ(folder, QCoreApplication::applicationDirPath());
    EXPECT_FALSE(folder.endsWith('/'));
    EXPECT_EQ(doc.GetElementValue("image", "my_image", "image_path"), folder + "/pictures/logo.bmp");
}

TEST_F(ElementsDocTest, NoFreeNameWithinTheRetryCapAddsNothing)
{
    const int c = NumberAfter(doc.MakeDefaultTextName(), "new_text");
    // Take every candidate the next name could try: the first and 2000 retries.
    const int32_t steps[] = {1, 1, 10, 100, 1000};
    QString entities = QStringLiteral("<page><page_main><attr/></page_main></page><text>");
    int64_t candidate = c + 1;
    // The bound 2000 with <= gives 2001 names: the first try plus 2000 retries.
    for (int retry = 0; retry <= 2000; ++retry) {
        entities += QStringLiteral("<new_text%1/>").arg(candidate);
        candidate += steps[retry % 5];
    }
    entities += QStringLiteral("</text>");
    // The page and the texts collection start with empty link lists, so any stray link would show
    // up.
    const QString relations = QStringLiteral("<page><page_main><element/></page_main></page>"
                                             "<texts><texts><element/></texts></texts>");
    ASSERT_TRUE(doc.GetProjectXml().SetDocumentText(ProjectWith(entities, relations)));
    SelectInApplication("page", "page_main");

    EXPECT_EQ(doc.AddNewElementOfType("text"), CMoxDoc::ADD_ERR_ENTITY);
    EXPECT_TRUE(Links("page", "page_main").isEmpty());
    EXPECT_TRUE(Links("texts", "texts").isEmpty());
    EXPECT_TRUE(recorder.hints.empty());
}
