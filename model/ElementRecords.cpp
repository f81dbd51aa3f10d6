/*
 * Holds the properties of many elements of one type as a grid of rows and key columns, and answers
 * SelectElements-style queries from it. Add grows the grid while properties are read, At reads it
 * back with an empty record for any gap, and SelectFromRecords finds each key's and filter's
 * column once before scanning the rows.
 */
#include "model/ElementRecords.h"

const CPropertyRecord& CElementRecords::At(qsizetype row, qsizetype column) const
{
    static const CPropertyRecord kMissing;
    // Only the column is checked: row must lie within rows, while a column of -1 or past a short
    // row's end yields the shared empty record.
    const QList<CPropertyRecord>& properties = rows[row];
    return column >= 0 && column < properties.size() ? properties[column] : kMissing;
}

CPropertyRecord& CElementRecords::Add(qsizetype row, const QString& key, qsizetype position)
{
    // Example: with keys [x, y], key "y" at position 1 takes column 1 unhashed; key "w" at
    // position 1 falls to Column, gets -1 and becomes new column 2.
    qsizetype column = position < keys.size() && keys[position] == key ? position : Column(key);
    if (column < 0) {
        column = keys.size();
        columns.insert(key, column);
        keys << key;
    }
    QList<CPropertyRecord>& properties = rows[row];
    // To every column known: rows of one type mostly have them all.
    if (properties.size() <= column)
        properties.resize(keys.size());
    return properties[column];
}

void SelectFromRecords(const CElementRecords& records, const QStringList& keys, const QStringList& filters,
                       QStringList& values, QList<QStringList>& lists)
{
    // An odd filter list leaves a key without its value, so nothing is selected.
    if (keys.isEmpty() || filters.size() % 2 != 0)
        return;
    QList<qsizetype> keyColumns, filterColumns;
    for (const QString& key : keys)
        keyColumns << records.Column(key);
    for (qsizetype i = 0; i < filters.size(); i += 2)
        filterColumns << records.Column(filters[i]);
    for (qsizetype row = 0; row < records.rows.size(); ++row) {
        bool accepted = true;
        for (qsizetype f = 0; accepted && f < filterColumns.size(); ++f)
            accepted = records.At(row, filterColumns[f]).mapped == filters[2 * f + 1];
        if (!accepted)
            continue;
        for (const qsizetype column : keyColumns) {
            const CPropertyRecord& property = records.At(row, column);
            if (property.kind == QLatin1String("buttonRange"))
                lists << property.options;
            else
                values << property.mapped;
        }
    }
}
