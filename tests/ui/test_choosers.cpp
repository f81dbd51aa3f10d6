// The choosers behind the seam: font ranges, element selection, the font dialog's answer
// and the image-file picker.

#include "GridTestFixture.h"
#include "PreviewCanvasFixture.h"
#include "UiFixture.h"

#include "model/MoxDoc.h"
#include "ui/Choosers.h"
#include "ui/Commands.h"
#include "ui/FontRangeDlg.h"
#include "ui/SelectElementDlg.h"
#include "ui/TreeMenu.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QTimer>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Reads every row, the fixed header row included, so index 0 is the header's text.
QStringList Column(const CMyFontRangeGrid& grid, int col)
{
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row)
        texts << grid.GetItemText(row, col);
    return texts;
}

QStringList ComboItems(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

QStringList ListItems(const QListWidget& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

} // namespace

TEST(FontRangeDlg, RangesFillRowsAndTheStarRowFollows)
{
    // Two ranges give four rows: the fixed header row, one row per range, and a last row marked *
    // in the margin column for adding more.
    CFontRangeSelectDlg dialog({{"32", "126"}, {"160", "255"}});
    const CMyFontRangeGrid& grid = *dialog.Grid();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Font Range Select"));
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);
    EXPECT_EQ(Column(grid, 0), QStringList({"", "", "", "*"}));
    EXPECT_EQ(Column(grid, 1), QStringList({"", "32", "160", ""}));
    EXPECT_EQ(Column(grid, 2), QStringList({"", "126", "255", ""}));
    // Range cells take numbers. The * row's cells do not until something is typed into them.
    EXPECT_TRUE(grid.IsNumberCell(1, 1));
    EXPECT_FALSE(grid.IsNumberCell(3, 1));
    // The margin column keeps the grid's fixed width.
    EXPECT_EQ(grid.columnWidth(0), CMyFontRangeGrid::kMarginWidth);
}

TEST(FontRangeDlg, EmptyListAndRangeWithoutBounds)
{
    CFontRangeSelectDlg empty(CFontRangeTexts{});
    // With no ranges, only the header row and the * row remain.
    EXPECT_EQ(Column(*empty.Grid(), 0), QStringList({"", "*"}));

    // An item that had no comma: its row stays, plain and empty, and is read back empty.
    CFontRangeSelectDlg partial({{"", ""}, {"48", "57"}});
    // A row given two empty bounds is shown as a plain cell, not a number cell.
    EXPECT_FALSE(partial.Grid()->IsNumberCell(1, 1));
    // Ranges reads back every row below the header, the * row included, as a pair; the empty row
    // stays in place and the * row adds an empty pair at the end.
    EXPECT_EQ(partial.Grid()->Ranges(), CFontRangeTexts({{"", ""}, {"48", "57"}, {"", ""}}));
}

TEST(FontRangeDlg, TypingInTheStarRowAddsARow)
{
    CFontRangeSelectDlg dialog(CFontRangeTexts{{"32", "126"}});
    dialog.show();
    CMyFontRangeGrid& grid = *dialog.Grid();
    // Row 2 is the * row. A key typed while it is current starts an editor there through the
    // grid's key handling.
    grid.setCurrentCell(2, 1);
    grid.setFocus();
    // The first key opens the editor with the 4 already in it. Later keys go to the editor itself.
    QTest::keyClicks(&grid, "4");
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Digits only: letters are refused by the number cell's editor.
    QTest::keyClicks(editor, "x8");
    EXPECT_EQ(editor->text(), QStringLiteral("48"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits and closes the editor from its event queue.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.GetItemText(2, 1), QStringLiteral("48"));
    EXPECT_EQ(Column(grid, 0), QStringList({"", "", "", "*"}));
    // The typed row became a range row. Its margin lost the *, a new * row was added below it, and
    // its cells now take numbers.
    EXPECT_TRUE(grid.IsNumberCell(2, 2));

    // Editing the new last row adds another; editing a range row adds none.
    grid.editItem(grid.item(3, 2));
    EXPECT_EQ(grid.rowCount(), 5);
    grid.editItem(grid.item(1, 1));
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(Column(grid, 0), QStringList({"", "", "", "", "*"}));
    // Ranges index 1 is grid row 2. Its upper bound was never typed, so it reads back as an empty
    // QString.
    EXPECT_EQ(grid.Ranges().at(1), qMakePair(QStringLiteral("48"), QString()));
}

TEST(SelectElementDlg, KindsOfferTheirTypesSorted)
{
    // Kind 2 is none of the named kinds and offers no types.
    const std::pair<int, QStringList> cases[] = {
        {CSelectElementDlg::kElements, {"container", "fill_rect", "image", "page", "text"}},
        {CSelectElementDlg::kEvents, {"custom_event", "stand_event"}},
        {CSelectElementDlg::kContainers, {"container"}},
        {2, {}},
    };
    CMoxDoc doc;
    for (const auto& [kind, types] : cases) {
        CSelectElementDlg dialog(kind, doc);
        EXPECT_EQ(ComboItems(*dialog.TypeCombo()), types) << kind;
        // No type is preselected, so the name list starts empty even for kinds that offer types.
        EXPECT_EQ(dialog.TypeCombo()->currentIndex(), -1);
        // With an empty document, each kind lists its types but no names.
        EXPECT_EQ(dialog.NameList()->count(), 0);
    }
}

class SelectElementInProject : public CUiTest
{};

TEST_F(SelectElementInProject, TypeListsItsElementsAndOkGivesTheChosenName)
{
    CSelectElementDlg dialog(CSelectElementDlg::kElements, *Doc());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Element"));
    dialog.TypeCombo()->setCurrentText(QStringLiteral("container"));
    // Choosing a type fills the list with that type's elements, sorted by name. Choosing another
    // type replaces the list.
    EXPECT_EQ(ListItems(*dialog.NameList()), QStringList({"dyn_box", "sub_a", "sub_b"}));
    dialog.TypeCombo()->setCurrentText(QStringLiteral("page"));
    EXPECT_EQ(ListItems(*dialog.NameList()), QStringList({"page_alt", "page_main"}));

    // Row 1 of the page list is page_main. accept hands back the selected name through Result.
    dialog.NameList()->setCurrentRow(1);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Result(), QStringLiteral("page_main"));
}

TEST_F(SelectElementInProject, OkWithoutANameGivesAnEmptyResult)
{
    CSelectElementDlg dialog(CSelectElementDlg::kEvents, *Doc());
    dialog.TypeCombo()->setCurrentText(QStringLiteral("stand_event"));
    EXPECT_EQ(ListItems(*dialog.NameList()), QStringList({"ev_alt_on", "ev_main_off", "ev_run"}));
    // Accepting with no row selected still accepts, with an empty name.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Result(), QString());
}

TEST(FontChoice, KeepsCharacterSetAndColourAndMeasuresAt96Dpi)
{
    // Character set and colour are set before the choice to show that taking a QFont leaves them
    // as they were.
    CChosenFont font;
    font.charSet = 134;
    font.colour = QColor(10, 20, 30);
    QFont chosen(QStringLiteral("DejaVu Sans"));
    chosen.setPointSize(12);
    chosen.setBold(true);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    TakeFontChoice(chosen, font);
    EXPECT_EQ(font.faceName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.pointSize, 12);
    // 12 points at 96 dpi is 16 pixels: 12 × 96 / 72 = 16, whatever the screen's real resolution.
    EXPECT_EQ(font.height, 16);
    EXPECT_EQ(font.weight, kChosenFontBold);
    EXPECT_TRUE(font.italic);
    // No strikeout was set on the QFont, so none is taken.
    EXPECT_FALSE(font.strikeout);
    EXPECT_TRUE(font.underline);
    // QFont carries no character set or colour, so these keep the values set before.
    EXPECT_EQ(font.charSet, 134);
    EXPECT_EQ(font.colour, QColor(10, 20, 30));

    // The dialog opens on the font the element has.
    const QFont initial = FontOfChoice(font);
    EXPECT_EQ(initial.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(initial.pointSize(), 12);
    EXPECT_TRUE(initial.bold());
    EXPECT_TRUE(initial.italic());
}

TEST(FontChoice, OkInTheFontDialogWithoutAChangeKeepsWeightAndSlant)
{
    // These are real dialogs. ChooseFont runs a modal QFontDialog that blocks, so a zero-time
    // timer finds it and accepts it from inside the dialog's own event loop.
    CDialogChoosers dialogs;
    for (const bool bold : {false, true})
        for (const bool italic : {false, true}) {
            SCOPED_TRACE(std::string(bold ? "bold " : "") + (italic ? "italic" : "upright"));
            CChosenFont font;
            font.faceName = QStringLiteral("DejaVu Sans");
            font.pointSize = 12;
            font.weight = bold ? kChosenFontBold : kChosenFontNormal;
            font.italic = italic;
            QString openedOn;
            // The timer must be armed before ChooseFont, because nothing after that call runs
            // until the dialog closes.
            QTimer::singleShot(0, [&openedOn] {
                auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                // The style the dialog opened on is recorded only for the failure messages.
                openedOn = QFontDatabase::styleString(dialog->currentFont());
                dialog->accept();
            });
            ASSERT_TRUE(dialogs.ChooseFont(font));
            EXPECT_EQ(font.faceName, QStringLiteral("DejaVu Sans"));
            EXPECT_EQ(font.pointSize, 12);
            // Accepting without a change must give back the stored weight and slant, in all four
            // combinations of bold and italic.
            EXPECT_EQ(font.weight, bold ? kChosenFontBold : kChosenFontNormal) << openedOn.toStdString();
            EXPECT_EQ(font.italic, italic) << openedOn.toStdString();
        }
}

// A project made elsewhere names a face this machine lacks: the dialog shows a fallback, and
// OK without another pick must not put the fallback in its place.
TEST(FontChoice, OkInTheFontDialogKeepsAFaceThatIsNotInstalled)
{
    const QString missing = QStringLiteral("Zorvane Missing Face");
    // The test relies on this face being absent, since only then does the dialog show a fallback.
    ASSERT_FALSE(QFontDatabase::families().contains(missing, Qt::CaseInsensitive));
    CDialogChoosers dialogs;
    // An empty pick accepts the dialog as opened. DejaVu Serif is a real change and must be taken.
    for (const QString& picked : {QString(), QStringLiteral("DejaVu Serif")}) {
        SCOPED_TRACE(picked.isEmpty() ? std::string("no pick") : picked.toStdString());
        CChosenFont font;
        font.faceName = missing;
        font.pointSize = 12;
        font.weight = kChosenFontBold;
        QTimer::singleShot(0, [&picked] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Only the second run changes the dialog's font before accepting.
            if (!picked.isEmpty()) {
                QFont other(picked);
                other.setPointSize(12);
                dialog->setCurrentFont(other);
            }
            dialog->accept();
        });
        ASSERT_TRUE(dialogs.ChooseFont(font));
        // Untouched, the missing face is kept as written. A real pick replaces it.
        EXPECT_EQ(font.faceName.toStdString(), (picked.isEmpty() ? missing : picked).toStdString());
        EXPECT_EQ(font.pointSize, 12);
    }
}

class StoredFontChoice : public GridDocTest
{};

TEST_F(StoredFontChoice, DialogStartsFromTheElementAndKeepsWhatItCannotChoose)
{
    const QString type = QStringLiteral("font");
    const QString name = QStringLiteral("font_a");
    const QString value = QStringLiteral("value");
    // Properties are stored as text: the character set as a number and the colour as r,g,b.
    ASSERT_TRUE(doc.SetElementProperty(type, name, "gdi_char_set", value, "134"));
    ASSERT_TRUE(doc.SetElementProperty(type, name, "BGColor", value, "10,20,30"));
    ASSERT_TRUE(doc.SetElementProperty(type, name, "italic", value, "true"));
    CChosenFont font;
    // Face, size, height and weight come from the fixture. The three set above come back as they
    // were set.
    ASSERT_TRUE(ReadChosenFont(doc, type, name, font));
    EXPECT_EQ(font.faceName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.pointSize, 12);
    EXPECT_EQ(font.height, 16);
    EXPECT_EQ(font.weight, kChosenFontNormal);
    EXPECT_TRUE(font.italic);
    EXPECT_EQ(font.charSet, 134);
    EXPECT_EQ(font.colour, QColor(10, 20, 30));

    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(9);
    // A chosen font without italic clears the flag. The height follows the new size, 9 × 96 / 72 =
    // 12, while character set and colour stay.
    TakeFontChoice(chosen, font);
    EXPECT_EQ(font.pointSize, 9);
    EXPECT_EQ(font.height, 12);
    EXPECT_FALSE(font.italic);
    EXPECT_EQ(font.charSet, 134);
    EXPECT_EQ(font.colour, QColor(10, 20, 30));

    CChosenFont none;
    // Fails for an unknown element and leaves the output as it was, with the face still empty.
    EXPECT_FALSE(ReadChosenFont(doc, type, QStringLiteral("no_such_font"), none));
    EXPECT_TRUE(none.faceName.isEmpty());
}

TEST(ImageFilePicker, QtDialogWithOneFilterMatchedWithoutCase)
{
    const std::unique_ptr<QFileDialog> dialog = MakeImageFileDialog();
    // One filter lists every accepted extension in lower case.
    EXPECT_EQ(dialog->nameFilters(),
              QStringList({"Files (*.bmp *.jpg *.tif *.tga *.png *.ico *.pcx *.wmf *.ras *.mng *.raw)"}));
    // The dialog is Qt's own, not the platform's native one.
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Empty files suffice, since only names are matched. LOGO.PNG is upper case on purpose.
    for (const char* name : {"LOGO.PNG", "photo.jpg", "notes.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList patterns = {"*.bmp", "*.jpg", "*.png"};
    // Listing with the dialog's own filter flags shows whether QDir::CaseSensitive is among them.
    // LOGO.PNG matching *.png shows it is not, and notes.txt matches no pattern.
    const QStringList found = QDir(dir.path()).entryList(patterns, dialog->filter() | QDir::Files, QDir::Name);
    EXPECT_EQ(found, QStringList({"LOGO.PNG", "photo.jpg"}));
    // A folder passed in sets where the dialog opens.
    EXPECT_EQ(MakeImageFileDialog(dir.path())->directory(), QDir(dir.path()));
}

// The image and folder rows' pickers open where the row's path lies, relative paths read from
// the project's folder, and in the project's folder when the row holds nothing usable.
TEST_F(PreviewCanvasTest, ThePickersOpenInTheFolderOfTheRowsValueElseInTheProjects)
{
    const QString project = m_dir.path();
    ASSERT_TRUE(QDir(project).mkpath("pics"));
    ASSERT_TRUE(QDir(project).mkpath("out"));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString outside = elsewhere.path();
    // The window is shown at a fixed size, so the rows the clicks aim at are laid out and visible.
    Frame()->resize(1000, 720);
    Frame()->show();
    ShowTab(TAB_APPLICATION);
    CProjectTreeCtrl* tree = Page(TAB_APPLICATION)->ProjectTree();
    CMyGrid* grid = Grid(TAB_APPLICATION);
    const auto clickRow = [](const char* title) {
        CMyGrid* shown = Grid(TAB_APPLICATION); // New makes the pages anew
        const int row = RowTitled(shown, title);
        ASSERT_GT(row, 0) << title;
        ClickCell(shown, row, GRID_COL_VALUE);
    };

    // A new image: its file starts in the project's folder; each answer is where the next opens.
    tree->SelectPath({"proj", "proj", "pages", "pages", "page", "p1"});
    // Adds an image to p1 through the tree's command. The new element is the page's last child.
    ASSERT_TRUE(tree->ExecuteCommand(ID_ADD_IMAGE));
    QStringList onPage;
    Doc()->GetRelationChildren("page", "p1", onPage);
    // value gives an empty name when the page has no children, which the type check below then
    // fails.
    const QString image = onPage.value(onPage.size() - 1);
    ASSERT_EQ(Doc()->FindElementType(image, false), "image");
    ClickTreeItem(TAB_APPLICATION, image);
    // The grid must be filled for the new image before its rows are clicked.
    ASSERT_EQ(grid->FilledFor(), (CGridElement{"image", image}));
    // There are two scripted answers for three clicks. The chooser records the folder it was asked
    // to open each time, and the third click finds no answer left, so the stored path stays.
    Scripted().imageFiles << project + "/pics/logo.png" << outside + "/x.png";
    for (int click = 0; click < 3; ++click)
        clickRow("Image file");
    // The first open is in the project's folder because the new image has no file. Each later open
    // is in the folder of the previous answer, including one outside the project.
    EXPECT_EQ(Scripted().pickerFolders, (QStringList{project, project + "/pics", outside}));
    EXPECT_EQ(Doc()->GetElementValue("image", image, "image_path"), outside + "/x.png");

    // Paths stored on Windows, and a folder that is gone.
    const struct
    {
        const char* stored;
        QString folder;
    } cases[] = {{"pics\\logo.png", project + "/pics"}, {"gone/logo.png", project}, {"logo.png", project}};
    for (const auto& c : cases) {
        Scripted().pickerFolders.clear();
        ASSERT_TRUE(Doc()->SetElementProperty("image", image, "image_path", "value", c.stored));
        // Reloads the grid, so the row's value is the path just stored rather than the one shown
        // before.
        grid->RefillFromDocument();
        clickRow("Image file");
        EXPECT_EQ(Scripted().pickerFolders, QStringList{c.folder}) << c.stored;
    }

    // A folder row opens in the folder it names.
    Scripted().pickerFolders.clear();
    ClickTreeItem(TAB_APPLICATION, "proj");
    // Clicking proj fills the same grid with the project's own rows.
    ASSERT_EQ(grid->FilledFor().type, "proj");
    Scripted().directories << project + "/out";
    clickRow("Source path");
    // The first click opens in the project's folder and stores the chosen out relative to it. The
    // second opens in out, with no answer scripted, so the value stays.
    clickRow("Source path");
    EXPECT_EQ(Doc()->GetElementValue("proj", "proj", "source_path"), "out");
    EXPECT_EQ(Scripted().pickerFolders, (QStringList{project, project + "/out"}));
    Messages().messages.clear();

    // A project never saved has no folder: the user's, not the program's working folder.
    Scripted().pickerFolders.clear();
    // Clearing the flag first keeps New from raising the save prompt.
    Doc()->SetModifiedFlag(false);
    Trigger(ID_FILE_NEW);
    ShowTab(TAB_APPLICATION);
    ClickTreeItem(TAB_APPLICATION, "proj");
    clickRow("Source path");
    EXPECT_EQ(Scripted().pickerFolders, QStringList{QDir::homePath()});
}

// The font chooser's answer reaches the project whole or not at all: a character set the value
// rules refuse (one kept from a hand-edited file) stores none of the chosen font.
TEST_F(PreviewCanvasTest, AChosenFontTheValueRulesRefuseStoresNothing)
{
    Frame()->resize(1000, 720);
    Frame()->show();
    ShowTab(TAB_RESOURCE);
    ClickTreeItem(TAB_RESOURCE, "font_main");
    CMyGrid* grid = Grid(TAB_RESOURCE);
    ASSERT_EQ(grid->FilledFor(), (CGridElement{"font", "font_main"}));
    const int fontRow = RowTitled(grid, "Font type");
    ASSERT_GT(fontRow, 0);
    Doc()->SetModifiedFlag(false);
    // Reads the six keys a font choice writes, joined with |, so that one comparison covers them
    // all.
    const auto stored = [] {
        QStringList values;
        for (const char* key : {"font_name", "font_size", "font_height", "font_bold", "gdi_char_set", "BGColor"})
            values << Doc()->GetElementValue("font", "font_main", key);
        return values.join('|');
    };
    ASSERT_EQ(stored(), "DejaVu Sans|12|16|false|0|0,0,0");
    CChosenFont font;
    font.faceName = QStringLiteral("DejaVu Serif");
    font.pointSize = 14;
    font.height = 19;
    font.weight = kChosenFontBold;
    // 384 lies outside the 0 to 255 range named in the expected message.
    font.charSet = 384;
    font.colour = QColor(1, 2, 3);

    Scripted().fonts << font;
    ClickCell(grid, fontRow, GRID_COL_VALUE);
    // The click reaches the chooser seam exactly once, and the scripted font is its answer.
    EXPECT_EQ(Scripted().calls, QStringList{"ChooseFont"});
    EXPECT_EQ(Messages().messages, QStringList{"font font_main gdi_char_set \"384\" is outside 0 to 255!"});
    // Nothing was stored, not even the face and size that the rules accept. The document stays
    // unmodified and the grid still shows the old face.
    EXPECT_EQ(stored(), "DejaVu Sans|12|16|false|0|0,0,0");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(grid->item(RowTitled(grid, "Font name"), GRID_COL_VALUE)->text(), "DejaVu Sans");

    // The largest character set is taken with the rest of the font.
    Messages().messages.clear();
    // 255 is the edge of the accepted range.
    font.charSet = 255;
    Scripted().fonts << font;
    ClickCell(grid, fontRow, GRID_COL_VALUE);
    EXPECT_TRUE(Messages().messages.isEmpty()) << Messages().messages.join('\n').toStdString();
    // All six values are stored together, with the bold weight written as true and the colour as
    // r,g,b.
    EXPECT_EQ(stored(), "DejaVu Serif|14|19|true|255|1,2,3");
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(SelectElementInProject, ScreenshotsOfTheRangeAndElementDialogs)
{
    CFontRangeSelectDlg ranges({{"32", "126"}, {"160", "255"}});
    ranges.show();
    CSelectElementDlg elements(CSelectElementDlg::kElements, *Doc());
    elements.TypeCombo()->setCurrentText(QStringLiteral("container"));
    // A type and a row are chosen before showing, so the screenshot has a filled, selected list.
    elements.NameList()->setCurrentRow(0);
    elements.show();
    // The output folder is made first. Each grab saves the dialog as painted.
    ASSERT_TRUE(QDir().mkpath(ZL_TEST_OUTPUT_DIR));
    EXPECT_TRUE(ranges.grab().save(QStringLiteral(ZL_TEST_OUTPUT_DIR "/font_range_dialog.png")));
    EXPECT_TRUE(elements.grab().save(QStringLiteral(ZL_TEST_OUTPUT_DIR "/select_element_dialog.png")));
}
