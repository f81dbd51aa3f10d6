/*
 * Shows a font's character ranges as an editable table and wraps it in a dialog. ShowRanges shapes
 * the table with one fixed header row and one fixed margin column, fills the two bound columns,
 * and ends with a row marked by kAppendMark. Every edit goes through the delegate, which calls
 * OnBeginLabelEdit before making the editor, so editing the marked row first turns it into a range
 * row and adds a new marked row. Number cells carry a flag under kNumberRole that the delegate
 * reads to restrict input to digits. Ranges reads both bound columns back from every non-fixed
 * row.
 */
#include "ui/FontRangeDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Marks the cells that take only digits.
constexpr int kNumberRole = Qt::UserRole + 1;

// Opens the editors of the range grid: digits only in number cells. The grid hears of an
// edit before its editor exists, so it may still reshape the row.
class CRangeItemDelegate : public QStyledItemDelegate
{
public:
    explicit CRangeItemDelegate(CMyFontRangeGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // This runs before the editor exists. On the marked last row it turns the row's bound
        // cells into number cells, so the IsNumberCell check below already sees them as such.
        m_grid->OnBeginLabelEdit(index.row());
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        if (m_grid->IsNumberCell(index.row(), index.column())) {
            // The pattern also accepts empty text, so a bound can be cleared. The validator is
            // parented to the line edit and is deleted with it.
            static const QRegularExpression kDigits(QStringLiteral("[0-9]*"));
            line->setValidator(new QRegularExpressionValidator(kDigits, line));
        }
        return line;
    }

private:
    CMyFontRangeGrid* m_grid;
};

} // namespace

CMyFontRangeGrid::CMyFontRangeGrid(QWidget* parent) : QTableWidget(0, 0, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(kMarginWidth);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new CRangeItemDelegate(this));
}

void CMyFontRangeGrid::SetCell(int row, int col, const QString& text, bool editable)
{
    auto* cell = new QTableWidgetItem(text);
    // Cells in the fixed row or column act as headers: they are enabled but never selectable or
    // editable, whatever editable says, and are drawn centred in the button colour.
    const bool fixed = row < m_fixedRows || col < m_fixedColumns;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (!fixed) {
        flags |= Qt::ItemIsSelectable;
        if (editable)
            flags |= Qt::ItemIsEditable;
    } else {
        cell->setBackground(palette().color(QPalette::Button));
        cell->setTextAlignment(Qt::AlignCenter);
    }
    cell->setFlags(flags);
    setItem(row, col, cell);
}

void CMyFontRangeGrid::SetShape(int rows, int columns, int fixedRows, int fixedColumns)
{
    // After shaping, every cell holds an item. ShowRanges and OnBeginLabelEdit depend on this,
    // because they call item(...)->setText without a null check.
    clear();
    setRowCount(rows);
    setColumnCount(columns);
    m_fixedRows = fixedRows;
    m_fixedColumns = fixedColumns;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col)
            SetCell(row, col, QString(), true);
}

void CMyFontRangeGrid::ShowRanges(const CFontRangeTexts& ranges)
{
    const int count = static_cast<int>(ranges.size());
    // Rows are the ranges plus the header row and the marked row; columns are margin, lower and
    // upper. For example, 2 ranges give 4 rows: header, two range rows, and the marked row 3.
    SetShape(count + 2, 3, 1, 1);
    setColumnWidth(0, kMarginWidth);
    item(count + 1, 0)->setText(kAppendMark);
    for (int i = 1; i <= count; ++i) {
        const auto& [low, high] = ranges[i - 1];
        if (low.isEmpty() && high.isEmpty())
            continue;
        SetNumberCell(i, 1, low);
        SetNumberCell(i, 2, high);
    }
    resizeRowsToContents();
    FitColumns();
}

void CMyFontRangeGrid::FitColumns()
{
    // A resize can arrive before ShowRanges has shaped the grid, when there are no columns to
    // size.
    if (columnCount() < 3)
        return;
    setColumnWidth(0, kMarginWidth);
    // The odd pixel goes to column 2 so the bounds fill the viewport. For example, a width of 221
    // leaves 201, split as 100 and 101. std::max covers a viewport narrower than the margin.
    const int rest = std::max(0, viewport()->width() - kMarginWidth);
    setColumnWidth(1, rest / 2);
    setColumnWidth(2, rest - rest / 2);
}

void CMyFontRangeGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    FitColumns();
}

CFontRangeTexts CMyFontRangeGrid::Ranges() const
{
    CFontRangeTexts ranges;
    // This includes the marked row, which adds a pair of empty texts. Column 0, which holds only
    // marks, is never read.
    for (int row = m_fixedRows; row < rowCount(); ++row)
        ranges.append({GetItemText(row, 1), GetItemText(row, 2)});
    return ranges;
}

bool CMyFontRangeGrid::SetNumberCell(int row, int col, const QString& text)
{
    if (row < m_fixedRows || col < m_fixedColumns || row >= rowCount() || col >= columnCount())
        return false;
    // Rebuilding the item drops the cell's previous flags, role data and text, so the cell becomes
    // editable whatever it was before.
    SetCell(row, col, QString(), true);
    item(row, col)->setData(kNumberRole, true);
    item(row, col)->setText(text);
    return true;
}

bool CMyFontRangeGrid::IsNumberCell(int row, int col) const
{
    const QTableWidgetItem* cell = item(row, col);
    return cell != nullptr && cell->data(kNumberRole).toBool();
}

QString CMyFontRangeGrid::GetItemText(int row, int col) const
{
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text() : QString();
}

void CMyFontRangeGrid::OnBeginLabelEdit(int row)
{
    if (row < m_fixedRows || row >= rowCount())
        return;
    QTableWidgetItem* mark = item(row, 0);
    if (mark && mark->text() == kAppendMark)
        mark->setText(QString());
    // Only an edit on the last row grows the grid. Editing any other range row just clears a
    // leftover mark.
    if (row + 1 != rowCount())
        return;
    insertRow(rowCount());
    for (int col = 0; col < columnCount(); ++col)
        SetCell(row + 1, col, QString(), true);
    item(row + 1, 0)->setText(kAppendMark);
    // The edited row's bounds become empty number cells, replacing the plain cells that SetShape
    // gave it.
    SetNumberCell(row, 1, QString());
    SetNumberCell(row, 2, QString());
    resizeRowToContents(row + 1);
}

CFontRangeSelectDlg::CFontRangeSelectDlg(const CFontRangeTexts& ranges, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Font Range Select"));
    m_grid = new CMyFontRangeGrid(this);
    m_grid->setMinimumSize(240, 220);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(buttons);
    adjustSize();

    // Later resizes refit the bound columns through resizeEvent.
    m_grid->ShowRanges(ranges);
}
