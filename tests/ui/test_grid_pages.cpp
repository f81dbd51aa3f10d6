// The property grids in the real main window: the tree pages fill theirs from the selection,
// show the clicked row's help, commit edits, and settle a pending edit before the tab or the
// tree selection moves; the configuration pages hold a grid of their section.

#include "PreviewCanvasFixture.h"
#include "UiFixture.h"

#include "model/PropertyErrors.h"
#include "model/RecordingObserver.h"
#include "ui/ConfigPages.h"
#include "ui/FormViewInfoRight.h"
#include "ui/MyGrid.h"
#include "ui/NaviViewLeft.h"
#include "ui/ProjectTreeCtrl.h"
#include "ui/SplitterBar.h"
#include "ui/TreePage.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QApplication>
#include <QTabWidget>
#include <QTest>

namespace {

// Rows of the fixture's elements.
constexpr int kNameRow = 2;        // text1
// Rows are counted in each element's own grid: width is row 14 in text1's grid but row 2 in
// text2's, so each constant fits only the element it names.
constexpr int kText1WidthRow = 14; // text1
constexpr int kText2WidthRow = 2;  // text2

// Fixture for the real main window: it copies the grid fixture project into the temporary folder
// `m_dir`, opens it in the application, registers `observer` with the document and shows the
// frame. The tests drive it through `CUiTest` helpers such as `ShowTab`, `ClickTreeItem`, `Grid`,
// `Page`, `OpenEditor` and `Messages`.
class GridPagesTest : public CUiTest
{
protected:
    void SetUp() override
    {
        CUiTest::SetUp();
        // The grid's fixture: an Application tree proj > pages > page1 > text1, text2, a
        // Resource tree with fonts and texts, and two configuration sections.
        const QString path = m_dir.filePath(QStringLiteral("grid_project.xml"));
        // The test works on a copy, so the edits it commits never touch the fixture file itself.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZL_FIXTURES_DIR "/ui/grid_project.xml"), path));
        // The copy may carry the fixture file's mode, so it is made owner-readable and
        // owner-writable whatever mode the source has.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(App()->OpenDocumentFile(path));
        // The observer is added only once the document is open, so it records only the hints this
        // document sends while the test runs.
        Doc()->AddObserver(&observer);
        // Room for the trees and grids to show what the tests click.
        Frame()->resize(1000, 720);
        Frame()->show();
    }
    void TearDown() override
    {
        // The observer is removed before the base teardown, so the document keeps no pointer to
        // this member once the fixture is destroyed.
        Doc()->RemoveObserver(&observer);
        CUiTest::TearDown();
    }

    // Reads the value stored in the document rather than the grid cell, so a test can tell a
    // refused edit (stored value kept) apart from what the grid shows.
    QString Width(const QString& text) { return Doc()->GetElementValue("text", text, "width"); }
    // Reads what the grid shows in the row's value column, which after a refused edit should match
    // the stored value again.
    QString ValueText(CMyGrid* grid, int row) { return grid->item(row, GRID_COL_VALUE)->text(); }

    // Collects the hints the document sends; tests clear it before the step whose hints they
    // check.
    CRecordingObserver observer;
};

TEST_F(GridPagesTest, ATreeClickFillsTheTabsGridAndAClickShowsTheRowsHelp)
{
    ShowTab(TAB_APPLICATION);
    ClickTreeItem(TAB_APPLICATION, "text1");
    CMyGrid* grid = Grid(TAB_APPLICATION);
    // text1's grid has 17 rows, which places the name on `kNameRow` and the width on
    // `kText1WidthRow`.
    ASSERT_EQ(grid->rowCount(), 17);
    EXPECT_EQ(ValueText(grid, kNameRow), "text1");
    EXPECT_EQ(grid->FilledFor(), (CGridElement{"text", "text1"}));
    // The click goes to the title column, which selects the row without opening its editor; the
    // page's help box then shows that row's help.
    const QPoint title = grid->visualRect(grid->model()->index(kNameRow, GRID_COL_TITLE)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(Page(TAB_APPLICATION)->HelpText(), "Text name.");
    SaveScreenshot(QStringLiteral("grid_application_page.png"));
}

TEST_F(GridPagesTest, ARefusedEditInThePageGridShowsTheStoredValueAgain)
{
    ShowTab(TAB_APPLICATION);
    ClickTreeItem(TAB_APPLICATION, "text2");
    CMyGrid* grid = Grid(TAB_APPLICATION);
    QLineEdit* line = OpenEditor(grid, kText2WidthRow);
    ASSERT_NE(line, nullptr);
    line->setText("1a");
    // `EndEdit` commits at once: "1a" fails the integer check, so the message is raised, the
    // document keeps 50 and the cell is filled back with 50.
    grid->EndEdit();
    EXPECT_EQ(Messages().messages, QStringList{"Int number only contain '-' and numberic"});
    EXPECT_EQ(Width("text2"), "50");
    EXPECT_EQ(ValueText(grid, kText2WidthRow), "50");
}

// The page grid's priority: a value outside the range Generate takes is refused in Generate's
// words and shown as stored again.
TEST_F(GridPagesTest, APagePriorityOutsideItsRangeIsRefusedInThePageGrid)
{
    ShowTab(TAB_APPLICATION);
    ClickTreeItem(TAB_APPLICATION, "page1");
    CMyGrid* grid = Grid(TAB_APPLICATION);
    // The row is found by its title rather than a constant, because page1's grid lays out its rows
    // differently from the text grids.
    const QList<QTableWidgetItem*> titles = grid->findItems("priority", Qt::MatchExactly);
    ASSERT_EQ(titles.size(), 1);
    const int row = titles.first()->row();
    QLineEdit* line = OpenEditor(grid, row);
    ASSERT_NE(line, nullptr);
    line->setText("300");
    grid->EndEdit();
    // 300 is above the upper bound 254, so the value is refused and page1 keeps its stored
    // priority of 1.
    EXPECT_EQ(Messages().messages, QStringList{"page page1 priority \"300\" is outside 0 to 254!"});
    EXPECT_EQ(Doc()->GetElementValue("page", "page1", "priority"), "1");
    EXPECT_EQ(ValueText(grid, row), "1");
    SaveScreenshot(QStringLiteral("grid_page_priority.png"));
    Messages().messages.clear();
}

// The project's grid: a layer size below 0 or left empty, and a frame rate the device's 8 bits
// cannot hold, are refused in Generate's words, not stored.
TEST_F(GridPagesTest, ProjectSettingsGenerateRefusesAreRefusedInTheProjectGrid)
{
    // This test needs a project with layers and a frame rate, so it opens the standard project
    // template instead of the grid fixture.
    const QString path = m_dir.filePath(QStringLiteral("layers_project.xml"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZL_DATA_DIR "/hmi_prj_stand.xml"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // The observer is taken off before the new document opens and put back after it, so it stays
    // registered once, with whatever `Doc()` returns after the reopen.
    Doc()->RemoveObserver(&observer);
    ASSERT_TRUE(App()->OpenDocumentFile(path));
    Doc()->AddObserver(&observer);
    ShowTab(TAB_APPLICATION);
    ClickTreeItem(TAB_APPLICATION, "proj");
    CMyGrid* grid = Grid(TAB_APPLICATION);
    const struct
    {
        const char* title; // the first row of that title: layer 1's width
        const char* key;
        const char* value;
        const char* message;
        const char* stored;
    } refused[] = {
        {"Width", "layer1_width", "-1", "Layer 1 width \"-1\" is outside 0 to 65535!", "320"},
        {"Width", "layer1_width", "", "Layer 1 width \"\" is not a number!", "320"},
        {"Frames per second", "frame_per_second", "300", "Frames per second \"300\" is outside 0 to 255!", "25"},
        {"Frames per second", "frame_per_second", "-", "Frames per second \"-\" is not a number!", "25"},
    };
    // Each case types its value and ends the edit, then expects exactly its own message, an
    // unchanged stored value and that same value shown again. Messages are cleared at the end of
    // each pass, so the next case sees only its own.
    for (const auto& c : refused) {
        // `findItems` with `MatchExactly` can also match value cells; the first hit is taken as
        // the title row.
        const QList<QTableWidgetItem*> titles = grid->findItems(c.title, Qt::MatchExactly);
        ASSERT_FALSE(titles.isEmpty()) << c.title;
        const int row = titles.first()->row();
        QLineEdit* line = OpenEditor(grid, row);
        ASSERT_NE(line, nullptr);
        line->setText(c.value);
        grid->EndEdit();
        EXPECT_EQ(Messages().messages, QStringList{c.message});
        EXPECT_EQ(Doc()->GetElementValue("proj", "proj", c.key), c.stored);
        EXPECT_EQ(ValueText(grid, row), c.stored);
        Messages().messages.clear();
    }
    SaveScreenshot(QStringLiteral("grid_layer_width.png"));
}

TEST_F(GridPagesTest, ATabSwitchSettlesThePendingEdit)
{
    ShowTab(TAB_APPLICATION);
    ClickTreeItem(TAB_APPLICATION, "text2");
    QLineEdit* line = OpenEditor(Grid(TAB_APPLICATION), kText2WidthRow);
    ASSERT_NE(line, nullptr);
    line->setText("12");
    // The editor still holds "12" and was never ended; the tab switch alone must commit it, mark
    // the document modified and close the editor.
    ShowTab(TAB_RESOURCE);
    EXPECT_EQ(Width("text2"), "12");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_FALSE(Grid(TAB_APPLICATION)->IsEditing());
}

TEST_F(GridPagesTest, ATreeClickSettlesThePendingEditIntoItsElement)
{
    ShowTab(TAB_APPLICATION);
    ClickTreeItem(TAB_APPLICATION, "text2");
    QLineEdit* line = OpenEditor(Grid(TAB_APPLICATION), kText2WidthRow);
    ASSERT_NE(line, nullptr);
    line->setText("7");
    // The editor opened on text2 still holds "7" when text1 is clicked. The value must land in
    // text2, leave text1 at 100, and only then move the selection and refill the grid for text1.
    ClickTreeItem(TAB_APPLICATION, "text1");
    EXPECT_EQ(Width("text2"), "7");
    EXPECT_EQ(Width("text1"), "100");
    EXPECT_EQ(Doc()->GetAppSelName(), "text1");
    EXPECT_EQ(Grid(TAB_APPLICATION)->FilledFor(), (CGridElement{"text", "text1"}));
}

TEST_F(GridPagesTest, ARenameKeepsTheTreesExpansionAndVetoesTheClick)
{
    ShowTab(TAB_RESOURCE);
    ClickTreeItem(TAB_RESOURCE, "text1");
    // One branch is collapsed and one stays expanded, so the check after the rename can show that
    // the tree keeps both states.
    TreeItem(TAB_RESOURCE, "fonts")->setExpanded(false);
    ASSERT_TRUE(TreeItem(TAB_RESOURCE, "texts")->isExpanded());
    // Cleared so that the first hint recorded afterwards is the rename's.
    observer.hints.clear();

    // In the active window the click's focus change ends the edit before the tree hears of
    // the click, as it does for the user.
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    QLineEdit* line = OpenEditor(Grid(TAB_RESOURCE), kNameRow);
    ASSERT_NE(line, nullptr);
    line->setText("headline");
    // This click both ends the rename, through the focus change, and asks to select text2. The
    // rename must win and the selection must not move.
    ClickTreeItem(TAB_RESOURCE, "text2");

    ASSERT_FALSE(observer.hints.isEmpty());
    EXPECT_EQ(observer.hints.first().hint, HINT_NAME_CHANGED);
    EXPECT_EQ(observer.hints.first().payload, (QStringList{"text1", "headline"}));
    // The click was vetoed: the renamed element stays selected, in the tree too.
    EXPECT_EQ(Doc()->GetResSelName(), "headline");
    CProjectTreeCtrl* tree = Page(TAB_RESOURCE)->ProjectTree();
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), "headline");
    // The old name must be gone from the tree, not left beside the new one.
    EXPECT_EQ(TreeItem(TAB_RESOURCE, "text1"), nullptr);
    EXPECT_FALSE(TreeItem(TAB_RESOURCE, "fonts")->isExpanded());
    EXPECT_TRUE(TreeItem(TAB_RESOURCE, "texts")->isExpanded());
}

TEST_F(GridPagesTest, ARenameEndedWithEnterLetsTheNextClickThrough)
{
    ShowTab(TAB_RESOURCE);
    ClickTreeItem(TAB_RESOURCE, "text1");
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    CMyGrid* grid = Grid(TAB_RESOURCE);
    QLineEdit* line = OpenEditor(grid, kNameRow);
    ASSERT_NE(line, nullptr);
    line->setText("headline");
    // Return closes the editor through the event loop, so the test waits for it to close before
    // checking the stored name.
    QTest::keyClick(line, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([grid] { return !grid->IsEditing(); }, 1000));
    ASSERT_EQ(Doc()->GetResSelName(), "headline");

    // With the rename already settled, nothing is pending, so this click goes through and selects
    // text2.
    ClickTreeItem(TAB_RESOURCE, "text2");
    EXPECT_EQ(Doc()->GetResSelName(), "text2");
    EXPECT_EQ(Page(TAB_RESOURCE)->ProjectTree()->currentItem()->text(0), "text2");
}

TEST_F(GridPagesTest, TheOtherTabsTreesShowARenameMadeInThisOne)
{
    ShowTab(TAB_RESOURCE);
    ClickTreeItem(TAB_RESOURCE, "text1");
    QLineEdit* line = OpenEditor(Grid(TAB_RESOURCE), kNameRow);
    ASSERT_NE(line, nullptr);
    line->setText("headline");
    // `EndEdit` commits the rename directly; no click is involved, so no selection change competes
    // with it.
    Grid(TAB_RESOURCE)->EndEdit();
    ASSERT_EQ(Doc()->GetResSelName(), "headline");

    // The Application tree links the same text below its page.
    ShowTab(TAB_APPLICATION);
    EXPECT_NE(TreeItem(TAB_APPLICATION, "headline"), nullptr);
    EXPECT_EQ(TreeItem(TAB_APPLICATION, "text1"), nullptr);
    // Clicking the renamed item refills the Application grid for "headline", which shows that its
    // tree refers to the renamed element.
    ClickTreeItem(TAB_APPLICATION, "headline");
    EXPECT_EQ(Grid(TAB_APPLICATION)->FilledFor(), (CGridElement{"text", "headline"}));
}

// The help box speaks of the grid's current row: a grid filled for another element has none, so
// no help of the last element's rows stays; a refill of the same element keeps its row and help.
TEST_F(PreviewCanvasTest, TheHelpBoxFollowsTheElementTheGridShows)
{
    // One case per tab: select `first`, click the title of row `row` and expect `help`, then
    // select `second` and expect the help box cleared.
    struct Case
    {
        int tab;
        const char* first;
        const char* row;
        const char* help;
        const char* second;
    };
    const Case cases[] = {
        {TAB_APPLICATION, "p1", "Priority", "The Priority of the page, from 0 to 254.", "t_top"},
        {TAB_EVENT_ACTION, "grp_run", "Name", "Action entry name.", "ev_run"},
        {TAB_RESOURCE, "t_top", "Name", "Text name.", "c_static"},
    };
    // The frame gets the same size as in `GridPagesTest`, so the trees and cells the test clicks
    // are on screen.
    Frame()->resize(1000, 720);
    Frame()->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        ShowTab(c.tab);
        ClickTreeItem(c.tab, c.first);
        CMyGrid* grid = Grid(c.tab);
        ClickCell(grid, RowTitled(grid, c.row), GRID_COL_TITLE);
        ASSERT_EQ(Page(c.tab)->HelpText(), c.help);
        ClickTreeItem(c.tab, c.second);
        EXPECT_EQ(grid->FilledFor().name, c.second);
        EXPECT_EQ(Page(c.tab)->HelpText(), "");
        // A grid filled for another element has no current row (-1), and this is why the help box
        // is empty.
        EXPECT_EQ(grid->currentRow(), -1);
        SaveScreenshot(QStringLiteral("help_box_after_selecting_%1.png").arg(c.second));
    }

    // A refused value refills the grid for the same page: its help stays where the user is.
    ShowTab(TAB_APPLICATION);
    ClickTreeItem(TAB_APPLICATION, "p1");
    CMyGrid* grid = Grid(TAB_APPLICATION);
    // The row is looked up by its title "Priority" as this fixture's page grid names it.
    const int priority = RowTitled(grid, "Priority");
    QLineEdit* line = OpenEditor(grid, priority);
    ASSERT_NE(line, nullptr);
    line->setText("300");
    // 300 is past 254 and refused. The grid refills for the same page and keeps its current row,
    // so the Priority help stays shown.
    grid->EndEdit();
    ASSERT_EQ(Messages().messages.size(), 1);
    Messages().messages.clear();
    EXPECT_EQ(grid->currentRow(), priority);
    EXPECT_EQ(Page(TAB_APPLICATION)->HelpText(), "The Priority of the page, from 0 to 254.");
}

TEST_F(GridPagesTest, AConfigurationPageWithoutItsSectionShowsAnEmptyGrid)
{
    // The page is built on its own, outside the frame. Its grid still exists, and `FilledFor`
    // reports the default `CGridElement` because nothing was filled.
    CRtosPage page(*Doc());
    ASSERT_NE(page.Grid(), nullptr);
    EXPECT_EQ(page.Grid()->FilledFor(), CGridElement{});
}

TEST_F(GridPagesTest, AConfigurationPageCommitsIntoItsSection)
{
    ShowTab(TAB_CONFIGURE);
    // Setting the document's configuration section is enough for the right view to show that
    // section's page.
    Doc()->SetConfigSection(QStringLiteral("Color_Depth"));
    CConfigSectionPage* page = Frame()->RightView()->ConfigPage();
    ASSERT_NE(page, nullptr);
    CMyGrid* grid = page->Grid();
    EXPECT_EQ(grid->FilledFor(), (CGridElement{"config", "Color_Depth"}));

    // Row 1 of Color_Depth is `depth_bits`, stored as 8. The refused "x" leaves it at 8, while the
    // accepted 16 is stored and marks the document modified.
    QLineEdit* line = OpenEditor(grid, 1);
    ASSERT_NE(line, nullptr);
    line->setText("x");
    grid->EndEdit();
    EXPECT_EQ(Messages().messages, QStringList{"Int number only contain '-' and numberic"});
    EXPECT_EQ(ValueText(grid, 1), "8");

    line = OpenEditor(grid, 1);
    ASSERT_NE(line, nullptr);
    line->setText("16");
    grid->EndEdit();
    EXPECT_EQ(Doc()->GetElementValue("config", "Color_Depth", "depth_bits"), "16");
    EXPECT_TRUE(Doc()->IsModified());

    // The section switches to directories before the screenshot, so the saved image shows that
    // section's grid.
    Doc()->SetConfigSection(QStringLiteral("directories"));
    SaveScreenshot(QStringLiteral("grid_config_page.png"));
}

TEST_F(GridPagesTest, ATreePagesLayoutComesBackWhenTheWindowGrowsAgain)
{
    ShowTab(TAB_APPLICATION);
    CTreePage* page = Page(TAB_APPLICATION);
    auto* help = page->findChild<QPlainTextEdit*>();
    ASSERT_NE(help, nullptr);
    // Processes pending events before reading geometry, so the layout triggered by the last resize
    // is applied. It returns the grid, the help box and the horizontal bar, in that order.
    const auto layout = [&] {
        QApplication::processEvents();
        return QList<QRect>{Grid(TAB_APPLICATION)->geometry(), help->geometry(), page->HorzBar()->geometry()};
    };
    Frame()->resize(1000, 820);
    const QList<QRect> tall = layout();
    Frame()->resize(1000, 420);
    const QList<QRect> shortPage = layout();
    EXPECT_LT(shortPage[1].top(), tall[1].top()); // the help box rose to stay on the page
    EXPECT_LE(shortPage[1].bottom(), page->height());
    Frame()->resize(1000, 820);
    // After growing back to 820, all three geometries must equal the first tall ones exactly, so
    // the shrink to 420 leaves no lasting change.
    EXPECT_EQ(layout(), tall);
    ASSERT_TRUE(QDir().mkpath(ZL_TEST_OUTPUT_DIR));
    EXPECT_TRUE(Frame()->grab().save(QStringLiteral(ZL_TEST_OUTPUT_DIR "/tree_page_grown_again.png")));
}

TEST_F(GridPagesTest, TheTreePagesVerticalBarStaysInsideThePage)
{
    ShowTab(TAB_APPLICATION);
    Frame()->resize(1000, 720);
    QApplication::processEvents();
    CTreePage* page = Page(TAB_APPLICATION);
    CSplitterBar* bar = page->VertBar();
    const QPoint grip = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grip);
    // Dragging 2000 pixels right is far past the page's width; the checks below expect the bar to
    // stop where the grid keeps at least 80 pixels and the tree keeps a nonzero width.
    QTest::mouseMove(bar, grip + QPoint(2000, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, grip + QPoint(2000, 0));
    QApplication::processEvents();
    const QRect grid = Grid(TAB_APPLICATION)->geometry();
    EXPECT_LE(bar->geometry().right(), grid.left());
    EXPECT_GE(grid.width(), 80);
    EXPECT_LE(grid.right(), page->width());
    EXPECT_GT(page->ProjectTree()->width(), 0);
    ASSERT_TRUE(QDir().mkpath(ZL_TEST_OUTPUT_DIR));
    EXPECT_TRUE(Frame()->grab().save(QStringLiteral(ZL_TEST_OUTPUT_DIR "/tree_page_bar_right.png")));
}

} // namespace
