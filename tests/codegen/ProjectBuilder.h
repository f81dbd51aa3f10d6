#pragma once
// Builds projects for the generator tests and benchmarks through the document's own
// operations, on a new project made from the program's templates: elements linked into their
// collections, choice properties given by their option text. A step that fails is recorded.

#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <ostream>
#include <utility>

// Readable failures for the texts the generator tests compare.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << list.join(QStringLiteral("|")).toStdString(); }

using PropertyList = std::initializer_list<std::pair<const char*, const char*>>;

class CProjectBuilder
{
public:
    explicit CProjectBuilder(CMoxDoc& doc) : m_doc(doc) {}

    bool NewProject(const QString& templateFolder = QStringLiteral(ZL_DATA_DIR))
    {
        m_doc.SetTemplateFolder(templateFolder);
        return Expect(m_doc.OnNewDocument(), QStringLiteral("new project"));
    }

    // Creates type/name in its collection (with its relation node where the type has one).
    void Add(const QString& type, const QString& name, PropertyList properties = {})
    {
        if (!Expect(m_doc.CreateEntity(type, name, true) && m_doc.LinkToCollection(type, name), type + u' ' + name))
            return;
        if (IsRelationNodeType(type))
            Expect(m_doc.CreateRelationNode(type, name, false), QStringLiteral("node ") + name);
        for (const auto& [key, value] : properties)
            Set(type, name, QString::fromUtf8(key), QString::fromUtf8(value));
    }

    // A choice property takes the position of the option text given.
    void Set(const QString& type, const QString& name, const QString& key, const QString& value)
    {
        QString stored = value;
        if (m_doc.GetElementProperty(type, name, key, kType) == u"combo") {
            QStringList options;
            m_doc.GetPropertyList(type, name, key, options);
            const qsizetype index = options.indexOf(value);
            stored = index < 0 ? value : QString::number(index);
        }
        Expect(m_doc.SetElementProperty(type, name, key, kValue, stored), name + u' ' + key);
    }

    void Link(const QString& parentType, const QString& parent, const QString& childType, const QString& child)
    {
        Expect(m_doc.LinkChild(parentType, parent, childType, child), parent + QStringLiteral(" > ") + child);
    }

    // What did not work; empty when every step did.
    const QStringList& Failures() const { return m_failures; }

private:
    bool Expect(bool done, const QString& what)
    {
        if (!done)
            m_failures << what;
        return done;
    }

    CMoxDoc& m_doc;
    QStringList m_failures;
};
