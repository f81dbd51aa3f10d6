// The project trees inside the real main window: the tab pages host them, the navigation
// view rebuilds them after hints, and their keys come before the window's accelerators.
#include "ui/UiFixture.h"

#include "model/ModelTypes.h"
#include "ui/MainFrame.h"
#include "ui/NaviViewLeft.h"
#include "ui/ProjectTreeCtrl.h"
#include "ui/TreeMenu.h"
#include "ui/TreePage.h"

#include <QCryptographicHash>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>

namespace {

// Before each test the fixture opens a private copy of the tree fixture project, so tests may
// modify the document and its file freely.
class TreeInWindowTest : public CUiTest
{
protected:
    // The tree's own fixture: a project with every collection node, as the template makes them.
    void SetUp() override
    {
        CUiTest::SetUp();
        m_projectPath = m_dir.filePath(QStringLiteral("tree.xml"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZL_FIXTURES_DIR "/tree/project.xml"), m_projectPath));
        // The copy is made owner-writable so that saving it works even when the fixture file is
        // read-only.
        QFile::setPermissions(m_projectPath, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(App()->OpenDocumentFile(m_projectPath));
    }
    // ShowTree switches the left pane to the given tab and activates the frame, waiting until it
    // is active. It then focuses that tab's tree, so key clicks go through the real window and
    // return the tree.
    CProjectTreeCtrl* ShowTree(int tab)
    {
        CNaviViewLeft* navi = Frame()->LeftView();
        navi->Tabs()->setCurrentIndex(tab);
        Frame()->activateWindow();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(Frame()));
        CProjectTreeCtrl* tree = navi->TreePage(tab)->ProjectTree();
        tree->setFocus();
        return tree;
    }
    // ProjectFileHash returns the SHA-1 of the file on disk. Comparing it before and after a key
    // press shows whether anything wrote the project.
    QByteArray ProjectFileHash()
    {
        QFile file(m_projectPath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    }
};

TEST_F(TreeInWindowTest, F5InTheResourceTabOnTextsRefusesAFont)
{
    CProjectTreeCtrl* tree = ShowTree(TAB_RESOURCE);
    // Paths alternate kind and name for each level, here the resource root and then its texts
    // collection.
    tree->SelectPath({"resource", "resource", "texts", "texts"});
    QTest::keyClick(tree, Qt::Key_F5);
    // F5 on the texts collection refuses to add a font there and reports it through the message
    // sink instead.
    EXPECT_EQ(Messages().messages, QStringList{"Not add font node at texts"});
}

TEST_F(TreeInWindowTest, CtrlSInTheTreeDoesNotSaveTheProject)
{
    CProjectTreeCtrl* tree = ShowTree(TAB_APPLICATION);
    // The document is marked modified so that a save would show twice: the flag would clear and
    // the file's hash would change. Neither may happen from inside the tree.
    Doc()->SetModifiedFlag(true);
    const QByteArray before = ProjectFileHash();
    QTest::keyClick(tree, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(ProjectFileHash(), before);

    // Elsewhere in the window the same keys save.
    auto* help = Frame()->LeftView()->TreePage(TAB_APPLICATION)->findChild<QPlainTextEdit*>();
    ASSERT_NE(help, nullptr);
    help->setFocus();
    QTest::keyClick(help, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(TreeInWindowTest, APasteIntoAPageShowsTheElementTwice)
{
    CProjectTreeCtrl* tree = ShowTree(TAB_APPLICATION);
    const QStringList pageTwo{"proj", "proj", "pages", "pages", "page", "page_two"};
    tree->SelectPath({"proj", "proj", "pages", "pages", "page", "page_main", "text", "text_a"});
    // text_a is copied from page_main and pasted onto page_two.
    QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
    tree->SelectPath(pageTwo);
    // The child count is taken before the paste; the pasted element must appear as the new last
    // child, at index `before`.
    const int before = tree->currentItem()->childCount();
    QTest::keyClick(tree, Qt::Key_V, Qt::ControlModifier);
    // On failure the collected messages are printed joined by '|'.
    EXPECT_TRUE(Messages().messages.isEmpty()) << Messages().messages.join('|').toStdString();

    QTreeWidgetItem* page = tree->SelectPath(pageTwo);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->childCount(), before + 1);
    EXPECT_EQ(page->child(before)->text(0), "text_a");
    // The original text_a is still under page_main, so the paste copied rather than moved it.
    EXPECT_NE(tree->FindChildItem(tree->SelectPath({"proj", "proj", "pages", "pages", "page", "page_main"}), "text",
                                  "text_a"),
              nullptr);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(TreeInWindowTest, TheTreesFollowTheDocumentsSelection)
{
    CProjectTreeCtrl* tree = ShowTree(TAB_APPLICATION);
    QStringList path;
    Doc()->GetAppSelPath(path);
    // Showing the Application tab already stored a selection path in the document, so the path is
    // not empty before any click.
    ASSERT_FALSE(path.isEmpty()); // showing the tab selected its root
    tree->SelectPath({"proj", "proj", "pages", "pages", "page", "page_two"});
    Doc()->GetAppSelPath(path);
    EXPECT_EQ(path, (QStringList{"proj", "proj", "pages", "pages", "page", "page_two"}));

    // A selection made elsewhere (the preview) reaches the tree.
    Doc()->SetAppSelection({"proj", "proj", "pages", "pages", "page", "page_main"}, true);
    QStringList selected;
    tree->GetItemPath(tree->currentItem(), selected);
    EXPECT_EQ(selected, (QStringList{"proj", "proj", "pages", "pages", "page", "page_main"}));
}

TEST_F(TreeInWindowTest, TheFirstVisitToATabKeepsTheApplicationSelection)
{
    CProjectTreeCtrl* tree = ShowTree(TAB_APPLICATION);
    const QStringList textA{"proj", "proj", "pages", "pages", "page", "page_main", "text", "text_a"};
    tree->SelectPath(textA);
    // The click on the selected item gives the tree focus the way a user would, which the next
    // assertion checks.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(tree->currentItem()).center());
    ASSERT_TRUE(tree->hasFocus());
    QTabBar* tabs = Frame()->LeftView()->Tabs()->tabBar();
    const auto clickTab = [tabs](int tab) {
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
    };
    const auto selectedIn = [](int tab) {
        QStringList path;
        Frame()->LeftView()->TreePage(tab)->ProjectTree()->GetItemPath(
            Frame()->LeftView()->TreePage(tab)->ProjectTree()->currentItem(), path);
        return path;
    };

    // Each tab seen for the first time selects its own root, and only its own.
    const struct
    {
        int tab;
        QStringList root;
        // Each visit names the document getter that holds the stored selection path for that tab.
        void (CMoxDoc::*stored)(QStringList&) const;
    } visits[] = {
        {TAB_RESOURCE, {"resource", "resource"}, &CMoxDoc::GetResSelPath},
        {TAB_EVENT_ACTION, {"action_list", "action_list"}, &CMoxDoc::GetEventSelPath},
    };
    for (const auto& visit : visits) {
        clickTab(visit.tab);
        // A real click on the tab bar is used, and the document's tab mode must follow it.
        ASSERT_EQ(Doc()->GetTabMode(), visit.tab);
        QStringList stored;
        (Doc()->*visit.stored)(stored);
        EXPECT_EQ(stored, visit.root) << visit.tab;
        EXPECT_EQ(selectedIn(visit.tab), visit.root) << visit.tab;

        // Going back to Application must keep text_a both in the document and in the tree; the
        // first visit to another tab must not overwrite it.
        clickTab(TAB_APPLICATION);
        ASSERT_EQ(Doc()->GetTabMode(), TAB_APPLICATION);
        Doc()->GetAppSelPath(stored);
        EXPECT_EQ(stored, textA) << visit.tab;
        EXPECT_EQ(selectedIn(TAB_APPLICATION), textA) << visit.tab;
        // The item is clicked again so that the next visit starts, like the first, from a tree
        // focused by the mouse.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(tree->currentItem()).center());
    }
}

} // namespace
