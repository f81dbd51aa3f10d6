#include "codegen/LinkChecks.h"

#include "codegen/ActionDataKinds.h"
#include "codegen/ActionDataText.h"
#include "codegen/ElementQueries.h"
#include "codegen/GenContext.h"
#include "model/ModelTypes.h"
#include "model/SchemaNames.h"
#include "model/ValueRules.h"

#include <QHash>
#include <QSet>

#include <utility>
#include <vector>

namespace {
// The types whose links the files write as child lists.
const char* const kLinkingTypes[] = {"page",         "container",    "stand_event",
                                     "custom_event", "action_group", "timer_action"};
// The longest child list: the device counts a list's elements in 16 bits.
constexpr qsizetype kMaxChildren = 65535;
// The types whose elements can hold elements of their own type.
const char* const kNestingTypes[] = {"container", "timer_action"};

// The set-action keys that name an element; the value rules say for which kinds each is read.
const char16_t* const kSetActionElementKeys[] = {u"set_elem", u"set_dyn_widget", u"send_event"};

class CLinkChecker
{
public:
    CLinkChecker(const CGenContext& context, const std::vector<CGeneratedIdentifier>& headerIdentifiers)
        : m_context(context)
    {
        for (const CGeneratedIdentifier& id : headerIdentifiers) {
            if (!id.type.isEmpty())
                m_identified.insert(id.type + u'/' + id.name);
        }
    }

    // Per type, how often its collection lists each element; an element listed twice is reported.
    // Links name elements by their tags.
    void CountCollections()
    {
        for (const QString& type : NamedElementTypes()) {
            QHash<QString, int>& counts = m_listed[type];
            const QStringList names = m_context.ElementRecords(type).names;
            m_order.insert(type, names);
            for (const QString& name : names)
                ++counts[name];
            for (const QString& name : names) {
                const int count = counts.value(name);
                if (count > 1) {
                    Fail(QStringLiteral("The %1 \"%2\" is listed %3 times in the \"%4\" collection. Remove the extra "
                                        "entries.")
                             .arg(type, name, QString::number(count), GetCollectionName(type)));
                    counts[name] = 1; // reported once
                }
            }
        }
    }

    // Every link of a collection names an element of the collection's type: the files list the
    // elements a collection links, and a link to no element would be dropped without a word, or
    // named where no table has its row.
    void CheckCollectionLinks()
    {
        for (const QString& type : NamedElementTypes()) {
            const QString collection = GetCollectionName(type);
            QStringList links;
            if (!m_context.RelationChildren(collection, collection, links))
                continue;
            const QStringList& tags = m_context.ElementRecords(type).names;
            const QSet<QString> elements(tags.cbegin(), tags.cend());
            QSet<QString> reported;
            for (const QString& link : links) {
                if (elements.contains(link) || reported.contains(link))
                    continue;
                reported.insert(link);
                const QString linkType = m_context.ElementType(link);
                if (linkType.isEmpty())
                    Fail(QStringLiteral("The \"%1\" collection links \"%2\", which is no element of the project. "
                                        "Remove the link.")
                             .arg(collection, link));
                else
                    Fail(QStringLiteral("The \"%1\" collection cannot hold the %2 \"%3\" it links. Remove the link.")
                             .arg(collection, linkType, link));
            }
        }
    }

    // Every link names an element in its collection, of a type its parent can hold.
    void CheckChildren()
    {
        for (const char* typeText : kLinkingTypes) {
            const QString type = QString::fromLatin1(typeText);
            for (const QString& parent : Parents(type)) {
                QStringList children;
                m_context.RelationChildren(type, parent, children);
                const bool dynamic = type == kContainerType && IsDynamicContainer(parent);
                if (!dynamic)
                    CheckChildCount(type, parent, children.size());
                for (const QString& child : children)
                    CheckChild(type, parent, child, dynamic);
            }
        }
    }

    // No container or timer action holds itself, directly or through others: the engine walks
    // the children on the device and would never stop. One message per element on a loop.
    void CheckCycles()
    {
        for (const char* typeText : kNestingTypes) {
            const QString type = QString::fromLatin1(typeText);
            QHash<QString, int> state; // 1 on the walk's path, 2 done
            for (const QString& root : Parents(type)) {
                if (state.value(root) == 0)
                    WalkFrom(type, root, state);
            }
        }
    }

    // The element a stand event is raised on is named by its identifier (Run and Program
    // Control have none).
    void CheckStandEventElements()
    {
        const QString key = QStringLiteral("execute_elem");
        const CElementRows events = QueryElementRows(m_context, kStandEventType, {kName, QStringLiteral("event"), key});
        for (const QStringList& row : events.rows) {
            if (IsValueRead(kStandEventType, key, row[1]) && !row[2].isEmpty())
                CheckNamedElement(kStandEventType, row[0], key, row[2], true);
        }
    }

    // The elements a set action changes, shows or sends are named by their identifiers. Whether
    // the kind fits the element is the set action's own check.
    void CheckSetActionElements()
    {
        const CElementRows actions = QueryElementRows(m_context, kSetActionType, SetActionQueryKeys());
        for (const QStringList& row : actions.rows) {
            const QString& kind = row[actions.Column(QStringLiteral("elem_type"))];
            for (const char16_t* keyText : kSetActionElementKeys) {
                const QString key = Text(keyText);
                const qsizetype column = actions.Column(key);
                if (column >= 0 && IsValueRead(kSetActionType, key, kind) && !row[column].isEmpty())
                    CheckNamedElement(kSetActionType, row[0], key, row[column], false);
            }
        }
    }

    bool IsOk() const { return m_ok; }

private:
    void Fail(const QString& message)
    {
        m_context.Report(message);
        m_ok = false;
    }

    // A fault of the property key of type/name, which the writers then leave unnamed.
    void Fail(const QString& type, const QString& name, const QString& key, const QString& message)
    {
        m_context.ReportFault(type, name, key, message);
        m_ok = false;
    }

    QStringList Parents(const QString& type) const
    {
        QStringList parents = m_order.value(type);
        parents.removeDuplicates();
        return parents;
    }

    bool IsListed(const QString& type, const QString& name) const
    {
        const auto found = m_listed.constFind(type);
        return found != m_listed.cend() && found->contains(name);
    }

    bool IsDynamicContainer(const QString& name)
    {
        if (!m_dynamicKept) {
            const CElementRecords& records = m_context.ElementRecords(kContainerType);
            const qsizetype column = records.Column(QStringLiteral("static_mode"));
            for (qsizetype row = 0; row < records.names.size(); ++row) {
                if (records.At(row, column).mapped == u"false")
                    m_dynamic.insert(records.names[row]);
            }
            m_dynamicKept = true;
        }
        return m_dynamic.contains(name);
    }

    // A child list's length is written into a 16-bit count on the device; a dynamic container
    // keeps no list.
    void CheckChildCount(const QString& type, const QString& parent, qsizetype count)
    {
        if (count > kMaxChildren)
            Fail(QStringLiteral("The %1 \"%2\" links %3 elements; the device's child lists hold at most %4. Remove "
                                "links.")
                     .arg(type, parent, QString::number(count), QString::number(kMaxChildren)));
    }

    // The type of the element name: the first type holding it, or, when that one does not fit,
    // a type whose collection lists the name and that fits. Elements of two types may share a
    // name (a clash the identifier check reports); a link is then read as the one that fits.
    template <typename Fits> QString ResolveType(const QString& name, Fits fits) const
    {
        const QString first = m_context.ElementType(name);
        if (first.isEmpty() || fits(first))
            return first;
        for (const QString& type : NamedElementTypes()) {
            if (type != first && IsListed(type, name) && fits(type))
                return type;
        }
        return first;
    }

    void CheckChild(const QString& type, const QString& parent, const QString& child, bool dynamic)
    {
        const QString childType = ResolveType(child, [&](const QString& candidate) {
            return IsAllowedChild(type, candidate) && (!dynamic || candidate == kContainerType)
                && IsListed(candidate, child);
        });
        if (childType.isEmpty())
            Fail(QStringLiteral("The %1 \"%2\" links \"%3\", which is no element of the project.")
                     .arg(type, parent, child));
        else if (!IsAllowedChild(type, childType))
            Fail(QStringLiteral("The %1 \"%2\" cannot hold the %3 \"%4\" it links. Remove the link.")
                     .arg(type, parent, childType, child));
        else if (dynamic && childType != kContainerType)
            Fail(QStringLiteral("The dynamic container \"%1\" links the %2 \"%3\": a dynamic container holds only "
                                "containers. Remove the link.")
                     .arg(parent, childType, child));
        else if (!IsListed(childType, child))
            Fail(QStringLiteral("The %1 \"%2\" links the %3 \"%4\", which is missing from the \"%5\" collection.")
                     .arg(type, parent, childType, child, GetCollectionName(childType)));
    }

    // Depth first without recursion: hand-made chains can be tens of thousands deep.
    void WalkFrom(const QString& type, const QString& root, QHash<QString, int>& state)
    {
        std::vector<std::pair<QString, QStringList>> path;
        const auto enter = [&](const QString& name) {
            state.insert(name, 1);
            QStringList children;
            m_context.RelationChildren(type, name, children);
            children.removeIf([&](const QString& child) { return m_context.ElementType(child) != type; });
            path.emplace_back(name, children);
        };
        enter(root);
        while (!path.empty()) {
            QStringList& pending = path.back().second;
            if (pending.isEmpty()) {
                state.insert(path.back().first, 2);
                path.pop_back();
                continue;
            }
            const QString child = pending.takeFirst();
            const int seen = state.value(child);
            if (seen == 1)
                Fail(QStringLiteral("The %1 \"%2\" is linked inside itself. Remove the link that closes the loop.")
                         .arg(type, child));
            else if (seen == 0)
                enter(child);
        }
    }

    // An element named by an identifier must have one: of a type the files give identifiers,
    // and in its collection.
    void CheckNamedElement(const QString& type, const QString& name, const QString& key, const QString& element,
                           bool needsIdentifier)
    {
        const QString elementType = ResolveType(element, [&](const QString& candidate) {
            return IsListed(candidate, element)
                && (!needsIdentifier || m_identified.contains(candidate + u'/' + element));
        });
        if (elementType.isEmpty())
            Fail(type, name, key,
                 QStringLiteral("The %1 \"%2\" names \"%3\", which is no element of the project.")
                     .arg(type, name, element));
        else if (m_listed.contains(elementType) && !IsListed(elementType, element))
            Fail(type, name, key,
                 QStringLiteral("The %1 \"%2\" names the %3 \"%4\", which is missing from the \"%5\" collection.")
                     .arg(type, name, elementType, element, GetCollectionName(elementType)));
        else if (needsIdentifier && !m_identified.contains(elementType + u'/' + element))
            Fail(type, name, key,
                 QStringLiteral("The %1 \"%2\" names the %3 \"%4\", which has no identifier in the generated files.")
                     .arg(type, name, elementType, element));
    }

    const CGenContext& m_context;
    QSet<QString> m_identified; // type/name of every element the header gives an identifier
    QHash<QString, QHash<QString, int>> m_listed;
    QHash<QString, QStringList> m_order; // per type, its elements in collection order
    QSet<QString> m_dynamic;             // the dynamic containers, read once
    bool m_dynamicKept = false;
    bool m_ok = true;
};
} // namespace

bool CheckLinkedElements(const CGenContext& context, const std::vector<CGeneratedIdentifier>& headerIdentifiers)
{
    CLinkChecker checker(context, headerIdentifiers);
    checker.CountCollections();
    checker.CheckCollectionLinks();
    checker.CheckChildren();
    checker.CheckCycles();
    checker.CheckStandEventElements();
    checker.CheckSetActionElements();
    return checker.IsOk();
}
