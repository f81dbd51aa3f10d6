/*
 * Tests for the main window's frame built by the application fixture: the menu bar and its command
 * ids against an expected table, the toolbar's buttons, icons and enabled states, the status bar
 * labels and the view toggles. Further tests cover the about box shown through the scripted modal
 * recorder, keyboard splitting of the panes, focus moves between panes, the template-file check,
 * and the Tool Status check kept in step with the toolbar. Each test acts through `Trigger` or
 * direct calls on `Frame()` and checks the widgets' resulting state.
 */
#include "ui/UiFixture.h"

#include "ui/Commands.h"
#include "ui/FormViewInfoRight.h"
#include "ui/NaviViewLeft.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

// One visible menu entry: its top-level menu title, the item text with the shortcut after a tab,
// and the command id kept in the action's data; separators have a null text and id 0.
struct CExpectedItem
{
    const char* menu;
    const char* text; // nullptr: separator
    int id;
};

// The menu as the user sees it, in order.
const CExpectedItem kExpectedMenu[] = {
    {"File(&F)", "New(&N)\tCtrl+N", 57600},
    {"File(&F)", "Open(&O)...\tCtrl+O", 57601},
    {"File(&F)", "Save(&S)\tCtrl+S", 57603},
    {"File(&F)", "Save As(&A)\tCtrl+A", 57604},
    {"File(&F)", "Generate Code(&G)\tCtrl+G", 32797},
    {"File(&F)", nullptr, 0},
    {"File(&F)", "最近文件", 57616},
    {"File(&F)", nullptr, 0},
    {"File(&F)", "Exit(&X)", 57665},
    {"View(&V)", "Tool Status(&T)", 59392},
    {"View(&V)", "Status Bar(&S)", 59393},
    {"View(&V)", "Bar(&P)", 57653},
    {"Help(&H)", "About(&A)...", 57664},
};

} // namespace

TEST_F(CUiTest, MenuHasEveryCommandInOrder)
{
    // The recent-file entries are rebuilt from a list this test creates with `kRecentFileCount`
    // slots, so the visible items do not depend on files other tests opened.
    Frame()->UpdateRecentFileMenu(CRecentFileList(kRecentFileCount));
    QList<CExpectedItem> seen;
    QStringList menus;
    // First pass: every visible entry is either a separator or carries a nonzero id, and
    // `FindAction` returns that same action for its id.
    for (QAction* top : Frame()->menuBar()->actions()) {
        menus << top->text();
        for (QAction* item : top->menu()->actions()) {
            if (!item->isVisible())
                continue;
            const QByteArray text = item->text().toUtf8();
            EXPECT_TRUE(item->isSeparator() || item->data().toInt() != 0);
            if (item->isSeparator())
                continue;
            EXPECT_EQ(Frame()->FindAction(item->data().toInt()), item);
        }
    }
    EXPECT_EQ(menus, QStringList({"File(&F)", "View(&V)", "Help(&H)"}));
    int index = 0;
    // Second pass: the visible entries are matched in order against `kExpectedMenu`. Hidden
    // actions are skipped, as in the first pass, and the bound is asserted before each table read.
    for (QAction* top : Frame()->menuBar()->actions())
        for (QAction* item : top->menu()->actions()) {
            if (!item->isVisible())
                continue;
            ASSERT_LT(index, int(std::size(kExpectedMenu)));
            const CExpectedItem& expected = kExpectedMenu[index++];
            EXPECT_EQ(top->text(), QString::fromUtf8(expected.menu));
            if (expected.text == nullptr) {
                EXPECT_TRUE(item->isSeparator()) << index;
                continue;
            }
            EXPECT_EQ(item->text(), QString::fromUtf8(expected.text));
            EXPECT_EQ(item->data().toInt(), expected.id);
            // Each command action is named "command_" followed by its id.
            EXPECT_EQ(item->objectName(), QStringLiteral("command_%1").arg(expected.id));
        }
    // The count must match the table, so a missing trailing entry fails too.
    EXPECT_EQ(index, int(std::size(kExpectedMenu)));
}

TEST_F(CUiTest, ToolbarHasThirteenButtonsWithTheEightWithoutHandlerDisabled)
{
    const QList<QAction*> buttons = Frame()->ToolbarActions();
    ASSERT_EQ(buttons.size(), 13);
    // Several blank buttons share one id. Only the first five buttons are enabled, which leaves
    // eight of the thirteen disabled.
    const QList<int> expectedIds = {57600, 57601, 57603, 32824, 57664, 32819, 32819,
                                    32819, 32819, 32820, 32821, 32822, 32819};
    int disabled = 0;
    for (int i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->data().toInt(), expectedIds[i]);
        EXPECT_FALSE(buttons[i]->icon().isNull());
        if (!buttons[i]->isEnabled())
            ++disabled;
        EXPECT_EQ(buttons[i]->isEnabled(), i < 5) << i;
    }
    EXPECT_EQ(disabled, 8);
    EXPECT_EQ(Frame()->ToolBar()->iconSize(), QSize(24, 24));
    EXPECT_EQ(buttons[3]->toolTip(), "Generate C");
}

// An odd width of 1001 must give the left pane 500, the rounded-down half.
TEST_F(CUiTest, FrameOf1001PixelsGivesLeftPaneOf500)
{
    Frame()->resize(1001, 700);
    Frame()->SplitPanes(1001);
    EXPECT_EQ(Frame()->Splitter()->sizes().value(0), 500);
}

TEST_F(CUiTest, ToolbarImagesAreMaskedByTheBitmapsCornerColour)
{
    const QList<QAction*> buttons = Frame()->ToolbarActions();
    for (int i = 0; i < 5; ++i) {
        const QImage image = buttons[i]->icon().pixmap(24, 24).toImage();
        ASSERT_EQ(image.size(), QSize(24, 24));
        // The bottom-left pixel must be fully transparent. More than 40 fully opaque pixels show
        // that the mask did not wipe out the whole picture.
        EXPECT_EQ(qAlpha(image.pixel(0, 23)), 0) << i;
        int opaque = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                opaque += qAlpha(image.pixel(x, y)) == 255;
        EXPECT_GT(opaque, 40) << i;
    }
    // The blank buttons show nothing.
    EXPECT_EQ(qAlpha(buttons[5]->icon().pixmap(24, 24).toImage().pixel(12, 12)), 0);
}

TEST_F(CUiTest, StatusBarShowsReadyAndTheThreeIndicators)
{
    QStringList texts;
    // The ready text and the three indicators are `QLabel` children of the status bar.
    for (QLabel* label : Frame()->statusBar()->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Ready"));
    for (const char* indicator : {"Capital", "Number", "Scroll"})
        EXPECT_TRUE(texts.contains(indicator)) << indicator;
    // Each view command is triggered twice, so the bar is hidden and then shown again, and the
    // frame ends as it started.
    Trigger(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(Frame()->statusBar()->isVisible());
    Trigger(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(Frame()->statusBar()->isVisible());
    Trigger(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(Frame()->ToolBar()->isVisible());
    Trigger(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(Frame()->ToolBar()->isVisible());
}

TEST_F(CUiTest, AboutBoxRunsModallyThroughTheSeam)
{
    Trigger(ID_APP_ABOUT);
    // The scripted seam records the modal dialog's title instead of running it, so the test does
    // not block.
    EXPECT_EQ(Scripted().modalTitles, QStringList({"About Zorvane LCD"}));
}

TEST_F(CUiTest, KeyboardSplitMovesWithArrowsAndEscPutsItBack)
{
    Frame()->resize(1001, 700);
    Frame()->SplitPanes(1001);
    // Key events are sent directly to the frame with `sendEvent`, so they are handled
    // synchronously before the next check.
    auto press = [](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(Frame(), &event);
    };
    Trigger(ID_WINDOW_SPLIT);
    ASSERT_TRUE(Frame()->IsKeyboardSplitting());
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_GT(Frame()->Splitter()->sizes().value(0), 500);
    // Escape leaves splitting mode and puts the split back at the 500 it had on entry; Return,
    // further down, keeps the moved position.
    press(Qt::Key_Escape);
    EXPECT_FALSE(Frame()->IsKeyboardSplitting());
    EXPECT_EQ(Frame()->Splitter()->sizes().value(0), 500);

    Trigger(ID_WINDOW_SPLIT);
    press(Qt::Key_Left);
    press(Qt::Key_Return);
    EXPECT_FALSE(Frame()->IsKeyboardSplitting());
    EXPECT_LT(Frame()->Splitter()->sizes().value(0), 500);
}

TEST_F(CUiTest, NextAndPreviousPaneMoveTheFocusAcross)
{
    // The frame is made the active window so that the focus moves done by the pane commands take
    // effect.
    Frame()->activateWindow();
    QApplication::setActiveWindow(Frame());
    Frame()->LeftView()->Tabs()->setFocus();
    Trigger(ID_NEXT_PANE);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == Frame()->RightView() || Frame()->RightView()->isAncestorOf(focus));
    Trigger(ID_PREV_PANE);
    EXPECT_TRUE(Frame()->LeftView()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(Action(ID_NEXT_PANE)->shortcuts().contains(QKeySequence("F6")));
}

TEST_F(CUiTest, MissingTemplateFileIsNamed)
{
    QTemporaryDir empty;
    CMoxDoc doc;
    doc.SetTemplateFolder(empty.path());
    EXPECT_FALSE(CMoxApp::CheckTemplateFiles(doc));
    // With an empty folder, `CheckTemplateFiles` reports the first missing file by name and
    // returns false.
    ASSERT_EQ(Messages().messages.size(), 1);
    EXPECT_TRUE(Messages().messages[0].contains("xmlBaseElement.xml"));

    ASSERT_TRUE(QFile::copy(ZL_DATA_DIR "/xmlBaseElement.xml", empty.filePath("xmlBaseElement.xml")));
    EXPECT_FALSE(CMoxApp::CheckTemplateFiles(doc));
    // Once the first file exists, the latest message names the next missing file; `last()` is used
    // because the earlier message is still in the list.
    EXPECT_TRUE(Messages().messages.last().contains("hmi_prj_stand.xml"));
    ASSERT_TRUE(QFile::copy(ZL_DATA_DIR "/hmi_prj_stand.xml", empty.filePath("hmi_prj_stand.xml")));
    EXPECT_TRUE(CMoxApp::CheckTemplateFiles(doc));
}

TEST_F(CUiTest, ToolStatusCheckFollowsTheToolbarHiddenFromItsOwnMenu)
{
    QAction* toolStatus = Action(ID_VIEW_TOOLBAR);
    ASSERT_TRUE(toolStatus->isChecked());
    // The window's right-click menu over the toolbar hides it through the toolbar's own action.
    Frame()->ToolBar()->toggleViewAction()->trigger();
    EXPECT_TRUE(Frame()->ToolBar()->isHidden());
    EXPECT_FALSE(toolStatus->isChecked());
    Trigger(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(Frame()->ToolBar()->isHidden());
    EXPECT_TRUE(toolStatus->isChecked());
}
