#pragma once
// The Font Range Select dialog: a font's character ranges, one row each with its lower and
// upper bound, and a last row marked "*" where typing starts a new range.

#include "ui/Choosers.h"

#include <QDialog>
#include <QTableWidget>

class CMyFontRangeGrid : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int kMarginWidth = 20;
    static inline const QString kAppendMark = QStringLiteral("*");

    explicit CMyFontRangeGrid(QWidget* parent = nullptr);

    // Rows of ranges, then the "*" row; a range without both bounds keeps empty plain cells.
    void ShowRanges(const CFontRangeTexts& ranges);
    // Lower and upper bound of every row from the first range row to the last row.
    CFontRangeTexts Ranges() const;

    // Makes the cell an empty editable number cell, then gives it text; false outside the grid.
    bool SetNumberCell(int row, int col, const QString& text);
    bool IsNumberCell(int row, int col) const;
    QString GetItemText(int row, int col) const;
    int GetFixedRowCount() const { return m_fixedRows; }
    int GetFixedColumnCount() const { return m_fixedColumns; }

    // Before an editor opens on row: the "*" row becomes a range row and a new "*" row follows.
    void OnBeginLabelEdit(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The bound columns share the width beside the margin.
    void FitColumns();
    void SetShape(int rows, int columns, int fixedRows, int fixedColumns);
    void SetCell(int row, int col, const QString& text, bool editable);

    int m_fixedRows = 0;
    int m_fixedColumns = 0;
};

class CFontRangeSelectDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CFontRangeSelectDlg(const CFontRangeTexts& ranges, QWidget* parent = nullptr);

    CMyFontRangeGrid* Grid() const { return m_grid; }

private:
    CMyFontRangeGrid* m_grid = nullptr;
};
