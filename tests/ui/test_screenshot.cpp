// Writes pictures of the main window to the build folder, for a person to look at; the first is
// the README's picture of the designer (scripts/screenshot copies it to docs/).

#include "ui/UiFixture.h"

#include "model/ModelTypes.h"
#include "ui/AppIcons.h"

#include <QDir>
#include <QMenu>

TEST_F(CUiTest, ScreenshotOfTheMainWindow)
{
    // The generator's small sample: pages, elements and images under the project.
    const QString sample = QStringLiteral(ZL_FIXTURES_DIR "/codegen/small");
    for (const char* file : {"project.xml", "icon.bmp", "logo.bmp"})
        ASSERT_TRUE(QFile::copy(sample + "/" + file, m_dir.filePath(file)));
    ASSERT_TRUE(App()->OpenDocumentFile(m_dir.filePath("project.xml")));
    // The sample stacks every element at 0,0; laid out as a start screen, its page shows what
    // the preview draws: a title, a picture (the program's own icon) and a fill as a footer.
    const QImage icon = AppIcon().pixmap(32, 32).toImage().scaled(64, 64);
    ASSERT_TRUE(icon.save(m_dir.filePath("splash.png")));
    const struct
    {
        const char* type;
        const char* name;
        const char* key;
        const char* value;
    } layout[] = {
        {"text", "title", "x", "0"},
        {"text", "title", "y", "20"},
        {"text", "title", "width", "320"},
        {"text", "title", "teststring", "Zorvane LCD"},
        {"text", "title", "alignment", "1"},
        {"text", "title", "drawMode", "1"},
        {"text", "title", "drawColor", "0,60,110"},
        {"image", "logo", "image_path", "splash.png"},
        {"image", "logo", "x", "128"},
        {"image", "logo", "y", "84"},
        {"fill_rect", "back", "x", "0"},
        {"fill_rect", "back", "y", "216"},
        {"fill_rect", "back", "width", "320"},
        {"fill_rect", "back", "height", "24"},
        {"fill_rect", "back", "drawColor", "0,84,147"},
    };
    for (const auto& row : layout)
        ASSERT_TRUE(Doc()->SetElementProperty(row.type, row.name, row.key, "value", row.value)) << row.key;
    Frame()->resize(1100, 720);
    Frame()->SplitPanes(Frame()->frameGeometry().width());
    ShowTab(TAB_APPLICATION);
    Page(TAB_APPLICATION)->ProjectTree()->expandAll();
    // A page selected: the grid shows its properties and the preview paints it.
    ClickTreeItem(TAB_APPLICATION, "home");
    // A row clicked: the help box under the grid explains it.
    const int priority = RowTitled(Grid(TAB_APPLICATION), "Priority");
    ASSERT_GT(priority, 0);
    ClickCell(Grid(TAB_APPLICATION), priority, GRID_COL_TITLE);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Messages().messages.isEmpty()) << Messages().messages.join('\n').toStdString();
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
