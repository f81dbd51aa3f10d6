// Links between elements in the relation branch, and relation nodes.
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"

#include "model/CursorGuard.h"

#include <QSet>

#include <vector>

// Finds the link named childName in the link list of the relation node parentType/parentName, and
// answers true when it is there. With keepCursor the cursor stays on that link, with the list as
// its parent, so the caller can insert before it, delete it or replace it. Otherwise the guard
// puts the cursor back.
bool CMoxDoc::FindLink(const QString& parentType, const QString& parentName, const QString& childName, bool keepCursor)
{
    if (!IsRelationNodeType(parentType) || childName.isEmpty())
        return false;
    CCursorGuard guard(m_xmlProject);
    // A relation node holds its links as the children of its kElement child, so the walk goes to
    // the node, into it, and then to that list.
    if (!EnterRelationNode(parentType, parentName) || !m_xmlProject.Descend() || !m_xmlProject.NextElement(kElement))
        return false;
    const int32_t links = m_xmlProject.GetCurrentPos();
    // The lookup answers 0 when there is no such child.
    const int32_t found = m_projectLookup.FindChild(links, childName);
    if (found == 0)
        return false;
    if (keepCursor) {
        m_xmlProject.SetPositions(links, found, 0);
        guard.Keep();
    }
    return true;
}

bool CMoxDoc::IsLinked(const QString& parentType, const QString& parentName, const QString& childName)
{
    return FindLink(parentType, parentName, childName, false);
}

// Appends the node's link names to names, without clearing it, in document order. Only the indexes
// from through to, both included, are kept; when to is below from, all are kept. For example, from
// 1 and to 2 over links a, b, c, d adds b and c. The result is false only when the node or its
// link list is missing.
bool CMoxDoc::GetRelationChildren(const QString& type, const QString& name, QStringList& names, int from, int to)
{
    CCursorGuard guard(m_xmlProject);
    if (!EnterRelationNode(type, name) || !m_xmlProject.Descend() || !m_xmlProject.NextElement(kElement))
        return false;
    // An empty link list means a node with no links, not a failure.
    if (!m_xmlProject.Descend())
        return true;
    for (int i = 0; m_xmlProject.NextElement(); ++i)
        if (to < from || (i >= from && i <= to))
            names << m_xmlProject.GetTag();
    return true;
}

// A missing node counts as 0, the same as empty arguments.
int CMoxDoc::GetChildCount(const QString& type, const QString& name)
{
    if (type.isEmpty() || name.isEmpty())
        return 0;
    QStringList names;
    GetRelationChildren(type, name, names);
    return static_cast<int>(names.size());
}

// Lists the names reachable from type/name: first its own links, then, depth first and in link
// order, the links of each reached name read as a container node. A name reached twice is listed
// each time. The result is always true.
bool CMoxDoc::CollectDescendants(const QString& type, const QString& name, QStringList& names, bool includeSelf)
{
    if (includeSelf)
        names << name;
    // Below the first level children are containers. A hand-edited file may link a container
    // into its own subtree, so every container is expanded once. A stack of the children still
    // to visit, last one on top, keeps the walk's cost linear and off the call stack at any depth.
    QStringList children;
    GetRelationChildren(type, name, children);
    // The list is reversed so that the back, which is popped first, is the first link. For
    // example, with start links B and C, and container B linking D, the order is B, D, C.
    std::vector<QString> pending(children.crbegin(), children.crend());
    QSet<QString> expanded;
    while (!pending.empty()) {
        const QString child = std::move(pending.back());
        pending.pop_back();
        names << child;
        // A repeated name is listed again but not walked again, which ends any cycle.
        if (expanded.contains(child))
            continue;
        expanded.insert(child);
        children.clear();
        // A name that is not a container node has no children here, so it ends its branch.
        GetRelationChildren(kContainerType, child, children);
        pending.insert(pending.end(), children.crbegin(), children.crend());
    }
    return true;
}

// FindRelationNode answers the type it found the node under, or an empty string, so equality with
// a non-empty type is the test.
bool CMoxDoc::RelationNodeExists(const QString& type, const QString& name)
{
    return !type.isEmpty() && !name.isEmpty() && FindRelationNode(name, type, false) == type;
}

// A container is dynamic only when its static_mode value is exactly "false". Any other text, or a
// missing container, counts as not dynamic.
bool CMoxDoc::IsDynamicContainer(const QString& name)
{
    return EntityExists(kContainerType, name)
        && GetElementValue(kContainerType, name, QStringLiteral("static_mode")) == QLatin1String("false");
}

// Answers the number of links of type/name when each one names a container entity, or -1 as soon
// as one does not. A missing node gives 0.
int CMoxDoc::CountContainerChildren(const QString& type, const QString& name)
{
    QStringList children;
    GetRelationChildren(type, name, children);
    for (const QString& child : children)
        if (FindElementType(child, false) != kContainerType)
            return -1;
    return static_cast<int>(children.size());
}

// Appends childName as the last link of the node. It does not check for an existing link of that
// name, so repeated calls make duplicates; LinkToCollection checks with IsLinked first.
bool CMoxDoc::LinkChild(const QString& parentType, const QString& parentName, const QString& childType,
                        const QString& childName)
{
    // A dynamic container may link only containers.
    if (parentType == kContainerType && childType != kContainerType && IsDynamicContainer(parentName))
        return false;
    CCursorGuard guard(m_xmlProject);
    if (!EnterRelationNode(parentType, parentName))
        return false;
    return AddLinkAtCursor(childName);
}

bool CMoxDoc::AddLinkAtCursor(const QString& childName)
{
    // A current position of 0 means the cursor is on no element. The cursor must be on a relation
    // node, whose kElement list gets the link.
    if (!IsXmlTagName(childName) || m_xmlProject.GetCurrentPos() == 0)
        return false;
    CCursorGuard guard(m_xmlProject);
    if (!m_xmlProject.Descend() || !m_xmlProject.NextElement(kElement) || !m_xmlProject.Descend())
        return false;
    // With no current element the new link goes after the last one.
    return m_xmlProject.AddElementAfter(childName);
}

// Links name into the collection node of its type, a node whose type and name are both the
// collection's name. A name already linked answers true without a second link.
bool CMoxDoc::LinkToCollection(const QString& type, const QString& name)
{
    const QString collection = GetCollectionName(type);
    if (collection.isEmpty())
        return false;
    if (IsLinked(collection, collection, name))
        return true;
    return LinkChild(collection, collection, type, name);
}

// Puts childName just before the existing link anchorName. It answers false and changes nothing
// when the anchor is not linked, the name is not a valid tag, or a dynamic container would take a
// non-container.
bool CMoxDoc::InsertLink(const QString& parentType, const QString& parentName, const QString& anchorName,
                         const QString& childName, const QString& childType)
{
    if (!IsXmlTagName(childName))
        return false;
    if (parentType == kContainerType && childType != kContainerType && IsDynamicContainer(parentName))
        return false;
    CCursorGuard guard(m_xmlProject);
    // This leaves the cursor on the anchor; the outer guard puts it back after the insert.
    if (!FindLink(parentType, parentName, anchorName, true))
        return false;
    return m_xmlProject.AddElementBefore(childName);
}

// Removes one link of that name. Callers that must clear duplicates call it until it answers
// false.
bool CMoxDoc::UnlinkChild(const QString& parentType, const QString& parentName, const QString& childName)
{
    CCursorGuard guard(m_xmlProject);
    if (!FindLink(parentType, parentName, childName, true))
        return false;
    return m_xmlProject.DeleteElement();
}

// The nodes of nodeType are the names linked in the collection node, and every link to childName
// in each of them is removed.
void CMoxDoc::UnlinkFromNodesOf(const QString& collection, const QString& nodeType, const QString& childName)
{
    QStringList nodes;
    GetRelationChildren(collection, collection, nodes);
    for (const QString& node : nodes)
        while (UnlinkChild(nodeType, node, childName)) {}
}

// Returns true when any of the five checked collection nodes exists, tested before any unlinking;
// it does not report whether a link was removed.
bool CMoxDoc::UnlinkFromAllParents(const QString& childName)
{
    const auto has = [this](const char* collection) {
        return RelationNodeExists(QLatin1String(collection), QLatin1String(collection));
    };
    const bool found =
        has("pages") || has("containers") || has("custom_events") || has("action_groups") || has("timer_actions");
    UnlinkFromNodesOf(QStringLiteral("pages"), QStringLiteral("page"), childName);
    UnlinkFromNodesOf(QStringLiteral("containers"), kContainerType, childName);
    // These two collection nodes can also link childName directly, besides listing their event
    // nodes.
    for (const QString& events : {QStringLiteral("stand_events"), QStringLiteral("custom_events")})
        while (UnlinkChild(events, events, childName)) {}
    UnlinkFromNodesOf(QStringLiteral("stand_events"), QStringLiteral("stand_event"), childName);
    UnlinkFromNodesOf(QStringLiteral("custom_events"), QStringLiteral("custom_event"), childName);
    UnlinkFromNodesOf(QStringLiteral("action_groups"), QStringLiteral("action_group"), childName);
    UnlinkFromNodesOf(QStringLiteral("timer_actions"), QStringLiteral("timer_action"), childName);
    return found;
}

bool CMoxDoc::MoveLinkBefore(const QString& parentType, const QString& parentName, const QString& anchorName,
                             const QString& movedName, const QString& movedType)
{
    // Moving a link onto itself would first remove the anchor, so it is refused.
    if (anchorName == movedName || !IsLinked(parentType, parentName, anchorName)
        || !IsLinked(parentType, parentName, movedName))
        return false;
    // Checked first so that a refused insert never leaves the moved link removed.
    if (parentType == kContainerType && movedType != kContainerType && IsDynamicContainer(parentName))
        return false;
    // InsertLink still finds the anchor, because it differs from the removed name.
    if (!UnlinkChild(parentType, parentName, movedName))
        return false;
    return InsertLink(parentType, parentName, anchorName, movedName, movedType);
}

// The cursor must be on the element to replace. Only its child elements are carried over, each as
// its trimmed markup.
bool CMoxDoc::ReplaceElementKeepingPosition(const QString& newName)
{
    // The current element is replaced by newName, carrying its child elements, at the same
    // place. The new element goes in first, so that a refused step loses nothing.
    const int32_t parentPos = m_xmlProject.GetParentPos();
    const int32_t oldPos = m_xmlProject.GetCurrentPos();
    if (oldPos == 0 || !IsXmlTagName(newName))
        return false;
    QStringList children;
    if (m_xmlProject.Descend()) {
        while (m_xmlProject.NextElement())
            children << m_xmlProject.GetMarkupAt(m_xmlProject.GetCurrentPos()).trimmed();
    }
    // Descending moved the cursor, so the old element's position is restored before the insert.
    m_xmlProject.SetPositions(parentPos, oldPos, 0);
    if (!m_xmlProject.AddElementBefore(newName))
        return false;
    // The insert leaves the cursor on the new element, and each child's markup is added under it
    // in the old order.
    const int32_t newPos = m_xmlProject.GetCurrentPos();
    for (const QString& child : children) {
        // If a copy fails, the half-built element is deleted and the old one is kept.
        if (!m_xmlProject.AddChildMarkupAfter(child)) {
            m_xmlProject.SetPositions(parentPos, newPos, 0);
            m_xmlProject.DeleteElement();
            return false;
        }
    }
    // Only now is the old element removed, and the result is whether that delete succeeded.
    m_xmlProject.SetPositions(parentPos, oldPos, 0);
    const bool deleted = m_xmlProject.DeleteElement();
    m_xmlProject.SetPositions(parentPos, newPos, 0);
    return deleted;
}

// The link keeps its place among its siblings.
bool CMoxDoc::RenameLink(const QString& parentType, const QString& parentName, const QString& oldName,
                         const QString& newName)
{
    CCursorGuard guard(m_xmlProject);
    if (!FindLink(parentType, parentName, oldName, true))
        return false;
    return ReplaceElementKeepingPosition(newName);
}

// Only names that exist as entities of type are linked. A non-empty beforeName puts the link
// before that link, and fails if beforeName is not linked; an empty one appends.
bool CMoxDoc::LinkExistingElement(const QString& parentType, const QString& parentName, const QString& type,
                                  const QString& name, const QString& beforeName)
{
    if (!EntityExists(type, name))
        return false;
    if (!beforeName.isEmpty())
        return InsertLink(parentType, parentName, beforeName, name, type);
    return LinkChild(parentType, parentName, type, name);
}

// Adds a node named name as the last child of the relation type element, with an empty kElement
// list. It does not check for an existing node of that name; CreateRelationNode does.
bool CMoxDoc::AddRelationNode(const QString& type, const QString& name)
{
    if (!IsRelationNodeType(type) || name.isEmpty())
        return false;
    CCursorGuard guard(m_xmlProject);
    // This leaves the cursor on the type element for the add.
    if (!RelationTypeExists(type, true))
        return false;
    return AddRelationNodeAtCursor(name);
}

// Builds the layout that FindLink and GetRelationChildren read: the node, holding a kElement child
// for its links.
bool CMoxDoc::AddRelationNodeAtCursor(const QString& name)
{
    if (!IsXmlTagName(name) || m_xmlProject.GetCurrentPos() == 0)
        return false;
    CCursorGuard guard(m_xmlProject);
    // Appended after the last child of the current element.
    return m_xmlProject.Descend() && m_xmlProject.AddElementAfter(name) && m_xmlProject.Descend()
        && m_xmlProject.AddElementAfter(kElement);
}

// With always false, an existing node is kept and counts as success. With always true, a second
// node of the same name can be added.
bool CMoxDoc::CreateRelationNode(const QString& type, const QString& name, bool always)
{
    if (type.isEmpty() || name.isEmpty())
        return false;
    if (!always && RelationNodeExists(type, name))
        return true;
    return AddRelationNode(type, name);
}

// Removes the node with its link list; links to name held by other nodes are not touched here.
bool CMoxDoc::DeleteRelationNode(const QString& type, const QString& name)
{
    if (!IsRelationNodeType(type))
        return false;
    CCursorGuard guard(m_xmlProject);
    if (!EnterRelationNode(type, name))
        return false;
    return m_xmlProject.DeleteElement();
}

// The node keeps its place and its links.
bool CMoxDoc::RenameRelationNode(const QString& type, const QString& oldName, const QString& newName)
{
    CCursorGuard guard(m_xmlProject);
    if (!EnterRelationNode(type, oldName))
        return false;
    return ReplaceElementKeepingPosition(newName);
}
