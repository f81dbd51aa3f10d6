#pragma once
// What the file writers of one Generate run share: the document they read, the output
// folder, and the one way they tell the user of a problem in the project.

#include "model/ElementRecords.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class CMoxDoc;

class CGenContext
{
public:
    CGenContext(CMoxDoc& doc, const QString& outputDir) : m_doc(doc), m_outputDir(outputDir) {}

    CMoxDoc& Doc() const { return m_doc; }
    // Full path ending with '/'.
    const QString& OutputDirectory() const { return m_outputDir; }
    // Shows text through the message sink; the writer goes on so one run finds every problem.
    // Only the first kShownReports are shown: a damaged project can hold thousands, each of
    // which would be a modal box.
    void Report(const QString& text) const;
    // Shows one message with the number of reports that were not shown, if any.
    void ReportHidden() const;
    static constexpr int kShownReports = 20;

    // A check before the build reports a fault of the property key of the element type/name
    // (name as its name property reads, which is how the writers know it) and notes it here,
    // so that the writers, which run in the same run, do not name it again.
    void ReportFault(const QString& type, const QString& name, const QString& key, const QString& text) const;
    void NoteFault(const QString& type, const QString& name, const QString& key) const;
    bool FaultNoted(const QString& type, const QString& name, const QString& key) const;
    // Whether any property of the element has a noted fault.
    bool FaultNoted(const QString& type, const QString& name) const;

    // From now on each type's elements are read from the document once and kept: the writers
    // ask the same elements many questions. Only for a run in which the document does not
    // change while this context lives.
    void KeepElementRecords() { m_keepRecords = true; }
    // CMoxDoc::SelectElements, answered from the kept elements when they are kept.
    bool SelectElements(const QString& type, const QStringList& keys, const QStringList& filters,
                        QStringList& values) const;
    bool SelectElements(const QString& type, const QStringList& keys, const QStringList& filters, QStringList& values,
                        QList<QStringList>& lists) const;
    // CMoxDoc::GetRelationChildren (every child), kept per node when element records are kept:
    // then every node of the type is read in one walk of the relation branch, so that the
    // cost stays linear in the project however deep its links go.
    bool RelationChildren(const QString& type, const QString& name, QStringList& children) const;
    // Every property of the elements of type, as the queries above read them: kept when element
    // records are kept, else read anew and valid until the next call.
    const CElementRecords& ElementRecords(const QString& type) const;
    // CMoxDoc::GetElementType, answered from the kept names of every type when they are kept.
    QString ElementType(const QString& name) const;

private:
    CMoxDoc& m_doc;
    QString m_outputDir;
    bool m_keepRecords = false;
    mutable QHash<QString, CElementRecords> m_records;
    mutable QHash<QString, QString> m_typeOfName;
    // Per relation type, the children of each node (the first node of a name, as a lookup finds it).
    const QHash<QString, QStringList>& RelationNodes(const QString& type) const;

    mutable QHash<QString, QHash<QString, QStringList>> m_relationNodes;
    mutable bool m_typesKept = false;
    mutable int m_reports = 0;
    mutable QSet<QString> m_faults; // "type/name/key" and "type/name" of every noted fault
    mutable CElementRecords m_unkeptRecords;
};
