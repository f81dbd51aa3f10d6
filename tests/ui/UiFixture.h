/*
 * Builds the real main window once per test program. Before each test it copies a sample project
 * into a fresh temporary folder and opens it, failing the test if opening produced any message.
 * The message sink and the choosers are function-local statics installed for the whole suite.
 * SetUp replaces their contents, so answers scripted by one test never reach the next. The helpers
 * reach tree pages, grids and actions the way a user does, by clicks and triggered actions.
 */
#pragma once
// The window's test fixture: the real main window, built once per test program, with a copy
// of a sample project opened for each test, and scripted answers for the message and
// chooser seams.

#include "model/MoxDoc.h"
#include "platform/MessageSink.h"
#include "ui/Choosers.h"
#include "ui/MainFrame.h"
#include "ui/MoxApp.h"
#include "ui/MyGrid.h"
#include "ui/NaviViewLeft.h"
#include "ui/ProjectTreeCtrl.h"
#include "ui/TreePage.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

class CUiTest : public ::testing::Test
{
public:
    static CRecordingMessageSink& Messages()
    {
        // A function-local static, so the sink outlives every test and keeps the address handed to
        // SetMessageSink.
        static CRecordingMessageSink sink;
        return sink;
    }
    static CScriptedChoosers& Scripted()
    {
        static CScriptedChoosers choosers;
        return choosers;
    }
    static CMoxApp* App() { return CMoxApp::Instance(); }
    static CMainFrame* Frame() { return App()->GetMainFrame(); }
    static CMoxDoc* Doc() { return App()->GetDocument(); }

protected:
    // Runs once per suite. InitInstance is called only when no main frame exists yet, so a later
    // suite in the same program reuses the window.
    static void SetUpTestSuite()
    {
        SetMessageSink(&Messages());
        SetChoosers(&Scripted());
        if (Frame() == nullptr) {
            ASSERT_TRUE(App()->InitInstance({}));
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Assigning fresh objects keeps the addresses the seams were given while discarding
        // earlier answers, calls and messages.
        Messages() = CRecordingMessageSink();
        Scripted() = CScriptedChoosers();
        m_projectPath = m_dir.filePath(QStringLiteral("sample.xml"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZL_FIXTURES_DIR "/sim/run_project.xml"), m_projectPath));
        // The fixture file may be read-only in the source tree. Granting owner write lets Save
        // overwrite the copy.
        QFile::setPermissions(m_projectPath, QFile::ReadOwner | QFile::WriteOwner);
        // A modified document raises the save prompt on opening, as the file tests show. Clearing
        // the flag keeps this open silent, so the empty-message check below holds.
        Doc()->SetModifiedFlag(false);
        ASSERT_TRUE(App()->OpenDocumentFile(m_projectPath));
        // Any message from opening fails the test and prints every message, one per line.
        ASSERT_TRUE(Messages().messages.isEmpty()) << Messages().messages.join('\n').toStdString();
    }

    // Clears the flag on the shared document so that the next test's open does not stop at a save
    // prompt.
    void TearDown() override { Doc()->SetModifiedFlag(false); }

public:
    static QAction* Action(int id) { return Frame()->FindAction(id); }
    // Runs a command as its menu item or accelerator would.
    static void Trigger(int id)
    {
        QAction* action = Action(id);
        ASSERT_NE(action, nullptr) << id;
        // trigger does nothing on a disabled action. Asserting enabled first makes a disabled
        // command fail the test instead of passing unnoticed.
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }

    // The tree pages, as a user reaches them.
    static CTreePage* Page(int tab) { return Frame()->LeftView()->TreePage(tab); }
    static CMyGrid* Grid(int tab) { return Page(tab)->PropertyGrid(); }
    static void ShowTab(int tab) { Frame()->LeftView()->Tabs()->setCurrentIndex(tab); }
    static QTreeWidgetItem* TreeItem(int tab, const QString& name)
    {
        const QList<QTreeWidgetItem*> items =
            Page(tab)->ProjectTree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        // Gives the first match in tree order, or null when no item has exactly that text.
        return items.isEmpty() ? nullptr : items.first();
    }
    static void ClickTreeItem(int tab, const QString& name)
    {
        CProjectTreeCtrl* tree = Page(tab)->ProjectTree();
        QTreeWidgetItem* item = TreeItem(tab, name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        tree->scrollToItem(item);
        // Scrolling first brings the item into the viewport, so the centre of its rectangle is
        // where the click lands.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    // The grid row whose title is title; -1 when none.
    static int RowTitled(CMyGrid* grid, const QString& title)
    {
        // Starts at row 1, so row 0 is never matched. The first row with the title wins.
        for (int row = 1; row < grid->rowCount(); ++row)
            if (const QTableWidgetItem* cell = grid->item(row, GRID_COL_TITLE); cell && cell->text() == title)
                return row;
        return -1;
    }
    static void ClickCell(CMyGrid* grid, int row, int col)
    {
        const QPoint centre = grid->visualRect(grid->model()->index(row, col)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    }
    static QLineEdit* OpenEditor(CMyGrid* grid, int row)
    {
        // A single click makes the cell current before the double click opens its editor. The cast
        // gives null when the open editor is not a line edit.
        ClickCell(grid, row, GRID_COL_VALUE);
        const QPoint centre = grid->visualRect(grid->model()->index(row, GRID_COL_VALUE)).center();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
        return qobject_cast<QLineEdit*>(grid->CurrentEditor());
    }
    // Saves a picture of the main window where the tests leave theirs.
    static void SaveScreenshot(const QString& name)
    {
        QDir().mkpath(QStringLiteral(ZL_TEST_OUTPUT_DIR));
        // Grabs the whole frame as it is painted now. The save fails the test, without stopping
        // it, when the file cannot be written.
        EXPECT_TRUE(Frame()->grab().save(QStringLiteral(ZL_TEST_OUTPUT_DIR "/") + name));
    }

protected:
    QTemporaryDir m_dir;
    QString m_projectPath;
};
