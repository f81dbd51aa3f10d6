// The property grid bridge: fill and commit of a grid's rows.

#include "ui/GridBridge.h"

#include "model/CursorGuard.h"
#include "model/MoxDoc.h"
#include "model/PropertyErrors.h"
#include "model/ValueRules.h"
#include "platform/MessageSink.h"

namespace {

constexpr int kFieldsPerRow = 4; // key, kind, value, title

struct CPropertyRow
{
    const QString& key;
    const QString& kind;
    const QString& value;
    const QString& title;
};

CPropertyRow RowAt(const QStringList& rows, int property)
{
    const int at = property * kFieldsPerRow;
    return {rows[at], rows[at + 1], rows[at + 2], rows[at + 3]};
}

// The options of a choice kind; false for the kinds that are not choices.
bool GetRowOptions(CMoxDoc& doc, const CGridElement& element, const CPropertyRow& row, QStringList& options)
{
    if (row.kind == u"comboFontID") {
        doc.GetFontNames(options);
    } else if (row.kind == u"comboLayer") {
        doc.GetEnabledLayers(options);
    } else if (row.kind == u"combo" || row.kind == u"comboChannel") {
        doc.GetPropertyList(element.type, element.name, row.key, options);
    } else if (row.kind == u"commoallfonts") {
        GetSystemFontFaces(options);
        // A face this machine lacks (a project made elsewhere) stays the row's value
        // instead of turning into the first installed face at the next commit.
        if (!row.value.isEmpty() && !options.contains(row.value))
            options.append(row.value);
    } else {
        return false;
    }
    return true;
}

void FillRow(CMoxDoc& doc, const CGridElement& element, IPropertyGrid& grid, int row, const CPropertyRow& property)
{
    QStringList options;
    if (GetRowOptions(doc, element, property, options)) {
        grid.SetRowOptions(row, options, property.kind);
        const int shown = grid.FindOption(row, property.value);
        if (shown >= 0)
            grid.SelectOption(row, shown);
        else
            grid.ShowNoOption(row, property.value);
    } else {
        grid.SetRowValue(row, property.value, property.kind);
        // The document shows a switch stored as neither "true" nor "false" as such a text.
        if (property.kind == u"check" && !IsSwitchText(property.value))
            grid.ShowNoOption(row, property.value);
    }
    grid.SetRowTitle(row, property.title, property.kind);
}

// The element the document's active tab has selected, as the grids name it: the
// Configure tab selects a section, which lives under the "config" type.
bool GetSelectedGridElement(const CMoxDoc& doc, CGridElement& element)
{
    if (!doc.GetCurrentSelection(element.type, element.name))
        return false;
    if (doc.GetTabMode() == TAB_CONFIGURE)
        element.type = kConfigType;
    return true;
}

bool IsRenameRow(const CPropertyRow& row) { return row.kind == u"editName" && row.key == u"name"; }

} // namespace

bool FillPropertyGrid(CMoxDoc& doc, const QString& name, IPropertyGrid* grid, const QString& type)
{
    if (!grid)
        return false;
    CCursorGuard guard(doc.GetProjectXml());
    QStringList rows;
    if (!doc.GetElementProperties(type, name, rows))
        return false;
    const CGridElement element{type, name};
    const int count = static_cast<int>(rows.size()) / kFieldsPerRow;
    grid->SetRowCount(count + 1);
    for (int p = 0; p < count; ++p)
        FillRow(doc, element, *grid, p + 1, RowAt(rows, p));
    grid->SetFilledFor(element);
    grid->ShownValues().clear();
    grid->GetRowValues(grid->ShownValues());
    return true;
}

int ApplyGridEdits(CMoxDoc& doc, IPropertyGrid* grid)
{
    CGridElement element;
    if (!grid || !GetSelectedGridElement(doc, element))
        return PROP_ERR_NO_ROWS;
    // A grid still showing another element must not write its rows into this one.
    if (grid->FilledFor() != element)
        return PROP_ERR_NO_ROWS;
    QStringList values;
    grid->GetRowValues(values);
    QStringList rows;
    if (!doc.GetElementProperties(element.type, element.name, rows))
        return PROP_ERR_NO_ROWS;
    QStringList& shown = grid->ShownValues();
    if (values.size() * kFieldsPerRow != rows.size() || shown.size() != values.size())
        return PROP_ERR_NO_ROWS;

    int result = PROP_ERR_NONE;
    for (int i = 0; i < values.size(); ++i) {
        const CPropertyRow row = RowAt(rows, i);
        if (values[i] == shown[i])
            continue;
        result = doc.ApplyPropertyEdit(element.type, element.name, row.key, row.kind, values[i], row.value);
        if (result != PROP_ERR_NONE)
            break;
        shown[i] = values[i];
        if (IsRenameRow(row)) {
            element.name = values[i];
            grid->SetFilledFor(element);
        }
    }
    // Set even when nothing changed or a row was refused: rows before it are stored.
    doc.SetModifiedFlag(true);
    return result;
}

bool IsGridShowingSelection(const CMoxDoc& doc, const IPropertyGrid& grid)
{
    CGridElement element;
    return GetSelectedGridElement(doc, element) && grid.FilledFor() == element;
}

int CommitGridEdits(CMoxDoc& doc, IPropertyGrid& grid)
{
    const int code = ApplyGridEdits(doc, &grid);
    if (code != PROP_ERR_NONE) {
        grid.RefillFromDocument();
        ShowMessage(CMoxDoc::GetErrorText(doc.GetErrorName(), code));
    }
    return code;
}
