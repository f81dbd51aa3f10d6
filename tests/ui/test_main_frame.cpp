#include "ui/UiFixture.h"

#include "ui/Commands.h"
#include "ui/NaviViewLeft.h"

#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>

namespace {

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
    Frame()->UpdateRecentFileMenu(CRecentFileList(kRecentFileCount));
    QList<CExpectedItem> seen;
    QStringList menus;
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
            EXPECT_EQ(item->objectName(), QStringLiteral("command_%1").arg(expected.id));
        }
    EXPECT_EQ(index, int(std::size(kExpectedMenu)));
}

TEST_F(CUiTest, ToolbarHasThirteenButtonsWithTheEightWithoutHandlerDisabled)
{
    const QList<QAction*> buttons = Frame()->ToolbarActions();
    ASSERT_EQ(buttons.size(), 13);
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

TEST_F(CUiTest, FrameOf1001PixelsGivesLeftPaneOf500)
{
    Frame()->resize(1001, 700);
    Frame()->SplitPanes(1001);
    EXPECT_EQ(Frame()->Splitter()->sizes().value(0), 500);
}
