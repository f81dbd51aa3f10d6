// Writes a picture of the main window with the sample project to the build folder, for a
// person to look at.

#include "ui/UiFixture.h"

#include "ui/NaviViewLeft.h"

#include <QDir>
#include <QMenu>
#include <QTabWidget>

TEST_F(CUiTest, ScreenshotOfTheMainWindow)
{
    // The generator's small sample: pages, elements and images under the project.
    const QString sample = QStringLiteral(ZL_FIXTURES_DIR "/codegen/small");
    for (const char* file : {"project.xml", "icon.bmp", "logo.bmp"})
        ASSERT_TRUE(QFile::copy(sample + "/" + file, m_dir.filePath(file)));
    ASSERT_TRUE(App()->OpenDocumentFile(m_dir.filePath("project.xml")));
    Frame()->resize(1000, 700);
    Frame()->SplitPanes(Frame()->frameGeometry().width());
    Frame()->LeftView()->Tabs()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    const QImage shot = Frame()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(QDir().mkpath(ZL_TEST_OUTPUT_DIR));
    const QString path = QStringLiteral(ZL_TEST_OUTPUT_DIR "/main_window.png");
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
}

TEST_F(CUiTest, ScreenshotOfTheFileMenu)
{
    QMenu* menu = Frame()->FileMenu();
    menu->popup(Frame()->mapToGlobal(QPoint(0, 20)));
    QCoreApplication::processEvents();
    const QImage shot = menu->grab().toImage();
    menu->hide();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(QDir().mkpath(ZL_TEST_OUTPUT_DIR));
    ASSERT_TRUE(shot.save(QStringLiteral(ZL_TEST_OUTPUT_DIR "/file_menu.png")));
}
