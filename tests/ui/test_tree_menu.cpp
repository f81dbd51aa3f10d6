// The context menu's items and their enabled state for each selected kind.
#include "ui/TreeMenu.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

bool Enabled(const QMenu& menu, int id)
{
    // Enabled records a failure when no command with this id is found. It then answers false, so
    // the remaining checks of the row still run.
    QAction* action = FindMenuCommand(&menu, id);
    EXPECT_NE(action, nullptr) << id;
    return action != nullptr && action->isEnabled();
}

TEST(TreeMenuTest, TemplateOrderAndTexts)
{
    std::unique_ptr<QMenu> menu(CreateTreeMenu("page", nullptr));
    const QList<QAction*> top = menu->actions();
    // Twelve top-level entries: three sub-menus at positions 0–2, then nine single commands at
    // 3–11.
    ASSERT_EQ(top.size(), 12);
    EXPECT_EQ(top[0]->text(), "&Add Element");
    EXPECT_EQ(top[1]->text(), "&Add Action Event");
    EXPECT_EQ(top[2]->text(), "Add Resource");
    EXPECT_EQ(top[7]->text(), "C&ount Tree");
    // singles[i - 3] is the expected command id at top[i]. A 0 skips the id check: i = 7 gives
    // singles[4] = 0, and top[7] is Count Tree, which is checked by its text above.
    const std::vector<int> singles = {ID_MOVE_UP,         ID_MOVE_DOWN, ID_EXPAND_ALL, ID_COLLAPSE_ALL, 0,
                                      ID_CALCULATE_LEVEL, ID_DELETE,    ID_COPY,       ID_PASTE};
    for (int i = 3; i < 12; ++i) {
        if (singles[i - 3] != 0) {
            EXPECT_EQ(top[i]->data().toInt(), singles[i - 3]) << i;
        }
    }
    // The text carries the shortcut after a tab, and the spacing inside it is checked exactly.
    EXPECT_EQ(FindMenuCommand(menu.get(), ID_RUN_ACTION)->text(), "Run   Action \tCtrl+R");
    EXPECT_EQ(FindMenuCommand(menu.get(), ID_DELETE)->text(), "Delete \tDel");
    // This count covers only the first two sub-menus; the Add Resource sub-menu's size is not
    // checked.
    EXPECT_EQ(top[0]->menu()->actions().size(), 8); // seven items and a separator
    EXPECT_EQ(top[1]->menu()->actions().size(), 8);
}

// One kind of selected node and its expected menu state. subMenus gives the enabled state of the
// three sub-menu entries in order. move applies to both Move Up and Move Down. enabled and grayed
// list command ids that must be on or off; ids in neither list are not checked.
struct KindCase
{
    const char* kind;
    std::vector<bool> subMenus; // Add Element, Add Action Event, Add Resource
    bool move;
    std::vector<int> enabled;
    std::vector<int> grayed;
};

TEST(TreeMenuTest, EnableTablePerKind)
{
    // Each kind is a node kind as the tree names it. The last row, the empty kind, stands for a
    // selection with no kind.
    const std::vector<KindCase> cases = {
        {"pages", {true, false, false}, false, {ID_ADD_PAGE, ID_COPY, ID_PASTE}, {ID_DELETE, ID_ADD_TEXT}},
        {"page",
         {true, false, false},
         false,
         {ID_ADD_IMAGE, ID_ADD_CONTAINER, ID_ADD_TEXT, ID_ADD_FILL_RECT, ID_DELETE},
         {ID_ADD_PAGE, ID_ADD_IMAGE_LIST, ID_ADD_BUTTON}},
        {"container", {true, false, false}, true, {ID_ADD_CONTAINER, ID_DELETE, ID_PASTE}, {ID_ADD_PAGE}},
        {"texts", {true, false, false}, false, {ID_ADD_TEXT}, {ID_DELETE, ID_ADD_IMAGE}},
        {"images", {true, false, false}, false, {ID_ADD_IMAGE}, {ID_DELETE}},
        {"fill_rects", {true, false, false}, false, {ID_ADD_FILL_RECT}, {ID_DELETE}},
        {"containers", {true, false, false}, false, {ID_ADD_CONTAINER}, {ID_DELETE}},
        {"fonts", {false, false, true}, false, {ID_ADD_FONT, ID_PASTE}, {ID_DELETE}},
        {"font", {false, false, false}, false, {ID_DELETE, ID_COPY}, {ID_PASTE}},
        {"text", {false, false, false}, true, {ID_DELETE, ID_COPY}, {ID_PASTE}},
        {"set_action", {false, false, false}, true, {ID_DELETE}, {ID_PASTE}},
        {"events",
         {false, true, false},
         false,
         {ID_RUN_ACTION, ID_STOP_ACTION},
         {ID_DELETE, ID_COPY, ID_PASTE, ID_ADD_STAND_EVENT}},
        {"stand_events",
         {false, true, false},
         false,
         {ID_ADD_STAND_EVENT, ID_RUN_ACTION, ID_PASTE},
         {ID_DELETE, ID_COPY}},
        {"custom_events", {false, true, false}, false, {ID_ADD_CUSTOM_EVENT, ID_STOP_ACTION}, {ID_DELETE, ID_COPY}},
        {"stand_event",
         {false, true, false},
         false,
         {ID_ADD_ACTION_ENTRY, ID_RUN_ACTION, ID_DELETE},
         {ID_ADD_SET_ACTION}},
        {"custom_event", {false, true, false}, false, {ID_ADD_ACTION_ENTRY, ID_STOP_ACTION}, {}},
        {"timer_action",
         {false, true, false},
         true,
         {ID_ADD_TIMER_ACTION, ID_ADD_SET_ACTION, ID_DELETE},
         {ID_RUN_ACTION, ID_ADD_ACTION_ENTRY}},
        {"timer_actions", {false, true, false}, false, {ID_ADD_TIMER_ACTION}, {ID_DELETE, ID_COPY, ID_ADD_SET_ACTION}},
        {"action_group",
         {false, true, false},
         false,
         {ID_ADD_TIMER_ACTION, ID_ADD_SET_ACTION, ID_RUN_ACTION, ID_STOP_ACTION, ID_DELETE},
         {}},
        {"action_groups", {false, true, false}, false, {ID_ADD_ACTION_ENTRY, ID_DELETE}, {ID_COPY}},
        {"set_actions", {false, true, false}, false, {ID_ADD_SET_ACTION}, {ID_DELETE, ID_COPY}},
        {"proj", {false, false, false}, false, {ID_EXPAND_ALL, ID_CALCULATE_LEVEL}, {ID_DELETE, ID_COPY, ID_PASTE}},
        {"", {false, false, false}, false, {ID_COUNT_SUBTREE}, {ID_DELETE, ID_COPY, ID_PASTE}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh menu is built for every kind, so no state set for one row can carry over to the
        // next.
        std::unique_ptr<QMenu> menu(CreateTreeMenu(c.kind, nullptr));
        const QList<QAction*> top = menu->actions();
        // The first three top-level actions are the sub-menu entries, compared by position with
        // subMenus.
        for (int position = 0; position < 3; ++position)
            EXPECT_EQ(top[position]->isEnabled(), c.subMenus[position]) << "sub-menu " << position;
        EXPECT_EQ(Enabled(*menu, ID_MOVE_UP), c.move);
        EXPECT_EQ(Enabled(*menu, ID_MOVE_DOWN), c.move);
        for (int id : c.enabled)
            EXPECT_TRUE(Enabled(*menu, id)) << id;
        for (int id : c.grayed)
            EXPECT_FALSE(Enabled(*menu, id)) << id;
        // Add Image List and Add Button are grayed for every kind in the table.
        EXPECT_FALSE(Enabled(*menu, ID_ADD_IMAGE_LIST));
        EXPECT_FALSE(Enabled(*menu, ID_ADD_BUTTON));
    }
}

} // namespace
