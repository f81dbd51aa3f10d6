#pragma once
// Builds small projects for the generator tests through the document's own operations, on a
// new project made from the program's templates: elements linked into their collections,
// choice properties given by their option text.

#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"

#include <QString>
#include <gtest/gtest.h>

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

    bool NewProject()
    {
        m_doc.SetTemplateFolder(QStringLiteral(ZL_DATA_DIR));
        return m_doc.OnNewDocument();
    }

    // Creates type/name in its collection (with its relation node where the type has one).
    void Add(const QString& type, const QString& name, PropertyList properties = {})
    {
        ASSERT_TRUE(m_doc.CreateEntity(type, name, true)) << qPrintable(type + u' ' + name);
        ASSERT_TRUE(m_doc.LinkToCollection(type, name)) << qPrintable(name);
        if (IsRelationNodeType(type)) {
            ASSERT_TRUE(m_doc.CreateRelationNode(type, name, false)) << qPrintable(name);
        }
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
        ASSERT_TRUE(m_doc.SetElementProperty(type, name, key, kValue, stored)) << qPrintable(name + u' ' + key);
    }

    void Link(const QString& parentType, const QString& parent, const QString& childType, const QString& child)
    {
        ASSERT_TRUE(m_doc.LinkChild(parentType, parent, childType, child)) << qPrintable(parent + u' ' + child);
    }

private:
    CMoxDoc& m_doc;
};
