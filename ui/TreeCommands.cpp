/*
 * Carries out the tree's editing commands on the document: adding, deleting, moving, pasting and
 * dropping elements, and starting and stopping a run. Commands take paths, flat lists of
 * alternating kind and name strings from the root down to a node, read from the end with
 * PairFromEnd. Each returns a message for the user, empty on success and on a quiet stop. Paste
 * and drop both run FindCopyCycle before LinkElementUnder, which holds the rules for linking an
 * existing element under a parent.
 */
#include "ui/TreeCommands.h"

#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "model/RunSession.h"
#include "model/SchemaNames.h"

#include <QPair>
#include <QSet>

#include <array>

namespace {

using NodeKey = QPair<QString, QString>; // (kind, name)

// Messages of the add-element result codes, by code.
constexpr std::array<const char*, 7> kAddResultMessages = {
    "",
    "Dynamic containter only containte containter!",
    "Already containte the element!",
    "No element was selected!",
    "Add element to resource error!",
    "Add empty container  error!",
    "Add entity  error!",
};

// Only these kinds may change place among their siblings in MoveElementAt; the match is exact and
// case-sensitive.
constexpr std::array<const char*, 8> kMovableKinds = {"fill_rect", "image",  "text",         "container",
                                                      "video",     "Spline", "timer_action", "set_action"};

// Kinds whose elements may hold elements of their own kind, the only ones that can close a cycle.
constexpr std::array<const char*, 2> kNestingKinds = {"container", "timer_action"};

template <typename Table> bool InTable(const Table& table, const QString& text)
{
    for (const char* item : table)
        if (text == QLatin1String(item))
            return true;
    return false;
}

// Gives a message a visible word where a kind is empty.
QString OrEmpty(const QString& text) { return text.isEmpty() ? QStringLiteral("empty") : text; }

// The (kind, name) of the pair-th pair from the end of a path (0 = the node itself).
bool PairFromEnd(const QStringList& path, int pair, QString& kind, QString& name)
{
    // For the path (a, x, b, y, c, z) of size 6, pair 0 starts at 4 giving (c, z), pair 1 at 2
    // giving (b, y), and pair 3 gives -2 and fails; any odd-sized path fails.
    const int at = path.size() - 2 * (pair + 1);
    if (path.size() % 2 != 0 || at < 0)
        return false;
    kind = path[at];
    name = path[at + 1];
    return true;
}

// Every element at or below (kind, name), each child followed as the type it is, so that any
// chain of links is seen. A node is entered once: a hand-edited file may hold a cycle already.
QSet<NodeKey> CollectElementsBelow(CMoxDoc& doc, const QString& kind, const QString& name)
{
    QSet<NodeKey> seen{{kind, name}};
    QList<NodeKey> pending{{kind, name}};
    while (!pending.isEmpty()) {
        // Taking from the end walks depth first; the order does not matter since only the set is
        // returned.
        const NodeKey node = pending.takeLast();
        QStringList children;
        // A node that is not a relation node, or whose children the document cannot give, stays in
        // the set but is not expanded.
        if (!IsRelationNodeType(node.first) || !doc.GetRelationChildren(node.first, node.second, children))
            continue;
        for (const QString& child : children) {
            // Each child is keyed by the type the document finds for its name, not by its parent's
            // kind; a name with no type found is skipped.
            const NodeKey key{doc.FindElementType(child, false), child};
            if (key.first.isEmpty() || seen.contains(key))
                continue;
            seen.insert(key);
            pending.append(key);
        }
    }
    return seen;
}

} // namespace

QString GetAddResultMessage(int code)
{
    // Codes outside 0 to 6 give an empty message.
    if (code < 0 || code >= static_cast<int>(kAddResultMessages.size()))
        return QString();
    return QString::fromLatin1(kAddResultMessages[code]);
}

bool IsMovableKind(const QString& kind) { return InTable(kMovableKinds, kind); }

QString AddElementUnder(CMoxDoc& doc, const QString& selectedKind, const QString& kind)
{
    // The child rule is checked against the selected node's kind before the document creates
    // anything.
    if (!IsAllowedChild(selectedKind, kind))
        return QStringLiteral("Not add ") + kind + QStringLiteral(" node at ") + selectedKind;
    return GetAddResultMessage(doc.AddNewElementOfType(kind));
}

QString DeleteElementAt(CMoxDoc& doc, const QStringList& path)
{
    QString kind, name, parentKind, parentName;
    PairFromEnd(path, 0, kind, name);
    if (!IsElementType(kind))
        return QStringLiteral("Can't delete the element!");
    // A path without a parent pair, or a link the document cannot remove, ends quietly with no
    // message.
    if (!PairFromEnd(path, 1, parentKind, parentName) || !doc.UnlinkChild(parentKind, parentName, name))
        return QString();
    if (kind == kFontType) {
        // The texts' font ids are positions in the font list: renumber while the font still has one.
        doc.RenumberTextFonts(name);
        doc.RemoveFont(name);
    }
    // Under a collection the element itself goes: its relation node, its entity and its links from
    // every other parent; under any other parent only this one link is removed.
    if (IsCollectionType(parentKind)) {
        if (IsRelationNodeType(kind))
            doc.DeleteRelationNode(kind, name);
        doc.DeleteEntity(kind, name);
        doc.UnlinkFromAllParents(name);
    }
    // The link is gone whatever else failed: the trees must not keep showing it.
    doc.NotifyElementDeleted(kind, name);
    return QString();
}

QString MoveElementAt(CMoxDoc& doc, const QStringList& path, const QStringList& sibling, bool up)
{
    // sibling holds the neighbour's kind and name; fewer than two strings means there is no
    // neighbour in that direction.
    if (sibling.size() < 2)
        return up ? QStringLiteral("Already first element!") : QStringLiteral("Already last element!");
    QString kind, name, parentKind, parentName;
    if (!PairFromEnd(path, 0, kind, name) || !IsMovableKind(kind))
        return QString();
    const QString& siblingKind = sibling[0];
    const QString& siblingName = sibling[1];
    if (!PairFromEnd(path, 1, parentKind, parentName) || siblingKind.isEmpty())
        return QString();
    // Both directions are one move of a link before another: up puts this node before the sibling,
    // down puts the sibling before this node.
    if (up) {
        if (doc.MoveLinkBefore(parentKind, parentName, siblingName, name, kind))
            doc.NotifyElementMoved(parentKind, parentName, siblingName, name);
    } else if (doc.MoveLinkBefore(parentKind, parentName, name, siblingName, siblingKind)) {
        doc.NotifyElementMoved(parentKind, parentName, name, siblingName);
    }
    return QString();
}

QString FindCopyCycle(CMoxDoc& doc, const QStringList& targetPath, const QString& kind, const QString& name)
{
    if (targetPath.isEmpty() || targetPath.size() % 2 != 0)
        return QString();
    // The copied element together with everything reachable below it.
    const QSet<NodeKey> inner = CollectElementsBelow(doc, kind, name);
    // Walks the target path from its last pair to the root. A nesting-kind ancestor that also lies
    // inside the copied element would become its own descendant: pasting container A under a path
    // ending in (container, B), where A holds B, returns B.
    for (int at = targetPath.size() - 2; at >= 0; at -= 2) {
        const NodeKey ancestor{targetPath[at], targetPath[at + 1]};
        if (InTable(kNestingKinds, ancestor.first) && inner.contains(ancestor))
            return ancestor.second;
    }
    return QString();
}

QString LinkElementUnder(CMoxDoc& doc, const QString& parentKind, const QString& parentName, const QString& kind,
                         const QString& name, const QString& beforeName)
{
    if (!IsAllowedChild(parentKind, kind))
        return QStringLiteral("Can't copy ") + OrEmpty(kind) + QStringLiteral(" node to ") + OrEmpty(parentKind);
    if (doc.IsLinked(parentKind, parentName, name))
        return QStringLiteral("Already exist ") + name + QStringLiteral("!");
    // A dynamic container accepts only containers as children.
    if (parentKind == kContainerType && kind != kContainerType && doc.IsDynamicContainer(parentName))
        return QStringLiteral("Dynamic Container only containte containter!");
    if (!doc.LinkExistingElement(parentKind, parentName, kind, name, beforeName))
        return QStringLiteral("Copy Error!");
    // The modified flag and the notice follow only a successful link.
    doc.SetModifiedFlag(true);
    doc.NotifyElementLinked(parentKind, parentName, kind, name);
    return QString();
}

QString PasteCopiedAt(CMoxDoc& doc, const QStringList& targetPath)
{
    QString kind, name;
    if (!PairFromEnd(targetPath, 0, kind, name))
        return QString();
    const QString copiedType = doc.GetCopiedElementType();
    const QString copiedName = doc.GetCopiedElementName();
    // The copied type and name come from the document's copy slot, not from the tree.
    if (!FindCopyCycle(doc, targetPath, copiedType, copiedName).isEmpty())
        return QStringLiteral("Can't copy to self!");
    return LinkElementUnder(doc, kind, name, copiedType, copiedName, QString());
}

QString DropElement(CMoxDoc& doc, const QStringList& draggedPath, const QStringList& targetPath, bool asChild)
{
    QString kind, name, targetKind, targetName;
    if (!PairFromEnd(draggedPath, 0, kind, name) || !PairFromEnd(targetPath, 0, targetKind, targetName))
        return QString();
    // As a child the element goes under the target; otherwise under the target's parent, placed
    // before the target.
    const QStringList parentPath = asChild ? targetPath : targetPath.mid(0, targetPath.size() - 2);
    QString parentKind, parentName;
    if (!PairFromEnd(parentPath, 0, parentKind, parentName))
        return QString(); // nothing goes before the root
    // The cycle check runs on the new parent's path, so dropping an element under itself or one of
    // its own descendants is refused.
    if (!FindCopyCycle(doc, parentPath, kind, name).isEmpty())
        return QStringLiteral("Can't copy to self!");
    return LinkElementUnder(doc, parentKind, parentName, kind, name, asChild ? QString() : targetName);
}

QString RunAction(CMoxDoc& doc)
{
    QString type, name;
    if (!doc.GetCurrentSelection(type, name))
        return QString();
    // A fresh run session is built for each call; with no current selection nothing starts and the
    // message is empty.
    return CRunSession(doc).Start(type, name);
}

QString StopAction(CMoxDoc& doc) { return CRunSession(doc).Stop(); }
