#pragma once
// Every property of the elements of one type, read in one pass, for callers that ask many
// questions of the same elements (the code generator): CMoxDoc::SelectElementRecords fills
// them, SelectFromRecords answers SelectElements' question from them.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One property as the single lookups answer it.
struct CPropertyRecord
{
    QString stored;      // GetElementValue
    QString kind;        // GetElementProperty(..., "type")
    QString mapped;      // GetElementProperty(..., "value"): option text, font or layer name
    QStringList options; // the option texts of a choice of its own options or of a "buttonRange"
    bool exists = false; // false for a key the element does not have (every text then empty)
};

// The elements in rows, their properties in one column per key: a query finds its keys' columns
// once, not once per element.
struct CElementRecords
{
    QStringList names;                  // one per row
    QHash<QString, qsizetype> columns;  // key -> column
    QStringList keys;                   // column -> key
    QList<QList<CPropertyRecord>> rows; // a row may end before the columns of later keys

    qsizetype Column(const QString& key) const { return columns.value(key, -1); }
    // The property in row and column; an empty one where the element lacks it.
    const CPropertyRecord& At(qsizetype row, qsizetype column) const;
    // The property of key in row, added (empty) when the row lacks it. Elements of a type mostly
    // list their keys in one order: the column at position, when it is key's, is taken unhashed.
    CPropertyRecord& Add(qsizetype row, const QString& key, qsizetype position);
};

// What CMoxDoc::SelectElements answers for the same elements: per element whose mapped values
// equal the filters (key, value, key, value ...), its mapped value of each key, or for a
// "buttonRange" key its options in lists.
void SelectFromRecords(const CElementRecords& records, const QStringList& keys, const QStringList& filters,
                       QStringList& values, QList<QStringList>& lists);
