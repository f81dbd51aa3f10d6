// The Configure tab in the main window: the section tree, its pages in the right pane, the
// help box and the splitter bar.

#include "UiFixture.h"

#include "ui/ConfigPages.h"
#include "ui/ConfigurePage.h"
#include "ui/FormViewInfoRight.h"
#include "ui/NaviViewLeft.h"
#include "ui/SplitterBar.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The standard new project: every configuration section.
class ConfigureTab : public CUiTest
{
protected:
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
};

QStringList TopLevelTexts(const QTreeWidget& tree)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        texts << tree.topLevelItem(i)->text(0);
    return texts;
}

} // namespace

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

TEST_F(ConfigureTab, ChoosingASectionShowsItsPageAndHelp)
{
    const QStringList helps = {
        "Select a Direct",      "Select Target CPU", "RTOS Setting",  "Screen Setting", "Color Depth Setting",
        "Input/Output Setting", "Bitmap Format",     "Selected Font", "String ",        "Miscellaneous"};
    int i = 0;
    for (const CConfigPageEntry& entry : ConfigPageTable()) {
        Choose(i);
        const QString section = QString::fromLatin1(entry.section);
        EXPECT_EQ(Doc()->GetConfigSection(), section);
        ASSERT_NE(ShownPage(), nullptr) << entry.section;
        EXPECT_EQ(ShownPage()->Section(), section);
        EXPECT_EQ(ShownPage()->Caption(), QString::fromLatin1(entry.caption));
        EXPECT_TRUE(ShownPage()->isVisible());
        EXPECT_EQ(Page()->HelpText(), helps.at(i));
        ++i;
    }
    EXPECT_EQ(ShownPage()->Caption(), QStringLiteral("Misscellaneous"));
}

TEST_F(ConfigureTab, UnfocusedSelectionKeepsABlueFrameOnWhite)
{
    Frame()->resize(1000, 700);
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
    emit Page()->HorzBar()->Moved(CConfigurePage::kBarId, 24);
    EXPECT_EQ(Tree()->geometry().bottom(), tree.bottom() + 24);
    EXPECT_EQ(Page()->HelpBox()->geometry().top(), help.top() + 24);
    EXPECT_EQ(Page()->HelpBox()->geometry().bottom(), help.bottom());
    EXPECT_TRUE(Page()->HelpBox()->isReadOnly());
}

TEST_F(CUiTest, ConfigureTreeIsEmptyWithoutConfigurationSections)
{
    Frame()->LeftView()->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(Frame()->LeftView()->ConfigurePage()->Tree()->topLevelItemCount(), 0);
}

TEST_F(ConfigureTab, Screenshot)
{
    Frame()->resize(1000, 700);
    Frame()->SplitPanes(Frame()->frameGeometry().width());
    Choose(1);
    QCoreApplication::processEvents();
    const QImage shot = Frame()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(QDir().mkpath(ZL_TEST_OUTPUT_DIR));
    const QString path = QStringLiteral(ZL_TEST_OUTPUT_DIR "/configure_tab.png");
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
}
