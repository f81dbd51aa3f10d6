/*
 * Shows one root element and the elements linked under it, built from the document's relations and
 * rebuilt whenever those change. FillTreeFromRelation builds a new root beside the old one,
 * FillChildren walks the relation links with an explicit stack and copies each old item's
 * expansion, then the old tree is deleted while the document is flagged as rebuilding, and the
 * document's stored selection is reselected. Every change of the current item first passes
 * AllowSelectionChange, which commits pending grid edits, and is then written to the document's
 * selection for the active tab. Keys, context menu and drag-and-drop all become command ids that
 * ExecuteCommand runs against the document through kind/name paths, so no pointer to an item may
 * outlive a rebuild.
 */
#include "ui/ProjectTreeCtrl.h"

#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "platform/MessageSink.h"
#include "ui/GridEdits.h"
#include "ui/TreeCommands.h"
#include "ui/TreeIcons.h"
#include "ui/TreeMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>

#include <algorithm>
#include <array>
#include <vector>
#include <utility>

namespace {

// Pairs an element kind with the image index that TreeImage turns into the item's icon.
struct KindImage
{
    const char* kind;
    int image;
};

// Searched in order by GetKindImage, so the first matching kind wins; the empty-kind entry gives
// the same 0 that unknown kinds get.
constexpr std::array<KindImage, 23> kKindImages = {{
    {"container", 1},
    {"containers", 2},
    {"font", 3},
    {"proj", 4},
    {"resource", 4},
    {"action_list", 4},
    {"fill_rect", 5},
    {"fill_rects", 6},
    {"page", 7},
    {"texts", 8},
    {"fonts", 9},
    {"text", 10},
    {"image", 12},
    {"pages", 13},
    {"events", 16},
    {"stand_event", 17},
    {"timer_actions", 18},
    {"timer_action", 19},
    {"action_group", 20},
    {"custom_event", 21},
    {"set_action", 22},
    {"set_actions", 23},
    {"", 0},
}};

// A key the tree claims, and the command it gives in the Application, Resource and Event
// Action tabs (0: claimed, but nothing happens there).
struct KeyBinding
{
    // Compared with QKeyEvent::key().
    int key;
    bool ctrl;
    // A binding with shift false matches with or without Shift held, so Ctrl+Shift+N must come
    // before Ctrl+N in the table, or Ctrl+N would take it.
    bool shift;       // only for the keys that differ by Shift
    // Feature bit from m_features; when the key matches but the bit is off, KeyCommand leaves the
    // key unclaimed and stops looking.
    unsigned feature; // 0: always claimed
    // Indexed by the tab's offset from TAB_APPLICATION: Application, Resource, Event Action.
    std::array<int, 3> commands;
};

// The first entry matching key, Ctrl and Shift decides, so the order of the two Key_N entries
// matters.
constexpr std::array<KeyBinding, 15> kKeyBindings = {{
    {Qt::Key_Delete, false, false, TREE_FEATURE_DELETE_KEY, {ID_DELETE, ID_DELETE, ID_DELETE}},
    {Qt::Key_C, true, false, TREE_FEATURE_COPY, {ID_COPY, ID_COPY, ID_COPY}},
    {Qt::Key_V, true, false, TREE_FEATURE_PASTE, {ID_PASTE, ID_PASTE, ID_PASTE}},
    {Qt::Key_D, true, false, 0, {ID_MOVE_DOWN, ID_MOVE_DOWN, ID_MOVE_DOWN}},
    {Qt::Key_U, true, false, 0, {ID_MOVE_UP, ID_MOVE_UP, ID_MOVE_UP}},
    {Qt::Key_L, true, false, 0, {ID_CALCULATE_LEVEL, ID_CALCULATE_LEVEL, ID_CALCULATE_LEVEL}},
    {Qt::Key_N, true, true, 0, {ID_COUNT_ENTIRE_TREE, ID_COUNT_ENTIRE_TREE, ID_COUNT_ENTIRE_TREE}},
    {Qt::Key_N, true, false, 0, {ID_COUNT_SUBTREE, ID_COUNT_SUBTREE, ID_COUNT_SUBTREE}},
    {Qt::Key_R, true, false, 0, {0, 0, ID_RUN_ACTION}},
    {Qt::Key_S, true, false, 0, {0, 0, ID_STOP_ACTION}},
    {Qt::Key_F5, false, false, TREE_FEATURE_FKEYS, {ID_ADD_CONTAINER, ID_ADD_FONT, ID_ADD_STAND_EVENT}},
    {Qt::Key_F6, false, false, TREE_FEATURE_FKEYS, {ID_ADD_TEXT, 0, ID_ADD_CUSTOM_EVENT}},
    {Qt::Key_F7, false, false, TREE_FEATURE_FKEYS, {ID_ADD_IMAGE, 0, ID_ADD_ACTION_ENTRY}},
    {Qt::Key_F8, false, false, TREE_FEATURE_FKEYS, {ID_ADD_FILL_RECT, 0, ID_ADD_TIMER_ACTION}},
    {Qt::Key_F9, false, false, TREE_FEATURE_FKEYS, {ID_ADD_PAGE, 0, ID_ADD_SET_ACTION}},
}};

// The add commands and the kind each adds.
struct AddCommand
{
    // Command id, as it arrives from a menu action's data or from kKeyBindings.
    int id;
    // Kind string handed to AddElementUnder.
    const char* kind;
};

// ExecuteCommand checks this table before its switch, so these ids never reach the switch.
constexpr std::array<AddCommand, 11> kAddCommands = {{
    {ID_ADD_PAGE, "page"},
    {ID_ADD_IMAGE, "image"},
    {ID_ADD_CONTAINER, "container"},
    {ID_ADD_TEXT, "text"},
    {ID_ADD_FILL_RECT, "fill_rect"},
    {ID_ADD_FONT, "font"},
    {ID_ADD_STAND_EVENT, "stand_event"},
    {ID_ADD_ACTION_ENTRY, "action_group"},
    {ID_ADD_TIMER_ACTION, "timer_action"},
    {ID_ADD_SET_ACTION, "set_action"},
    {ID_ADD_CUSTOM_EVENT, "custom_event"},
}};

// The deepest level the tree shows: the item view lays out expanded items recursively, and a
// chain of links can be as long as the project is large.
constexpr int kMaxTreeDepth = 2048;

// Space the item view leaves around an item's icon and text.
constexpr int kLabelMargin = 6;
// Milliseconds between auto-scroll steps while a drag holds the pointer above or below the
// viewport.
constexpr int kScrollInterval = 100;

} // namespace

// A one-column, single-selection, read-only tree; selection and drag are handled by the overrides
// below rather than by the view's defaults.
CProjectTreeCtrl::CProjectTreeCtrl(CMoxDoc& doc, QWidget* parent) : QTreeWidget(parent), m_doc(doc)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false); // the tree's own drag below links elements, it never moves items
    setAcceptDrops(false);
    setIconSize(QSize(20, 20));
    setUniformRowHeights(true);
    // Deep items scroll sideways instead of being cut short.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // Started and stopped by UpdateDragTarget according to m_drag.Scroll().
    m_scrollTimer.setInterval(kScrollInterval);
    connect(&m_scrollTimer, &QTimer::timeout, this, &CProjectTreeCtrl::OnScrollTimer);
    // Every current-item change, from mouse, keys or code, is written to the document unless a
    // rebuild is under way.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentItemChanged(current); });
}

CProjectTreeCtrl::~CProjectTreeCtrl() = default;

// Only sets the flag that InsertKindItem checks, so items inserted before this call keep no icon.
bool CProjectTreeCtrl::CreateImageList()
{
    m_hasImageList = true;
    return true;
}

// Linear search of kKindImages; an unknown or empty kind gives image 0.
int CProjectTreeCtrl::GetKindImage(const QString& kind)
{
    for (const KindImage& entry : kKindImages)
        if (kind == QLatin1String(entry.kind))
            return entry.image;
    return 0;
}

// ---- Items

QTreeWidgetItem* CProjectTreeCtrl::InsertKindItem(const QString& text, QTreeWidgetItem* parent, const QString& kind)
{
    // The kind goes into KindRole; items without it count as non-elements for GetItemKindAndName
    // and end FindSiblingItem's scan.
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, KindRole, kind);
    if (m_hasImageList)
        item->setIcon(0, TreeImage(GetKindImage(kind)));
    // A null parent makes a top-level item, as the root is.
    if (parent != nullptr)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

// Only direct children are searched, and the first item whose kind and text both match wins if
// names repeat; a null parent finds nothing.
QTreeWidgetItem* CProjectTreeCtrl::FindChildItem(QTreeWidgetItem* parent, const QString& kind,
                                                 const QString& name) const
{
    if (parent == nullptr)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (child->data(0, KindRole).toString() == kind && child->text(0) == name)
            return child;
    }
    return nullptr;
}

// Scans from first forward only, so callers pass the first item of a level to search all of it.
QTreeWidgetItem* CProjectTreeCtrl::FindSiblingItem(QTreeWidgetItem* first, const QString& kind,
                                                   const QString& name) const
{
    if (first == nullptr)
        return nullptr;
    QTreeWidgetItem* parent = first->parent();
    // Top-level items have no parent item, so the widget's own list stands in for the parent.
    const int count = parent != nullptr ? parent->childCount() : topLevelItemCount();
    const int start = parent != nullptr ? parent->indexOfChild(first) : indexOfTopLevelItem(first);
    for (int i = start; i >= 0 && i < count; ++i) {
        QTreeWidgetItem* item = parent != nullptr ? parent->child(i) : topLevelItem(i);
        const QVariant itemKind = item->data(0, KindRole);
        // An item without kind data ends the search with no match, even if a match follows it.
        if (!itemKind.isValid())
            return nullptr;
        if (itemKind.toString() == kind && item->text(0) == name)
            return item;
    }
    return nullptr;
}

bool CProjectTreeCtrl::GetItemKindAndName(const QTreeWidgetItem* item, QString& kind, QString& name) const
{
    // Outputs are cleared first so callers see empty strings on failure.
    kind.clear();
    name.clear();
    if (item == nullptr || !item->data(0, KindRole).isValid())
        return false;
    kind = item->data(0, KindRole).toString();
    name = item->text(0);
    return true;
}

bool CProjectTreeCtrl::GetParentKindAndName(const QTreeWidgetItem* item, QString& kind, QString& name) const
{
    kind.clear();
    name.clear();
    // Fails for null items, for top-level items and for a parent without kind data.
    return item != nullptr && item->parent() != nullptr && GetItemKindAndName(item->parent(), kind, name);
}

// Appends kind,name pairs root first. Walking up adds name then kind per item, and reversing puts
// them right: page "Home" under proj "P" gives ["Home","page","P","proj"], reversed
// ["proj","P","page","Home"].
bool CProjectTreeCtrl::GetItemPath(const QTreeWidgetItem* item, QStringList& path) const
{
    QStringList reversed;
    for (const QTreeWidgetItem* at = item; at != nullptr; at = at->parent()) {
        QString kind, name;
        // One ancestor without kind data fails the whole path, leaving path untouched.
        if (!GetItemKindAndName(at, kind, name))
            return false;
        reversed << name << kind;
    }
    // Only a null item leaves fewer than two entries here.
    if (reversed.size() < 2)
        return false;
    std::reverse(reversed.begin(), reversed.end());
    path += reversed;
    return true;
}

// Counts the item itself as under itself; a null item is under nothing.
bool CProjectTreeCtrl::IsItemUnder(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor)
{
    for (const QTreeWidgetItem* at = item; at != nullptr; at = at->parent())
        if (at == ancestor)
            return true;
    return false;
}

// ---- Filling

bool CProjectTreeCtrl::FillTreeFromRelation(const QString& rootType, const QString& rootName, bool rebuild,
                                            const QStringList* pairs)
{
    // Remembered so RefreshTree can rebuild from the same root.
    m_rootType = rootType;
    m_rootName = rootName;
    // Without rebuild, old stays null: no expansion is copied and nothing is deleted.
    QTreeWidgetItem* old = rebuild ? topLevelItem(0) : nullptr;
    if (old != nullptr) {
        // The old items are about to go: no drag or press may keep pointing at them.
        CancelDrag();
        m_pressItem = nullptr;
    }
    // Added beside the old root so FillChildren can still read the old items' expansion.
    QTreeWidgetItem* root = InsertKindItem(rootName, nullptr, rootType);
    // Bounds the items of this whole fill against kMaxExpandedElements.
    m_itemsFilled = 0;
    const bool result = FillChildren(old, root, rootType, rootName, pairs);
    if (old != nullptr) {
        // A click on the tree ended a grid edit that renamed: the click must not go on into
        // the rebuilt tree.
        if (hasFocus() && !m_focusArrived)
            m_vetoPress = true;
        // With this flag set, the current-item changes Qt emits while the old items are deleted
        // are not written to the document.
        m_doc.SetTreeRebuilding(true);
        delete old;
        m_doc.SetTreeRebuilding(false);
        // The new root is now the only top-level item; the document's stored selection is found
        // again in it.
        SelectDocumentPath(root);
    }
    return result;
}

namespace {

// One relation node whose children the fill is adding.
struct FillLevel
{
    // The counterpart of newItem in the tree being replaced, or null; source of expansion state
    // and of the old children.
    QTreeWidgetItem* oldItem;
    QTreeWidgetItem* newItem;
    // Built by ChainKey; kept in the chain set while this level is on the stack.
    QString key; // kind and name, for the chain of nodes being filled
    // The relation's children, read once when the level is entered.
    QStringList names;
    // Index of the next name in names to add.
    int next = 0;
    // Starts true for a node with no children; otherwise becomes true once a child item is added,
    // and false when a child's relation cannot be read.
    bool result = false;
    // Set when a descendant's relation could not be read; no more children are added here.
    bool stopped = false;
};

// The newline keeps "ab"+"c" apart from "a"+"bc".
QString ChainKey(const QString& type, const QString& name) { return type + QLatin1Char('\n') + name; }

} // namespace

// The document's name-to-type map is fetched once per fill and then looked up; a name it lacks
// gives an empty type, which FillChildren skips.
QString CProjectTreeCtrl::TypeOfName(const QString& name)
{
    if (m_typeOfName.isEmpty())
        m_typeOfName = m_doc.GetElementTypesByName();
    return m_typeOfName.value(name);
}

// Walks the links with a stack of its own: a chain of nodes each linked under the one before
// can be as deep as the project is large.
bool CProjectTreeCtrl::FillChildren(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem, const QString& type,
                                    const QString& name, const QStringList* pairs)
{
    // Cleared so each fill reads the types afresh from the document.
    m_typeOfName.clear();
    std::vector<FillLevel> levels;
    // A hand-edited file may link a node into its own subtree: it is shown, not entered again.
    QSet<QString> chain;
    // Reads a node's relation children and pushes its level; false when the document gives no list
    // for the node, and then nothing is pushed.
    const auto enter = [&](QTreeWidgetItem* old, QTreeWidgetItem* item, const QString& t, const QString& n) {
        QStringList names;
        if (!m_doc.GetRelationChildren(t, n, names))
            return false;
        const bool empty = names.isEmpty();
        levels.push_back({old, item, ChainKey(t, n), std::move(names), 0, empty, false});
        chain.insert(levels.back().key);
        return true;
    };
    // The root's own relation failing makes the whole fill fail, leaving the bare root item.
    if (!enter(oldItem, newItem, type, name))
        return false;
    for (;;) {
        bool entered = false;
        // Adds children of the deepest level until one is descended into, the names run out, or
        // the level is stopped.
        while (!entered && levels.back().next < levels.back().names.size() && !levels.back().stopped) {
            FillLevel& level = levels.back();
            // Once the bound is hit, each level breaks here as it resumes, so the stack unwinds
            // with the remaining names left out.
            if (m_itemsFilled >= kMaxExpandedElements) {
                ReportFillBound();
                break;
            }
            const QString child = level.names[level.next++];
            const QString childType = TypeOfName(child);
            // Names with no known type get no item.
            if (childType.isEmpty())
                continue;
            QTreeWidgetItem* item = InsertKindItem(child, level.newItem, childType);
            ++m_itemsFilled;
            level.result = true;
            // Leaf kinds, and nodes already on the current chain, get an item without children: if
            // A links B and B links A, the tree shows A > B > A with the last A empty.
            if (!IsRelationNodeType(childType) || chain.contains(ChainKey(childType, child)))
                continue;
            // Past the depth bound the item is still shown, only not expanded into.
            if (static_cast<int>(levels.size()) >= kMaxTreeDepth) {
                ReportFillBound();
                continue;
            }
            // The old counterpart is found by the child's own name, else by the name GetPairedName
            // gives from pairs, so its expansion carries over.
            QTreeWidgetItem* old = FindChildItem(level.oldItem, childType, child);
            if (old == nullptr && pairs != nullptr)
                old = FindChildItem(level.oldItem, childType, GetPairedName(*pairs, child));
            entered = enter(old, item, childType, child);
            if (!entered) {
                // A relation node without an element list ends the fill at every level.
                level.result = false;
                level.stopped = true;
            }
        }
        if (entered)
            continue;
        // A level whose names are done, or which stopped or hit a bound, is finished here.
        const FillLevel done = std::move(levels.back());
        levels.pop_back();
        chain.remove(done.key);
        // New nodes without an expanded old counterpart start collapsed.
        done.newItem->setExpanded(done.oldItem != nullptr && done.oldItem->isExpanded());
        if (levels.empty())
            return done.result;
        // A child's outcome replaces the parent's, and a failure stops the parent too, so it
        // climbs all the way to the root.
        levels.back().result = done.result;
        levels.back().stopped = !done.result;
    }
}

void CProjectTreeCtrl::ReportFillBound()
{
    // Reported once for the control's life: nothing in this file resets the flag.
    if (std::exchange(m_boundReported, true))
        return;
    ShowMessage(QStringLiteral("This project is too large to show in full: the tree shows at most %1 elements and %2 "
                               "levels.")
                    .arg(kMaxExpandedElements)
                    .arg(kMaxTreeDepth));
}

// Rebuilds from the remembered root, keeping scroll positions, and shows the selection only if it
// moved.
void CProjectTreeCtrl::RefreshTree(const QStringList* pairs)
{
    // Nothing to rebuild before the first FillTreeFromRelation.
    if (m_rootType.isEmpty())
        return;
    const int horizontal = horizontalScrollBar()->value();
    const int vertical = verticalScrollBar()->value();
    QStringList selectedBefore, selectedAfter;
    GetItemPath(currentItem(), selectedBefore);
    // Painting is held back so the old and new roots are never drawn together.
    setUpdatesEnabled(false);
    FillTreeFromRelation(m_rootType, m_rootName, true, pairs);
    executeDelayedItemsLayout(); // the scroll ranges of the new items, before the old positions return
    horizontalScrollBar()->setValue(horizontal);
    verticalScrollBar()->setValue(vertical);
    // A selection that moved (the fallback after a delete) is shown.
    GetItemPath(currentItem(), selectedAfter);
    // When the selection stays on the same path, the restored scroll positions stand instead.
    if (currentItem() != nullptr && !selectedBefore.isEmpty() && selectedAfter != selectedBefore)
        scrollToItem(currentItem());
    setUpdatesEnabled(true);
}

// ---- Selection

bool CProjectTreeCtrl::SelectInDocument(QTreeWidgetItem* item)
{
    QStringList path;
    if (!GetItemPath(item, path))
        return false;
    // Each tree tab keeps its own selection in the document; any other tab mode writes nothing and
    // returns false.
    switch (m_doc.GetTabMode()) {
    case TAB_APPLICATION: m_doc.SetAppSelection(path, false); return true;
    case TAB_RESOURCE: m_doc.SetResSelection(path); return true;
    case TAB_EVENT_ACTION: m_doc.SetEventSelection(path); return true;
    default: return false;
    }
}

// Walks the path pair by pair, searching each level from its first item. Path
// ["proj","P","page","Home"]: the root matches, then Home among the root's children, and Home is
// selected. If Home is missing, the first child of the root is selected instead. An empty path
// selects the root.
QTreeWidgetItem* CProjectTreeCtrl::SelectPath(const QStringList& path)
{
    QTreeWidgetItem* level = topLevelItem(0);
    QTreeWidgetItem* target = level;
    QTreeWidgetItem* matched = nullptr;
    int i = 0;
    while (i + 1 < path.size() && level != nullptr) {
        target = level;
        QTreeWidgetItem* found = FindSiblingItem(level, path[i], path[i + 1]);
        if (found == nullptr)
            break;
        i += 2;
        matched = found;
        // Once the path is used up the match itself is kept; otherwise the search goes on among
        // its children.
        level = i >= path.size() ? found : found->child(0);
    }
    // Only a full match selects the matched item; an odd trailing entry or a stop partway leaves
    // the first item of the last level tried.
    if (i == path.size() && i != 0)
        target = matched;
    if (target == nullptr)
        return nullptr;
    setCurrentItem(target);
    scrollToItem(target);
    return currentItem();
}

// Selects the document's stored path for the active tab unless item already has that path; returns
// null then, and for tabs without a tree.
QTreeWidgetItem* CProjectTreeCtrl::SelectDocumentPath(QTreeWidgetItem* item)
{
    QStringList path, stored;
    GetItemPath(item, path);
    switch (m_doc.GetTabMode()) {
    case TAB_APPLICATION: m_doc.GetAppSelPath(stored); break;
    case TAB_RESOURCE: m_doc.GetResSelPath(stored); break;
    case TAB_EVENT_ACTION: m_doc.GetEventSelPath(stored); break;
    default: return nullptr;
    }
    if (StringArraysEqual(path, stored))
        return nullptr;
    return SelectPath(stored);
}

QTreeWidgetItem* CProjectTreeCtrl::SelectDocumentPathFromCaret() { return SelectDocumentPath(currentItem()); }

// Makes the root current when nothing is, so commands have an item to act on.
void CProjectTreeCtrl::EnsureSelection()
{
    if (currentItem() == nullptr && topLevelItem(0) != nullptr)
        setCurrentItem(topLevelItem(0));
}

bool CProjectTreeCtrl::AllowSelectionChange()
{
    // An injected check replaces all of the logic below.
    if (m_selectionChangeCheck)
        return m_selectionChangeCheck();
    if (m_doc.IsTreeRebuilding())
        return false;
    // The flag is cleared so that only a rename made by this commit is detected, and restored when
    // none happened.
    const bool renamed = m_doc.IsRenamed();
    m_doc.SetRenamed(false);
    // Ends a pending grid edit on this page, which commits it into the element it was made
    // for; the focus alone does not while the window is inactive.
    CommitOpenEdits(parentWidget());
    // The focus comes back to the tree after the commit.
    setFocus();
    if (m_doc.IsRenamed())
        return false; // the rename's hint rebuilds the tree
    m_doc.SetRenamed(renamed);
    return true;
}

void CProjectTreeCtrl::OnCurrentItemChanged(QTreeWidgetItem* current)
{
    // Null comes while items are deleted; writing that during a rebuild would overwrite the stored
    // selection that SelectDocumentPath restores.
    if (current == nullptr || m_doc.IsTreeRebuilding())
        return;
    SelectInDocument(current);
}

// Each item before its children, without recursion: a chain of items may be very deep.
void CProjectTreeCtrl::ExpandItems(QTreeWidgetItem* item, bool expand)
{
    std::vector<QTreeWidgetItem*> pending{item};
    while (!pending.empty()) {
        QTreeWidgetItem* at = pending.back();
        pending.pop_back();
        at->setExpanded(expand);
        // Children pushed in reverse pop in their tree order.
        for (int i = at->childCount() - 1; i >= 0; --i)
            pending.push_back(at->child(i));
    }
}

void CProjectTreeCtrl::ExpandAll()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        ExpandItems(topLevelItem(i), true);
}

void CProjectTreeCtrl::CollapseAll()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        ExpandItems(topLevelItem(i), false);
}

// ---- Counts

int CProjectTreeCtrl::CountItems(const QTreeWidgetItem* item) const
{
    // Counts the item itself and all its descendants with an explicit stack.
    int count = 0;
    std::vector<const QTreeWidgetItem*> pending{item};
    while (!pending.empty()) {
        const QTreeWidgetItem* at = pending.back();
        pending.pop_back();
        ++count;
        for (int i = 0; i < at->childCount(); ++i)
            pending.push_back(at->child(i));
    }
    return count;
}

int CProjectTreeCtrl::CountSubtree() const { return currentItem() != nullptr ? CountItems(currentItem()) : 0; }

// The root is at level 1; with no current item the level is 0.
int CProjectTreeCtrl::CalculateLevel() const
{
    int level = 0;
    for (const QTreeWidgetItem* at = currentItem(); at != nullptr; at = at->parent())
        ++level;
    return level;
}

void CProjectTreeCtrl::OnCountSubtree()
{
    ShowMessage(QStringLiteral("Number of item in Subtree: %1").arg(CountSubtree()));
}

void CProjectTreeCtrl::OnCountEntireTree()
{
    int count = 0;
    for (int i = 0; i < topLevelItemCount(); ++i)
        count += CountItems(topLevelItem(i));
    ShowMessage(QStringLiteral("Number of item in Entire Tree: %1").arg(count));
}

void CProjectTreeCtrl::OnCalculateLevel()
{
    if (currentItem() != nullptr)
        ShowMessage(QStringLiteral("Item Level: %1").arg(CalculateLevel()));
}

// ---- Commands

void CProjectTreeCtrl::Show(const QString& text)
{
    // The commands return an empty string when there is nothing to tell the user.
    if (!text.isEmpty())
        ShowMessage(text);
}

// Returns whether id is one of the tree's commands; copy and paste count as handled even when
// their feature is off.
bool CProjectTreeCtrl::ExecuteCommand(int id)
{
    for (const AddCommand& add : kAddCommands) {
        if (add.id != id)
            continue;
        m_doc.SetModifiedFlag(true);
        AddElement(QString::fromLatin1(add.kind));
        return true;
    }
    switch (id) {
    case ID_EXPAND_ALL: ExpandAll(); return true;
    case ID_COLLAPSE_ALL: CollapseAll(); return true;
    case ID_COUNT_SUBTREE: OnCountSubtree(); return true;
    case ID_COUNT_ENTIRE_TREE: OnCountEntireTree(); return true;
    case ID_CALCULATE_LEVEL: OnCalculateLevel(); return true;
    case ID_DELETE: OnDelete(); return true;
    case ID_MOVE_UP:
    case ID_MOVE_DOWN:
        m_doc.SetModifiedFlag(true);
        MoveSelectedItem(id == ID_MOVE_UP);
        return true;
    case ID_COPY:
        if (m_features & TREE_FEATURE_COPY)
            CopyItem(currentItem());
        return true;
    case ID_PASTE:
        if (m_features & TREE_FEATURE_PASTE)
            PasteCopied();
        return true;
    case ID_RUN_ACTION: OnRunAction(); return true;
    case ID_STOP_ACTION: OnStopAction(); return true;
    default: return false;
    }
}

// Only the current item's kind is passed on; with no current item, or one without kind data,
// nothing is added.
void CProjectTreeCtrl::AddElement(const QString& kind)
{
    QTreeWidgetItem* item = currentItem();
    QString selectedKind, name;
    if (!GetItemKindAndName(item, selectedKind, name))
        return;
    Show(AddElementUnder(m_doc, selectedKind, kind));
}

void CProjectTreeCtrl::OnDelete()
{
    m_doc.SetModifiedFlag(true);
    QTreeWidgetItem* item = currentItem();
    if (item == nullptr)
        return;
    QStringList path;
    GetItemPath(item, path);
    Show(DeleteElementAt(m_doc, path));
}

// Passes the neighbour above or below as a kind,name pair. At the first item, moving up asks for
// child(-1), which is null, so an empty pair is passed and MoveElementAt decides.
void CProjectTreeCtrl::MoveSelectedItem(bool up)
{
    QTreeWidgetItem* item = currentItem();
    if (item == nullptr)
        return;
    QTreeWidgetItem* parent = item->parent();
    const int index = parent != nullptr ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
    const int siblingIndex = up ? index - 1 : index + 1;
    QTreeWidgetItem* sibling = parent != nullptr ? parent->child(siblingIndex) : topLevelItem(siblingIndex);
    QStringList siblingPair;
    if (sibling != nullptr) {
        siblingPair << QString() << QString();
        GetItemKindAndName(sibling, siblingPair[0], siblingPair[1]);
    }
    QStringList path;
    GetItemPath(item, path);
    Show(MoveElementAt(m_doc, path, siblingPair, up));
}

// Only kind and name are stored in the document; PasteCopiedAt works from them.
void CProjectTreeCtrl::CopyItem(QTreeWidgetItem* item)
{
    QString kind, name;
    if (GetItemKindAndName(item, kind, name))
        m_doc.SetCopiedElement(kind, name);
}

void CProjectTreeCtrl::PasteCopied()
{
    QStringList path;
    // Nothing is pasted without a current item whose path can be read.
    if (GetItemPath(currentItem(), path))
        Show(PasteCopiedAt(m_doc, path));
}

void CProjectTreeCtrl::OnRunAction() { Show(RunAction(m_doc)); }

void CProjectTreeCtrl::OnStopAction() { Show(StopAction(m_doc)); }

// ---- Context menu

QMenu* CProjectTreeCtrl::CreateContextMenu()
{
    // Built from the document's current selection, which contextMenuEvent has already moved to the
    // clicked item.
    QString kind, name;
    m_doc.GetCurrentSelection(kind, name);
    return CreateTreeMenu(kind, this);
}

void CProjectTreeCtrl::OnContextMenu(const QPoint& globalPos)
{
    QMenu* menu = CreateContextMenu();
    QAction* chosen = menu->exec(globalPos);
    // Each action carries its command id in its data; a dismissed menu gives 0.
    const int id = chosen != nullptr ? chosen->data().toInt() : 0;
    delete menu;
    if (id != 0)
        ExecuteCommand(id);
}

void CProjectTreeCtrl::contextMenuEvent(QContextMenuEvent* e)
{
    // A keyboard-opened menu acts on the current item; a right click on empty space opens no menu.
    if (e->reason() == QContextMenuEvent::Mouse) {
        QTreeWidgetItem* item = itemAt(e->pos());
        if (item == nullptr)
            return;
        if (item != currentItem()) {
            if (!AllowSelectionChange())
                return;
            item = itemAt(e->pos()); // a commit may have rebuilt the tree
            if (item == nullptr)
                return;
            setCurrentItem(item);
        }
    }
    OnContextMenu(e->globalPos());
}

// ---- Keys

int CProjectTreeCtrl::KeyCommand(const QKeyEvent* e, bool& claimed)
{
    claimed = false;
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    const bool shift = e->modifiers().testFlag(Qt::ShiftModifier);
    for (const KeyBinding& binding : kKeyBindings) {
        if (binding.key != e->key() || binding.ctrl != ctrl || (binding.shift && !shift))
            continue;
        if (binding.feature != 0 && (m_features & binding.feature) == 0)
            return 0;
        claimed = true;
        const int tab = m_doc.GetTabMode();
        if (tab < TAB_APPLICATION || tab > TAB_EVENT_ACTION)
            return 0;
        return binding.commands[tab - TAB_APPLICATION];
    }
    return 0;
}

bool CProjectTreeCtrl::event(QEvent* e)
{
    // The tree's keys come before the window's shortcuts (Ctrl+S here stops a run, it does
    // not save), and a drag takes every key.
    if (e->type() == QEvent::ShortcutOverride) {
        bool claimed = false;
        KeyCommand(static_cast<QKeyEvent*>(e), claimed);
        if (claimed || m_drag.IsDragging()) {
            e->accept();
            return true;
        }
    }
    return QTreeWidget::event(e);
}

void CProjectTreeCtrl::keyPressEvent(QKeyEvent* e)
{
    // Ctrl and F3 state feed m_drag, which picks the drop action from them.
    m_ctrlHeld = e->modifiers().testFlag(Qt::ControlModifier);
    if (e->key() == Qt::Key_F3)
        m_f3Held = true;
    if (m_drag.IsDragging()) {
        if (e->key() == Qt::Key_Escape) {
            CancelDrag();
            m_pressItem = nullptr; // no new drag from this press: it ends with the release
        } else
            UpdateDragTarget(m_lastDragPos, e->modifiers());
        e->accept();
        return;
    }
    bool claimed = false;
    const int id = KeyCommand(e, claimed);
    if (!claimed) {
        QTreeWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    if (id != 0)
        ExecuteCommand(id);
}

void CProjectTreeCtrl::keyReleaseEvent(QKeyEvent* e)
{
    m_ctrlHeld = e->modifiers().testFlag(Qt::ControlModifier);
    if (e->key() == Qt::Key_F3)
        m_f3Held = false;
    if (m_drag.IsDragging()) {
        UpdateDragTarget(m_lastDragPos, e->modifiers());
        e->accept();
        return;
    }
    QTreeWidget::keyReleaseEvent(e);
}

// Stays on the current item when a grid commit refuses the move.
QModelIndex CProjectTreeCtrl::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // The focus coming to a tree without a selection asks for a first item: only the user or
    // the document chooses what is selected.
    if (m_focusComing)
        return QModelIndex();
    const QModelIndex next = QTreeWidget::moveCursor(cursorAction, modifiers);
    if (next.isValid() && next != currentIndex() && !AllowSelectionChange())
        return currentIndex();
    return next;
}

// Type-ahead also changes the selection, so it too passes AllowSelectionChange first.
void CProjectTreeCtrl::keyboardSearch(const QString& search)
{
    if (AllowSelectionChange())
        QTreeWidget::keyboardSearch(search);
}

// ---- Mouse and drag and drop

void CProjectTreeCtrl::focusInEvent(QFocusEvent* e)
{
    m_focusArrived = true;
    // A mouse-driven focus keeps a pending veto for the press that brought it; other focus reasons
    // drop it.
    if (e->reason() != Qt::MouseFocusReason)
        m_vetoPress = false;
    // Brackets the base call so moveCursor refuses to choose an item.
    m_focusComing = true;
    QTreeWidget::focusInEvent(e);
    m_focusComing = false;
}

void CProjectTreeCtrl::focusOutEvent(QFocusEvent* e)
{
    m_focusArrived = false;
    m_vetoPress = false;
    QTreeWidget::focusOutEvent(e);
}

void CProjectTreeCtrl::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    m_pressItem = nullptr;
    // The veto is consumed by this press whether or not it lands on an item.
    const bool vetoed = std::exchange(m_vetoPress, false);
    QTreeWidgetItem* item = itemAt(pos);
    // A press on another item is swallowed when vetoed or when a commit refuses the change, so the
    // selection stays put.
    if (item != nullptr && item != currentItem() && (vetoed || !AllowSelectionChange())) {
        e->accept();
        return;
    }
    if (e->button() == Qt::LeftButton) {
        m_pressPos = pos;
        m_pressItem = itemAt(pos); // a commit may have rebuilt the tree
    }
    QTreeWidget::mousePressEvent(e);
}

void CProjectTreeCtrl::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (m_drag.IsDragging()) {
        UpdateDragTarget(pos, e->modifiers());
        e->accept();
        return;
    }
    // With the left button held, moves never reach the base class, so the view's own
    // press-and-drag selection never runs.
    if (!e->buttons().testFlag(Qt::LeftButton)) {
        QTreeWidget::mouseMoveEvent(e);
        return;
    }
    // A pressed button never drags the selection along: it starts a drag or does nothing.
    if (m_pressItem != nullptr && (m_features & TREE_FEATURE_DRAG) != 0
        && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        BeginDrag(m_pressItem);
        UpdateDragTarget(pos, e->modifiers());
    }
    e->accept();
}

// A left release during a drag drops at the release point; other releases pass to the base class.
void CProjectTreeCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    m_pressItem = nullptr;
    if (m_drag.IsDragging() && e->button() == Qt::LeftButton) {
        m_lastDragPos = e->position().toPoint();
        EndDrag();
        e->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(e);
    // A release away from the pressed item selects the item under it without making it
    // current; the highlight must stay on the item the commands act on.
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->selectedIndexes() != QModelIndexList{current})
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
}

// The press position is used as the last drag position until the first move updates it.
void CProjectTreeCtrl::BeginDrag(QTreeWidgetItem* item)
{
    m_drag.Begin();
    m_dragItem = item;
    SetDropTarget(nullptr);
    m_lastDragPos = m_pressPos;
    ShowDragCursor();
}

// Above and below the viewport give hits that can scroll; left or right of it gives Nowhere with
// no item.
TreeDragHit CProjectTreeCtrl::HitTest(const QPoint& pos, QTreeWidgetItem*& item) const
{
    item = nullptr;
    if (pos.y() < 0)
        return TreeDragHit::Above;
    if (pos.y() >= viewport()->height())
        return TreeDragHit::Below;
    if (pos.x() < 0 || pos.x() >= viewport()->width())
        return TreeDragHit::Nowhere;
    // A row belongs to its item across the whole viewport: the column is only as wide as its
    // widest label, and the view finds no item past the column's right edge.
    const int columnRight = columnViewportPosition(0) + columnWidth(0) - 1;
    item = itemAt(QPoint(std::min(pos.x(), columnRight), pos.y()));
    if (item == nullptr)
        return TreeDragHit::Nowhere;
    const QRect row = visualItemRect(item);
    // Estimated label end: row left 40, icon 20, text 50 and margins 12 give 122, so x 123 or more
    // counts as RightOfItem.
    const int labelRight =
        row.left() + iconSize().width() + fontMetrics().horizontalAdvance(item->text(0)) + 2 * kLabelMargin;
    return pos.x() > labelRight ? TreeDragHit::RightOfItem : TreeDragHit::OnItem;
}

QTreeWidgetItem* CProjectTreeCtrl::UpdateDragTarget(const QPoint& pos, Qt::KeyboardModifiers modifiers)
{
    if (!m_drag.IsDragging())
        return nullptr;
    m_lastDragPos = pos;
    m_ctrlHeld = modifiers.testFlag(Qt::ControlModifier);
    QTreeWidgetItem* hit = nullptr;
    const TreeDragHit where = HitTest(pos, hit);
    // m_drag decides from the hit, whether the hit lies in the dragged subtree (the dragged item
    // included), F3 and Ctrl.
    const bool isTarget = m_drag.Update(where, hit != nullptr, IsItemUnder(hit, m_dragItem), m_f3Held, m_ctrlHeld);
    if (m_drag.Scroll() == TreeScroll::None)
        m_scrollTimer.stop();
    else if (!m_scrollTimer.isActive())
        m_scrollTimer.start();
    ShowDragCursor();
    // Where nothing would take a drop, no item may look as if it would.
    SetDropTarget(isTarget ? hit : nullptr);
    return m_dropTarget;
}

// Only the single highlighted item carries a background; clearing the data returns it to the
// default.
void CProjectTreeCtrl::SetDropTarget(QTreeWidgetItem* item)
{
    if (item == m_dropTarget)
        return;
    if (m_dropTarget != nullptr)
        m_dropTarget->setData(0, Qt::BackgroundRole, QVariant());
    if (item != nullptr)
        item->setBackground(0, palette().color(QPalette::Highlight).lighter(160));
    m_dropTarget = item;
}

// The cursor is set only when m_drag's cursor changes, not on every move.
void CProjectTreeCtrl::ShowDragCursor()
{
    if (m_dragCursor == m_drag.Cursor())
        return;
    m_dragCursor = m_drag.Cursor();
    if (m_dragCursor == DRAG_CURSOR_NONE)
        viewport()->unsetCursor();
    else
        viewport()->setCursor(TreeDragCursorShape(m_dragCursor));
}

// Moves one single step per tick in the direction m_drag asks for, and stops the timer once no
// scroll is asked.
void CProjectTreeCtrl::OnScrollTimer()
{
    const int step = m_drag.Scroll() == TreeScroll::Up ? -1 : m_drag.Scroll() == TreeScroll::Down ? 1 : 0;
    if (step == 0) {
        m_scrollTimer.stop();
        return;
    }
    verticalScrollBar()->setValue(verticalScrollBar()->value() + step * verticalScrollBar()->singleStep());
}

void CProjectTreeCtrl::CancelDrag()
{
    m_drag.Cancel();
    m_scrollTimer.stop();
    SetDropTarget(nullptr);
    m_dragItem = nullptr;
    ShowDragCursor();
}

// Target and dragged item are copied before CancelDrag clears them; the items themselves still
// exist until the drop's hint rebuilds the tree.
void CProjectTreeCtrl::EndDrag()
{
    if (!m_drag.IsDragging())
        return;
    QTreeWidgetItem* target = m_dropTarget;
    QTreeWidgetItem* dragged = m_dragItem;
    const TreeDropAction action = m_drag.End();
    CancelDrag(); // the drop's hint rebuilds the tree: nothing may point at its items then
    if (action == TreeDropAction::Beep)
        Beep();
    else if (action == TreeDropAction::Before || action == TreeDropAction::AsChild)
        Show(DropItem(target, dragged, action == TreeDropAction::AsChild));
}

// Both items are turned into kind,name paths for DropElement; if either path cannot be read,
// nothing is dropped and nothing is shown.
QString CProjectTreeCtrl::DropItem(QTreeWidgetItem* target, QTreeWidgetItem* dragged, bool asChild)
{
    QStringList targetPath, draggedPath;
    if (!GetItemPath(target, targetPath) || !GetItemPath(dragged, draggedPath))
        return QString();
    return DropElement(m_doc, draggedPath, targetPath, asChild);
}
