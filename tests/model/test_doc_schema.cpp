// Path queries, entity and relation lookups, the cursor convention and the type tables.
#include "test_doc_fixture.h"
#include "model/ModelTypes.h"

#include <functional>
#include <string>

namespace {

// The root tag that every path and every inline store here starts from.
const QString kRoot = QStringLiteral("HMI_TOOL_PRJ");

// Every expectation in these fixture tests relies on the project that the fixture loads into
// Project(), and on the names and types it holds.
class DocSchemaTest : public MoxDocFixtureTest
{};

// A lookup with false leaves the cursor triple as it was, whether or not it finds the element.
// With true, only a hit moves the cursor: onto the element, with its collection as the parent and
// child position 0.
TEST_F(DocSchemaTest, FindEntityKeepsOrRestoresTheCursor)
{
    // Starts at the document node and steps into the root, so the cursor sits somewhere other than
    // the element being searched for.
    Project().SetPositions(0, 0, 0);
    ASSERT_TRUE(Project().NextElement(u"HMI_TOOL_PRJ"));
    const DocCursorTriple before = CursorOf(Project());

    EXPECT_EQ(doc.FindEntity("text", "text2", false), "text");
    EXPECT_EQ(CursorOf(Project()), before);

    // A miss restores the cursor even when the caller asked to be left on the match.
    EXPECT_EQ(doc.FindEntity("text", "missing", true), "");
    EXPECT_EQ(CursorOf(Project()), before);

    // The hit puts the cursor on text2, its parent on the text collection, and child position 0
    // means no child is entered.
    EXPECT_EQ(doc.FindEntity("text", "text2", true), "text");
    EXPECT_EQ(Project().GetTag(), "text2");
    EXPECT_EQ(Project().GetTagAt(Project().GetParentPos()), "text");
    EXPECT_EQ(Project().GetChildPos(), 0);
}

// An empty type or name is refused by both the entity lookup and the relation lookup, and the
// cursor left by NextElement stays where it was.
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

// Each case pairs a path with the type QueryPath returns: the tag at position 2 under which the
// rest of the path matched, or empty. A "%" step matches any tag at that depth.
TEST_F(DocSchemaTest, QueryPathWithWildcards)
{
    struct Case
    {
        QStringList path;
        QString type;
    };
    // An empty path finds nothing, just like a path that leads nowhere.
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
        // Every query in the loop passes false, so the cursor must be exactly what it was before
        // each call.
        const DocCursorTriple before = CursorOf(Project());
        EXPECT_EQ(doc.QueryPath(c.path, false), c.type) << c.path.join('/').toStdString();
        EXPECT_EQ(CursorOf(Project()), before);
    }
    // With true the cursor stays on the last matched step of the path, here sa2.
    EXPECT_EQ(doc.QueryPath({kRoot, "entity", "%", "sa2"}, true), "set_action");
    EXPECT_EQ(Project().GetTag(), "sa2");
}

// GetEntityTypes lists the collection tags under the entity section in document order.
// GetEntityNames fills the list and returns true for an existing collection; for a type the
// project has no collection of, it returns false and adds nothing.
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

    // GetElementType answers with the collection that holds the name. An unknown name or an empty
    // name gives an empty string.
    EXPECT_EQ(doc.GetElementType("dyn1"), "container");
    EXPECT_EQ(doc.GetElementType("ghost"), "");
    EXPECT_EQ(doc.GetElementType(""), "");
    EXPECT_EQ(doc.FindRelationType("cont1", false), "container");
    // Entity types and relation types are checked separately: "font" exists only as an entity
    // collection and "fonts" only as a relation one.
    EXPECT_TRUE(doc.EntityTypeExists("font", false));
    EXPECT_FALSE(doc.EntityTypeExists("fonts", false));
    EXPECT_TRUE(doc.RelationTypeExists("fonts", false));
    EXPECT_TRUE(doc.EntityExists("page", "page2"));
    EXPECT_FALSE(doc.EntityExists("text", "ghost"));
}

// The name x sits in both the image and the text collections; the lookup reports the collection
// that comes first in the document.
TEST(DocSchemaStore, FirstTypeInDocumentOrderWins)
{
    CMoxDoc doc;
    ASSERT_TRUE(doc.GetProjectXml().SetDocumentText(
        u"<HMI_TOOL_PRJ><entity><image><x/></image><text><x/></text></entity></HMI_TOOL_PRJ>"));
    EXPECT_EQ(doc.GetElementType("x"), "image");
}

// A freshly made document holds no project, so listing types fails and every lookup returns empty.
TEST(DocSchemaStore, EmptyStoreFindsNothing)
{
    CMoxDoc doc;
    QStringList types;
    EXPECT_FALSE(doc.GetEntityTypes(types));
    EXPECT_EQ(doc.FindEntity("text", "a", true), "");
    EXPECT_EQ(doc.GetElementType("a"), "");
}

// ---- Lookup by name against the walk, through every kind of edit

// Tags of the children of pos, in document order.
QStringList ChildTags(CIndexedXml& store, int32_t pos)
{
    QStringList tags;
    // A link of 0 means no child or no further sibling, which ends the walk; a childless pos gives
    // an empty list.
    for (int32_t c = store.GetRecord(pos).m_firstChild; c != 0; c = store.GetRecord(c).m_nextSibling)
        tags << store.GetTagAt(c);
    return tags;
}

// The first child of pos with the tag; 0 when none.
int32_t ChildAt(CIndexedXml& store, int32_t pos, const QString& tag)
{
    // The walk stops at the first match, so a repeated tag resolves to its earliest occurrence.
    for (int32_t c = store.GetRecord(pos).m_firstChild; c != 0; c = store.GetRecord(c).m_nextSibling)
        if (store.GetTagAt(c) == tag)
            return c;
    return 0;
}

// Every element of every collection (repeated collections and names included) and every link
// of every relation node, plus names that are missing or end early, found by name: each answer
// and the cursor it leaves must be those of a walk of the tree.
void ExpectLookupMatchesWalk(CMoxDoc& doc, const std::string& edit)
{
    // Record 0 is the document node, so the root element is found among its children.
    CIndexedXml& store = doc.GetProjectXml();
    const int32_t root = ChildAt(store, 0, kRoot);
    // These probes are tried in every collection besides its real names: a name that is absent,
    // two names that carry extra characters after text1, and the wildcard.
    const QStringList probes = {"missing", "text1 x", "text1/x", "%"};
    // Runs QueryPath with true from the document start to get the walk's answer and the cursor it
    // leaves. It then resets the cursor, runs the name lookup, and requires the same answer and
    // the same cursor.
    const auto expectSame = [&](const QStringList& path, const std::function<QString()>& lookup) {
        const std::string where = edit + ": " + path.join('/').toStdString();
        store.SetPositions(0, 0, 0);
        const QString walked = doc.QueryPath(path, true);
        const DocCursorTriple walkedCursor = CursorOf(store);
        store.SetPositions(0, 0, 0);
        EXPECT_EQ(lookup(), walked) << where;
        EXPECT_EQ(CursorOf(store), walkedCursor) << where;
    };
    // Both sections are scanned, and every collection in each one, so each edit is checked across
    // the whole project.
    for (const QString section : {"entity", "relation"}) {
        const int32_t sectionPos = ChildAt(store, root, section);
        for (int32_t coll = store.GetRecord(sectionPos).m_firstChild; coll != 0;
             coll = store.GetRecord(coll).m_nextSibling) {
            const QString type = store.GetTagAt(coll);
            // Real child tags are included as they are, so a repeated name is asked twice and both
            // times must give the walk's first match.
            for (const QString& name : ChildTags(store, coll) + probes) {
                expectSame({kRoot, section, type, name}, [&] {
                    return section == "entity" ? doc.FindEntity(type, name, true)
                                               : doc.FindRelationNode(name, type, true);
                });
                // Links are checked only for a relation node that exists and has a relation-node
                // type. For entity sections and for probe names, node is 0.
                const int32_t node = section == "relation" ? ChildAt(store, coll, name) : 0;
                if (node == 0 || !IsRelationNodeType(type))
                    continue;
                const int32_t links = ChildAt(store, node, "element");
                // Links are read from the node's element child; a node without one is still asked
                // the probes. FindLink's bool is turned into the type or an empty string so that
                // it compares with QueryPath's answer.
                for (const QString& link : (links != 0 ? ChildTags(store, links) : QStringList{}) + probes)
                    expectSame({kRoot, section, type, name, "element", link},
                               [&] { return doc.FindLink(type, name, link, true) ? type : QString(); });
            }
        }
    }
}

// Puts the cursor on the text collection for a direct edit of the store.
bool EnterTexts(CMoxDoc& doc) { return doc.EntityTypeExists("text", true); }

// Each case reloads project.xml and runs prepare, then compares every lookup with the walk,
// applies the edit, and compares again. Name lookups must therefore agree with the tree both
// before and after each kind of change.
TEST_F(DocSchemaTest, LookupByNameFollowsEveryEdit)
{
    using Step = std::function<bool(CMoxDoc&)>;
    const Step none = [](CMoxDoc&) { return true; };
    // Adds another text1 into the text collection, where that name already exists; it serves as an
    // edit of its own and as the setup for the two deletion cases.
    const Step repeatText1Behind = [](CMoxDoc& d) {
        return EnterTexts(d) && d.GetProjectXml().AddChildMarkupAfter(u"<text1><attr/></text1>");
    };
    struct Case
    {
        const char* edit;
        Step prepare; // run before the lookup is first asked
        Step apply;
    };
    const Case cases[] = {
        {"add an element", none,
         [](CMoxDoc& d) {
             // All three steps must succeed: the entity is created, linked in its collection, and
             // linked under page1.
             return d.AddEntityFromTemplate("text", "t_new") && d.LinkToCollection("text", "t_new")
                 && d.LinkChild("page", "page1", "text", "t_new");
         }},
        {"add a relation node", none, [](CMoxDoc& d) { return d.CreateRelationNode("container", "c_new", true); }},
        {"delete an element", none,
         [](CMoxDoc& d) { return d.DeleteEntity("text", "text2") && d.UnlinkFromAllParents("text2"); }},
        {"delete a relation node", none, [](CMoxDoc& d) { return d.DeleteRelationNode("container", "cont1"); }},
        {"rename an element", none, [](CMoxDoc& d) { return d.RenameElement("text", "text1", "t_renamed"); }},
        {"rename a container", none, [](CMoxDoc& d) { return d.RenameElement("container", "cont1", "c_renamed"); }},
        {"paste a link", none, [](CMoxDoc& d) { return d.LinkExistingElement("page", "page2", "text", "text1", ""); }},
        {"paste a link before another", none,
         [](CMoxDoc& d) { return d.LinkExistingElement("page", "page2", "text", "text2", "text3"); }},
        {"move a link", none, [](CMoxDoc& d) { return d.MoveLinkBefore("page", "page1", "cont1", "text2", "text"); }},
        {"restore after a run", none,
         [](CMoxDoc& d) {
             // The edits are made in running mode, and the new element must be found by name
             // there. The comparison afterwards runs against whatever the tree holds once edit
             // mode is back.
             d.SetMode(MODE_RUNNING);
             const bool changed = d.DeleteEntity("text", "text1") && d.AddEntityFromTemplate("text", "t_run")
                 && d.FindEntity("text", "t_run", false) == "text";
             d.SetMode(MODE_EDIT);
             return changed;
         }},
        {"open another project", none, [](CMoxDoc& d) { return d.OnOpenDocument(ModelFixture("cyclic.xml")); }},
        {"new project", none, [](CMoxDoc& d) { return d.OnNewDocument(); }},
        {"repeat a name in front", none,
         [](CMoxDoc& d) { return EnterTexts(d) && d.GetProjectXml().AddChildMarkupBefore(u"<text2><attr/></text2>"); }},
        {"repeat a name behind", none, repeatText1Behind},
        {"delete the first of a repeated name", repeatText1Behind,
         [](CMoxDoc& d) { return d.DeleteEntity("text", "text1"); }},
        {"delete the second of a repeated name", repeatText1Behind,
         [](CMoxDoc& d) {
             // Finds the first text1 and leaves the cursor on it, then steps to the next text1
             // sibling and deletes that one, leaving the first in place.
             CIndexedXml& x = d.GetProjectXml();
             return d.FindEntity("text", "text1", true) == "text" && x.NextElement(u"text1") && x.DeleteElement();
         }},
        {"replace a collection's content", none,
         [](CMoxDoc& d) {
             // Replaces all children of the text collection with new markup in which a1 appears
             // twice.
             return EnterTexts(d) && d.GetProjectXml().SetContentMarkup(u"<a1><attr/></a1><text3/><a1/><text1/>");
         }},
        {"delete a collection", none, [](CMoxDoc& d) { return EnterTexts(d) && d.GetProjectXml().DeleteElement(); }},
        {"index the text again", [](CMoxDoc& d) { return d.DeleteEntity("text", "text1"); },
         [](CMoxDoc& d) {
             CIndexedXml& x = d.GetProjectXml();
             // Reparses the store from its own text after prepare has deleted text1, so lookups
             // must match a freshly indexed tree.
             return x.SetDocumentText(QString(x.GetDocumentText()));
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh load, so edits from earlier cases never pile up.
        ASSERT_TRUE(doc.OnOpenDocument(ModelFixture("project.xml")));
        ASSERT_TRUE(c.prepare(doc)) << c.edit;
        ExpectLookupMatchesWalk(doc, std::string(c.edit) + " (before)");
        ASSERT_TRUE(c.apply(doc)) << c.edit;
        ExpectLookupMatchesWalk(doc, c.edit);
    }
}

// The text collection appears twice; the first holds two elements named a with different ids.
TEST(DocSchemaStore, RepeatedNamesFindTheFirstInDocumentOrder)
{
    CMoxDoc doc;
    ASSERT_TRUE(doc.GetProjectXml().SetDocumentText(u"<HMI_TOOL_PRJ><entity><text><a id='1'/><b/><a id='2'/></text>"
                                                    u"<text><c/></text></entity></HMI_TOOL_PRJ>"));
    CIndexedXml& store = doc.GetProjectXml();
    ASSERT_EQ(doc.FindEntity("text", "a", true), "text");
    // The id in the markup shows that the cursor landed on the first a, not the second.
    EXPECT_EQ(store.GetMarkupAt(store.GetCurrentPos()), "<a id='1'/>");
    // Only the first collection of a type is searched, as the walk does.
    EXPECT_EQ(doc.FindEntity("text", "c", false), "");
    // A name the walk ends early matches the tag it starts with.
    EXPECT_EQ(doc.FindEntity("text", "b[1]", false), "text");
}

// The type tests are case-sensitive and keep element types, collection names and relation-node
// types apart. GetCollectionName gives the plural collection only for types that have one, which
// excludes video.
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

// As these cases require, a tag name needs a letter or underscore first and may go on with
// letters, digits, underscore, dot or hyphen; empty text, spaces, angle brackets and % fail.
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
