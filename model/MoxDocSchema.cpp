// Path queries and the lookups of entities, relation nodes and types.
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"

#include "model/CursorGuard.h"

namespace {

// A path item that matches any tag at its level.
const QString kAny = QStringLiteral("%");
// The path index whose matched tag is reported as the type; in {root, section, type, name} that is
// the type.
constexpr int kTypeIndex = 2;

// Appends the tags of the children of the element the cursor is on.
void CollectChildTags(CIndexedXml& store, QStringList& tags)
{
    if (!store.Descend())
        return;
    while (store.NextElement())
        tags << store.GetTag();
}

} // namespace

QString CMoxDoc::QueryPath(const QStringList& path, bool keepCursor)
{
    return QueryPath(path, keepCursor, m_xmlProject);
}

// Walks path from the top of store and answers the tag matched at index 2. It answers an empty
// string on failure, or when the path has fewer than three items. With keepCursor, a success
// leaves the cursor on the last matched element; otherwise the cursor is restored.
QString CMoxDoc::QueryPath(const QStringList& path, bool keepCursor, CIndexedXml& store)
{
    CCursorGuard guard(store);
    store.SetPositions(0, 0, 0);
    QString type;
    const bool ok = WalkPath(path, 0, type, store);
    if (ok && keepCursor)
        guard.Keep();
    return type;
}

// Matches path[index] among the siblings from the cursor, then descends and recurses for the next
// item. It backtracks over wildcard choices, so the first match in document order wins. Each
// level's guard restores its own cursor, so a false leaves store where the call found it.
bool CMoxDoc::WalkPath(const QStringList& path, int index, QString& type, CIndexedXml& store)
{
    CCursorGuard guard(store);
    const int last = static_cast<int>(path.size()) - 1;
    if (index < 0 || index > last) {
        type.clear();
        return false;
    }
    const QString& item = path[index];
    if (item != kAny) {
        // An empty item would match any tag; paths name elements.
        if (item.isEmpty() || !store.NextElement(item)) {
            type.clear();
            return false;
        }
        if (index == kTypeIndex)
            type = store.GetTag();
        // The last item needs no descent; otherwise the rest of the path must match below this
        // element.
        if (index == last || (store.Descend() && WalkPath(path, index + 1, type, store))) {
            guard.Keep();
            return true;
        }
        type.clear();
        return false;
    }
    // A wildcard cannot end a path; it only chooses which elements to search below.
    if (index == last) {
        type.clear();
        return false;
    }
    // Each sibling is tried in turn. For {root, entity, %, btn1}, the first type element holding a
    // btn1 child wins, and its tag becomes the type.
    while (store.NextElement()) {
        if (index == kTypeIndex)
            type = store.GetTag();
        store.Descend();
        if (WalkPath(path, index + 1, type, store)) {
            guard.Keep();
            return true;
        }
        // Returns to this level before trying the next sibling.
        store.Ascend();
    }
    type.clear();
    return false;
}

// Answers type when section/type/name exists, and an empty string otherwise. With keepCursor, the
// cursor is left on the found element with its collection as the parent.
QString CMoxDoc::FindNamedElement(const QString& section, const QString& type, const QString& name, bool keepCursor)
{
    if (type.isEmpty() || name.isEmpty())
        return QString();
    // A wildcard walks the tree as any path does.
    if (type == kAny || name == kAny)
        return QueryPath({kProjectRoot, section, type, name}, keepCursor);
    CCursorGuard guard(m_xmlProject);
    // Each step finds the child a walk would find; the lookup answers without the walk.
    const int32_t sectionPos = FindSection(section);
    const int32_t collection = sectionPos != 0 ? m_projectLookup.FindChild(sectionPos, type) : 0;
    if (collection == 0)
        return QString();
    const int32_t found = m_projectLookup.FindChild(collection, name);
    if (found == 0)
        return QString();
    if (keepCursor) {
        m_xmlProject.SetPositions(collection, found, 0);
        guard.Keep();
    }
    // The collection's tag is the type that was asked for.
    return m_xmlProject.GetTagAt(collection);
}

// Answers the position of the named section under the project root, or 0 when it is missing. The
// entity and relation positions are cached and reused while the lookup's generation is unchanged,
// and a negative position marks an unfilled slot.
int32_t CMoxDoc::FindSection(const QString& section)
{
    const int slot = section == kEntity ? 0 : section == kRelation ? 1 : -1;
    const uint64_t generation = m_projectLookup.Generation();
    if (slot >= 0 && m_knownSections[slot].pos >= 0 && m_knownSections[slot].generation == generation)
        return m_knownSections[slot].pos;
    const int32_t root = m_projectLookup.FindChild(0, kProjectRoot);
    const int32_t pos = root != 0 ? m_projectLookup.FindChild(root, section) : 0;
    // A missing section is cached as 0 as well, until the generation changes.
    if (slot >= 0)
        m_knownSections[slot] = {generation, pos};
    return pos;
}

QString CMoxDoc::FindEntity(const QString& type, const QString& name, bool keepCursor)
{
    return FindNamedElement(kEntity, type, name, keepCursor);
}

bool CMoxDoc::EnterEntity(const QString& type, const QString& name)
{
    // FindEntity answers "" for an empty type, which must not read as found.
    return !type.isEmpty() && FindEntity(type, name, true) == type;
}

bool CMoxDoc::EnterRelationNode(const QString& type, const QString& name)
{
    // On success the cursor stays on the node, where the link edits expect it.
    return !type.isEmpty() && FindRelationNode(name, type, true) == type;
}

bool CMoxDoc::EntityExists(const QString& type, const QString& name)
{
    return !type.isEmpty() && FindEntity(type, name, false) == type;
}

QString CMoxDoc::FindRelationNode(const QString& name, const QString& type, bool keepCursor)
{
    return FindNamedElement(kRelation, type, name, keepCursor);
}

// With keepCursor, a found type leaves the cursor on its type element, ready for its children to
// be read or added.
bool CMoxDoc::EntityTypeExists(const QString& type, bool keepCursor)
{
    return !type.isEmpty() && QueryPath({kProjectRoot, kEntity, type}, keepCursor) == type;
}

bool CMoxDoc::RelationTypeExists(const QString& type, bool keepCursor)
{
    return !type.isEmpty() && QueryPath({kProjectRoot, kRelation, type}, keepCursor) == type;
}

// Appends the tags under the entity section, and answers true only when at least one was added.
bool CMoxDoc::GetEntityTypes(QStringList& types)
{
    CCursorGuard guard(m_xmlProject);
    m_xmlProject.SetPositions(0, 0, 0);
    QString unused;
    if (!WalkPath({kProjectRoot, kEntity}, 0, unused, m_xmlProject))
        return false;
    const qsizetype before = types.size();
    CollectChildTags(m_xmlProject, types);
    return types.size() > before;
}

bool CMoxDoc::GetRelationTypes(QStringList& types)
{
    CCursorGuard guard(m_xmlProject);
    m_xmlProject.SetPositions(0, 0, 0);
    QString unused;
    if (!WalkPath({kProjectRoot, kRelation}, 0, unused, m_xmlProject))
        return false;
    const qsizetype before = types.size();
    CollectChildTags(m_xmlProject, types);
    return types.size() > before;
}

// Appends the entity names of type. It answers true even when there are none, and false when the
// type element is missing.
bool CMoxDoc::GetEntityNames(const QString& type, QStringList& names)
{
    CCursorGuard guard(m_xmlProject);
    if (!EntityTypeExists(type, true))
        return false;
    CollectChildTags(m_xmlProject, names);
    return true;
}

// Answers the first entity type, in document order, that holds name, or an empty string for none.
// With keepCursor, only the successful search moves the cursor.
QString CMoxDoc::FindElementType(const QString& name, bool keepCursor)
{
    if (name.isEmpty())
        return QString();
    QStringList types;
    GetEntityTypes(types);
    for (const QString& type : types)
        if (FindEntity(type, name, keepCursor) == type)
            return type;
    return QString();
}

QString CMoxDoc::GetElementType(const QString& name) { return FindElementType(name, false); }

QString CMoxDoc::FindRelationType(const QString& name, bool keepCursor)
{
    if (name.isEmpty())
        return QString();
    QStringList types;
    GetRelationTypes(types);
    for (const QString& type : types)
        if (FindRelationNode(name, type, keepCursor) == type)
            return type;
    return QString();
}

// Maps each entity name to its type. A name held by several types keeps the first, because value
// returns the type already stored. For example, a held under button and then label maps to button.
QHash<QString, QString> CMoxDoc::GetElementTypesByName()
{
    QHash<QString, QString> typeOfName;
    QStringList types;
    GetEntityTypes(types);
    for (const QString& type : types) {
        QStringList names;
        GetEntityNames(type, names);
        for (const QString& entity : names)
            typeOfName.insert(entity, typeOfName.value(entity, type));
    }
    return typeOfName;
}
