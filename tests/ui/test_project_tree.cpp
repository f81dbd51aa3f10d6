// The project tree widget on the fixture project: filling, rebuilds, selection, keys, counts
// and drag and drop, offscreen.
#include "TreeFixture.h"
#include "ui/ProjectTreeCtrl.h"
#include "ui/TreeMenu.h"

#include "model/ModelTypes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <memory>

namespace {

// Stands in for the tab page: the hints that change the tree's nodes rebuild it.
class TreeRefresher : public IDocObserver
{
public:
    // Holds a reference it does not own: the tree belongs to the fixture's window. Open and
    // TearDown detach this observer before that window is destroyed, so no hint reaches a deleted
    // tree.
    explicit TreeRefresher(CProjectTreeCtrl& tree) : m_tree(tree) {}
    // Passes the payload straight to RefreshTree, and only for the five hints that add, link,
    // delete, rename or move nodes. Any other hint leaves the tree as it is.
    void OnDocumentHint(int hint, const QStringList* payload) override
    {
        if (hint == HINT_ELEMENT_ADDED || hint == HINT_ELEMENT_LINKED || hint == HINT_ELEMENT_DELETED
            || hint == HINT_NAME_CHANGED || hint == HINT_ELEMENT_MOVED)
            m_tree.RefreshTree(payload);
    }

private:
    // Not owned. The widget is parented to the fixture's window and is destroyed with it.
    CProjectTreeCtrl& m_tree;
};

// Describes one tab for Open. The tab number goes to SetTabMode, the root name is passed as both
// the kind and the name to FillTreeFromRelation, and the mask goes to EnableFeatures.
struct TabSetup
{
    int tab;
    const char* root;
    unsigned features;
};

constexpr TabSetup kApplication{TAB_APPLICATION, "proj", 0x4F};
// The Resource tab's mask differs from the other two. Under it, NoDragWithoutTheDragFeature
// expects no drag to start and FunctionKeysActByTab expects copy to do nothing.
constexpr TabSetup kResource{TAB_RESOURCE, "resource", 0x42};
constexpr TabSetup kEventAction{TAB_EVENT_ACTION, "action_list", 0x4F};

class ProjectTreeTest : public TreeDocTest
{
protected:
    // Open may run several times in one test (the slide and screenshot loops). Each call builds a
    // fresh window and tree against the same document, which keeps its edits between calls.
    void Open(const TabSetup& setup)
    {
        // Detach the previous refresher before the old window, and with it the old tree, is
        // destroyed on the next line.
        if (refresher)
            doc.RemoveObserver(refresher.get());
        window = std::make_unique<QMainWindow>();
        tree = new CProjectTreeCtrl(doc, window.get());
        window->setCentralWidget(tree);
        // The window's Save shortcut, which the tree's Ctrl+S must not reach.
        auto* save = new QAction(QStringLiteral("Save"), window.get());
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        QObject::connect(save, &QAction::triggered, [this] { ++saves; });
        window->addAction(save);
        window->resize(420, 640);

        // The order is: limits, icons and features first, then the tab mode, then the fill.
        // Because ASSERT_TRUE sits in a void helper, a failed fill only returns from Open and the
        // calling test goes on.
        tree->SetLabelLimit(100);
        tree->CreateImageList();
        tree->EnableFeatures(setup.features);
        doc.SetTabMode(setup.tab);
        ASSERT_TRUE(tree->FillTreeFromRelation(setup.root, setup.root, false, nullptr));
        // Expanding everything gives each item a visual rectangle, which OnLabel and RightOf need
        // for their mouse positions.
        tree->ExpandAll();
        // The refresher is attached only after the first fill, so later document hints rebuild
        // this tree.
        refresher = std::make_unique<TreeRefresher>(*tree);
        doc.AddObserver(refresher.get());
        // Waiting for exposure and then focusing the tree makes QTest key clicks land on it.
        // processEvents flushes any pending layout before the test measures item rectangles.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        tree->setFocus();
        QApplication::processEvents();
    }
    // Detach first, then destroy the window, then let the base fixture clean up the document.
    void TearDown() override
    {
        if (refresher)
            doc.RemoveObserver(refresher.get());
        window.reset();
        TreeDocTest::TearDown();
    }

    // Selects by path and then reads the path back. SelectPath falls back to another item when a
    // path is missing, so the EXPECT_EQ flags a wrong path instead of silently returning a
    // neighbour. This helper changes the current item as a side effect.
    QTreeWidgetItem* Item(const QStringList& path)
    {
        tree->SelectPath(path);
        QStringList selected;
        tree->GetItemPath(tree->currentItem(), selected);
        EXPECT_EQ(selected, path);
        return tree->currentItem();
    }

    // The tree as indented "kind name" lines.
    QString Dump(const QTreeWidgetItem* item, int depth = 0) const
    {
        // Each line is two spaces per depth, then the KindRole data, a space and the label. For
        // example, a child at depth 1 gives "  pages pages".
        QString text =
            QString(depth * 2, ' ') + item->data(0, CProjectTreeCtrl::KindRole).toString() + ' ' + item->text(0) + '\n';
        for (int i = 0; i < item->childCount(); ++i)
            text += Dump(item->child(i), depth + 1);
        return text;
    }

    // The int is cast so callers can pass Qt::Key_* values directly.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(tree, static_cast<Qt::Key>(key), modifiers);
    }

    void Press(const QPoint& at) { QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at); }
    // The move event is built by hand so it carries the held left button and any modifiers. The
    // Ctrl drop-cursor check relies on the modifier being delivered during the drag.
    void MoveTo(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent move(QEvent::MouseMove, at, tree->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         modifiers);
        // sendEvent delivers synchronously, so the drag state can be checked on the very next
        // line.
        QApplication::sendEvent(tree->viewport(), &move);
    }
    void Release(const QPoint& at) { QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at); }
    // Points on an item's label and on its row right of the label.
    QPoint OnLabel(QTreeWidgetItem* item) { return tree->visualItemRect(item).topLeft() + QPoint(12, 6); }
    // The point is 4 px inside the right end of the item's row rectangle and 6 px below its top,
    // in viewport coordinates. A drop there counts as "append as child".
    QPoint RightOf(QTreeWidgetItem* item)
    {
        const QRect row = tree->visualItemRect(item);
        return QPoint(row.right() - 4, row.top() + 6);
    }
    // The items that show the drop highlight.
    QList<QTreeWidgetItem*> Highlighted() const
    {
        // An item counts as highlighted when its BackgroundRole holds any valid value. An empty
        // list means no drop highlight is shown.
        QList<QTreeWidgetItem*> items;
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
            if ((*it)->data(0, Qt::BackgroundRole).isValid())
                items.append(*it);
        return items;
    }
    // Presses on from, moves beyond the drag distance and on to each point in turn.
    void DragFrom(QTreeWidgetItem* from, const QPoint& to)
    {
        // The first move goes 3 px past the platform's drag distance so the drag surely starts
        // before the target is reached. The button stays down, and the caller releases it.
        const QPoint start = OnLabel(from);
        Press(start);
        MoveTo(start + QPoint(0, QApplication::startDragDistance() + 3));
        MoveTo(to);
    }

    // The window owns the tree, and `tree` is a plain pointer into it that is replaced on each
    // Open.
    std::unique_ptr<QMainWindow> window;
    CProjectTreeCtrl* tree = nullptr;
    std::unique_ptr<TreeRefresher> refresher;
    int saves = 0;
};

// Checks the filled tree against the fixture project.
TEST_F(ProjectTreeTest, FillShowsTheRelationTreeInLinkOrder)
{
    Open(kApplication);
    // The root is the only top-level item. Its children follow the order of the links in the
    // project, not alphabetical order.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(Dump(tree->topLevelItem(0)),
              "proj proj\n"
              "  pages pages\n"
              "    page page_main\n"
              "      text text_a\n"
              "      container box\n"
              "        text text_b\n"
              "        container inner\n"
              "          text text_c\n"
              "      fill_rect fill_1\n"
              "    page page_two\n"
              "      image logo\n");
    EXPECT_FALSE(tree->topLevelItem(0)->icon(0).isNull());
    // GetKindImage is static. Each kind listed in the loop, including the empty string, maps to
    // image 0.
    EXPECT_EQ(CProjectTreeCtrl::GetKindImage("page"), 7);
    EXPECT_EQ(CProjectTreeCtrl::GetKindImage("action_list"), 4);
    for (const char* kind : {"images", "stand_events", "custom_events", "action_groups", "video", "Spline", ""})
        EXPECT_EQ(CProjectTreeCtrl::GetKindImage(kind), 0) << kind;
}

// Collapses box, selects page_two, copies box, then pastes under page_two.
TEST_F(ProjectTreeTest, RebuildKeepsExpandedNodesAndShowsAPastedElementTwice)
{
    Open(kApplication);
    Item(AppPath({"page", "page_main", "container", "box"}))->setExpanded(false);
    tree->setCurrentItem(Item(AppPath({"page", "page_two"})));
    doc.SetCopiedElement("container", "box");
    // Cleared so that first() below is the paste's own hint.
    observer.hints.clear();

    tree->ExecuteCommand(ID_PASTE);
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join('|').toStdString();
    // A paste links the element rather than copying it, and the refresher rebuilds the tree on
    // that hint.
    EXPECT_EQ(observer.Numbers().first(), HINT_ELEMENT_LINKED);
    QTreeWidgetItem* pageTwo = tree->currentItem();
    QStringList selected;
    tree->GetItemPath(pageTwo, selected);
    EXPECT_EQ(selected, AppPath({"page", "page_two"}));
    // The pasted box is page_two's second child and starts collapsed. The first box stays
    // collapsed and its inner container stays expanded, so expanded state is kept per path through
    // the rebuild.
    ASSERT_EQ(pageTwo->childCount(), 2);
    EXPECT_EQ(pageTwo->child(1)->text(0), "box");
    EXPECT_FALSE(pageTwo->child(1)->isExpanded()); // new here
    EXPECT_TRUE(pageTwo->isExpanded());
    QTreeWidgetItem* firstBox = Item(AppPath({"page", "page_main", "container", "box"}));
    EXPECT_FALSE(firstBox->isExpanded());
    EXPECT_TRUE(Item(AppPath({"page", "page_main", "container", "box", "container", "inner"}))->isExpanded());
}

TEST_F(ProjectTreeTest, RebuildKeepsTheScrollPosition)
{
    Open(kEventAction);
    // The window is made short so the tree needs a vertical scroll bar. The ASSERT_GT guards that
    // this is the case.
    window->resize(420, 260);
    QApplication::processEvents();
    QScrollBar* bar = tree->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    // Linking existing names only raises the hint. The scroll value must survive the rebuild that
    // follows.
    doc.NotifyElementLinked("timer_action", "T3", "set_action", "set_1"); // any hint that rebuilds
    EXPECT_EQ(bar->value(), scrolled);
}

TEST_F(ProjectTreeTest, ARenamedNodeKeepsItsExpandedStateThroughTheHintsPairs)
{
    Open(kApplication);
    Item(AppPath({"page", "page_main"}))->setExpanded(false);
    // The rename alone changes no nodes. The name-change hint carries the old and new names, so
    // the expanded state follows page_two to page_2 while collapsed page_main stays collapsed.
    ASSERT_TRUE(doc.RenameElement("page", "page_two", "page_2"));
    doc.NotifyNameChanged("page_two", "page_2");
    EXPECT_TRUE(Item(AppPath({"page", "page_2"}))->isExpanded());
    EXPECT_FALSE(Item(AppPath({"page", "page_main"}))->isExpanded());
}

TEST_F(ProjectTreeTest, SelectionFollowsTheTreeAndAMissingPathFallsBackToItsLevel)
{
    Open(kApplication);
    // With nothing selected, EnsureSelection picks the root. The document stores it as the kind
    // and name pair {"proj", "proj"}.
    tree->EnsureSelection();
    QStringList stored;
    doc.GetAppSelPath(stored);
    EXPECT_EQ(stored, (QStringList{"proj", "proj"}));

    QTreeWidgetItem* textA = Item(AppPath({"page", "page_main", "text", "text_a"}));
    // A real click writes the clicked item's path into the document's application selection.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, OnLabel(Item(AppPath({"page", "page_two"}))));
    doc.GetAppSelPath(stored);
    EXPECT_EQ(stored, AppPath({"page", "page_two"}));

    // A path that no longer exists selects the first item of the level where it failed.
    tree->SelectPath(AppPath({"page", "page_main", "text", "gone"}));
    // The path fails at page_main's children, so the first of them, text_a, is selected.
    EXPECT_EQ(tree->currentItem(), textA);
    // Here the path fails below logo, which has no children, so the selection ends on logo, the
    // last matched item.
    tree->SelectPath(AppPath({"page", "page_two", "image", "logo", "text", "deeper"}));
    EXPECT_EQ(tree->currentItem()->text(0), "logo");
}

TEST_F(ProjectTreeTest, AVetoedSelectionChangeKeepsTheSelectedItem)
{
    Open(kApplication);
    QTreeWidgetItem* pageTwo = Item(AppPath({"page", "page_two"}));
    QTreeWidgetItem* pageMain = Item(AppPath({"page", "page_main"}));
    bool allow = false;
    // The check runs on user selection changes: both the click and the Down key are refused, and
    // pageMain (selected last through Item) remains current.
    tree->SetSelectionChangeCheck([&allow] { return allow; });
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, OnLabel(pageTwo));
    Key(Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), pageMain);
    allow = true;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, OnLabel(pageTwo));
    EXPECT_EQ(tree->currentItem(), pageTwo);
}

TEST_F(ProjectTreeTest, ASlideFromTheSelectedItemKeepsHighlightCurrentItemAndDocumentAsOne)
{
    // Press on the selected item, slide onto another one and release there, in a tab without
    // dragging: the highlight never parts from the selection that Delete acts on.
    const struct
    {
        QStringList from, over;
    } cases[] = {
        {ResPath("texts", {"text", "text_b"}), ResPath("texts", {"text", "text_c"})},
        {ResPath("texts", {"text", "text_b"}), ResPath("fonts", {"font", "font_a"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.join('/').toStdString() + " -> " + c.over.join('/').toStdString());
        // Each case opens a fresh Resource tab, where dragging is off, so the slide is only a
        // press, moves and a release over another row.
        Open(kResource);
        QTreeWidgetItem* from = Item(c.from);
        QTreeWidgetItem* over = Item(c.over);
        tree->setCurrentItem(from);
        const QPoint start = OnLabel(from);
        QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        // A 2 px move first, then a jump onto the other item's label.
        QTest::mouseMove(tree->viewport(), start + QPoint(0, 2));
        QTest::mouseMove(tree->viewport(), OnLabel(over));
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, OnLabel(over));

        // Exactly one item is highlighted, it is the current item, and its path matches the
        // document's stored resource selection.
        const QList<QTreeWidgetItem*> highlighted = tree->selectedItems();
        ASSERT_EQ(highlighted.size(), 1);
        EXPECT_EQ(highlighted.first(), tree->currentItem());
        QStringList current, stored;
        tree->GetItemPath(tree->currentItem(), current);
        doc.GetResSelPath(stored);
        EXPECT_EQ(current, stored);
    }
}

TEST_F(ProjectTreeTest, TheTreeClaimsItsKeysBeforeTheWindowsShortcuts)
{
    Open(kApplication);
    Item(AppPath({"page", "page_main"}));
    // In the Application tab Ctrl+S does nothing: no save through the window shortcut, no message,
    // no edit.
    Key(Qt::Key_S, Qt::ControlModifier); // Stop in the Event Action tab only; never Save
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_FALSE(doc.IsModified());

    // Counts from page_main: Ctrl+N gives its subtree of 7 (page_main, text_a, box, text_b, inner,
    // text_c, fill_1). Ctrl+Shift+N adds proj, pages, page_two and logo for 11. Ctrl+L gives level
    // 3 below proj and pages.
    Key(Qt::Key_N, Qt::ControlModifier);
    Key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    Key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(sink.messages,
              (QStringList{"Number of item in Subtree: 7", "Number of item in Entire Tree: 11", "Item Level: 3"}));

    // The shortcut is there for a widget that does not claim the key.
    auto* other = new QLineEdit(window.get());
    other->setFocus();
    QTest::keyClick(other, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
}

TEST_F(ProjectTreeTest, FunctionKeysActByTab)
{
    Open(kResource);
    tree->setCurrentItem(Item(ResPath("texts")));
    // F5 on the texts node only reports that no font node can be added there. F6 and Ctrl+R post
    // nothing in this tab.
    Key(Qt::Key_F5);
    EXPECT_EQ(sink.messages, QStringList{"Not add font node at texts"});
    sink.messages.clear();
    Key(Qt::Key_F6);
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(sink.messages.isEmpty());

    tree->setCurrentItem(Item(ResPath("fonts")));
    // On fonts, F5 adds a font. Both the document and the rebuilt tree show four children.
    Key(Qt::Key_F5);
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_EQ(Children("fonts", "fonts").size(), 4);
    EXPECT_EQ(Item(ResPath("fonts"))->childCount(), 4);

    // No copy and paste in this tab: the keys and the commands do nothing.
    doc.SetCopiedElement("text", "text_a");
    tree->setCurrentItem(Item(ResPath("texts", {"text", "text_b"})));
    // Neither the key nor ID_COPY replaces the copied element in the Resource tab.
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(doc.GetCopiedElementName(), "text_a");
    tree->ExecuteCommand(ID_COPY);
    EXPECT_EQ(doc.GetCopiedElementName(), "text_a");
}

TEST_F(ProjectTreeTest, DeleteKeyAndMoveKeysEditTheProject)
{
    Open(kApplication);
    tree->setCurrentItem(Item(AppPath({"page", "page_main", "text", "text_a"})));
    // Ctrl+D moves text_a one place down, past box, and it stays the current item. Delete then
    // unlinks it, and the tree follows through the hint.
    Key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Children("page", "page_main"), (QStringList{"box", "text_a", "fill_1"}));
    EXPECT_EQ(tree->currentItem()->text(0), "text_a");
    Key(Qt::Key_Delete);
    EXPECT_EQ(Children("page", "page_main"), (QStringList{"box", "fill_1"}));
    EXPECT_EQ(Item(AppPath({"page", "page_main"}))->childCount(), 2);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ProjectTreeTest, AfterADeleteTheFallbackSelectionIsShown)
{
    Open(kApplication);
    // The window is only 110 px high, so scrolling fill_1 to the top pushes text_a out of view.
    // The ASSERT_FALSE confirms it is hidden.
    window->resize(420, 110);
    QApplication::processEvents();
    QTreeWidgetItem* textA = Item(AppPath({"page", "page_main", "text", "text_a"}));
    QTreeWidgetItem* fill = Item(AppPath({"page", "page_main", "fill_rect", "fill_1"}));
    tree->scrollToItem(fill, QAbstractItemView::PositionAtTop);
    ASSERT_FALSE(tree->viewport()->rect().intersects(tree->visualItemRect(textA)));
    // Item(fill) made fill_1 current, so Delete removes fill_1. The item selected afterwards must
    // be scrolled into view.
    Key(Qt::Key_Delete);
    ASSERT_EQ(Children("page", "page_main"), (QStringList{"text_a", "box"}));
    QStringList selected;
    tree->GetItemPath(tree->currentItem(), selected);
    EXPECT_NE(selected, AppPath({"page", "page_main", "fill_rect", "fill_1"}));
    EXPECT_TRUE(tree->viewport()->rect().contains(tree->visualItemRect(tree->currentItem())))
        << selected.join('/').toStdString();
    // ZL_TEST_OUTPUT_DIR comes from the build. The image is saved for inspection by eye.
    ASSERT_TRUE(QDir().mkpath(ZL_TEST_OUTPUT_DIR));
    EXPECT_TRUE(window->grab().save(QStringLiteral(ZL_TEST_OUTPUT_DIR "/tree_after_delete.png")));
}

TEST_F(ProjectTreeTest, RunAndStopKeysInTheEventActionTab)
{
    Open(kEventAction);
    tree->setCurrentItem(
        Item(EventPath({"events", "events", "stand_events", "stand_events", "stand_event", "press_1"})));
    // The first Ctrl+R runs and reports the missing event property, and the second reports that a
    // run is already going. The first Ctrl+S stops it, and the second reports nothing running. In
    // this tab Ctrl+S never reaches Save either.
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(doc.GetMode(), MODE_RUNNING);
    Key(Qt::Key_R, Qt::ControlModifier);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(doc.GetMode(), MODE_EDIT);
    Key(Qt::Key_S, Qt::ControlModifier);
    // The fixture's event has no kind: the run starts nothing of it, and says so.
    EXPECT_EQ(sink.messages,
              (QStringList{"stand_event press_1 has no event property!", "Action already run,Please first stop it",
                           "No action run!"}));
    EXPECT_EQ(saves, 0);
}

TEST_F(ProjectTreeTest, ContextMenuFollowsTheSelectedKind)
{
    Open(kApplication);
    tree->setCurrentItem(Item(AppPath({"page", "page_main"})));
    // The menu is built for the selected page: adding text is enabled and adding a page is not.
    std::unique_ptr<QMenu> menu(tree->CreateContextMenu());
    EXPECT_TRUE(FindMenuCommand(menu.get(), ID_ADD_TEXT)->isEnabled());
    EXPECT_FALSE(FindMenuCommand(menu.get(), ID_ADD_PAGE)->isEnabled());
}

TEST_F(ProjectTreeTest, DropOnALabelInsertsBeforeAndRightOfItAppends)
{
    Open(kApplication);
    QTreeWidgetItem* textC =
        Item(AppPath({"page", "page_main", "container", "box", "container", "inner", "text", "text_c"}));
    // Dropping on a label inserts before that item. Holding Ctrl only changes the cursor to its
    // Ctrl variant, and the drop still links text_c before text_a.
    DragFrom(textC, OnLabel(Item(AppPath({"page", "page_main", "text", "text_a"}))));
    EXPECT_TRUE(tree->IsDragging());
    EXPECT_EQ(tree->GetDragCursor(), DRAG_CURSOR_BEFORE);
    MoveTo(OnLabel(Item(AppPath({"page", "page_main", "text", "text_a"}))), Qt::ControlModifier);
    EXPECT_EQ(tree->GetDragCursor(), DRAG_CURSOR_BEFORE_CTRL);
    Release(OnLabel(Item(AppPath({"page", "page_main", "text", "text_a"}))));
    EXPECT_FALSE(tree->IsDragging());
    EXPECT_EQ(Children("page", "page_main"), (QStringList{"text_c", "text_a", "box", "fill_1"}));
    EXPECT_EQ(Children("container", "inner"), QStringList{"text_c"}); // a drop links, it does not move
    EXPECT_TRUE(doc.IsModified());

    // Items are fetched again by path after the drop's rebuild. text_c is now found under
    // page_main as well as under inner.
    textC = Item(AppPath({"page", "page_main", "text", "text_c"}));
    QTreeWidgetItem* pageTwo = Item(AppPath({"page", "page_two"}));
    // Dropping right of page_two's label appends text_c after logo.
    DragFrom(textC, RightOf(pageTwo));
    EXPECT_EQ(tree->GetDragCursor(), DRAG_CURSOR_CHILD);
    Release(RightOf(pageTwo));
    EXPECT_EQ(Children("page", "page_two"), (QStringList{"logo", "text_c"}));
    EXPECT_EQ(Item(AppPath({"page", "page_two"}))->childCount(), 2);
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join('|').toStdString();
}

TEST_F(ProjectTreeTest, TheWholeRowRightOfALabelAppendsUpToTheViewportsEdge)
{
    Open(kApplication);
    // At 900 px the column ends well left of the viewport edge. The ASSERT_LT keeps at least 100
    // px between them, so the drop point lies outside the column.
    window->resize(900, 640); // the column, as wide as the widest label, ends far left of the edge
    QApplication::processEvents();
    QTreeWidgetItem* textC =
        Item(AppPath({"page", "page_main", "container", "box", "container", "inner", "text", "text_c"}));
    QTreeWidgetItem* pageTwo = Item(AppPath({"page", "page_two"}));
    const QPoint nearEdge(tree->viewport()->width() - 3, tree->visualItemRect(pageTwo).center().y());
    ASSERT_LT(tree->columnViewportPosition(0) + tree->columnWidth(0), nearEdge.x() - 100);

    // A point 3 px from the viewport's right edge still targets page_two's row, and only page_two
    // is highlighted.
    DragFrom(textC, nearEdge);
    EXPECT_EQ(tree->GetDragCursor(), DRAG_CURSOR_CHILD);
    EXPECT_EQ(Highlighted(), QList<QTreeWidgetItem*>{pageTwo});
    ASSERT_TRUE(QDir().mkpath(ZL_TEST_OUTPUT_DIR));
    EXPECT_TRUE(window->grab().save(QStringLiteral(ZL_TEST_OUTPUT_DIR "/tree_drop_right_edge.png")));
    Release(nearEdge);
    EXPECT_EQ(Children("page", "page_two"), (QStringList{"logo", "text_c"}));
    // The release clears the highlight.
    EXPECT_TRUE(Highlighted().isEmpty());
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join('|').toStdString();
}

TEST_F(ProjectTreeTest, WhereNothingTakesADropNoItemStaysHighlighted)
{
    Open(kApplication);
    window->resize(900, 640);
    QApplication::processEvents();
    QTreeWidgetItem* box = Item(AppPath({"page", "page_main", "container", "box"}));
    QTreeWidgetItem* pageTwo = Item(AppPath({"page", "page_two"}));
    const int rowY = tree->visualItemRect(pageTwo).center().y();
    // Follows the last child down to the deepest one. Since everything is expanded, that is the
    // last visible row.
    QTreeWidgetItem* last = tree->topLevelItem(tree->topLevelItemCount() - 1);
    while (last->childCount() > 0)
        last = last->child(last->childCount() - 1);
    const int belowLastRow = tree->visualItemRect(last).bottom() + 20;
    // The point 20 px below the last row must still be inside the viewport for the first two
    // cases.
    ASSERT_LT(belowLastRow, tree->viewport()->height());

    const std::pair<const char*, QPoint> cases[] = {
        {"below the last row", QPoint(40, belowLastRow)},
        {"below it, right of the column", QPoint(tree->viewport()->width() - 3, belowLastRow)},
        {"past the viewport's right edge", QPoint(tree->viewport()->width() + 5, rowY)},
        {"on the dragged item", OnLabel(box)},
    };
    DragFrom(box, RightOf(pageTwo));
    // Each case first returns to page_two to prove a highlight exists, then moves to a spot that
    // refuses the drop. The cursor must turn forbidden and the highlight must clear.
    for (const auto& [where, at] : cases) {
        MoveTo(RightOf(pageTwo));
        ASSERT_EQ(Highlighted(), QList<QTreeWidgetItem*>{pageTwo}) << where;
        MoveTo(at);
        EXPECT_EQ(tree->GetDragCursor(), DRAG_CURSOR_FORBIDDEN) << where;
        EXPECT_TRUE(Highlighted().isEmpty()) << where;
    }
    MoveTo(RightOf(pageTwo));
    MoveTo(QPoint(40, belowLastRow));
    // Releasing where nothing accepts a drop links nothing, leaves the document unmodified and
    // does not beep.
    Release(QPoint(40, belowLastRow));
    EXPECT_FALSE(tree->IsDragging());
    EXPECT_EQ(Children("page", "page_two"), QStringList{"logo"});
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(sink.beeps, 0);
}

TEST_F(ProjectTreeTest, F3EscapeAndTheDraggedItemItselfDropNothing)
{
    Open(kApplication);
    QTreeWidgetItem* box = Item(AppPath({"page", "page_main", "container", "box"}));
    QTreeWidgetItem* pageTwo = Item(AppPath({"page", "page_two"}));

    DragFrom(box, OnLabel(pageTwo));
    // While F3 is held the cursor shows no drop, and the release while it is down links nothing.
    QTest::keyPress(tree, Qt::Key_F3);
    EXPECT_EQ(tree->GetDragCursor(), DRAG_CURSOR_NO_DROP);
    Release(OnLabel(pageTwo));
    QTest::keyRelease(tree, Qt::Key_F3);

    DragFrom(box, OnLabel(pageTwo));
    // Escape ends the drag, so the following release only finishes the mouse gesture.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(tree->IsDragging());
    Release(OnLabel(pageTwo));

    QTreeWidgetItem* inner = Item(AppPath({"page", "page_main", "container", "box", "container", "inner"}));
    // inner is inside box, so dropping box on it is forbidden. That release beeps once, and the
    // checks below confirm no link was made.
    DragFrom(box, OnLabel(inner));
    EXPECT_EQ(tree->GetDragCursor(), DRAG_CURSOR_FORBIDDEN);
    Release(OnLabel(inner));
    EXPECT_EQ(sink.beeps, 1);

    EXPECT_EQ(Children("pages", "pages"), (QStringList{"page_main", "page_two"}));
    EXPECT_EQ(Children("page", "page_two"), QStringList{"logo"});
    EXPECT_EQ(Children("container", "inner"), QStringList{"text_c"});
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ProjectTreeTest, EscEndsADragUntilTheButtonIsReleased)
{
    Open(kApplication);
    QTreeWidgetItem* box = Item(AppPath({"page", "page_main", "container", "box"}));
    QTreeWidgetItem* pageTwo = Item(AppPath({"page", "page_two"}));
    const QPoint start = OnLabel(box);
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    // A single move beyond the drag distance is enough to start the drag.
    QTest::mouseMove(tree->viewport(), RightOf(pageTwo));
    ASSERT_TRUE(tree->IsDragging());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(tree->IsDragging());
    // The hand still holds the button: a few more pixels start nothing, the release drops nothing.
    QTest::mouseMove(tree->viewport(), RightOf(pageTwo) + QPoint(0, 3));
    EXPECT_FALSE(tree->IsDragging());
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, RightOf(pageTwo) + QPoint(0, 3));
    EXPECT_EQ(Children("page", "page_two"), QStringList{"logo"});
    EXPECT_FALSE(doc.IsModified());

    // The next press drags again.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, OnLabel(box));
    QTest::mouseMove(tree->viewport(), RightOf(pageTwo));
    EXPECT_TRUE(tree->IsDragging());
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, RightOf(pageTwo));
    EXPECT_EQ(Children("page", "page_two"), (QStringList{"logo", "box"}));
}

TEST_F(ProjectTreeTest, NoDragWithoutTheDragFeature)
{
    Open(kResource);
    QTreeWidgetItem* textA = Item(ResPath("texts", {"text", "text_a"}));
    // Without the drag feature in this tab's mask, moving past the drag distance starts nothing.
    DragFrom(textA, OnLabel(Item(ResPath("fonts"))));
    EXPECT_FALSE(tree->IsDragging());
    Release(OnLabel(Item(ResPath("fonts"))));
}

// Renders each tab's tree for a look by eye (the images land beside the test program).
TEST_F(ProjectTreeTest, Screenshot)
{
    const std::pair<TabSetup, const char*> tabs[] = {
        {kApplication, "tree_application.png"}, {kResource, "tree_resource.png"}, {kEventAction, "tree_event.png"}};
    // The images are saved next to the test program, one per tab.
    for (const auto& [setup, file] : tabs) {
        Open(setup);
        // With the refresher detached, no hint rebuilds the tree between selecting the first child
        // and grabbing the window.
        doc.RemoveObserver(refresher.get());
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        EXPECT_TRUE(window->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(file)));
    }
}

class CyclicTreeTest : public ProjectTreeTest
{
protected:
    // ProjectFile is overridden so the fixture loads a project whose containers link each other.
    QString ProjectFile() const override { return QStringLiteral("cyclic.xml"); }
};

TEST_F(CyclicTreeTest, AFileWithALinkCycleFillsOnce)
{
    Open(kApplication);
    // loop_a and loop_b contain each other. The fill shows loop_a once more as a leaf and stops
    // there, so the cycle does not recurse forever.
    EXPECT_EQ(Dump(tree->topLevelItem(0)),
              "proj proj\n"
              "  pages pages\n"
              "    page page_1\n"
              "      container loop_a\n"
              "        container loop_b\n"
              "          container loop_a\n");
}

TEST_F(CyclicTreeTest, ContainersSharingTheirChildrenLevelAfterLevelFillABoundedTree)
{
    // Two containers per level, each holding both of the next level: 2^21 paths from the page.
    const int levels = 20;
    // Names such as "lat0a" and "lat19b", one pair per level.
    auto name = [](int level, char side) { return QStringLiteral("lat%1%2").arg(level).arg(QLatin1Char(side)); };
    for (int level = 0; level < levels; ++level) {
        for (char side : {'a', 'b'}) {
            // Each container gets both an entity and a relation node before any link is made.
            ASSERT_TRUE(doc.AddEntityFromTemplate("container", name(level, side)));
            ASSERT_TRUE(doc.CreateRelationNode("container", name(level, side), false));
        }
    }
    // Every container of one level links to both containers of the next level. Only lat0a hangs
    // under page_1, so the number of paths doubles at each level below it.
    for (int level = 0; level + 1 < levels; ++level)
        for (char side : {'a', 'b'})
            for (char child : {'a', 'b'})
                ASSERT_TRUE(doc.LinkChild("container", name(level, side), "container", name(level + 1, child)));
    ASSERT_TRUE(doc.LinkChild("page", "page_1", "container", name(0, 'a')));

    Open(kApplication);
    // std::function allows the lambda to call itself to count every item under the root.
    std::function<int(const QTreeWidgetItem*)> count = [&](const QTreeWidgetItem* item) {
        int n = 1;
        for (int i = 0; i < item->childCount(); ++i)
            n += count(item->child(i));
        return n;
    };
    // The +1 allows for the root item itself.
    EXPECT_LE(count(tree->topLevelItem(0)), kMaxExpandedElements + 1);
    // The fill stops; it does not cut the first branch short.
    const QList<QTreeWidgetItem*> found = tree->findItems("lat0a", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    int depth = 1;
    // Following first children from lat0a counts lat0a through lat19a, which is 20 items. The
    // bounded fill still reaches the bottom of its first branch.
    for (const QTreeWidgetItem* item = found.first(); item->childCount() > 0; item = item->child(0))
        ++depth;
    EXPECT_EQ(depth, levels);
}

TEST_F(ProjectTreeTest, AChainOfTimersLinkedEachUnderTheOneBeforeFillsAtAnyDepth)
{
    // Built as text: a chain of timers hangs below the timer collection.
    const int length = 50000;
    // The fixture file is read as text and spliced: 50000 timer entities go before T3's
    // attributes, their links before T3's element list, and chain0 is appended to the timer
    // collection.
    QFile fixture(TreeFixture(ProjectFile()));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(fixture.readAll());
    QString entities, links;
    for (int i = 0; i < length; ++i) {
        const QString name = QStringLiteral("chain%1").arg(i);
        entities += QStringLiteral("<%1><attr><name><value>%1</value></name></attr></%1>\n").arg(name);
        // Each timer links the next one, and the last has an empty element list.
        links += i + 1 < length ? QStringLiteral("<%1><element><chain%2/></element></%1>\n").arg(name).arg(i + 1)
                                : QStringLiteral("<%1><element/></%1>\n").arg(name);
    }
    text.replace("<T3><attr>", entities + "<T3><attr>");
    text.replace("<T3><element>", links + "<T3><element>");
    text.replace("<T1/><T2/><T3/></element></timer_actions>", "<T1/><T2/><T3/><chain0/></element></timer_actions>");
    QTemporaryDir dir;
    QFile deep(dir.filePath("deep.xml"));
    ASSERT_TRUE(deep.open(QIODevice::WriteOnly));
    deep.write(text.toUtf8());
    deep.close();
    // The spliced project is written to a temporary directory and opened in place of the fixture.
    ASSERT_TRUE(doc.OnOpenDocument(deep.fileName()));

    Open(kEventAction);
    // value(0) yields nullptr when nothing matches, which the ASSERT_NE then catches.
    QTreeWidgetItem* item = tree->findItems("chain0", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(item, nullptr);
    // Walks first children down to the deepest item the fill created.
    for (; item->childCount() > 0; item = item->child(0))
        ;
    // The tree stops at a depth the item view can lay out, shows the deepest node, and says so once.
    tree->setCurrentItem(item);
    // The shown depth must be at least 1000 and below 50000, so the chain is cut. chain0 sits at
    // level 3: a level of 1003, for example, must show chain1000.
    const int shownDepth = tree->CalculateLevel();
    EXPECT_GE(shownDepth, 1000);
    EXPECT_LT(shownDepth, length);
    EXPECT_EQ(item->text(0), QStringLiteral("chain%1").arg(shownDepth - 3));
    // Cutting the chain posts exactly one message.
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages.first().contains("too large to show in full")) << sink.messages.first().toStdString();
    tree->ExpandAll();
    QApplication::processEvents();
    // A rebuild keeps the expanded chain and tells nothing again.
    doc.NotifyElementLinked("timer_action", "T3", "set_action", "set_1");
    QApplication::processEvents();
    EXPECT_TRUE(tree->findItems("chain0", Qt::MatchExactly | Qt::MatchRecursive).value(0)->isExpanded());
    EXPECT_EQ(sink.messages.size(), 1);
}

} // namespace
