// Links, relation nodes, the parent/child table and the walks over children.
#include "test_doc_fixture.h"

namespace {

// Children drops the result of GetRelationChildren, so a missing node and a childless node look
// alike here.
class DocRelationsTest : public MoxDocFixtureTest
{
protected:
    QStringList Children(const QString& type, const QString& name)
    {
        QStringList names;
        doc.GetRelationChildren(type, name, names);
        return names;
    }
};

// The two trailing arguments pick a start index and a count: (1, 2) gives the second and third
// links. The negative pair gives all four links of the collection.
TEST_F(DocRelationsTest, RelationChildrenRangesAndCounts)
{
    QStringList names;
    EXPECT_TRUE(doc.GetRelationChildren("texts", "texts", names, 1, 2));
    EXPECT_EQ(names, (QStringList{"text2", "text3"}));
    names.clear();
    EXPECT_TRUE(doc.GetRelationChildren("texts", "texts", names, -1, -2));
    EXPECT_EQ(names.size(), 4);
    names.clear();
    EXPECT_TRUE(doc.GetRelationChildren("container", "dyn1", names));
    EXPECT_TRUE(names.isEmpty());
    EXPECT_FALSE(doc.GetRelationChildren("container", "missing", names));

    // A missing node or an empty type counts 0 children.
    EXPECT_EQ(doc.GetChildCount("page", "page1"), 3);
    EXPECT_EQ(doc.GetChildCount("page", "missing"), 0);
    EXPECT_EQ(doc.GetChildCount("", "page1"), 0);

    // dyn1 has no children and gives 0, and the containers collection gives 2. cont1, whose
    // children include texts as well as dyn1, gives -1, while a missing node gives 0.
    EXPECT_EQ(doc.CountContainerChildren("container", "dyn1"), 0);
    EXPECT_EQ(doc.CountContainerChildren("container", "cont1"), -1);
    EXPECT_EQ(doc.CountContainerChildren("containers", "containers"), 2);
    EXPECT_EQ(doc.CountContainerChildren("container", "missing"), 0);
}

// The parent must be given by a relation-node type such as page: with "text", even an existing
// link is not found. An empty child name matches nothing.
TEST_F(DocRelationsTest, FindLinkNeedsARelationNodeType)
{
    EXPECT_TRUE(doc.IsLinked("page", "page1", "text2"));
    EXPECT_FALSE(doc.IsLinked("text", "text1", "text2"));
    EXPECT_FALSE(doc.IsLinked("page", "page1", ""));
    EXPECT_FALSE(doc.IsLinked("page", "page1", "text3"));
    EXPECT_TRUE(doc.RelationNodeExists("container", "dyn1"));
    EXPECT_FALSE(doc.RelationNodeExists("container", ""));
}

// dyn1 accepts only containers, while cont1 takes both kinds. The same child can be linked twice,
// as dyn1 is in cont1, and cont1 and dyn1 may link each other.
TEST_F(DocRelationsTest, DynamicContainerAcceptsOnlyContainers)
{
    EXPECT_TRUE(doc.IsDynamicContainer("dyn1"));
    EXPECT_FALSE(doc.IsDynamicContainer("cont1"));
    EXPECT_FALSE(doc.LinkChild("container", "dyn1", "text", "text3"));
    EXPECT_TRUE(doc.LinkChild("container", "dyn1", "container", "cont1"));
    EXPECT_TRUE(doc.LinkChild("container", "cont1", "text", "text3"));
    EXPECT_TRUE(doc.LinkChild("container", "cont1", "container", "dyn1"));
    EXPECT_EQ(Children("container", "dyn1"), (QStringList{"cont1"}));
    EXPECT_EQ(Children("container", "cont1"), (QStringList{"text2", "text1", "dyn1", "text3", "dyn1"}));
    // InsertLink refuses to put a text into dyn1, in the same way as LinkChild.
    EXPECT_FALSE(doc.InsertLink("container", "dyn1", "cont1", "text3", "text"));
    EXPECT_FALSE(doc.LinkChild("container", "missing", "text", "text3"));
    EXPECT_FALSE(doc.LinkChild("page", "page2", "text", "bad name"));
}

// NextElement from the reset positions moves the cursor onto an element, which gives a non-trivial
// cursor to compare.
TEST_F(DocRelationsTest, LinkEditsKeepTheCursor)
{
    Project().SetPositions(0, 0, 0);
    ASSERT_TRUE(Project().NextElement());
    const DocCursorTriple before = CursorOf(Project());
    EXPECT_TRUE(doc.LinkChild("page", "page2", "text", "text1"));
    // page2 holds text3 and then the new text1. text2 is inserted before text3, and unlinking
    // text3 leaves {"text2", "text1"}.
    EXPECT_TRUE(doc.InsertLink("page", "page2", "text3", "text2", "text"));
    EXPECT_TRUE(doc.UnlinkChild("page", "page2", "text3"));
    EXPECT_EQ(CursorOf(Project()), before);
    EXPECT_EQ(Children("page", "page2"), (QStringList{"text2", "text1"}));
}

// The cases run in order, each on the result of the one before: the first, a middle and the last
// link are renamed in place.
TEST_F(DocRelationsTest, RenameLinkKeepsPositionForFirstMiddleAndLast)
{
    const struct
    {
        QString oldName, newName;
        QStringList expected;
    } cases[] = {
        {"text1", "first", {"first", "text2", "text3", "ghost"}},
        {"text3", "middle", {"first", "text2", "middle", "ghost"}},
        {"ghost", "last", {"first", "text2", "middle", "last"}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(doc.RenameLink("texts", "texts", c.oldName, c.newName));
        EXPECT_EQ(Children("texts", "texts"), c.expected);
    }
    EXPECT_FALSE(doc.RenameLink("texts", "texts", "missing", "x"));
    // An invalid new name is refused and the old link stays.
    EXPECT_FALSE(doc.RenameLink("texts", "texts", "first", "not valid"));
    EXPECT_EQ(Children("texts", "texts"), cases[2].expected);
}

TEST_F(DocRelationsTest, MoveLinkBeforeFirstMiddleAndLast)
{
    // texts: text1 text2 text3 ghost
    EXPECT_TRUE(doc.MoveLinkBefore("texts", "texts", "text1", "ghost", "text"));
    EXPECT_EQ(Children("texts", "texts"), (QStringList{"ghost", "text1", "text2", "text3"}));
    EXPECT_TRUE(doc.MoveLinkBefore("texts", "texts", "text3", "text1", "text"));
    EXPECT_EQ(Children("texts", "texts"), (QStringList{"ghost", "text2", "text1", "text3"}));
    EXPECT_TRUE(doc.MoveLinkBefore("texts", "texts", "text2", "text3", "text"));
    EXPECT_EQ(Children("texts", "texts"), (QStringList{"ghost", "text3", "text2", "text1"}));
    EXPECT_FALSE(doc.MoveLinkBefore("texts", "texts", "nowhere", "text3", "text"));
    // Moving a link before itself would drop it; it is refused.
    EXPECT_FALSE(doc.MoveLinkBefore("texts", "texts", "text2", "text2", "text"));
    EXPECT_EQ(doc.GetChildCount("texts", "texts"), 4);
}

TEST_F(DocRelationsTest, MoveInDynamicContainerNeverDropsALink)
{
    // A hand-edited file may hold a text in a dynamic container.
    ASSERT_TRUE(doc.LinkChild("container", "dyn1", "container", "cont1"));
    ASSERT_TRUE(doc.FindRelationNode("dyn1", "container", true) == "container");
    // AddLinkAtCursor adds to the node under the cursor without the dynamic-container check, so
    // text1 gets into dyn1. Moving text1 before cont1 is then refused, and both links stay in
    // their order.
    ASSERT_TRUE(doc.AddLinkAtCursor("text1"));
    EXPECT_FALSE(doc.MoveLinkBefore("container", "dyn1", "cont1", "text1", "text"));
    EXPECT_EQ(Children("container", "dyn1"), (QStringList{"cont1", "text1"}));
}

// LinkChild appends each time, so text1 appears twice in page2. LinkToCollection leaves text1 at
// one link while adding orphan, so the count goes from 4 to 5. The "video" type is refused.
TEST_F(DocRelationsTest, LinkTwiceAddsTwoLinksAndCollectionLinkIsOnce)
{
    EXPECT_TRUE(doc.LinkChild("page", "page2", "text", "text1"));
    EXPECT_TRUE(doc.LinkChild("page", "page2", "text", "text1"));
    EXPECT_EQ(Children("page", "page2"), (QStringList{"text3", "text1", "text1"}));
    EXPECT_TRUE(doc.LinkToCollection("text", "text1"));
    EXPECT_TRUE(doc.LinkToCollection("text", "orphan"));
    EXPECT_EQ(doc.GetChildCount("texts", "texts"), 5);
    EXPECT_FALSE(doc.LinkToCollection("video", "v1"));
}

TEST_F(DocRelationsTest, LinkExistingElementNeedsTheEntity)
{
    // ghost has a link but no entity, so it cannot be linked. With "text3" as the last argument,
    // text1 goes before text3. With an empty one, text2 is appended.
    EXPECT_FALSE(doc.LinkExistingElement("page", "page2", "text", "ghost", ""));
    EXPECT_TRUE(doc.LinkExistingElement("page", "page2", "text", "text1", "text3"));
    EXPECT_TRUE(doc.LinkExistingElement("page", "page2", "text", "text2", ""));
    EXPECT_EQ(Children("page", "page2"), (QStringList{"text1", "text3", "text2"}));
}

TEST_F(DocRelationsTest, UnlinkFromAllParents)
{
    EXPECT_TRUE(doc.UnlinkFromAllParents("text1"));
    EXPECT_EQ(Children("page", "page1"), (QStringList{"cont1", "text2"}));
    EXPECT_EQ(Children("container", "cont1"), (QStringList{"text2", "dyn1"}));
    // Its own collection is left to the caller.
    EXPECT_TRUE(doc.IsLinked("texts", "texts", "text1"));

    // Groups, events and actions are unlinked from their parents as well: ev_run loses grp1,
    // stand_events loses ev_press, and grp1 loses sa2.
    EXPECT_TRUE(doc.UnlinkFromAllParents("grp1"));
    EXPECT_EQ(doc.GetChildCount("stand_event", "ev_run"), 0);
    EXPECT_TRUE(doc.UnlinkFromAllParents("ev_press"));
    EXPECT_EQ(Children("stand_events", "stand_events"), (QStringList{"ev_run", "ev_press2"}));
    EXPECT_TRUE(doc.UnlinkFromAllParents("sa2"));
    EXPECT_EQ(Children("action_group", "grp1"), (QStringList{"sa1"}));
}

TEST_F(DocRelationsTest, RelationNodesCreateRenameDelete)
{
    // Creating an existing relation node again returns true. The new node starts with no children
    // and can take links right away.
    EXPECT_TRUE(doc.CreateRelationNode("page", "page3", false));
    EXPECT_TRUE(doc.CreateRelationNode("page", "page3", false));
    EXPECT_TRUE(doc.RelationNodeExists("page", "page3"));
    EXPECT_EQ(doc.GetChildCount("page", "page3"), 0);
    EXPECT_TRUE(doc.LinkChild("page", "page3", "text", "text1"));
    EXPECT_FALSE(doc.CreateRelationNode("", "x", true));
    EXPECT_FALSE(doc.AddRelationNode("text", "x"));         // not a relation-node type
    EXPECT_FALSE(doc.AddRelationNode("timer_action", "t")); // no relation/timer_action in the file

    // First and last node of relation/page keep their place and their links.
    EXPECT_TRUE(doc.RenameRelationNode("page", "page1", "start"));
    EXPECT_TRUE(doc.RenameRelationNode("page", "page3", "end"));
    // Reset the cursor, go to relation/page and walk its children in document order to see where
    // the renamed nodes now stand.
    Project().SetPositions(0, 0, 0);
    ASSERT_EQ(doc.QueryPath({"HMI_TOOL_PRJ", "relation", "page"}, true), "page");
    QStringList order;
    Project().Descend();
    while (Project().NextElement())
        order << Project().GetTag();
    EXPECT_EQ(order, (QStringList{"start", "page2", "end"}));
    EXPECT_EQ(Children("page", "start"), (QStringList{"cont1", "text1", "text2"}));
    EXPECT_EQ(Children("page", "end"), (QStringList{"text1"}));

    // A second delete of the same node, a type without relation nodes and a missing node are all
    // refused.
    EXPECT_TRUE(doc.DeleteRelationNode("page", "end"));
    EXPECT_FALSE(doc.DeleteRelationNode("page", "end"));
    EXPECT_FALSE(doc.DeleteRelationNode("text", "text1"));
    EXPECT_FALSE(doc.RenameRelationNode("page", "missing", "x"));
}

TEST_F(DocRelationsTest, CollectDescendants)
{
    QStringList names;
    // The start node comes first. text1 and text2 appear twice, once under cont1 and once directly
    // under page1.
    EXPECT_TRUE(doc.CollectDescendants("page", "page1", names, true));
    // Depth first, each child before the next sibling of its parent.
    EXPECT_EQ(names, (QStringList{"page1", "cont1", "text2", "text1", "dyn1", "text1", "text2"}));
}

class DocCyclicTest : public MoxDocFixtureTest
{
protected:
    // cyclic.xml is loaded in place of the default project.
    QString ProjectFile() const override { return QStringLiteral("cyclic.xml"); }
};

TEST_F(DocCyclicTest, ContainerLinkedIntoItsOwnSubtreeEnds)
{
    QStringList names;
    // The walk must end even though a container is linked inside its own subtree, so fewer than
    // ten names are collected.
    EXPECT_TRUE(doc.CollectDescendants("page", "p", names, false));
    EXPECT_TRUE(names.contains("a"));
    EXPECT_TRUE(names.contains("b"));
    EXPECT_LT(names.size(), 10);
}

// A page holding a chain of containers, each linked under the one before, the last linking
// back to the first: built as text, since building it through the edits would take long.
QString ContainerChainProject(int depth)
{
    // The container names are c0, c1 and so on. The page p links c0.
    const auto name = [](int i) { return QStringLiteral("c%1").arg(i); };
    QString entities = QStringLiteral("<page><p/></page><container>");
    QString nodes = QStringLiteral("<page><p><element><c0/></element></p></page><container>");
    // Each container links the next. The modulo points the last one back at c0: with depth 2, c0
    // links c1 and c1 links c0.
    for (int i = 0; i < depth; ++i) {
        entities += u'<' + name(i) + QStringLiteral("/>");
        nodes += u'<' + name(i) + QStringLiteral("><element><") + name((i + 1) % depth)
            + QStringLiteral("/></element></") + name(i) + u'>';
    }
    // Entities and relation nodes each go under their page and container branches inside one root
    // element.
    return QStringLiteral("<HMI_TOOL_PRJ><entity>") + entities + QStringLiteral("</container></entity><relation>")
        + nodes + QStringLiteral("</container></relation></HMI_TOOL_PRJ>");
}

TEST(DocRelationsStore, WalksOverADeepChainOfContainers)
{
    // The chain is 50000 containers deep. The walk and the single-node queries must handle it and
    // stay correct.
    constexpr int kDepth = 50000;
    CMoxDoc doc;
    ASSERT_TRUE(doc.GetProjectXml().SetDocumentText(ContainerChainProject(kDepth)));
    QStringList names;
    EXPECT_TRUE(doc.CollectDescendants("page", "p", names, true));
    // The page, each container once in chain order, and the link closing the cycle.
    ASSERT_EQ(names.size(), kDepth + 2);
    EXPECT_EQ(names[1], "c0");
    EXPECT_EQ(names[kDepth], QStringLiteral("c%1").arg(kDepth - 1));
    EXPECT_EQ(names.last(), "c0");
    // Each container in the chain holds one link. For the last one, that link is to c0, a
    // container, so CountContainerChildren gives 1.
    EXPECT_EQ(doc.GetChildCount("container", QStringLiteral("c%1").arg(kDepth / 2)), 1);
    EXPECT_EQ(doc.CountContainerChildren("container", QStringLiteral("c%1").arg(kDepth - 1)), 1);
    EXPECT_TRUE(doc.IsLinked("container", QStringLiteral("c%1").arg(kDepth - 1), "c0"));
}

// Each call asks whether the second type may be linked under the first. Nothing may go under a
// page of the same type or under a set_action, and fonts may not go under containers. A
// timer_action may hold another timer_action, and two empty types are refused.
TEST(ModelTypes, AllowedChildren)
{
    EXPECT_FALSE(IsAllowedChild("page", "page"));
    EXPECT_FALSE(IsAllowedChild("container", "font"));
    EXPECT_TRUE(IsAllowedChild("timer_action", "timer_action"));
    EXPECT_TRUE(IsAllowedChild("page", "image"));
    EXPECT_TRUE(IsAllowedChild("action_group", "set_action"));
    EXPECT_FALSE(IsAllowedChild("set_action", "set_action"));
    EXPECT_FALSE(IsAllowedChild("", ""));
}

} // namespace
