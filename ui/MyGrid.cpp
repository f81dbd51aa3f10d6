// The property grid: cell set-up by editor kind, in-place editors, commits and the
// button rows' choosers.

#include "ui/MyGrid.h"

#include "model/DocHints.h"
#include "model/MoxDoc.h"
#include "model/PropertyErrors.h"
#include "model/ValueHelpers.h"
#include "platform/MessageSink.h"
#include "platform/TextUtil.h"
#include "ui/Choosers.h"
#include "ui/GridEdits.h"
#include "ui/PathRules.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include <cstdlib>

namespace {

// Where a choice cell keeps its options.
constexpr int kOptionsRole = Qt::UserRole + 1;
// Set on a value cell that shows a stored value naming none of its options (or, for a check
// box, neither true nor false).
constexpr int kNoOptionRole = Qt::UserRole + 2;

// A cell showing none of its options reads it in italics, the whole text in its tooltip.
void MarkNoOption(QAbstractItemModel* model, const QModelIndex& index, const QString& text)
{
    QFont font = index.data(Qt::FontRole).value<QFont>();
    font.setItalic(true);
    model->setData(index, font, Qt::FontRole);
    model->setData(index, text, Qt::ToolTipRole);
    model->setData(index, true, kNoOptionRole);
}

// Once the user chose an option or clicked the box the cell no longer shows the stored value.
void ClearNoOption(QAbstractItemModel* model, const QModelIndex& index)
{
    if (!index.data(kNoOptionRole).toBool())
        return;
    model->setData(index, QVariant(), Qt::FontRole);
    model->setData(index, QVariant(), Qt::ToolTipRole);
    model->setData(index, QVariant(), kNoOptionRole);
}

enum class CellSetup
{
    Text,     // editable text
    Numeric,  // editable, digits with an optional leading '-'
    Check,    // check box, read back as "true"/"false"
    Choice,   // drop list of options
    Group,    // read-only heading row
    ReadOnly, // read-only text
    Colour,   // read-only, painted in the colour it holds
    Button,   // read-only, opens a chooser when clicked
};

enum class ClickAction
{
    None,
    Commit,         // the click itself changed the cell (check box)
    EditThenCommit, // a chooser fills the cell
    EditThenRefill, // a chooser writes the project itself
};

constexpr Qt::ItemFlags kReadOnlyFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
constexpr Qt::ItemFlags kEditableFlags = kReadOnlyFlags | Qt::ItemIsEditable;
constexpr Qt::ItemFlags kCheckFlags = kReadOnlyFlags | Qt::ItemIsUserCheckable;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0;

QColor FromColorref(uint32_t colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

QColor Complement(const QColor& colour)
{
    return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
}

// The project's colour text "r,g,b".
QString ColourText(const QColor& colour)
{
    return FormatInt(colour.red()) + u',' + FormatInt(colour.green()) + u',' + FormatInt(colour.blue());
}

QString BoolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The Select Element dialog's kinds: screen elements, events, containers.
constexpr int kSelectElementKind = 0;
constexpr int kSelectEventKind = 1;
constexpr int kSelectWidgetKind = 4;

constexpr int kBoldWeight = 700;

// A font's "lo,hi" range items as the range dialog's rows; an item without a comma is an
// empty row.
CFontRangeTexts RangeRows(const QStringList& items)
{
    CFontRangeTexts rows;
    for (const QString& item : items) {
        QStringList parts;
        if (SplitString(item, parts) && parts.size() >= 2)
            rows.append({parts[0], parts[1]});
        else
            rows.append({QString(), QString()});
    }
    return rows;
}

} // namespace

struct CMyGrid::CKindSetup
{
    const char16_t* kind;
    CellSetup cell;
    ClickAction click;
    bool (CMyGrid::*editor)(int row);
};

const CMyGrid::CKindSetup* CMyGrid::FindKindSetup(const QString& kind)
{
    static const CKindSetup kSetups[] = {
        {u"edit", CellSetup::Text, ClickAction::None, nullptr},
        {u"editName", CellSetup::Text, ClickAction::None, nullptr},
        {u"int", CellSetup::Text, ClickAction::None, nullptr},
        {u"float", CellSetup::Text, ClickAction::None, nullptr},
        {u"number", CellSetup::Numeric, ClickAction::None, nullptr},
        {u"check", CellSetup::Check, ClickAction::Commit, nullptr},
        {u"combo", CellSetup::Choice, ClickAction::None, nullptr},
        {u"comboChannel", CellSetup::Choice, ClickAction::None, nullptr},
        {u"comboFontID", CellSetup::Choice, ClickAction::None, nullptr},
        {u"comboLayer", CellSetup::Choice, ClickAction::None, nullptr},
        {u"commoallfonts", CellSetup::Choice, ClickAction::None, nullptr},
        {u"group", CellSetup::Group, ClickAction::None, nullptr},
        {u"readonly", CellSetup::ReadOnly, ClickAction::None, nullptr},
        {u"invisible", CellSetup::ReadOnly, ClickAction::None, nullptr},
        {u"buttonColor", CellSetup::Colour, ClickAction::EditThenCommit, &CMyGrid::EditColorCell},
        {u"buttonFile", CellSetup::Button, ClickAction::EditThenCommit, &CMyGrid::EditFileCell},
        {u"buttonDir", CellSetup::Button, ClickAction::EditThenCommit, &CMyGrid::EditDirCell},
        {u"select_elem", CellSetup::Button, ClickAction::EditThenCommit, &CMyGrid::SelectElementCell},
        {u"select_event", CellSetup::Button, ClickAction::EditThenCommit, &CMyGrid::SelectEventCell},
        {u"select_widget", CellSetup::Button, ClickAction::EditThenCommit, &CMyGrid::SelectWidgetCell},
        {u"buttonFont", CellSetup::Button, ClickAction::EditThenRefill, &CMyGrid::EditFontCell},
        {u"buttonRange", CellSetup::Button, ClickAction::EditThenRefill, &CMyGrid::EditRangeCell},
    };
    for (const CKindSetup& setup : kSetups) {
        if (kind == setup.kind)
            return &setup;
    }
    return nullptr;
}

// The in-place editors of the value column: a line edit for text and numbers, a drop list
// for choices. It tells the grid whether the open editor's text changed.
class CGridItemDelegate : public CEditTrackingDelegate
{
public:
    explicit CGridItemDelegate(CMyGrid* grid) : CEditTrackingDelegate(grid), m_grid(grid) {}

protected:
    QWidget* MakeEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const CMyGrid::CKindSetup* setup = CMyGrid::FindKindSetup(m_grid->RowKind(index.row()));
        QWidget* editor = nullptr;
        if (setup && setup->cell == CellSetup::Choice)
            editor = MakeComboEditor(parent);
        else
            editor = MakeLineEditor(parent, setup && setup->cell == CellSetup::Numeric);
        m_grid->m_edited = false;
        return editor;
    }

public:
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->clear();
            combo->addItems(index.data(kOptionsRole).toStringList());
            combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(text);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A list left with no option chosen (a choice that named none) changes nothing.
            if (combo->currentIndex() < 0)
                return;
            text = combo->currentText();
        } else if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        if (text == index.data(Qt::DisplayRole).toString())
            return;
        model->setData(index, text, Qt::DisplayRole);
        ClearNoOption(model, index);
        m_grid->MarkEdited();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const QVariant before = index.data(Qt::CheckStateRole);
        const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
        if (!handled || !m_grid->IsCheckRow(index.row()))
            return handled;
        // A box that showed neither true nor false now shows only what the click made it.
        if (index.data(Qt::CheckStateRole) != before && index.data(kNoOptionRole).toBool()) {
            model->setData(index, QString(), Qt::DisplayRole);
            ClearNoOption(model, index);
        }
        // A mouse toggle is committed by the click handler; the keyboard has no click.
        if (event->type() == QEvent::KeyPress)
            m_grid->CommitClick();
        return handled;
    }

private:
    QWidget* MakeLineEditor(QWidget* parent, bool numeric) const
    {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        if (numeric) {
            static const QRegularExpression kNumber(QStringLiteral("-?[0-9]*"));
            line->setValidator(new QRegularExpressionValidator(kNumber, line));
        }
        return line;
    }

    QWidget* MakeComboEditor(QWidget* parent) const
    {
        auto* combo = new QComboBox(parent);
        combo->setEditable(false);
        // A choice in the drop list ends the edit at once.
        auto* self = const_cast<CGridItemDelegate*>(this);
        connect(combo, &QComboBox::activated, self, [self, combo] {
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        return combo;
    }

    CMyGrid* m_grid;
};

CMyGrid::CMyGrid(CMoxDoc& doc, QWidget* parent)
    : QTableWidget(parent), m_doc(doc), m_delegate(new CGridItemDelegate(this))
{
    setItemDelegate(m_delegate);
    setColumnCount(3);
    horizontalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(GRID_MARGIN_WIDTH);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(GRID_COL_MARGIN, QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(GRID_COL_TITLE, QHeaderView::Interactive);
    horizontalHeader()->setSectionResizeMode(GRID_COL_VALUE, QHeaderView::Stretch);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setWordWrap(false);
    connect(this, &QAbstractItemView::clicked, this, &CMyGrid::OnClick);
    ResetLayout();
}

CMyGrid::~CMyGrid() = default;

void CMyGrid::ResetLayout()
{
    m_edited = false;
    setRowCount(0);
    m_rowKinds.clear();
    SetRowCount(4);
    setColumnWidth(GRID_COL_MARGIN, GRID_MARGIN_WIDTH);
    SetFilledFor({});
}

void CMyGrid::FitLayout()
{
    resizeRowsToContents();
    FitTitleColumn();
}

void CMyGrid::FitTitleColumn()
{
    resizeColumnToContents(GRID_COL_TITLE);
    // A long title must leave room for the value.
    const int widest = viewport()->width() / 2;
    if (widest > 0 && columnWidth(GRID_COL_TITLE) > widest)
        setColumnWidth(GRID_COL_TITLE, widest);
    setColumnWidth(GRID_COL_MARGIN, GRID_MARGIN_WIDTH);
}

void CMyGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    // Filled before it was laid out, the grid learns its width only now.
    FitTitleColumn();
}

bool CMyGrid::Fill(const QString& type, const QString& name)
{
    // A refill of the element being edited (its geometry changed in the preview) keeps what
    // the user typed; an edit for another element can no longer be committed.
    const bool same = FilledFor() == CGridElement{type, name};
    if (same)
        EndEdit();
    const QModelIndex current = currentIndex();
    setUpdatesEnabled(false);
    ResetLayout();
    const bool filled = FillPropertyGrid(m_doc, name, this, type);
    FitLayout();
    // The row the user was on stays current for the same element, and the help shown is that
    // row's; another element starts with no row, so no help of the last one's rows stays.
    const bool keepRow = same && filled && current.isValid() && current.row() < rowCount();
    if (keepRow)
        setCurrentCell(current.row(), current.column());
    setUpdatesEnabled(true);
    ShowRowHelp(keepRow ? m_doc.GetPropertyHelp(current.row()) : QString());
    return filled;
}

void CMyGrid::RefillFromDocument()
{
    const CGridElement element = FilledFor();
    if (!element.name.isEmpty())
        Fill(element.type, element.name);
}

int CMyGrid::EndEdit() { return m_committing ? PROP_ERR_NONE : m_delegate->CommitOpenEditor(); }

QWidget* CMyGrid::CurrentEditor() const { return m_delegate->OpenEditor(); }

QString CMyGrid::RowKind(int row) const { return row >= 0 && row < m_rowKinds.size() ? m_rowKinds[row] : QString(); }

bool CMyGrid::IsCheckRow(int row) const
{
    const QTableWidgetItem* cell = item(row, GRID_COL_VALUE);
    return row > 0 && cell && cell->flags().testFlag(Qt::ItemIsUserCheckable);
}

QStringList CMyGrid::RowOptions(int row) const
{
    const QTableWidgetItem* cell = item(row, GRID_COL_VALUE);
    return cell ? cell->data(kOptionsRole).toStringList() : QStringList();
}

void CMyGrid::SetMarginCells(int row)
{
    const QColor margin = palette().color(QPalette::Button);
    const int lastCol = row == GRID_ROW_HEADER ? GRID_COL_VALUE : GRID_COL_MARGIN;
    for (int col = GRID_COL_MARGIN; col <= lastCol; ++col) {
        auto* cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled);
        cell->setBackground(margin);
        setItem(row, col, cell);
    }
}

void CMyGrid::SetRowCount(int rows)
{
    const int old = rowCount();
    setRowCount(rows);
    m_rowKinds.resize(rows);
    for (int row = old; row < rows; ++row)
        SetMarginCells(row);
}

void CMyGrid::SetCellColours(int row, int col, uint32_t background, uint32_t text)
{
    QTableWidgetItem* cell = item(row, col);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(kReadOnlyFlags);
        setItem(row, col, cell);
    }
    cell->setBackground(FromColorref(background));
    cell->setForeground(FromColorref(text));
}

QTableWidgetItem* CMyGrid::ResetValueCell(int row, const QString& kind)
{
    auto* cell = new QTableWidgetItem;
    cell->setFlags(kEditableFlags);
    setItem(row, GRID_COL_VALUE, cell);
    m_rowKinds[row] = kind;
    return cell;
}

bool CMyGrid::SetRowValue(int row, const QString& value, const QString& kind)
{
    if (row <= GRID_ROW_HEADER || row >= rowCount())
        return false;
    const CKindSetup* setup = FindKindSetup(kind);
    QTableWidgetItem* cell = ResetValueCell(row, kind);
    switch (setup ? setup->cell : CellSetup::ReadOnly) {
    case CellSetup::Text:
    case CellSetup::Numeric: cell->setText(value); break;
    case CellSetup::Check:
        cell->setFlags(kCheckFlags);
        cell->setCheckState(value == u"false" ? Qt::Unchecked : Qt::Checked);
        break;
    case CellSetup::Group:
        cell->setFlags(kReadOnlyFlags);
        cell->setText(value);
        SetCellColours(row, GRID_COL_VALUE, GRID_GROUP_COLOR, kWhite);
        SetCellColours(row, GRID_COL_TITLE, GRID_GROUP_COLOR, kWhite);
        break;
    case CellSetup::Colour: {
        cell->setFlags(kReadOnlyFlags);
        cell->setText(value);
        const QColor colour = FromColorref(ParseRgbToColorref(value));
        cell->setBackground(colour);
        cell->setForeground(Complement(colour));
        break;
    }
    case CellSetup::Button:
        cell->setFlags(kReadOnlyFlags);
        cell->setText(value);
        SetCellColours(row, GRID_COL_VALUE, GRID_BUTTON_COLOR, kBlack);
        break;
    case CellSetup::Choice: // choices come through SetRowOptions
    case CellSetup::ReadOnly:
        cell->setFlags(kReadOnlyFlags);
        cell->setText(value);
        cell->setForeground(FromColorref(kBlack));
        break;
    }
    return setup != nullptr;
}

bool CMyGrid::SetRowOptions(int row, const QStringList& options, const QString& kind)
{
    if (row <= GRID_ROW_HEADER || row >= rowCount())
        return false;
    ResetValueCell(row, kind)->setData(kOptionsRole, options);
    return true;
}

int CMyGrid::FindOption(int row, const QString& text) const { return static_cast<int>(RowOptions(row).indexOf(text)); }

bool CMyGrid::SelectOption(int row, int n)
{
    const QStringList options = RowOptions(row);
    if (n < 0 || n >= options.size())
        return false;
    item(row, GRID_COL_VALUE)->setText(options[n]);
    return true;
}

bool CMyGrid::ShowNoOption(int row, const QString& text)
{
    if (row <= GRID_ROW_HEADER || row >= rowCount() || !item(row, GRID_COL_VALUE))
        return false;
    QTableWidgetItem* cell = item(row, GRID_COL_VALUE);
    cell->setText(text);
    if (IsCheckRow(row))
        cell->setCheckState(Qt::Unchecked);
    const QModelIndex index = indexFromItem(cell);
    MarkNoOption(model(), index, text);
    return true;
}

bool CMyGrid::SetRowTitle(int row, const QString& title, const QString&)
{
    if (row <= GRID_ROW_HEADER || row >= rowCount())
        return false;
    QTableWidgetItem* cell = item(row, GRID_COL_TITLE);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, GRID_COL_TITLE, cell);
    }
    // Colours a group row gave the title cell stay.
    cell->setFlags(kReadOnlyFlags);
    cell->setText(title);
    return true;
}

void CMyGrid::GetRowValues(QStringList& values) const
{
    for (int row = GRID_ROW_HEADER + 1; row < rowCount(); ++row) {
        const QTableWidgetItem* cell = item(row, GRID_COL_VALUE);
        if (IsCheckRow(row) && !cell->data(kNoOptionRole).toBool())
            values << BoolText(cell->checkState() == Qt::Checked);
        else
            values << (cell ? cell->text() : QString());
    }
}

void CMyGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool ours = editor && editor == CurrentEditor();
    // Taken before the base class, which may open the next cell's editor (Tab).
    const bool edited = ours && m_edited;
    if (ours)
        m_edited = false;
    QTableWidget::closeEditor(editor, hint);
    if (!edited)
        return;
    // A grid that no longer shows the selection had nothing to store: it holds no one back.
    const int code = OnEndLabelEdit();
    m_delegate->ReportCommit(code <= PROP_ERR_LAST_STORED ? code : PROP_ERR_NONE);
}

int CMyGrid::OnEndLabelEdit()
{
    if (m_committing)
        return PROP_ERR_NONE;
    QScopedValueRollback committing(m_committing, true);
    m_doc.SetRenamed(false);
    return CommitGridEdits(m_doc, *this);
}

void CMyGrid::CommitClick()
{
    if (m_committing)
        return;
    QScopedValueRollback committing(m_committing, true);
    CommitGridEdits(m_doc, *this);
}

void CMyGrid::OnClick(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    if (index.column() == GRID_COL_VALUE)
        RunClickAction(row);
    ShowRowHelp(m_doc.GetPropertyHelp(row));
}

void CMyGrid::ShowRowHelp(const QString& text) { emit RowHelp(text); }

void CMyGrid::RunClickAction(int row)
{
    const CKindSetup* setup = FindKindSetup(RowKind(row));
    if (!setup)
        return;
    switch (setup->click) {
    case ClickAction::None: break;
    case ClickAction::Commit: CommitClick(); break;
    case ClickAction::EditThenCommit:
        if ((this->*setup->editor)(row))
            CommitClick();
        break;
    case ClickAction::EditThenRefill:
        if ((this->*setup->editor)(row))
            RefillFromDocument();
        break;
    }
}

bool CMyGrid::SetCellTextIfChanged(int row, const QString& text)
{
    QTableWidgetItem* cell = item(row, GRID_COL_VALUE);
    if (!cell || cell->text() == text)
        return false;
    cell->setText(text);
    return true;
}

bool CMyGrid::EditColorCell(int row)
{
    QColor colour;
    QTableWidgetItem* cell = item(row, GRID_COL_VALUE);
    if (!cell || !Choosers().PickColor(colour))
        return false;
    cell->setText(ColourText(colour));
    cell->setBackground(colour);
    cell->setForeground(Complement(colour));
    // Also when the colour did not change: the commit marks the project modified.
    return true;
}

bool CMyGrid::EditFileCell(int row) { return EditPickedPath(row, false); }

bool CMyGrid::EditDirCell(int row) { return EditPickedPath(row, true); }

bool CMyGrid::EditPickedPath(int row, bool folder)
{
    const QTableWidgetItem* cell = item(row, GRID_COL_VALUE);
    const PickedPathKind kind = folder ? PickedPathKind::Folder : PickedPathKind::File;
    const QString start = PickerStartFolder(m_doc, cell ? cell->text() : QString(), kind);
    QString picked;
    const bool chosen = folder ? Choosers().ChooseDirectory(start, picked) : Choosers().ChooseImageFile(start, picked);
    if (!chosen)
        return false;
    const CProjectPath path = MakeProjectRelativePath(m_doc.GetPathName(), picked);
    if (path.outside)
        ShowMessage(OutsideProjectMessage(kind));
    return SetCellTextIfChanged(row, path.path);
}

bool CMyGrid::EditFontCell(int)
{
    // The dialog starts from the stored font; what it cannot choose (character set, colour) stays.
    CChosenFont font;
    ReadChosenFont(m_doc, FilledFor().type, FilledFor().name, font);
    if (!Choosers().ChooseFont(font))
        return false;
    const CGridElement element = FilledFor();
    if (!IsGridShowingSelection(m_doc, *this) || element.type != u"font" || font.faceName.isEmpty())
        return false;
    const QString size = FormatInt(font.pointSize);
    const QString bold = BoolText(font.weight == kBoldWeight);
    const QString charSet = FormatInt(font.charSet);
    const QString italic = BoolText(font.italic);
    const QString strikeout = BoolText(font.strikeout);
    const QString underline = BoolText(font.underline);
    const QPair<const char*, QString> properties[] = {
        {"font_height", FormatInt(std::abs(font.height))},
        {"font_name", font.faceName},
        {"font_size", size},
        {"font_bold", bold},
        {"gdi_char_set", charSet},
        {"italic", italic},
        {"strikeout", strikeout},
        {"underline", underline},
        {"BGColor", ColourText(font.colour)},
    };
    QStringList keys;
    QStringList values;
    for (const auto& [key, text] : properties) {
        keys << QString::fromLatin1(key);
        values << text;
    }
    // All or none: a value the rules refuse (a character set kept from a hand-edited file) keeps
    // the font as it was.
    const int code = m_doc.CheckValueRules(element.type, element.name, keys, values);
    if (code != PROP_ERR_NONE) {
        ShowMessage(CMoxDoc::GetErrorText(m_doc.GetErrorName(), code));
        return false;
    }
    const QString valueField = QStringLiteral("value");
    for (qsizetype i = 0; i < keys.size(); ++i)
        m_doc.SetElementProperty(element.type, element.name, keys[i], valueField, values[i]);
    const QString fontName = m_doc.GetElementProperty(element.type, element.name, QStringLiteral("name"), valueField);
    m_doc.ReplaceFont(fontName, font.faceName, size, bold, charSet, QString(), italic, strikeout, underline);
    // Written past the grid's commit, so the flag is set here or the change goes unsaved.
    m_doc.SetModifiedFlag(true);
    m_doc.SendHintWithEmptyItem(HINT_FONT_EDITED);
    return true;
}

bool CMyGrid::EditRangeCell(int)
{
    if (!IsGridShowingSelection(m_doc, *this))
        return false;
    const CGridElement element = FilledFor();
    const QString key = QStringLiteral("range");
    QStringList current;
    m_doc.GetPropertyList(element.type, element.name, key, current);
    CFontRangeTexts rows = RangeRows(current);
    if (!Choosers().ChooseFontRanges(rows))
        return false;
    // Rows with an empty bound (the append row among them) are dropped.
    QStringList tags;
    QStringList items;
    for (const auto& [low, high] : rows) {
        const QString lo = low.trimmed();
        const QString hi = high.trimmed();
        if (lo.isEmpty() || hi.isEmpty())
            continue;
        tags << key;
        items << lo + u',' + hi;
    }
    if (m_doc.ClearPropertyList(element.type, element.name, key))
        m_doc.AddPropertyListItems(element.type, element.name, key, tags, items);
    // Written past the grid's commit, so the flag is set here or the change goes unsaved.
    m_doc.SetModifiedFlag(true);
    return true;
}

bool CMyGrid::SelectElementCell(int row) { return SelectIntoCell(row, kSelectElementKind); }

bool CMyGrid::SelectEventCell(int row) { return SelectIntoCell(row, kSelectEventKind); }

bool CMyGrid::SelectWidgetCell(int row) { return SelectIntoCell(row, kSelectWidgetKind); }

bool CMyGrid::SelectIntoCell(int row, int kind)
{
    QString chosen;
    if (!Choosers().SelectElement(m_doc, kind, chosen))
        return false;
    return SetCellTextIfChanged(row, chosen);
}
