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
};

struct CElementRecord
{
    QString name;
    // The first property of each key, as a lookup by key finds it.
    QHash<QString, CPropertyRecord> properties;
};

// What CMoxDoc::SelectElements answers for the same elements: per element whose mapped values
// equal the filters (key, value, key, value ...), its mapped value of each key, or for a
// "buttonRange" key its options in lists.
void SelectFromRecords(const QList<CElementRecord>& records, const QStringList& keys, const QStringList& filters,
                       QStringList& values, QList<QStringList>& lists);
