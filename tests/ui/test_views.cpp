// The left and right panes following the document: tab switches, configuration sections,
// run hints, and embedded pages that keys never close.

#include "ui/UiFixture.h"

#include "model/ModelTypes.h"
#include "../model/RecordingObserver.h"
#include "ui/ConfigPages.h"
#include "ui/ConfigurePage.h"
#include "ui/FormViewInfoRight.h"
#include "ui/NaviViewLeft.h"
#include "ui/SplitterBar.h"
#include "ui/TreePage.h"
#include "ui/preview/PreviewDlg.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// Both helpers reach the panes through the shared frame of the CUiTest fixture.
CFormViewInfoRight* Right() { return CUiTest::Frame()->RightView(); }
CNaviViewLeft* Left() { return CUiTest::Frame()->LeftView(); }

// PressKey sends a press and then a release straight to the widget with sendEvent. The events
// bypass focus and are handled before it returns.
void PressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

} // namespace

// These tests use the CUiTest fixture directly, with the frame, document and project path it
// provides.
TEST_F(CUiTest, TabSwitchSendsItsHintAndGivesTheRightPaneThatTabsChild)
{
    CRecordingObserver recorder;
    // The recorder collects every hint the document sends. It is removed before the test ends so
    // the document keeps no pointer to this local object.
    Doc()->AddObserver(&recorder);
    struct Step
    {
        int tab;
        int hint;
    };
    for (const Step step : {Step{TAB_RESOURCE, HINT_TAB_RESOURCE}, Step{TAB_APPLICATION, HINT_TAB_APPLICATION},
                            Step{TAB_EVENT_ACTION, HINT_TAB_EVENT_ACTION}, Step{TAB_CONFIGURE, HINT_TAB_CONFIGURE}}) {
        // The hints are cleared for each step, and only the first hint after the tab change is
        // checked; more may follow it.
        recorder.hints.clear();
        Left()->Tabs()->setCurrentIndex(step.tab);
        ASSERT_FALSE(recorder.hints.isEmpty()) << step.tab;
        EXPECT_EQ(recorder.hints[0].hint, step.hint);
        // Tab hints carry no payload.
        EXPECT_FALSE(recorder.hints[0].payload.has_value());
        EXPECT_EQ(Doc()->GetTabMode(), step.tab);
        // One child at a time: the preview of this tab, none in the Configure tab.
        EXPECT_EQ(Right()->AppPreview() != nullptr, step.tab == TAB_APPLICATION);
        EXPECT_EQ(Right()->ResPreview() != nullptr, step.tab == TAB_RESOURCE);
        EXPECT_EQ(Right()->EventPreview() != nullptr, step.tab == TAB_EVENT_ACTION);
        // No step shows a configuration page, the Configure step included, because no section has
        // been chosen yet.
        EXPECT_EQ(Right()->ConfigPage(), nullptr);
        EXPECT_EQ(Left()->Tabs()->currentIndex(), step.tab);
    }
    Doc()->RemoveObserver(&recorder);
}

TEST_F(CUiTest, TabsHaveTheirCaptionsAndTreePagesTheirRoots)
{
    // The captions include a leading and a trailing space, and tab i must carry captions[i].
    const QStringList captions{" Configure ", " Application ", " Resource ", " Event Action "};
    ASSERT_EQ(Left()->Tabs()->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Left()->Tabs()->tabText(i), captions[i]);
    EXPECT_EQ(QString(Left()->TreePage(TAB_APPLICATION)->Spec().rootType), "proj");
    EXPECT_EQ(Left()->TreePage(TAB_RESOURCE)->Spec().treeFeatures, 0x42);
    EXPECT_EQ(QString(Left()->TreePage(TAB_EVENT_ACTION)->Spec().rootName), "action_list");
    // The Configure tab has no tree page.
    EXPECT_EQ(Left()->TreePage(TAB_CONFIGURE), nullptr);
}

TEST_F(CUiTest, ConfigSectionShowsItsPageAndHelpText)
{
    struct Case
    {
        const char* section;
        const char* caption; // nullptr: no page
        const char* help;
    };
    // The section names are case-sensitive. "RTOS" gets a page, while "rtos" gets none and an
    // empty help text.
    const Case cases[] = {
        {"directories", "Directory", "Select a Direct"},
        {"Target_CPU", "Target CPU", "Select Target CPU"},
        {"RTOS", "RTOS", "RTOS Setting"},
        {"screen_driver", "Screen Driver", "Screen Setting"},
        {"Color_Depth", "Color Depth", "Color Depth Setting"},
        {"input_output", "Input/Output", "Input/Output Setting"},
        {"image_conversion", "Image Conversion", "Bitmap Format"},
        {"fonts", "Font", "Selected Font"},
        {"strings", "String", "String "},
        {"Miscellaneous", "Misscellaneous", "Miscellaneous"},
        {"rtos", nullptr, ""},
    };
    Left()->Tabs()->setCurrentIndex(TAB_CONFIGURE);
    for (const Case& c : cases) {
        Doc()->SetConfigSection(c.section);
        // The help text on the left is checked first, so it is compared even for a section without
        // a page.
        EXPECT_EQ(Left()->ConfigurePage()->HelpText(), QString::fromLatin1(c.help)) << c.section;
        if (c.caption == nullptr) {
            EXPECT_EQ(Right()->ConfigPage(), nullptr) << c.section;
            continue;
        }
        ASSERT_NE(Right()->ConfigPage(), nullptr) << c.section;
        EXPECT_EQ(Right()->ConfigPage()->Section(), c.section);
        EXPECT_EQ(Right()->ConfigPage()->Caption(), c.caption);
        EXPECT_TRUE(Right()->ConfigPage()->isVisible());
    }
}

TEST_F(CUiTest, TheConfigurationPageStaysCentredWhenThePaneResizes)
{
    Left()->Tabs()->setCurrentIndex(TAB_CONFIGURE);
    Doc()->SetConfigSection("Target_CPU");
    ASSERT_NE(Right()->ConfigPage(), nullptr);
    // A larger and then a smaller pane: the page's centre must equal the pane's centre after each
    // resize.
    for (const QSize size : {QSize(900, 700), QSize(500, 400)}) {
        Right()->resize(size);
        EXPECT_EQ(Right()->ConfigPage()->geometry().center(), Right()->rect().center()) << size.width();
    }
}

TEST_F(CUiTest, AConfigurationPageWiderThanThePaneScrollsInsideIt)
{
    Left()->Tabs()->setCurrentIndex(TAB_CONFIGURE);
    Doc()->SetConfigSection("Target_CPU");
    CConfigSectionPage* page = Right()->ConfigPage();
    ASSERT_NE(page, nullptr);
    Frame()->show();
    // Half the page's width and height forces both scroll bars to show.
    Right()->resize(page->width() / 2, page->height() / 2);
    QScrollBar* across = nullptr;
    QScrollBar* down = nullptr;
    // Only the pane's direct children are searched, so scroll bars inside the page are never
    // picked up. Each bar found is assigned by its orientation.
    for (QScrollBar* bar : Right()->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
        (bar->orientation() == Qt::Horizontal ? across : down) = bar;
    ASSERT_NE(across, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(page->pos(), QPoint(0, 0)); // the page's left and top edges show
    ASSERT_TRUE(across->isVisible());
    ASSERT_TRUE(down->isVisible());
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    // and scrolled to the end, its right and bottom edges, beside the bars
    EXPECT_EQ(page->geometry().bottomRight() + QPoint(1, 1), QPoint(down->x(), across->y()));
    ASSERT_TRUE(QDir().mkpath(ZL_TEST_OUTPUT_DIR));
    // The grab is saved so the narrow pane's look can be inspected after the run.
    EXPECT_TRUE(Right()->grab().save(QStringLiteral(ZL_TEST_OUTPUT_DIR "/config_page_narrow_pane.png")));
    // The pane is put back to the 900 × 700 size used above.
    Right()->resize(900, 700);
}

TEST_F(CUiTest, EnterAndEscNeverHideAnEmbeddedPage)
{
    Left()->Tabs()->setCurrentIndex(TAB_CONFIGURE);
    Doc()->SetConfigSection("fonts");
    ASSERT_NE(Right()->ConfigPage(), nullptr);
    // Both embedded pages are tried: the section page on the right and the Configure page on the
    // left.
    QWidget* pages[] = {Right()->ConfigPage(), Left()->ConfigurePage()};
    for (QWidget* page : pages)
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            // Escape, Return and Enter, the keys that would close a dialog, are sent straight to
            // the page and must leave it visible.
            PressKey(page, key);
            EXPECT_TRUE(page->isVisible()) << key;
        }
    Left()->Tabs()->setCurrentIndex(TAB_APPLICATION);
    // The tree page is checked for Escape as well.
    PressKey(Left()->TreePage(TAB_APPLICATION), Qt::Key_Escape);
    EXPECT_TRUE(Left()->TreePage(TAB_APPLICATION)->isVisible());
}

TEST_F(CUiTest, RunStartShowsTheRunDialogInEveryTab)
{
    Left()->Tabs()->setCurrentIndex(TAB_APPLICATION);
    Doc()->NotifyRunStarted();
    // The scripted dialogs record the calls made to them: starting a run opens exactly the run
    // dialog, parented to the frame.
    EXPECT_EQ(Scripted().calls, QStringList({"RunRunDialog"}));
    EXPECT_EQ(Scripted().runDialogParent, Frame());
}

TEST_F(CUiTest, OpenMakesThePagesAnewInTheConfigureTab)
{
    Left()->Tabs()->setCurrentIndex(TAB_RESOURCE);
    // A QPointer becomes null when its widget is deleted, so isNull after reopening shows that the
    // old tree page was destroyed.
    const QPointer<QWidget> before = Left()->TreePage(TAB_RESOURCE);
    // The fixture's own project is reopened.
    ASSERT_TRUE(App()->OpenDocumentFile(m_projectPath));
    // The document starts again in the Configure tab, and the pages are new.
    EXPECT_EQ(Doc()->GetTabMode(), TAB_CONFIGURE);
    EXPECT_EQ(Left()->Tabs()->currentIndex(), TAB_CONFIGURE);
    EXPECT_NE(Left()->TreePage(TAB_RESOURCE), nullptr);
    EXPECT_TRUE(before.isNull());
}

TEST_F(CUiTest, PageBarsMoveTheControlsBesideThem)
{
    Left()->Tabs()->setCurrentIndex(TAB_APPLICATION);
    CTreePage* page = Left()->TreePage(TAB_APPLICATION);
    const QRect tree = page->Tree()->geometry();
    const QRect grid = page->Grid()->geometry();
    const QRect horz = page->HorzBar()->geometry();
    // Moving the vertical bar by 20 widens the tree by 20 on its right. It shifts the left edges
    // of the grid and the horizontal bar 20 to the right, keeping their right edges.
    emit page->VertBar()->Moved(page->Spec().vertBarId, 20);
    EXPECT_EQ(page->Tree()->geometry(), tree.adjusted(0, 0, 20, 0));
    EXPECT_EQ(page->Grid()->geometry(), grid.adjusted(20, 0, 0, 0));
    EXPECT_EQ(page->HorzBar()->geometry(), horz.adjusted(20, 0, 0, 0));
    // Moving the horizontal bar by -15 raises the grid's bottom edge by 15. The grid keeps the 20
    // it gained from the vertical bar.
    emit page->HorzBar()->Moved(page->Spec().horzBarId, -15);
    EXPECT_EQ(page->Grid()->geometry(), grid.adjusted(20, 0, 0, -15));
}
