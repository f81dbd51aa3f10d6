#include "model/ElementRecords.h"

namespace {

const CPropertyRecord& PropertyOf(const CElementRecord& record, const QString& key)
{
    static const CPropertyRecord kMissing;
    const auto found = record.properties.constFind(key);
    return found == record.properties.cend() ? kMissing : *found;
}

bool Accepted(const CElementRecord& record, const QStringList& filters)
{
    for (qsizetype i = 0; i + 1 < filters.size(); i += 2) {
        if (PropertyOf(record, filters[i]).mapped != filters[i + 1])
            return false;
    }
    return true;
}

} // namespace

void SelectFromRecords(const QList<CElementRecord>& records, const QStringList& keys, const QStringList& filters,
                       QStringList& values, QList<QStringList>& lists)
{
    if (keys.isEmpty() || filters.size() % 2 != 0)
        return;
    for (const CElementRecord& record : records) {
        if (!Accepted(record, filters))
            continue;
        for (const QString& key : keys) {
            const CPropertyRecord& property = PropertyOf(record, key);
            if (property.kind == QLatin1String("buttonRange"))
                lists << property.options;
            else
                values << property.mapped;
        }
    }
}
