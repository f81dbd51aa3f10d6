/*
 * Holds the shared state of one generation run over the project document. Reports go through a
 * counter that shows only the first kShownReports messages, and ReportHidden, called after them,
 * tells how many were held back. Faults are noted under element and element/attribute keys, so
 * later stages can ask about either. When m_keepRecords is set, element records, relation nodes
 * and the name-to-type map are read from the document once and kept in mutable members, so const
 * lookups fill them lazily. Otherwise every lookup goes straight to the document.
 */
#include "codegen/GenContext.h"

#include "model/CursorGuard.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "platform/MessageSink.h"

#include <QSet>

void CGenContext::Report(const QString& text) const
{
    // The post-increment counts every report, but text is shown only while the earlier count is
    // below the limit. With a limit of 3, the fourth report and later ones are counted and not
    // shown.
    if (m_reports++ < kShownReports)
        ShowMessage(text);
}

void CGenContext::ReportHidden() const
{
    // With fewer reports than the limit, hidden is 0 or negative and nothing is shown.
    const int hidden = m_reports - kShownReports;
    if (hidden == 1)
        ShowMessage(QStringLiteral("1 more problem was found and is not shown."));
    else if (hidden > 1)
        ShowMessage(QStringLiteral("%1 more problems were found and are not shown.").arg(hidden));
}

void CGenContext::ReportFault(const QString& type, const QString& name, const QString& key, const QString& text) const
{
    Report(text);
    NoteFault(type, name, key);
}

void CGenContext::NoteFault(const QString& type, const QString& name, const QString& key) const
{
    // Two keys are stored: ("Text","t1","font") inserts "Text/t1" and "Text/t1/font", so either
    // overload of FaultNoted can find it.
    const QString element = type + u'/' + name;
    m_faults.insert(element);
    m_faults.insert(element + u'/' + key);
}

bool CGenContext::FaultNoted(const QString& type, const QString& name, const QString& key) const
{
    return m_faults.contains(type + u'/' + name + u'/' + key);
}

bool CGenContext::FaultNoted(const QString& type, const QString& name) const
{
    return m_faults.contains(type + u'/' + name);
}

const CElementRecords& CGenContext::ElementRecords(const QString& type) const
{
    // Without kept records, the single m_unkeptRecords is overwritten on each call, so the
    // returned reference holds only until the next call.
    if (!m_keepRecords) {
        m_unkeptRecords = CElementRecords();
        m_doc.SelectElementRecords(type, m_unkeptRecords);
        return m_unkeptRecords;
    }
    auto found = m_records.constFind(type);
    if (found == m_records.cend()) {
        CElementRecords records;
        m_doc.SelectElementRecords(type, records);
        found = m_records.insert(type, records);
    }
    return *found;
}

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
    // In this mode the result is always true, even for a type with no records; only the document
    // path can return false.
    SelectFromRecords(ElementRecords(type), keys, filters, values, lists);
    return true;
}

bool CGenContext::RelationChildren(const QString& type, const QString& name, QStringList& children) const
{
    if (!m_keepRecords)
        return m_doc.GetRelationChildren(type, name, children);
    const QHash<QString, QStringList>& nodes = RelationNodes(type);
    const auto found = nodes.constFind(name);
    if (found == nodes.cend())
        return false;
    // The children are appended to the list, not put in its place.
    children += *found;
    return true;
}

const QHash<QString, QStringList>& CGenContext::RelationNodes(const QString& type) const
{
    const auto kept = m_relationNodes.constFind(type);
    if (kept != m_relationNodes.cend())
        return *kept;
    // The entry is created before any check, so a missing relation type caches an empty hash and
    // is not read again.
    QHash<QString, QStringList>& nodes = m_relationNodes[type];
    CIndexedXml& xml = m_doc.GetProjectXml();
    CCursorGuard guard(xml);
    if (type.isEmpty() || !m_doc.RelationTypeExists(type, true) || !xml.Descend())
        return nodes;
    // Each node: <name><element> children </element></name>.
    QSet<QString> seen;
    while (xml.NextElement()) {
        const QString name = xml.GetTag();
        // When several nodes share a name, only the first node's children are kept.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        const int32_t node = xml.GetCurrentPos();
        if (!xml.Descend() || !xml.NextElement(kElement)) {
            // Putting the cursor back on the node lets the outer NextElement continue with the
            // node's siblings. Both paths must do this.
            xml.SetPositions(xml.GetRecord(node).m_parent, node, 0);
            continue;
        }
        // The list is created only when the node has an element child, so a node with an empty
        // element still yields true with no children.
        QStringList& children = nodes[name];
        if (xml.Descend()) {
            while (xml.NextElement())
                children << xml.GetTag();
        }
        xml.SetPositions(xml.GetRecord(node).m_parent, node, 0);
    }
    return nodes;
}

QString CGenContext::ElementType(const QString& name) const
{
    if (!m_keepRecords)
        return m_doc.GetElementType(name);
    // The map is built on the first call only; entities added to the document afterwards are not
    // seen.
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
        // The reserve counts every name of every type, duplicates included, so it is an upper
        // bound.
        m_typeOfName.reserve(count);
        for (qsizetype i = 0; i < types.size(); ++i) {
            for (const QString& entity : names[i]) {
                if (!m_typeOfName.contains(entity))
                    m_typeOfName.insert(entity, types[i]);
            }
        }
        m_typesKept = true;
    }
    // An unknown name gives an empty string.
    return m_typeOfName.value(name);
}
