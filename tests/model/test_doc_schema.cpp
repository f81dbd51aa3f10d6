// Path queries, entity and relation lookups, the cursor convention and the type tables.
#include "test_doc_fixture.h"

namespace {

const QString kRoot = QStringLiteral("HMI_TOOL_PRJ");

class DocSchemaTest : public MoxDocFixtureTest
{};

TEST_F(DocSchemaTest, FindEntityKeepsOrRestoresTheCursor)
{
    Project().SetPositions(0, 0, 0);
    ASSERT_TRUE(Project().NextElement(u"HMI_TOOL_PRJ"));
    const DocCursorTriple before = CursorOf(Project());

    EXPECT_EQ(doc.FindEntity("text", "text2", false), "text");
    EXPECT_EQ(CursorOf(Project()), before);

    EXPECT_EQ(doc.FindEntity("text", "missing", true), "");
    EXPECT_EQ(CursorOf(Project()), before);

    EXPECT_EQ(doc.FindEntity("text", "text2", true), "text");
    EXPECT_EQ(Project().GetTag(), "text2");
    EXPECT_EQ(Project().GetTagAt(Project().GetParentPos()), "text");
    EXPECT_EQ(Project().GetChildPos(), 0);
}

TEST_F(DocSchemaTest, EmptyTypeOrNameFindsNothingWithoutMovingTheCursor)
{
    Project().SetPositions(0, 0, 0);
    ASSERT_TRUE(Project().NextElement());
    const DocCursorTriple before = CursorOf(Project());
    EXPECT_EQ(doc.FindEntity("", "text1", true), "");
    EXPECT_EQ(doc.FindEntity("text", "", true), "");
    EXPECT_EQ(doc.FindRelationNode("", "page", true), "");
    EXPECT_EQ(CursorOf(Project()), before);
}

TEST_F(DocSchemaTest, QueryPathWithWildcards)
{
    struct Case
    {
        QStringList path;
        QString type;
    };
    const Case cases[] = {
        {{kRoot, "entity"}, ""},                   // matches, nothing at position 2
        {{kRoot, "entity", "%", "text2"}, "text"}, // first type under which the rest matched
        {{kRoot, "entity", "%", "sa2", "attr"}, "set_action"},
        {{kRoot, "%", "%", "dyn1"}, "container"}, // entity branch comes first
        {{kRoot, "relation", "%", "ev_press", "element"}, "stand_event"},
        {{kRoot, "entity", "%"}, ""}, // a path ending in % never matches
        {{kRoot, "entity", "text", "%"}, ""},
        {{kRoot, "entity", "%", "nowhere"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const DocCursorTriple before = CursorOf(Project());
        EXPECT_EQ(doc.QueryPath(c.path, false), c.type) << c.path.join('/').toStdString();
        EXPECT_EQ(CursorOf(Project()), before);
    }
    EXPECT_EQ(doc.QueryPath({kRoot, "entity", "%", "sa2"}, true), "set_action");
    EXPECT_EQ(Project().GetTag(), "sa2");
}

TEST_F(DocSchemaTest, TypeAndNameLists)
{
    QStringList types;
    EXPECT_TRUE(doc.GetEntityTypes(types));
    EXPECT_EQ(types,
              (QStringList{"proj", "page", "container", "text", "font", "stand_event", "action_group", "set_action"}));
    QStringList names;
    EXPECT_TRUE(doc.GetEntityNames("container", names));
    EXPECT_EQ(names, (QStringList{"cont1", "dyn1"}));
    names.clear();
    EXPECT_FALSE(doc.GetEntityNames("video", names));
    EXPECT_TRUE(names.isEmpty());

    EXPECT_EQ(doc.GetElementType("dyn1"), "container");
    EXPECT_EQ(doc.GetElementType("ghost"), "");
    EXPECT_EQ(doc.GetElementType(""), "");
    EXPECT_EQ(doc.FindRelationType("cont1", false), "container");
    EXPECT_TRUE(doc.EntityTypeExists("font", false));
    EXPECT_FALSE(doc.EntityTypeExists("fonts", false));
    EXPECT_TRUE(doc.RelationTypeExists("fonts", false));
    EXPECT_TRUE(doc.EntityExists("page", "page2"));
    EXPECT_FALSE(doc.EntityExists("text", "ghost"));
}

TEST(DocSchemaStore, FirstTypeInDocumentOrderWins)
{
    CMoxDoc doc;
    ASSERT_TRUE(doc.GetProjectXml().SetDocumentText(
        u"<HMI_TOOL_PRJ><entity><image><x/></image><text><x/></text></entity></HMI_TOOL_PRJ>"));
    EXPECT_EQ(doc.GetElementType("x"), "image");
}

TEST(DocSchemaStore, EmptyStoreFindsNothing)
{
    CMoxDoc doc;
    QStringList types;
    EXPECT_FALSE(doc.GetEntityTypes(types));
    EXPECT_EQ(doc.FindEntity("text", "a", true), "");
    EXPECT_EQ(doc.GetElementType("a"), "");
}

TEST(ModelTypes, Predicates)
{
    EXPECT_TRUE(IsElementType("Spline"));
    EXPECT_FALSE(IsElementType("spline"));
    EXPECT_FALSE(IsElementType("texts"));
    EXPECT_TRUE(IsRelationNodeType("events"));
    EXPECT_FALSE(IsRelationNodeType("text"));
    EXPECT_TRUE(IsCollectionType("set_actions"));
    EXPECT_FALSE(IsCollectionType("proj"));
    EXPECT_TRUE(IsPageOrContainer("container"));
    EXPECT_FALSE(IsPageOrContainer("pages"));
    EXPECT_EQ(GetCollectionName("fill_rect"), "fill_rects");
    EXPECT_EQ(GetCollectionName("video"), "");
    EXPECT_EQ(GetCollectionName("nonsense"), "");
}

TEST(ModelTypes, XmlTagNames)
{
    EXPECT_TRUE(IsXmlTagName("text_1"));
    EXPECT_TRUE(IsXmlTagName("_a.b-c"));
    EXPECT_FALSE(IsXmlTagName(""));
    EXPECT_FALSE(IsXmlTagName("1abc"));
    EXPECT_FALSE(IsXmlTagName("a b"));
    EXPECT_FALSE(IsXmlTagName("a><b"));
    EXPECT_FALSE(IsXmlTagName("%"));
}

} // namespace
