#include "codegen/GenContext.h"

#include "model/MoxDoc.h"
#include "platform/MessageSink.h"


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
        CElementRecords records;
        m_doc.SelectElementRecords(type, records);
        found = m_records.insert(type, records);
    }
    SelectFromRecords(*found, keys, filters, values, lists);
    return true;
}

bool CGenContext::RelationChildren(const QString& type, const QString& name, QStringList& children) const
{
    if (!m_keepRecords)
        return m_doc.GetRelationChildren(type, name, children);
    const std::pair<QString, QString> node(type, name);
    auto found = m_children.constFind(node);
    if (found == m_children.cend()) {
        QStringList names;
        const bool exists = m_doc.GetRelationChildren(type, name, names);
        found = m_children.insert(node, exists ? std::optional<QStringList>(names) : std::nullopt);
    }
    if (*found)
        children += **found;
    return found->has_value();
}

QString CGenContext::ElementType(const QString& name) const
{
    if (!m_keepRecords)
        return m_doc.GetElementType(name);
    if (!m_typesKept) {
        // A name of several types belongs to the first, as the lookup finds it.
        QStringList types;
        m_doc.GetEntityTypes(types);
        QList<QStringList> names(types.size());
        qsizetype count = 0;
        for (qsizetype i = 0; i < types.size(); ++i) {
            m_doc.GetEntityNames(types[i], names[i]);
            count += names[i].size();
        }
        m_typeOfName.reserve(count);
        for (qsizetype i = 0; i < types.size(); ++i) {
            for (const QString& entity : names[i]) {
                if (!m_typeOfName.contains(entity))
                    m_typeOfName.insert(entity, types[i]);
            }
        }
        m_typesKept = true;
    }
    return m_typeOfName.value(name);
}
