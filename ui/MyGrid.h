#pragma once
// CMyGrid: the property grid. One row per property of an element (or configuration section):
// column 0 and row 0 are empty margin cells, column 1 the property's title, column 2 its
// value, set up by the property's editor kind. Edits go back to the document through the
// grid bridge when an editor closes with a changed text, a check box is clicked, a drop list
// choice is made or a chooser is confirmed.

#include "ui/GridBridge.h"

#include <QTableWidget>

class CMoxDoc;
class CGridItemDelegate;
class QTableWidgetItem;

constexpr int GRID_COL_MARGIN = 0;
constexpr int GRID_COL_TITLE = 1;
constexpr int GRID_COL_VALUE = 2;
constexpr int GRID_ROW_HEADER = 0;
constexpr int GRID_MARGIN_WIDTH = 20;
// Colours as 0x00BBGGRR.
constexpr uint32_t GRID_GROUP_COLOR = 0x808080;
constexpr uint32_t GRID_BUTTON_COLOR = 0xC8FFFF;

class CMyGrid : public QTableWidget, public IPropertyGrid
{
    Q_OBJECT

public:
    // The grid shows and commits to doc.
    explicit CMyGrid(CMoxDoc& doc, QWidget* parent = nullptr);
    ~CMyGrid() override;

    // Empties the grid to its initial shape; it then shows no element.
    void ResetLayout();
    // Sizes rows and the title column to their contents; the value column takes the rest.
    void FitLayout();
    // ResetLayout, the bridge's fill of element (type, name), FitLayout. False when the
    // element's properties cannot be read (the grid is then empty).
    bool Fill(const QString& type, const QString& name);

    // Settles a pending in-place edit: a changed text is committed, as when the editor closes.
    // The PROP_ERR_* code of a refused edit; PROP_ERR_NONE when the edit was taken, the grid no
    // longer shows the selection, or no editor was open.
    int EndEdit();
    bool IsEditing() const { return CurrentEditor() != nullptr; }
    // The open in-place editor; null when none is open.
    QWidget* CurrentEditor() const;

    // The editor kind row was filled with; "" outside the rows. Clicks act by it, also on
    // configuration pages, whose selection names no element type.
    QString RowKind(int row) const;
    bool IsCheckRow(int row) const;
    QStringList RowOptions(int row) const;

    // IPropertyGrid
    void SetRowCount(int rows) override;
    bool SetRowValue(int row, const QString& value, const QString& kind) override;
    bool SetRowOptions(int row, const QStringList& options, const QString& kind) override;
    int FindOption(int row, const QString& text) const override;
    bool SelectOption(int row, int n) override;
    bool ShowNoOption(int row, const QString& text) override;
    bool SetRowTitle(int row, const QString& title, const QString& kind) override;
    void GetRowValues(QStringList& values) const override;
    void RefillFromDocument() override;

signals:
    // The help text of the row the user clicked.
    void RowHelp(const QString& text);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class CGridItemDelegate;
    struct CKindSetup;
    // The set-up of an editor kind; null for a keyword the grid does not know.
    static const CKindSetup* FindKindSetup(const QString& kind);

    void FitTitleColumn();
    void OnClick(const QModelIndex& index);
    // Hands a help text to the page that holds the grid (configuration pages show none).
    void ShowRowHelp(const QString& text);
    // The commit's PROP_ERR_* code.
    int OnEndLabelEdit();
    void CommitClick();
    void RunClickAction(int row);
    void MarkEdited() { m_edited = true; }
    QTableWidgetItem* ResetValueCell(int row, const QString& kind);
    void SetMarginCells(int row);
    void SetCellColours(int row, int col, uint32_t background, uint32_t text);

    // Button row editors: true asks for a commit (or, for the font and range editors,
    // which write the project themselves, for a refill).
    bool EditColorCell(int row);
    bool EditFileCell(int row);
    bool EditDirCell(int row);
    bool EditPickedPath(int row, bool folder);
    bool EditFontCell(int row);
    bool EditRangeCell(int row);
    bool SelectElementCell(int row);
    bool SelectEventCell(int row);
    bool SelectWidgetCell(int row);
    bool SelectIntoCell(int row, int kind);
    bool SetCellTextIfChanged(int row, const QString& text);

    CMoxDoc& m_doc;
    CGridItemDelegate* m_delegate = nullptr;
    QStringList m_rowKinds;
    bool m_edited = false;
    bool m_committing = false;
};
