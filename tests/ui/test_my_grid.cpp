// The property grid as a widget, offscreen: cell set-up, in-place edits and their commits,
// check boxes, drop lists, help texts, button rows and the element a pending edit belongs to.

#include "GridTestFixture.h"

#include "model/PropertyErrors.h"
#include "ui/Choosers.h"
#include "ui/MyGrid.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

namespace {

// Rows of text1 in the fixture.
constexpr int kGroupRow = 1;
// These rows apply to text1's grid only; font_a's rows below reuse some of the same numbers.
constexpr int kNameRow = 2;
constexpr int kVisibleRow = 3;
constexpr int kAlignRow = 4;
constexpr int kColorRow = 5;
constexpr int kNoteRow = 9;
// `kHiddenRow` and `kOddRow` hold kinds that are invisible or unknown; the set-up test expects
// both to be shown, read-only.
constexpr int kHiddenRow = 10;
constexpr int kOddRow = 11;
constexpr int kImageRow = 12;
constexpr int kTargetRow = 13;
constexpr int kWidthRow = 14;
constexpr int kHeightRow = 16;
// Rows of font_a.
constexpr int kRangeRow = 2;
constexpr int kFontNameRow = 4;

// Also keeps the ranges the range dialog was given.
class CRangeRecordingChoosers : public CScriptedChoosers
{
public:
    // Copies the ranges before passing them on, because the scripted base writes its answer into
    // the same reference. `shownRanges` therefore keeps what the grid handed to the dialog.
    bool ChooseFontRanges(CFontRangeTexts& ranges) override
    {
        shownRanges = ranges;
        return CScriptedChoosers::ChooseFontRanges(ranges);
    }
    CFontRangeTexts shownRanges;
};

// Widget-level grid fixture over the document from `GridDocTest`. It swaps the global choosers for
// the recording ones during each test and shows a `CMyGrid` built on that document.
class MyGridTest : public GridDocTest
{
protected:
    void SetUp() override
    {
        GridDocTest::SetUp();
        // The previous choosers are saved so `TearDown` can restore them; otherwise the global
        // pointer would outlive the `choosers` member it points to.
        m_previousChoosers = &Choosers();
        SetChoosers(&choosers);
        grid.resize(420, 480);
        grid.show();
    }
    void TearDown() override
    {
        SetChoosers(m_previousChoosers);
        GridDocTest::TearDown();
    }

    // Selects text1 on the page, fills the grid, then clears hints and the modified flag, so each
    // test sees only the changes it makes itself.
    void ShowText1()
    {
        SelectOnPage("text", "text1");
        ASSERT_TRUE(grid.Fill("text", "text1"));
        observer.hints.clear();
        doc.SetModifiedFlag(false);
    }
    void ShowFont()
    {
        SelectFont();
        ASSERT_TRUE(grid.Fill("font", "font_a"));
        observer.hints.clear();
        doc.SetModifiedFlag(false);
    }

    QTableWidgetItem* Value(int row) { return grid.item(row, GRID_COL_VALUE); }
    QString Text(int row) { return Value(row)->text(); }
    QPoint Centre(int row, int col) { return grid.visualRect(grid.model()->index(row, col)).center(); }
    void Click(int row, int col) { QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Centre(row, col)); }

    // Builds the style option the view uses for a check cell and asks the style where it draws the
    // indicator; a click elsewhere in the cell does not toggle the check.
    QPoint CheckBoxCentre(int row)
    {
        QStyleOptionViewItem option;
        option.initFrom(grid.viewport());
        option.rect = grid.visualRect(grid.model()->index(row, GRID_COL_VALUE));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return grid.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &grid).center();
    }

    // Opens the row's in-place editor with a double click (a click, then the second click).
    QWidget* OpenEditor(int row)
    {
        const QPoint centre = Centre(row, GRID_COL_VALUE);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre);
        // Returns null when no editor opened; callers assert on that.
        return grid.CurrentEditor();
    }
    void TypeAndPressEnter(int row, const QString& text)
    {
        auto* line = qobject_cast<QLineEdit*>(OpenEditor(row));
        ASSERT_NE(line, nullptr);
        line->setText(text);
        PressEnter(line);
    }
    // Enter closes the editor from the event loop.
    void PressEnter(QWidget* editor)
    {
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !grid.IsEditing(); }, 1000));
    }

    // Declared before `grid`; `SetUp` installs it globally and `TearDown` swaps the saved choosers
    // back.
    CRangeRecordingChoosers choosers;
    IChoosers* m_previousChoosers = nullptr;
    CMyGrid grid{doc};
};

TEST_F(MyGridTest, CellsAreSetUpByTheirKind)
{
    ShowText1();
    EXPECT_EQ(grid.rowCount(), 17);
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_FALSE(grid.horizontalHeader()->isVisible());
    EXPECT_FALSE(grid.verticalHeader()->isVisible());
    EXPECT_EQ(grid.columnWidth(GRID_COL_MARGIN), GRID_MARGIN_WIDTH);
    // Margin cells and titles are read-only.
    for (QTableWidgetItem* cell : {grid.item(0, 0), grid.item(0, 2), grid.item(5, 0), grid.item(kNameRow, 1)})
        EXPECT_FALSE(cell->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(Value(kNameRow)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grid.item(kNameRow, GRID_COL_TITLE)->text(), "name");

    // A check value stored as neither "true" nor "false" shows unticked, with the stored text and
    // why, in italics and whole in its tooltip.
    EXPECT_EQ(Value(kVisibleRow)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Text(kVisibleRow), "\"TRUE\" is not true or false");
    EXPECT_TRUE(Value(kVisibleRow)->font().italic());
    EXPECT_EQ(Value(kVisibleRow)->toolTip(), "\"TRUE\" is not true or false");
    // A stored index past the options shows as stored.
    EXPECT_EQ(Text(kAlignRow), "\"7\" is none of its options");

    // A group row is grey in both columns, with a white title.
    EXPECT_EQ(Value(kGroupRow)->background().color(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(grid.item(kGroupRow, GRID_COL_TITLE)->background().color(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(grid.item(kGroupRow, GRID_COL_TITLE)->foreground().color(), QColor(Qt::white));
    // The colour row's background shows the stored colour, red here; image rows are light yellow.
    EXPECT_EQ(Value(kColorRow)->background().color(), QColor(255, 0, 0));
    EXPECT_EQ(Value(kImageRow)->background().color(), QColor(255, 255, 200));
    // Read-only kinds, the invisible and unknown ones included, show their values.
    for (int row : {kNoteRow, kHiddenRow, kOddRow, kImageRow}) {
        EXPECT_FALSE(Value(row)->flags() & Qt::ItemIsEditable) << row;
        EXPECT_FALSE(grid.isRowHidden(row));
    }
    EXPECT_EQ(Text(kOddRow), "wat");
}

TEST_F(MyGridTest, ARefusedIntShowsTheMessageAndTheStoredValue)
{
    // text2's rows all read back as stored, so nothing else is written along.
    SelectOnPage("text", "text2");
    ASSERT_TRUE(grid.Fill("text", "text2"));
    // The whole document text is captured, so the check can show that the refused edit wrote
    // nothing at all.
    const QString before = doc.GetProjectXml().GetDocumentText();
    observer.hints.clear();
    TypeAndPressEnter(2, "1a");
    EXPECT_EQ(sink.messages, QStringList{"Int number only contain '-' and numberic"});
    EXPECT_EQ(Text(2), "50");
    EXPECT_EQ(doc.GetProjectXml().GetDocumentText(), before);
    EXPECT_TRUE(observer.hints.isEmpty());
}

TEST_F(MyGridTest, EndingAnOpenEditTellsTheCallerWhetherItWasRefused)
{
    SelectOnPage("text", "text2");
    ASSERT_TRUE(grid.Fill("text", "text2"));
    // With no editor open, `EndEdit` has nothing to commit and returns `PROP_ERR_NONE`.
    EXPECT_EQ(grid.EndEdit(), PROP_ERR_NONE);

    auto* line = qobject_cast<QLineEdit*>(OpenEditor(2));
    ASSERT_NE(line, nullptr);
    line->setText("1a");
    // A refused edit still closes the editor, and the cell shows the stored 50 again.
    EXPECT_EQ(grid.EndEdit(), PROP_ERR_BAD_INT);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(Text(2), "50");

    line = qobject_cast<QLineEdit*>(OpenEditor(2));
    ASSERT_NE(line, nullptr);
    line->setText("70");
    EXPECT_EQ(grid.EndEdit(), PROP_ERR_NONE);
    EXPECT_EQ(Stored("text", "text2", "width"), "70");
}

TEST_F(MyGridTest, AnAcceptedEditIsStoredWithItsHint)
{
    ShowText1();
    TypeAndPressEnter(kWidthRow, "12");
    EXPECT_EQ(Stored("text", "text1", "width"), "12");
    EXPECT_TRUE(observer.Numbers().contains(HINT_PROPERTY_CHANGED));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_FALSE(grid.IsEditing());
}

TEST_F(MyGridTest, TabCommitsAndMovesOnToTheNextValue)
{
    ShowText1();
    auto* line = qobject_cast<QLineEdit*>(OpenEditor(kWidthRow));
    ASSERT_NE(line, nullptr);
    line->setText("12");
    // Tab commits as Enter does, before the focus moves to the next value.
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(Stored("text", "text1", "width"), "12");
}

TEST_F(MyGridTest, AnEditorClosedUnchangedOrCancelledCommitsNothing)
{
    ShowText1();
    // Entering the stored value 100 again is no change, so the document stays unmodified; Escape
    // then discards 55.
    TypeAndPressEnter(kWidthRow, "100");
    EXPECT_FALSE(doc.IsModified());
    auto* line = qobject_cast<QLineEdit*>(OpenEditor(kWidthRow));
    ASSERT_NE(line, nullptr);
    line->setText("55");
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(Stored("text", "text1", "width"), "100");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(MyGridTest, ANumberCellTakesDigitsOnly)
{
    ShowText1();
    auto* line = qobject_cast<QLineEdit*>(OpenEditor(kHeightRow));
    ASSERT_NE(line, nullptr);
    line->clear();
    // The number editor drops the 'x' as it is typed, so "-4x2" arrives as "-42".
    QTest::keyClicks(line, "-4x2");
    EXPECT_EQ(line->text(), "-42");
}

TEST_F(MyGridTest, ARenameSendsItsHintAndMovesTheSelection)
{
    ShowText1();
    TypeAndPressEnter(kNameRow, "headline");
    ASSERT_FALSE(observer.hints.isEmpty());
    EXPECT_EQ(observer.hints.first().hint, HINT_NAME_CHANGED);
    EXPECT_EQ(observer.hints.first().payload, (QStringList{"text1", "headline"}));
    EXPECT_EQ(doc.GetAppSelName(), "headline");
    EXPECT_TRUE(doc.IsRenamed());
    // The rename refills the grid for the new name, so later edits go to "headline".
    EXPECT_EQ(grid.FilledFor(), (CGridElement{"text", "headline"}));
}

TEST_F(MyGridTest, ACheckRowCommitsEveryClickAsTrueOrFalse)
{
    ShowText1();
    // Beside the box: nothing toggles, and "TRUE", which the box shows as neither, stays as stored.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.model()->index(kVisibleRow, 2)).topRight() + QPoint(-4, 4));
    EXPECT_EQ(Value(kVisibleRow)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Stored("text", "text1", "visible"), "TRUE");
    // On the box: it ticks before the click commits, and no longer shows the stored text.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CheckBoxCentre(kVisibleRow));
    EXPECT_EQ(Value(kVisibleRow)->checkState(), Qt::Checked);
    EXPECT_EQ(Stored("text", "text1", "visible"), "true");
    EXPECT_TRUE(Text(kVisibleRow).isEmpty());
    EXPECT_FALSE(Value(kVisibleRow)->font().italic());
    EXPECT_TRUE(Value(kVisibleRow)->toolTip().isEmpty());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CheckBoxCentre(kVisibleRow));
    EXPECT_EQ(Stored("text", "text1", "visible"), "false");
    // The space bar toggles and commits too.
    grid.setCurrentCell(kVisibleRow, GRID_COL_VALUE);
    // The space bar acts on the current cell, which is set to the check row first.
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(Stored("text", "text1", "visible"), "true");
}

TEST_F(MyGridTest, AChoiceCommitsWhenItIsMade)
{
    ShowText1();
    auto* combo = qobject_cast<QComboBox*>(OpenEditor(kAlignRow));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 4);
    combo->setCurrentIndex(2);
    // `setCurrentIndex` alone does not emit `activated`, which Qt sends only for a user's pick, so
    // the test emits it itself to commit index 2 ("Right").
    emit combo->activated(2);
    EXPECT_EQ(Stored("text", "text1", "align"), "2");
    EXPECT_EQ(Text(kAlignRow), "Right");
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_TRUE(observer.Numbers().contains(HINT_PROPERTY_CHANGED));
}

// text1's alignment is stored "7", past its four options.
TEST_F(MyGridTest, AChoiceNamingNoOptionShowsNoneUntilOneIsChosen)
{
    ShowText1();
    EXPECT_EQ(Text(kAlignRow), "\"7\" is none of its options");
    EXPECT_TRUE(Value(kAlignRow)->font().italic());
    EXPECT_EQ(Value(kAlignRow)->toolTip(), "\"7\" is none of its options");
    auto* combo = qobject_cast<QComboBox*>(OpenEditor(kAlignRow));
    ASSERT_NE(combo, nullptr);
    // A stored index past the options opens the combo with nothing selected (-1).
    EXPECT_EQ(combo->currentIndex(), -1);
    // Closed with no option chosen, it stores nothing.
    EXPECT_EQ(grid.EndEdit(), PROP_ERR_NONE);
    EXPECT_EQ(Stored("text", "text1", "align"), "7");

    // The first option, the one a reader would take "7" for, is a choice like any other.
    combo = qobject_cast<QComboBox*>(OpenEditor(kAlignRow));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    EXPECT_EQ(Stored("text", "text1", "align"), "0");
    EXPECT_EQ(Text(kAlignRow), "Left");
    EXPECT_FALSE(Value(kAlignRow)->font().italic());
    EXPECT_TRUE(Value(kAlignRow)->toolTip().isEmpty());
}

// An edit writes its own row only: a check row stored as "TRUE" and a choice naming no option
// show as stored, and both stay as stored.
TEST_F(MyGridTest, AnEditLeavesTheRowsTheUserDidNotChange)
{
    ShowText1();
    TypeAndPressEnter(kWidthRow, "12");
    EXPECT_EQ(Stored("text", "text1", "width"), "12");
    EXPECT_EQ(Stored("text", "text1", "visible"), "TRUE");
    EXPECT_EQ(Stored("text", "text1", "align"), "7");
}

TEST_F(MyGridTest, EditorsOpenOnADoubleClickNotOnACellChange)
{
    ShowText1();
    grid.setCurrentCell(kWidthRow, GRID_COL_VALUE);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_NE(OpenEditor(kWidthRow), nullptr);
    grid.EndEdit();
    // A click on an already selected cell opens the editor, while a mere current-cell change does
    // not.
    EXPECT_TRUE(grid.editTriggers().testFlag(QAbstractItemView::SelectedClicked));
    EXPECT_FALSE(grid.editTriggers().testFlag(QAbstractItemView::CurrentChanged));
    // Typing starts an edit with what was typed.
    grid.setCurrentCell(kHeightRow, GRID_COL_VALUE);
    // Typing a key on the current cell starts an edit with that key already typed, which Enter
    // then commits as 5.
    QTest::keyClick(&grid, Qt::Key_5);
    ASSERT_TRUE(grid.IsEditing());
    PressEnter(grid.CurrentEditor());
    EXPECT_EQ(Stored("text", "text1", "height"), "5");
}

TEST_F(MyGridTest, AClickedRowShowsItsHelp)
{
    ShowText1();
    QSignalSpy help(&grid, &CMyGrid::RowHelp);
    Click(kNameRow, GRID_COL_TITLE);
    Click(0, 0);
    // One help signal per click: the name row's help, then an empty text for the margin cell.
    ASSERT_EQ(help.count(), 2);
    EXPECT_EQ(help[0][0].toString(), "Text name.");
    EXPECT_EQ(help[1][0].toString(), "");
}

TEST_F(MyGridTest, APendingEditIsSettledIntoTheElementItWasMadeFor)
{
    ShowText1();
    auto* line = qobject_cast<QLineEdit*>(OpenEditor(kWidthRow));
    ASSERT_NE(line, nullptr);
    line->setText("77");
    // What a page does before it lets the selection move.
    grid.EndEdit();
    SelectOnPage("text", "text2");
    EXPECT_EQ(Stored("text", "text1", "width"), "77");
    EXPECT_EQ(Stored("text", "text2", "width"), "50");
}

TEST_F(MyGridTest, ARefillOfTheEditedElementKeepsThePendingEdit)
{
    ShowText1();
    auto* line = qobject_cast<QLineEdit*>(OpenEditor(kWidthRow));
    ASSERT_NE(line, nullptr);
    line->setText("66");
    // A refill of the same element commits the pending 66 first, so the cell shows it rather than
    // the old 100.
    ASSERT_TRUE(grid.Fill("text", "text1"));
    EXPECT_EQ(Stored("text", "text1", "width"), "66");
    EXPECT_EQ(Text(kWidthRow), "66");
}

TEST_F(MyGridTest, AnEditLeftOpenAcrossASelectionChangeLandsNowhere)
{
    ShowText1();
    auto* line = qobject_cast<QLineEdit*>(OpenEditor(kWidthRow));
    ASSERT_NE(line, nullptr);
    line->setText("77");
    SelectOnPage("text", "text2");
    // The selection moved while the editor was still open; ending the edit afterwards stores 77 in
    // neither element.
    grid.EndEdit();
    EXPECT_EQ(Stored("text", "text1", "width"), "100");
    EXPECT_EQ(Stored("text", "text2", "width"), "50");
}

TEST_F(MyGridTest, ButtonRowsOpenTheirChooserOnlyFromTheValueColumn)
{
    ShowText1();
    choosers.imageFiles << folder.filePath("img/b.png");
    // A title-column click opens no chooser; only the value column does.
    Click(kImageRow, GRID_COL_TITLE);
    EXPECT_TRUE(choosers.calls.isEmpty());
    Click(kImageRow, GRID_COL_VALUE);
    EXPECT_EQ(choosers.calls, QStringList{"ChooseImageFile"});
    // A file inside the project folder is stored relative to it, with no message.
    EXPECT_EQ(Stored("text", "text1", "image_path"), "img/b.png");
    EXPECT_TRUE(sink.messages.isEmpty());
}

TEST_F(MyGridTest, AFileOutsideTheProjectIsStoredAbsoluteWithTheMessage)
{
    ShowText1();
    choosers.imageFiles << QStringLiteral("/elsewhere/b.png");
    Click(kImageRow, GRID_COL_VALUE);
    EXPECT_EQ(sink.messages, QStringList{"Please keep the image at subdirectory with project directory."});
    // The path outside the project is stored as chosen, with the message about keeping images
    // under the project directory.
    EXPECT_EQ(Stored("text", "text1", "image_path"), "/elsewhere/b.png");
}

TEST_F(MyGridTest, ACancelledChooserChangesNothing)
{
    ShowText1();
    // With nothing queued, each scripted chooser comes back as cancelled: each is called once and
    // the document stays unmodified.
    Click(kImageRow, GRID_COL_VALUE);
    Click(kColorRow, GRID_COL_VALUE);
    Click(kTargetRow, GRID_COL_VALUE);
    EXPECT_EQ(choosers.calls, (QStringList{"ChooseImageFile", "PickColor", "SelectElement"}));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(MyGridTest, AColourAndAnElementAreStoredFromTheirChoosers)
{
    ShowText1();
    choosers.colours << QColor(0, 128, 255);
    Click(kColorRow, GRID_COL_VALUE);
    // The colour is stored as "r,g,b", and the cell's background shows it.
    EXPECT_EQ(Stored("text", "text1", "color"), "0,128,255");
    EXPECT_EQ(Value(kColorRow)->background().color(), QColor(0, 128, 255));

    choosers.elementNames << QStringLiteral("page1");
    Click(kTargetRow, GRID_COL_VALUE);
    // The element chooser is called once, asked for kind 0.
    EXPECT_EQ(choosers.elementKinds, QList<int>{0});
    EXPECT_EQ(Stored("text", "text1", "target"), "page1");
    // Confirmed without a name: the value is cleared.
    choosers.elementNames << QString();
    Click(kTargetRow, GRID_COL_VALUE);
    EXPECT_EQ(Stored("text", "text1", "target"), "");
}

TEST_F(MyGridTest, TheSameColourChosenAgainStillCommits)
{
    ShowText1();
    // Red is already stored, yet choosing it again still commits and marks the document modified.
    choosers.colours << QColor(255, 0, 0);
    Click(kColorRow, GRID_COL_VALUE);
    EXPECT_EQ(Stored("text", "text1", "color"), "255,0,0");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(MyGridTest, TheFontEditorWritesTheFontAndMarksTheProject)
{
    ShowFont();
    CChosenFont font;
    font.faceName = QStringLiteral("DejaVu Serif");
    font.pointSize = 14;
    font.height = 19;
    font.weight = 700;
    font.colour = QColor(1, 2, 3);
    choosers.fonts << font;
    // The chosen font is spread over several properties: the face goes to `font_name`, the point
    // size to `font_size`, the height to `font_height`, weight 700 to `font_bold` "true", and the
    // colour to `BGColor`.
    Click(kFontNameRow, GRID_COL_VALUE);
    EXPECT_EQ(Stored("font", "font_a", "font_name"), "DejaVu Serif");
    EXPECT_EQ(Stored("font", "font_a", "font_size"), "14");
    EXPECT_EQ(Stored("font", "font_a", "font_height"), "19");
    EXPECT_EQ(Stored("font", "font_a", "font_bold"), "true");
    EXPECT_EQ(Stored("font", "font_a", "BGColor"), "1,2,3");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(observer.Numbers().contains(HINT_FONT_EDITED));
    EXPECT_EQ(Text(kFontNameRow), "DejaVu Serif"); // refilled
}

// A size the font code makes no font of is refused in Generate's words, and the font stays whole.
TEST_F(MyGridTest, TheFontEditorRefusesASizeNoFontIsMadeFor)
{
    ShowFont();
    CChosenFont font;
    font.faceName = QStringLiteral("DejaVu Serif");
    font.pointSize = 12289;
    font.height = 16385;
    choosers.fonts << font;
    Click(kFontNameRow, GRID_COL_VALUE);
    // Only the height's bound is quoted: 16385 is one past 16384. None of the font's properties
    // change, not even the face name.
    EXPECT_EQ(sink.messages, QStringList{"font font_a font_height \"16385\" is outside -16384 to 16384!"});
    EXPECT_EQ(Stored("font", "font_a", "font_name"), "DejaVu Sans");
    EXPECT_EQ(Stored("font", "font_a", "font_size"), "12");
    EXPECT_EQ(Stored("font", "font_a", "font_height"), "16");
}

TEST_F(MyGridTest, TheRangeEditorReplacesTheRangesAndMarksTheProject)
{
    ShowFont();
    // " 48 " is trimmed to 48, and the pair with an empty upper bound, "65" to "", is dropped,
    // which leaves "48,57" and "160,255".
    choosers.fontRanges << CFontRangeTexts{{" 48 ", "57"}, {"65", ""}, {"160", "255"}};
    Click(kRangeRow, GRID_COL_VALUE);
    // The dialog was shown font_a's existing range, 32 to 126, before the scripted answer replaced
    // it.
    EXPECT_EQ(choosers.shownRanges, (CFontRangeTexts{{"32", "126"}}));
    QStringList ranges;
    doc.GetPropertyList("font", "font_a", "range", ranges);
    EXPECT_EQ(ranges, (QStringList{"48,57", "160,255"}));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(MyGridTest, AConfigurationPageCommitsIntoItsSectionAndRefillsItself)
{
    SelectConfigSection("directories");
    ASSERT_TRUE(grid.Fill(kConfigType, "directories"));
    // A check row: the Configure tab has no element type, the grid knows its rows' kinds.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CheckBoxCentre(2));
    EXPECT_EQ(Stored("config", "directories", "gen_font"), "true");

    // A folder picked in the project's folder itself stays absolute, without a message.
    choosers.directories << folder.path();
    Click(1, GRID_COL_VALUE);
    EXPECT_EQ(Stored("config", "directories", "src_dir"), folder.path());
    EXPECT_TRUE(sink.messages.isEmpty());

    SelectConfigSection("Color_Depth");
    ASSERT_TRUE(grid.Fill(kConfigType, "Color_Depth"));
    // Color_Depth's row 1 refuses "x" and shows the stored 8 again.
    TypeAndPressEnter(1, "x");
    EXPECT_EQ(sink.messages, QStringList{"Int number only contain '-' and numberic"});
    EXPECT_EQ(Text(1), "8");
}

TEST_F(MyGridTest, AFilledGridLooksRight)
{
    ShowText1();
    // The layout is fitted before the grab, so the saved image shows the grid as its page would
    // size it.
    grid.FitLayout();
    QDir().mkpath(QStringLiteral(ZL_TEST_OUTPUT_DIR));
    const QString path = QDir(QStringLiteral(ZL_TEST_OUTPUT_DIR)).filePath(QStringLiteral("grid_text1.png"));
    EXPECT_TRUE(grid.grab().save(path));
}

} // namespace
