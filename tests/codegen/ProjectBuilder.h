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

    // A choice property (a font included) takes the position of the option text given.
    void Set(const QString& type, const QString& name, const QString& key, const QString& value)
    {
        const QString kind = m_doc.GetElementProperty(type, name, key, kType);
        QStringList options;
        if (kind == u"combo")
            m_doc.GetPropertyList(type, name, key, options);
        else if (kind == u"comboFontID")
            m_doc.GetFontNames(options);
        const qsizetype index = options.indexOf(value);
        const QString stored = index < 0 ? value : QString::number(index);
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

// A project whose page "p" holds a chain of depth containers, "c0" linked under the page and
// each further one under the one before. Written as the project's text in one pass (linking them
// one by one would take the square of the depth): the entity of "c0" is copied for the others.
inline bool BuildContainerChain(CMoxDoc& doc, int depth, const QString& templateFolder = QStringLiteral(ZL_DATA_DIR))
{
    CProjectBuilder b(doc);
    if (depth < 1 || !b.NewProject(templateFolder))
        return false;
    b.Add(kPageType, QStringLiteral("p"));
    b.Add(kContainerType, QStringLiteral("c0"));
    b.Link(kPageType, QStringLiteral("p"), kContainerType, QStringLiteral("c0"));
    if (!b.Failures().isEmpty())
        return false;
    const QString text = doc.GetProjectXml().GetDocumentText();
    const auto name = [](int i) { return QStringLiteral("c") + QString::number(i); };
    const auto open = [&](int i) { return u'<' + name(i) + u'>'; };
    const auto close = [&](int i) { return QStringLiteral("</") + name(i) + u'>'; };

    const qsizetype entity = text.indexOf(open(0));
    const qsizetype entityEnd = text.indexOf(close(0), entity) + close(0).size();
    const qsizetype relation = text.indexOf(QStringLiteral("<relation>"), entityEnd);
    const qsizetype collection =
        text.indexOf(QStringLiteral("<containers>"), text.indexOf(QStringLiteral("<containers>"), relation) + 1);
    const qsizetype collectionEnd = text.indexOf(QStringLiteral("</element>"), collection);
    const qsizetype nodeType = text.indexOf(QStringLiteral("<container>"), relation);
    const qsizetype node = text.indexOf(open(0), nodeType);
    const qsizetype nodeEnd = text.indexOf(close(0), node) + close(0).size();
    if (entity < 0 || relation < 0 || collection < 0 || collectionEnd < 0 || nodeType < 0 || node < 0
        || !(entityEnd < collectionEnd && collectionEnd < node))
        return false;

    const QString block = text.mid(entity, entityEnd - entity);
    const QString nameValue = QStringLiteral("<value>c0</value>");
    QString entities, members, nodes;
    for (int i = 0; i < depth; ++i) {
        if (i > 0) {
            QString copy = block;
            copy.replace(0, open(0).size(), open(i));
            copy.replace(copy.size() - close(0).size(), close(0).size(), close(i));
            copy.replace(nameValue, QStringLiteral("<value>") + name(i) + QStringLiteral("</value>"));
            entities += u'\n' + copy;
            members += u'<' + name(i) + QStringLiteral("/>");
        }
        nodes += open(i) + QStringLiteral("<element>")
            + (i + 1 < depth ? u'<' + name(i + 1) + QStringLiteral("/>") : QString()) + QStringLiteral("</element>")
            + close(i) + u'\n';
    }
    const QString chain = text.left(entityEnd) + entities + text.mid(entityEnd, collectionEnd - entityEnd) + members
        + text.mid(collectionEnd, node - collectionEnd) + nodes + text.mid(nodeEnd);
    return doc.GetProjectXml().SetDocumentText(chain);
}
