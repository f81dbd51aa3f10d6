// The property grids in the real main window: the tree pages fill theirs from the selection,
// show the clicked row's help, commit edits, and settle a pending edit before the tab or the
// tree selection moves; the configuration pages hold a grid of their section.

#include "UiFixture.h"

#include "model/PropertyErrors.h"
#include "ui/ConfigPages.h"
#include "ui/FormViewInfoRight.h"
#include "ui/MyGrid.h"
#include "ui/NaviViewLeft.h"
#include "ui/TreePage.h"

#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

constexpr int kPriorityRow = 6; // page_alt: name, x, y, width, height, priority

class GridPagesTest : public CUiTest
{
protected:
    CNaviViewLeft* Left() { return Frame()->LeftView(); }
    CTreePage* AppPage() { return Left()->TreePage(TAB_APPLICATION); }
    CMyGrid* AppGrid() { return AppPage()->PropertyGrid(); }

    void SelectPage(const QString& page)
    {
        Left()->Tabs()->setCurrentIndex(TAB_APPLICATION);
        Doc()->SetAppSelection({"proj", "proj", "pages", "pages", "page", page}, false);
    }
    QLineEdit* OpenEditor(CMyGrid* grid, int row)
    {
        const QPoint centre = grid->visualRect(grid->model()->index(row, GRID_COL_VALUE)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
        return qobject_cast<QLineEdit*>(grid->CurrentEditor());
    }
    QString Priority(const QString& page) { return Doc()->GetElementValue("page", page, "priority"); }
};

TEST_F(GridPagesTest, ASelectionFillsTheTabsGridAndAClickShowsTheRowsHelp)
{
    SelectPage("page_alt");
    CMyGrid* grid = AppGrid();
    ASSERT_EQ(grid->rowCount(), 7);
    EXPECT_EQ(grid->item(1, GRID_COL_VALUE)->text(), "page_alt");
    EXPECT_EQ(grid->FilledFor(), (CGridElement{"page", "page_alt"}));
    const QPoint title = grid->visualRect(grid->model()->index(2, GRID_COL_TITLE)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(AppPage()->HelpText(), "Page name.");
    QDir().mkpath(QStringLiteral(ZL_TEST_OUTPUT_DIR));
    Frame()->resize(1000, 720);
    EXPECT_TRUE(Frame()->grab().save(QStringLiteral(ZL_TEST_OUTPUT_DIR "/grid_application_page.png")));
}

TEST_F(GridPagesTest, ARefusedEditInThePageGridShowsTheStoredValueAgain)
{
    SelectPage("page_alt");
    QLineEdit* line = OpenEditor(AppGrid(), kPriorityRow);
    ASSERT_NE(line, nullptr);
    line->setText("1a");
    AppGrid()->EndEdit();
    EXPECT_EQ(Messages().messages, QStringList{"Int number only contain '-' and numberic"});
    EXPECT_EQ(Priority("page_alt"), "259");
    EXPECT_EQ(AppGrid()->item(kPriorityRow, GRID_COL_VALUE)->text(), "259");
}

TEST_F(GridPagesTest, ATabSwitchSettlesThePendingEdit)
{
    SelectPage("page_alt");
    QLineEdit* line = OpenEditor(AppGrid(), kPriorityRow);
    ASSERT_NE(line, nullptr);
    line->setText("12");
    Left()->Tabs()->setCurrentIndex(TAB_RESOURCE);
    EXPECT_EQ(Priority("page_alt"), "12");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_FALSE(AppGrid()->IsEditing());
}

TEST_F(GridPagesTest, ATreeSelectionChangeSettlesThePendingEditIntoItsElement)
{
    SelectPage("page_alt");
    QLineEdit* line = OpenEditor(AppGrid(), kPriorityRow);
    ASSERT_NE(line, nullptr);
    line->setText("7");
    // What the tree does before its selection moves.
    EXPECT_TRUE(AppPage()->SettleGridEdit());
    SelectPage("page_main");
    EXPECT_EQ(Priority("page_alt"), "7");
    EXPECT_NE(Priority("page_main"), "7");
    EXPECT_EQ(AppGrid()->FilledFor(), (CGridElement{"page", "page_main"}));
}

TEST_F(GridPagesTest, ARenameVetoesTheTreeSelectionChange)
{
    SelectPage("page_alt");
    QLineEdit* line = OpenEditor(AppGrid(), 1);
    ASSERT_NE(line, nullptr);
    line->setText("page_other");
    EXPECT_FALSE(AppPage()->SettleGridEdit());
    EXPECT_EQ(Doc()->GetAppSelName(), "page_other");
    EXPECT_TRUE(Doc()->EntityExists("page", "page_other"));
}

TEST_F(GridPagesTest, AConfigurationPageWithoutItsSectionShowsAnEmptyGrid)
{
    CDirectoryPage page;
    ASSERT_NE(page.Grid(), nullptr);
    // The sample project has no configuration: the grid shows nothing and commits nothing.
    EXPECT_EQ(page.Grid()->FilledFor(), CGridElement{});
}

TEST_F(GridPagesTest, AConfigurationPageCommitsIntoItsSection)
{
    const QString path = m_dir.filePath(QStringLiteral("grid_project.xml"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZL_FIXTURES_DIR "/ui/grid_project.xml"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(App()->OpenDocumentFile(path));
    Left()->Tabs()->setCurrentIndex(TAB_CONFIGURE);
    Doc()->SetConfigSection(QStringLiteral("Color_Depth"));
    CConfigSectionPage* page = Frame()->RightView()->ConfigPage();
    ASSERT_NE(page, nullptr);
    CMyGrid* grid = page->Grid();
    EXPECT_EQ(grid->FilledFor(), (CGridElement{"config", "Color_Depth"}));

    QLineEdit* line = OpenEditor(grid, 1);
    ASSERT_NE(line, nullptr);
    line->setText("x");
    grid->EndEdit();
    EXPECT_EQ(Messages().messages, QStringList{"Int number only contain '-' and numberic"});
    EXPECT_EQ(grid->item(1, GRID_COL_VALUE)->text(), "8");

    line = OpenEditor(grid, 1);
    ASSERT_NE(line, nullptr);
    line->setText("16");
    grid->EndEdit();
    EXPECT_EQ(Doc()->GetElementValue("config", "Color_Depth", "depth_bits"), "16");
    EXPECT_TRUE(Doc()->IsModified());

    Doc()->SetConfigSection(QStringLiteral("directories"));
    QDir().mkpath(QStringLiteral(ZL_TEST_OUTPUT_DIR));
    EXPECT_TRUE(Frame()->grab().save(QStringLiteral(ZL_TEST_OUTPUT_DIR "/grid_config_page.png")));
}

} // namespace
