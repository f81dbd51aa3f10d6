/*
 * Builds the tree's context menu in two steps. It first lays out a fixed template of sub-menus and
 * items with their default enabled state. Then it applies the selected kind's rule, which grays
 * sub-menus by their top-level position and grays or enables single commands found by id. Every
 * action carries its command id in its data, so FindMenuCommand and callers locate items by id at
 * any depth, not by text.
 */
#include "ui/TreeMenu.h"

#include <QMenu>

#include <vector>

namespace {

struct MenuItem
{
    // A separator's text and enabled flag are never read.
    int id; // 0 = separator
    // Text after a tab is only shown in the shortcut column; nothing here binds the keys.
    const char* text;
    bool enabled;
};

struct SubMenu
{
    const char* title;
    std::vector<MenuItem> items;
};

// The menu in its template state; an entry with a title is a sub-menu, else a single item.
struct MenuEntry
{
    // A null title marks the entry as the single action in item; otherwise item is ignored.
    SubMenu subMenu;
    MenuItem item;
};

// This is built once, on the first call, and shared by every menu. The three sub-menus come first,
// at top-level positions 0, 1 and 2, which KindRule::subMenusGrayed and kAddElementMenu and its
// siblings count on. A new top-level entry placed before them would shift what those positions
// gray.
const std::vector<MenuEntry>& MenuTemplate()
{
    static const std::vector<MenuEntry> entries = {
        {{"&Add Element",
          {{ID_ADD_IMAGE, "Add Image\tF7", false},
           {ID_ADD_CONTAINER, "Add Container\tF5", false},
           {ID_ADD_TEXT, "Add Text\tF6", false},
           {ID_ADD_FILL_RECT, "Add Fill Rect\tF8", false},
           {ID_ADD_PAGE, "Add Page\tF9", false},
           {ID_ADD_IMAGE_LIST, "Add Image List", false},
           {ID_ADD_BUTTON, "Add Button", false},
           {0, "", false}}},
         {}},
        {{"&Add Action Event",
          {{ID_ADD_STAND_EVENT, "Add Stand Event \tF5", false},
           {ID_ADD_CUSTOM_EVENT, "Add Custom Event \tF6", false},
           {ID_ADD_ACTION_ENTRY, "Add Action Entry \tF7", false},
           {ID_ADD_TIMER_ACTION, "Add Timer Action \tF8", false},
           {ID_ADD_SET_ACTION, "Add Set Action \tF9", false},
           {0, "", false},
           {ID_RUN_ACTION, "Run   Action \tCtrl+R", false},
           {ID_STOP_ACTION, "Stop   Action \tCtrl+S", false}}},
         {}},
        {{"Add Resource", {{ID_ADD_FONT, "Add Font \tF5", true}}}, {}},
        {{nullptr, {}}, {ID_MOVE_UP, "Move Up\tCtrl+U", true}},
        {{nullptr, {}}, {ID_MOVE_DOWN, "Move Down\tCtrl+D", true}},
        {{nullptr, {}}, {ID_EXPAND_ALL, "&Expand All Trees", true}},
        {{nullptr, {}}, {ID_COLLAPSE_ALL, "&Collapse All Trees", true}},
        {{"C&ount Tree",
          {{ID_COUNT_SUBTREE, "Count &Subtree\tCtrl+N", true},
           {ID_COUNT_ENTIRE_TREE, "Count &Entire Tree\tCtrl+Shift+N", true}}},
         {}},
        {{nullptr, {}}, {ID_CALCULATE_LEVEL, "Calculate Level\tCtrl+L", true}},
        {{nullptr, {}}, {ID_DELETE, "Delete \tDel", true}},
        {{nullptr, {}}, {ID_COPY, "Copy\tCtrl+C", true}},
        {{nullptr, {}}, {ID_PASTE, "Paste\tCtrl+V", true}},
    };
    return entries;
}

// How the selected kind changes the template: sub-menus grayed by position, whether Move Up
// and Move Down are grayed, and items grayed or enabled.
struct KindRule
{
    // RuleFor returns the last rule for an unmatched kind, so the rule with empty kinds must stay
    // last.
    std::vector<const char*> kinds; // empty: every kind not listed elsewhere
    // These are top-level positions in the menu, not ids.
    std::vector<int> subMenusGrayed;
    bool moveGrayed;
    // Grayed ids are applied before enabled ones, so an id in both lists ends enabled.
    std::vector<int> grayed;
    std::vector<int> enabled;
};

const std::vector<KindRule>& KindRules()
{
    // For "page", Add Action Event and Add Resource are grayed and so are Move Up and Move Down.
    // The four add items of Add Element, which the template leaves disabled, are enabled.
    static const std::vector<KindRule> rules = {
        {{"pages"}, {1, 2}, true, {ID_DELETE}, {ID_ADD_PAGE}},
        {{"page"}, {1, 2}, true, {}, {ID_ADD_IMAGE, ID_ADD_CONTAINER, ID_ADD_TEXT, ID_ADD_FILL_RECT}},
        {{"container"}, {1, 2}, false, {}, {ID_ADD_IMAGE, ID_ADD_CONTAINER, ID_ADD_TEXT, ID_ADD_FILL_RECT}},
        {{"texts"}, {1, 2}, true, {ID_DELETE}, {ID_ADD_TEXT}},
        {{"images"}, {1, 2}, true, {ID_DELETE}, {ID_ADD_IMAGE}},
        {{"fill_rects"}, {1, 2}, true, {ID_DELETE}, {ID_ADD_FILL_RECT}},
        {{"containers"}, {1, 2}, true, {ID_DELETE}, {ID_ADD_CONTAINER}},
        {{"fonts"}, {0, 1}, true, {ID_DELETE}, {}},
        {{"font"}, {0, 1, 2}, true, {ID_PASTE}, {}},
        {{"fill_rect", "Spline", "image", "color", "video", "text", "set_action"}, {0, 1, 2}, false, {ID_PASTE}, {}},
        {{"events"}, {0, 2}, true, {ID_DELETE, ID_COPY, ID_PASTE}, {ID_RUN_ACTION, ID_STOP_ACTION}},
        {{"stand_events"}, {0, 2}, true, {ID_DELETE, ID_COPY}, {ID_ADD_STAND_EVENT, ID_RUN_ACTION, ID_STOP_ACTION}},
        {{"custom_events"}, {0, 2}, true, {ID_DELETE, ID_COPY}, {ID_ADD_CUSTOM_EVENT, ID_RUN_ACTION, ID_STOP_ACTION}},
        {{"stand_event", "custom_event"}, {0, 2}, true, {}, {ID_ADD_ACTION_ENTRY, ID_RUN_ACTION, ID_STOP_ACTION}},
        {{"timer_action"}, {0, 2}, false, {}, {ID_ADD_TIMER_ACTION, ID_ADD_SET_ACTION}},
        {{"timer_actions"}, {0, 2}, true, {ID_DELETE, ID_COPY}, {ID_ADD_TIMER_ACTION}},
        {{"action_group"}, {0, 2}, true, {}, {ID_ADD_TIMER_ACTION, ID_ADD_SET_ACTION, ID_RUN_ACTION, ID_STOP_ACTION}},
        {{"action_groups"}, {0, 2}, true, {ID_COPY}, {ID_ADD_ACTION_ENTRY}},
        {{"set_actions"}, {0, 2}, true, {ID_DELETE, ID_COPY}, {ID_ADD_SET_ACTION}},
        {{}, {0, 1, 2}, true, {ID_DELETE, ID_COPY, ID_PASTE}, {}},
    };
    return rules;
}

// The first rule listing the kind wins, by an exact, case-sensitive match. An empty or unknown
// kind gets the fallback, which grays all three sub-menus and Delete, Copy, Paste and both moves.
const KindRule& RuleFor(const QString& kind)
{
    const std::vector<KindRule>& rules = KindRules();
    for (const KindRule& rule : rules)
        for (const char* k : rule.kinds)
            if (kind == QLatin1String(k))
                return rule;
    return rules.back();
}

void AddItem(QMenu* menu, const MenuItem& item)
{
    if (item.id == 0) {
        menu->addSeparator();
        return;
    }
    QAction* action = menu->addAction(QString::fromUtf8(item.text));
    action->setData(item.id);
    action->setEnabled(item.enabled);
}

// Ids not present in the menu are skipped.
void SetCommandsEnabled(const QMenu* menu, const std::vector<int>& ids, bool enabled)
{
    for (int id : ids)
        if (QAction* action = FindMenuCommand(menu, id))
            action->setEnabled(enabled);
}

} // namespace

// The menu is owned by parent, and it is built fully before it is shown.
QMenu* CreateTreeMenu(const QString& selectedKind, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    for (const MenuEntry& entry : MenuTemplate()) {
        if (entry.subMenu.title == nullptr) {
            AddItem(menu, entry.item);
            continue;
        }
        QMenu* sub = menu->addMenu(QString::fromUtf8(entry.subMenu.title));
        for (const MenuItem& item : entry.subMenu.items)
            AddItem(sub, item);
    }

    const KindRule& rule = RuleFor(selectedKind);
    const QList<QAction*> top = menu->actions();
    for (int position : rule.subMenusGrayed)
        top[position]->setEnabled(false);
    if (rule.moveGrayed)
        SetCommandsEnabled(menu, {ID_MOVE_UP, ID_MOVE_DOWN}, false);
    SetCommandsEnabled(menu, rule.grayed, false);
    SetCommandsEnabled(menu, rule.enabled, true);
    return menu;
}

// This searches depth first, each sub-menu before its own action, and the first match in menu
// order wins. Sub-menu actions and separators are never returned. A null menu ends the recursion
// for plain actions.
QAction* FindMenuCommand(const QMenu* menu, int id)
{
    if (menu == nullptr)
        return nullptr;
    for (QAction* action : menu->actions()) {
        if (QAction* found = FindMenuCommand(action->menu(), id))
            return found;
        if (action->data().toInt() == id && action->menu() == nullptr && !action->isSeparator())
            return action;
    }
    return nullptr;
}
