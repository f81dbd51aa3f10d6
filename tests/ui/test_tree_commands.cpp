// The tree's commands on the document, without a widget.
#include "TreeFixture.h"
#include "ui/TreeCommands.h"

#include "model/ModelTypes.h"

namespace {

// Tests for the tree command functions, called directly on the document that TreeDocTest loads.
// Each function returns an empty string on success or a message naming the refusal. The observer
// records the hints sent to views, and Children lists a node's linked children in order. Paths are
// lists of type/name pairs built by AppPath, EventPath and ResPath.
const QStringList kBox = AppPath({"page", "page_main", "container", "box"});
const QStringList kInner = AppPath({"page", "page_main", "container", "box", "container", "inner"});
const QStringList kPageMain = AppPath({"page", "page_main"});
const QStringList kPageTwo = AppPath({"page", "page_two"});
// This path reaches T3 through T1 and T2, so T1 lies above T3 along it.
const QStringList kChainT3 = EventPath({"action_groups", "action_groups", "action_group", "group_1", "timer_action",
                                        "T1", "timer_action", "T2", "timer_action", "T3"});

class TreeCommandsTest : public TreeDocTest
{
protected:
    QString Paste(int tab, const QString& type, const QString& name, const QStringList& target)
    {
        doc.SetTabMode(tab);
        doc.SetCopiedElement(type, name);
        // Hints are cleared so only those sent by the paste are checked.
        observer.hints.clear();
        return PasteCopiedAt(doc, target);
    }
};

TEST_F(TreeCommandsTest, PasteRefusesEveryLinkThatWouldPutAnElementInsideItself)
{
    struct Case
    {
        int tab;
        QString type, name;
        QStringList target;
    };
    // The last case has no chain in its path, so the cycle must be found by following T1's links
    // down to T3.
    const Case cases[] = {
        {TAB_APPLICATION, "container", "box", kBox},   // into itself
        {TAB_APPLICATION, "container", "box", kInner}, // into a container inside it
        {TAB_EVENT_ACTION, "timer_action", "T1", kChainT3},
        // T3 seen from its collection: the chain T1 -> T2 -> T3 is found through the links alone
        {TAB_EVENT_ACTION, "timer_action", "T1", EventPath({"timer_actions", "timer_actions", "timer_action", "T3"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.join('/').toStdString());
        EXPECT_EQ(Paste(c.tab, c.type, c.name, c.target), "Can't copy to self!");
        // A refused paste sends no hint.
        EXPECT_TRUE(observer.hints.isEmpty());
    }
    // The unchanged children show that no refused paste added a link.
    EXPECT_EQ(Children("timer_action", "T3"), QStringList{"set_1"});
    EXPECT_EQ(Children("container", "inner"), QStringList{"text_c"});
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(TreeCommandsTest, PasteLinksTheSameElementAgainAndMarksTheProjectModified)
{
    // Pasting links the same box again: it stays under page_main and appears in its collection
    // only once.
    EXPECT_EQ(Paste(TAB_APPLICATION, "container", "box", kPageTwo), "");
    EXPECT_EQ(Children("page", "page_two"), (QStringList{"logo", "box"}));
    EXPECT_EQ(Children("page", "page_main"), (QStringList{"text_a", "box", "fill_1"}));
    EXPECT_EQ(Children("containers", "containers"), (QStringList{"box", "inner", "dyn"}));
    ASSERT_EQ(observer.Numbers(), QList<int>{HINT_ELEMENT_LINKED});
    // The payload is the parent type and name followed by the linked element's type and name.
    EXPECT_EQ(*observer.hints[0].payload, (QStringList{"page", "page_two", "container", "box"}));
    EXPECT_TRUE(doc.IsModified());

    // A timer that does not start the target may go below it.
    EXPECT_EQ(Paste(TAB_EVENT_ACTION, "timer_action", "T3",
                    EventPath({"timer_actions", "timer_actions", "timer_action", "T1"})),
              "");
    // T3 does not reach T1 through links, so T3 may go under T1.
    EXPECT_EQ(Children("timer_action", "T1"), (QStringList{"T2", "T3"}));
}

TEST_F(TreeCommandsTest, PasteRefusalsNameTheirReason)
{
    EXPECT_EQ(Paste(TAB_APPLICATION, "", "", kPageMain), "Can't copy empty node to page");
    EXPECT_EQ(Paste(TAB_APPLICATION, "text", "text_a", kPageMain), "Already exist text_a!");
    EXPECT_EQ(Paste(TAB_APPLICATION, "text", "text_a", ResPath("containers", {"container", "dyn"})),
              "Dynamic Container only containte containter!");
    EXPECT_EQ(Paste(TAB_EVENT_ACTION, "text", "text_a", kChainT3), "Can't copy text node to timer_action");
    EXPECT_EQ(Paste(TAB_APPLICATION, "text", "ghost", kPageMain), "Copy Error!");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(TreeCommandsTest, DropLinksBeforeTheTargetOrAsItsLastChild)
{
    const QStringList textC = ResPath("texts", {"text", "text_c"});
    // false puts the element before the target among the target's siblings; true appends it as the
    // target's last child.
    EXPECT_EQ(DropElement(doc, textC, AppPath({"page", "page_main", "text", "text_a"}), false), "");
    EXPECT_EQ(Children("page", "page_main"), (QStringList{"text_c", "text_a", "box", "fill_1"}));
    EXPECT_EQ(DropElement(doc, textC, kPageTwo, true), "");
    EXPECT_EQ(Children("page", "page_two"), (QStringList{"logo", "text_c"}));
    EXPECT_TRUE(doc.IsModified());

    EXPECT_EQ(DropElement(doc, kBox, kInner, true), "Can't copy to self!");
    // Dropping before the root returns no message and links nothing.
    EXPECT_EQ(DropElement(doc, kBox, QStringList{"proj", "proj"}, false), ""); // nothing goes before the root
    EXPECT_EQ(Children("proj", "proj"), QStringList{"pages"});
}

TEST_F(TreeCommandsTest, DeleteBelowAParentRemovesOnlyThatLink)
{
    // The path ends below the box, so only that link is removed and text_b still exists.
    EXPECT_EQ(DeleteElementAt(doc, kBox + QStringList{"text", "text_b"}), "");
    EXPECT_EQ(Children("container", "box"), QStringList{"inner"});
    EXPECT_EQ(Children("texts", "texts"), (QStringList{"text_a", "text_b", "text_c"}));
    EXPECT_TRUE(doc.EntityExists("text", "text_b"));
    ASSERT_EQ(observer.Numbers(), QList<int>{HINT_ELEMENT_DELETED});
    EXPECT_EQ(*observer.hints[0].payload, (QStringList{"text", "text_b"}));
}

TEST_F(TreeCommandsTest, DeleteBelowTheCollectionRemovesTheElementEverywhere)
{
    // The path ends below the collection, so the entity, its relation node and all its links are
    // removed.
    EXPECT_EQ(DeleteElementAt(doc, ResPath("containers", {"container", "box"})), "");
    EXPECT_FALSE(doc.EntityExists("container", "box"));
    EXPECT_FALSE(doc.RelationNodeExists("container", "box"));
    EXPECT_EQ(Children("page", "page_main"), (QStringList{"text_a", "fill_1"}));
    EXPECT_EQ(Children("containers", "containers"), (QStringList{"inner", "dyn"}));
    EXPECT_EQ(observer.Numbers(), QList<int>{HINT_ELEMENT_DELETED});

    // Neither a collection itself nor the root can be deleted.
    EXPECT_EQ(DeleteElementAt(doc, ResPath("texts")), "Can't delete the element!");
    EXPECT_EQ(DeleteElementAt(doc, QStringList{"proj", "proj"}), "Can't delete the element!");
}

TEST_F(TreeCommandsTest, DeletingAFontRenumbersTheTextsFontIds)
{
    // Afterwards the fontIDs index the remaining list font_a, font_c; text_c ends at 1.
    EXPECT_EQ(DeleteElementAt(doc, ResPath("fonts", {"font", "font_b"})), "");
    EXPECT_EQ(doc.GetElementValue("text", "text_a", "fontID"), "0");
    EXPECT_EQ(doc.GetElementValue("text", "text_b", "fontID"), "0");
    EXPECT_EQ(doc.GetElementValue("text", "text_c", "fontID"), "1");
    QStringList fonts;
    doc.GetFontNames(fonts);
    EXPECT_EQ(fonts, (QStringList{"font_a", "font_c"}));
    EXPECT_FALSE(doc.EntityExists("font", "font_b"));
}

TEST_F(TreeCommandsTest, MoveReordersLinksAmongSiblings)
{
    const QStringList textA = kPageMain + QStringList{"text", "text_a"};
    // The third argument true moves the element up and false moves it down, next to the sibling
    // given as a type and name.
    EXPECT_EQ(MoveElementAt(doc, textA, {}, true), "Already first element!");
    EXPECT_EQ(MoveElementAt(doc, AppPath({"page", "page_main", "fill_1"}), {}, false), "Already last element!");
    EXPECT_EQ(MoveElementAt(doc, textA, {"container", "box"}, false), "");
    EXPECT_EQ(Children("page", "page_main"), (QStringList{"box", "text_a", "fill_1"}));
    ASSERT_EQ(observer.Numbers(), QList<int>{HINT_ELEMENT_MOVED});
    // The payload is the parent's type and name, then the moved element, then the sibling.
    EXPECT_EQ(*observer.hints[0].payload, (QStringList{"page", "page_main", "text_a", "box"}));
    EXPECT_EQ(MoveElementAt(doc, textA, {"container", "box"}, true), "");
    EXPECT_EQ(Children("page", "page_main"), (QStringList{"text_a", "box", "fill_1"}));

    // Pages are not moved, and nothing is said.
    EXPECT_EQ(MoveElementAt(doc, kPageTwo, {"page", "page_main"}, true), "");
    EXPECT_EQ(Children("pages", "pages"), (QStringList{"page_main", "page_two"}));
}

TEST_F(TreeCommandsTest, AddChecksTheSelectedKindFirst)
{
    // The kind is refused before any selection is set.
    EXPECT_EQ(AddElementUnder(doc, "texts", "font"), "Not add font node at texts");
    doc.SetTabMode(TAB_APPLICATION);
    doc.SetAppSelection(kPageTwo, false);
    observer.hints.clear();
    EXPECT_EQ(AddElementUnder(doc, "page", "text"), "");
    const QStringList children = Children("page", "page_two");
    ASSERT_EQ(children.size(), 2);
    // The new text has a name from the document and is also listed in the texts collection.
    EXPECT_TRUE(Children("texts", "texts").contains(children[1]));
    EXPECT_EQ(observer.Numbers(), QList<int>{HINT_ELEMENT_ADDED});

    doc.SetAppSelection(ResPath("containers", {"container", "dyn"}), false);
    EXPECT_EQ(AddElementUnder(doc, "container", "text"), "Dynamic containter only containte containter!");
}

TEST_F(TreeCommandsTest, RunAndStopSwitchTheRunMode)
{
    doc.SetTabMode(TAB_EVENT_ACTION);
    doc.SetEventSelection(EventPath({"timer_actions", "timer_actions", "timer_action", "T1"}));
    // A timer action is not a node that can be run.
    EXPECT_EQ(RunAction(doc), "Current Element can't run!");
    EXPECT_EQ(StopAction(doc), "No action run!");

    doc.SetEventSelection(EventPath({"action_groups", "action_groups", "action_group", "group_1"}));
    observer.hints.clear();
    EXPECT_EQ(RunAction(doc), "");
    EXPECT_EQ(doc.GetMode(), MODE_RUNNING);
    // A paused run still counts as running, so RunAction refuses.
    doc.SetMode(MODE_PAUSED);
    EXPECT_EQ(RunAction(doc), "Action already run,Please first stop it");
    EXPECT_EQ(StopAction(doc), "");
    EXPECT_EQ(doc.GetMode(), MODE_EDIT);
    EXPECT_EQ(observer.Numbers(), (QList<int>{HINT_RUN_STARTED, HINT_RUN_STOPPED}));
    // Running and stopping do not mark the project modified.
    EXPECT_FALSE(doc.IsModified());
}

class CyclicProjectTest : public TreeDocTest
{
protected:
    // This file already holds a cycle among its containers.
    QString ProjectFile() const override { return QStringLiteral("cyclic.xml"); }
};

TEST_F(CyclicProjectTest, TheCycleCheckEndsOnAFileThatHoldsACycleAlready)
{
    doc.SetTabMode(TAB_APPLICATION);
    doc.SetCopiedElement("container", "loop_a");
    EXPECT_EQ(PasteCopiedAt(doc, AppPath({"page", "page_1", "container", "loop_b"})), "Can't copy to self!");
    // FindCopyCycle ends on the existing cycle and reports no cycle for this page.
    EXPECT_EQ(FindCopyCycle(doc, AppPath({"page", "page_1"}), "container", "loop_a"), "");
}

} // namespace

namespace {

// A project without pages, containers or events: unlinking from every parent finds nothing.
class FewCollectionsTest : public TreeDocTest
{
protected:
    QString ProjectFile() const override { return QStringLiteral("few_collections.xml"); }
};

TEST_F(FewCollectionsTest, DeleteTellsTheViewsEvenWhenNoOtherParentWasFound)
{
    // It returns false when no link was removed.
    ASSERT_FALSE(doc.UnlinkFromAllParents("nothing"));
    EXPECT_EQ(DeleteElementAt(doc, ResPath("texts", {"text", "lonely"})), "");
    EXPECT_FALSE(doc.EntityExists("text", "lonely"));
    // The deletion hint is sent even though no parent held the element.
    EXPECT_EQ(observer.Numbers(), QList<int>{HINT_ELEMENT_DELETED});
}

} // namespace
