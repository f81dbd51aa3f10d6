#pragma once
// The bridge between the document's element properties and a property grid: the fill that
// shows one element's properties as rows, and the commit that validates and stores the rows
// the user changed. It reads and writes the project only through the document's public
// operations, and sees the grid only through IPropertyGrid, so it runs without widgets.

#include <QString>
#include <QStringList>

class CMoxDoc;

// The element a grid shows: an element type and name, or "config" and a section name.
struct CGridElement
{
    QString type;
    QString name;
    bool operator==(const CGridElement&) const = default;
};

// What the bridge needs of a grid. Row 0 is the empty header row; row r >= 1 shows property
// r-1 of the element.
class IPropertyGrid
{
public:
    virtual ~IPropertyGrid() = default;

    // The number of rows, the header row included.
    virtual void SetRowCount(int rows) = 0;
    // Sets up the value cell of a row by its editor kind; false for an unknown kind (the row
    // is then read-only and shows the value).
    virtual bool SetRowValue(int row, const QString& value, const QString& kind) = 0;
    // Makes the value cell of a row a drop list of options, none shown yet.
    virtual bool SetRowOptions(int row, const QStringList& options, const QString& kind) = 0;
    // Position of the option equal to text (case-sensitive), -1 when none.
    virtual int FindOption(int row, const QString& text) const = 0;
    // Shows option n; false when there is no such option.
    virtual bool SelectOption(int row, int n) = 0;
    // Shows text, which is none of the row's options, with no option chosen: choosing any
    // option then changes the row. A check row shows it unticked, and a click ticks it.
    virtual bool ShowNoOption(int row, const QString& text) = 0;
    virtual bool SetRowTitle(int row, const QString& title, const QString& kind) = 0;
    // One string per row from row 1: a check cell as "true" or "false" (or the text it shows
    // for neither until it is clicked), any other its text.
    virtual void GetRowValues(QStringList& values) const = 0;
    // Asks the grid to show the stored values again (after a refused value).
    virtual void RefillFromDocument() = 0;

    // The element the grid was last filled for; empty when it shows none.
    const CGridElement& FilledFor() const { return m_filledFor; }
    void SetFilledFor(const CGridElement& element) { m_filledFor = element; }
    // The rows' values as the fill showed them, or as last stored: a row still showing its
    // value is one the user did not change.
    QStringList& ShownValues() { return m_shownValues; }

private:
    CGridElement m_filledFor;
    QStringList m_shownValues;
};

// The type configuration sections are stored under.
inline const QString kConfigType = QStringLiteral("config");

// Fills grid with the properties of element (type, name); false, with the grid untouched,
// when they cannot be read.
bool FillPropertyGrid(CMoxDoc& doc, const QString& name, IPropertyGrid* grid, const QString& type);

// Validates and stores every row the user changed (whose value differs from the one the fill
// showed), in row order, stopping at the first refused row. A PROP_ERR_* code; PROP_ERR_NO_ROWS when the grid does
// not show the current selection.
int ApplyGridEdits(CMoxDoc& doc, IPropertyGrid* grid);

// Whether grid shows the element the document's active tab has selected.
bool IsGridShowingSelection(const CMoxDoc& doc, const IPropertyGrid& grid);

// A commit as the grid makes it after an edit: ApplyGridEdits, and for a refused value the
// stored values shown again and the message. Returns the code.
int CommitGridEdits(CMoxDoc& doc, IPropertyGrid& grid);
