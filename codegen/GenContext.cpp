#include "codegen/GenContext.h"

#include "model/MoxDoc.h"
#include "platform/MessageSink.h"

#include <QFileInfo>

QString CGenContext::ProjectDirectory() const
{
    const QString& path = m_doc.GetPathName();
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

void CGenContext::Report(const QString& text) const { ShowMessage(text); }

bool CGenContext::SelectElements(const QString& type, const QStringList& keys, const QStringList& filters,
                                 QStringList& values) const
{
    QList<QStringList> lists;
    return SelectElements(type, keys, filters, values, lists);
}

bool CGenContext::SelectElements(const QString& type, const QStringList& keys, const QStringList& filters,
                                 QStringList& values, QList<QStringList>& lists) const
{
    if (!m_keepRecords)
        return m_doc.SelectElements(type, keys, filters, values, QStringLiteral("value"), lists);
    auto found = m_records.constFind(type);
    if (found == m_records.cend()) {
        QList<CElementRecord> records;
        m_doc.SelectElementRecords(type, records);
        found = m_records.insert(type, records);
    }
    SelectFromRecords(*found, keys, filters, values, lists);
    return true;
}
