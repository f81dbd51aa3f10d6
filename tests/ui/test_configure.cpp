// The Configure tab in the main window: the section tree, its pages in the right pane, the
// help box and the splitter bar.

#include "UiFixture.h"

#include "ui/Commands.h"
#include "ui/ConfigPages.h"
#include "ui/ConfigurePage.h"
#include "ui/FormViewInfoRight.h"
#include "ui/MyGrid.h"
#include "ui/NaviViewLeft.h"
#include "ui/SplitterBar.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The standard new project: every configuration section.
class ConfigureTab : public CUiTest
{
protected:
    // Copies the standard project into the fixture's directory. The copy is given owner read and
    // write rights so that the save in the edit test can overwrite it. Tab 0 is the one holding
    // the section tree.
    void SetUp() override
    {
        CUiTest::SetUp();
        const QString path = m_dir.filePath(QStringLiteral("config.xml"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZL_DATA_DIR "/hmi_prj_stand.xml"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(App()->OpenDocumentFile(path));
        Frame()->LeftView()->Tabs()->setCurrentIndex(0);
    }

    static CConfigurePage* Page() { return Frame()->LeftView()->ConfigurePage(); }
    static QTreeWidget* Tree() { return Page()->Tree(); }
    static void Choose(int section) { Tree()->setCurrentItem(Tree()->topLevelItem(section)); }
    static CConfigSectionPage* ShownPage() { return Frame()->RightView()->ConfigPage(); }
    // Searches the table in order by section name and returns its position, or -1 if the name is
    // not found. Because the tree rows follow the table order, this position is also the row
    // Choose takes.
    static int SectionIndex(const char* section)
    {
        const auto table = ConfigPageTable();
        for (size_t i = 0; i < table.size(); ++i)
            if (QLatin1String(table[i].section) == QLatin1String(section))
                return static_cast<int>(i);
        return -1;
    }
    // Types text into the value cell of row as the user would, and ends the edit.
    static void TypeValue(CMyGrid* grid, int row, const QString& text)
    {
        // The click selects the cell and the double click opens its editor. Both go to the
        // viewport at the cell's centre, because that is the widget that takes the mouse events.
        // An ASSERT failing here ends only this helper, not the test that called it.
        const QPoint centre = grid->visualRect(grid->model()->index(row, GRID_COL_VALUE)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
        auto* line = qobject_cast<QLineEdit*>(grid->CurrentEditor());
        ASSERT_NE(line, nullptr);
        line->setText(text);
        grid->EndEdit();
    }
    static QString ValueText(CMyGrid* grid, int row) { return grid->item(row, GRID_COL_VALUE)->text(); }
};

QStringList TopLevelTexts(const QTreeWidget& tree)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        texts << tree.topLevelItem(i)->text(0);
    return texts;
}

} // namespace

// Only rows below kSectionImageCount get an icon, and no row is current until one is chosen.
TEST_F(ConfigureTab, SectionsListInOrderWithTheFirstFourImages)
{
    QStringList sections;
    for (const CConfigPageEntry& entry : ConfigPageTable())
        sections << QString::fromLatin1(entry.section);
    ASSERT_EQ(TopLevelTexts(*Tree()), sections);
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
        EXPECT_EQ(Tree()->topLevelItem(i)->icon(0).isNull(), i >= CConfigurePage::kSectionImageCount) << i;
    EXPECT_EQ(Tree()->currentItem(), nullptr);
}

TEST_F(ConfigureTab, ChoosingASectionShowsItsFilledPage)
{
    const QStringList helps = {
        "Select a Direct",      "Select Target CPU", "RTOS Setting",  "Screen Setting", "Color Depth Setting",
        "Input/Output Setting", "Bitmap Format",     "Selected Font", "String ",        "Miscellaneous"};
    // Counts tree rows alongside the table, which works because the rows follow the table order.
    int i = 0;
    for (const CConfigPageEntry& entry : ConfigPageTable()) {
        Choose(i);
        const QString section = QString::fromLatin1(entry.section);
        EXPECT_EQ(Doc()->GetConfigSection(), section);
        ASSERT_NE(ShownPage(), nullptr) << entry.section;
        EXPECT_EQ(ShownPage()->Section(), section);
        EXPECT_EQ(ShownPage()->CaptionBar()->text(), QString::fromLatin1(entry.caption));
        // The page's grid is filled from the element "config" and the chosen section.
        EXPECT_EQ(ShownPage()->Grid()->FilledFor(), (CGridElement{"config", section}));
        EXPECT_FALSE(Page()->HelpText().isEmpty());
        ++i;
    }
}

TEST_F(ConfigureTab, CommittedEditIsStoredInTheSectionAndSurvivesSaveAndReopen)
{
    // Row 2 of the input/output page holds key_number.
    constexpr int kKeyNumberRow = 2;
    Choose(SectionIndex("input_output"));
    ASSERT_NE(ShownPage(), nullptr);
    CMyGrid* grid = ShownPage()->Grid();
    ASSERT_EQ(grid->FilledFor(), (CGridElement{"config", "input_output"}));
    TypeValue(grid, kKeyNumberRow, QStringLiteral("12"));
    EXPECT_EQ(Doc()->GetElementValue("config", "input_output", "key_number"), "12");
    EXPECT_TRUE(Doc()->IsModified());

    // A refused value does not stay on the page: the stored one comes back.
    TypeValue(grid, kKeyNumberRow, QString());
    // Committing an empty value produces exactly one message, and the cell goes back to the stored
    // 12.
    EXPECT_EQ(Messages().messages.size(), 1);
    EXPECT_EQ(ValueText(ShownPage()->Grid(), kKeyNumberRow), "12");

    // Saving clears the modified flag. Reopening from the same path then shows the value in both
    // the document and a freshly chosen page.
    Trigger(ID_FILE_SAVE);
    EXPECT_FALSE(Doc()->IsModified());
    ASSERT_TRUE(App()->OpenDocumentFile(Doc()->GetPathName()));
    EXPECT_EQ(Doc()->GetElementValue("config", "input_output", "key_number"), "12");
    Frame()->LeftView()->Tabs()->setCurrentIndex(0);
    Choose(SectionIndex("input_output"));
    ASSERT_NE(ShownPage(), nullptr);
    EXPECT_EQ(ValueText(ShownPage()->Grid(), kKeyNumberRow), "12");
}

TEST_F(ConfigureTab, EditLeftOpenOnASectionPageIsCommittedWhenTheTabChanges)
{
    constexpr int kControllerRow = 1;
    Choose(SectionIndex("screen_driver"));
    ASSERT_NE(ShownPage(), nullptr);
    CMyGrid* grid = ShownPage()->Grid();
    const QPoint centre = grid->visualRect(grid->model()->index(kControllerRow, GRID_COL_VALUE)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
    auto* line = qobject_cast<QLineEdit*>(grid->CurrentEditor());
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("ili9341"));

    // The tab bar takes no focus, so nothing but the switch itself ends the edit; the page
    // holding it goes with the switch.
    Frame()->LeftView()->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Doc()->GetElementValue("config", "screen_driver", "lcd_controller"), "ili9341");
    EXPECT_TRUE(Doc()->IsModified());
}

// With focus moved to the tab bar, the grabbed item rectangle must still hold more than 20 pure
// blue pixels and more than 20 pure white ones.
TEST_F(ConfigureTab, UnfocusedSelectionKeepsABlueFrameOnWhite)
{
    Choose(1);
    Frame()->LeftView()->Tabs()->setFocus();
    ASSERT_FALSE(Tree()->hasFocus());
    const QRect item = Tree()->visualItemRect(Tree()->topLevelItem(1));
    const QImage shot = Tree()->viewport()->grab(item).toImage().convertToFormat(QImage::Format_RGB32);
    int blue = 0;
    int white = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            blue += shot.pixel(x, y) == qRgb(0, 0, 255);
            white += shot.pixel(x, y) == qRgb(255, 255, 255);
        }
    EXPECT_GT(blue, 20);
    EXPECT_GT(white, 20);
}

TEST_F(ConfigureTab, BarMovesTheTreeBottomAndTheHelpTop)
{
    const QRect tree = Tree()->geometry();
    const QRect help = Page()->HelpBox()->geometry();
    // Emitting the bar's move with a 24-pixel shift grows the tree downward and pushes the help
    // box's top down. The help box's bottom edge stays where it was.
    emit Page()->HorzBar()->Moved(CConfigurePage::kBarId, 24);
    EXPECT_EQ(Tree()->geometry().bottom(), tree.bottom() + 24);
    EXPECT_EQ(Page()->HelpBox()->geometry().top(), help.top() + 24);
    EXPECT_EQ(Page()->HelpBox()->geometry().bottom(), help.bottom());
    EXPECT_TRUE(Page()->HelpBox()->isReadOnly());
}

// The bare fixture opens no project, so the tree has no sections.
TEST_F(CUiTest, ConfigureTreeIsEmptyWithoutConfigurationSections)
{
    Frame()->LeftView()->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(Frame()->LeftView()->ConfigurePage()->Tree()->topLevelItemCount(), 0);
}

TEST_F(ConfigureTab, Screenshot)
{
    const QSize size = Frame()->size();
    // Sets a fixed 1000 by 700 frame and re-splits the panes to match it. The events are processed
    // so the chosen page is laid out before the grab.
    Frame()->resize(1000, 700);
    Frame()->SplitPanes(Frame()->frameGeometry().width());
    Choose(1);
    QCoreApplication::processEvents();
    const QImage shot = Frame()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(QDir().mkpath(ZL_TEST_OUTPUT_DIR));
    const QString path = QStringLiteral(ZL_TEST_OUTPUT_DIR "/configure_tab.png");
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
    // Puts the frame's size and pane split back as they were.
    Frame()->resize(size);
    Frame()->SplitPanes(Frame()->frameGeometry().width());
}
