#pragma once
// The project tree's context menu and its command ids. The menu is built for the kind of the
// selected node, so that tests read its state without opening it.

#include <QString>

class QAction;
class QMenu;
class QWidget;

enum TreeCommandId
{
    ID_EXPAND_ALL = 32771,
    ID_COLLAPSE_ALL = 32772,
    ID_DELETE = 32777,
    ID_COUNT_SUBTREE = 32781,
    ID_COUNT_ENTIRE_TREE = 32782,
    ID_CALCULATE_LEVEL = 32783,
    ID_ADD_PAGE = 32784,
    ID_ADD_IMAGE = 32785,
    ID_ADD_CONTAINER = 32786,
    ID_ADD_TEXT = 32787,
    ID_ADD_FILL_RECT = 32788,
    ID_ADD_FONT = 32798,
    ID_MOVE_UP = 32799,
    ID_MOVE_DOWN = 32800,
    ID_ADD_STAND_EVENT = 32802,
    ID_ADD_ACTION_ENTRY = 32803,
    ID_ADD_TIMER_ACTION = 32804,
    ID_ADD_SET_ACTION = 32805,
    ID_ADD_CUSTOM_EVENT = 32806,
    ID_STOP_ACTION = 32808,
    ID_RUN_ACTION = 32809,
    ID_ADD_IMAGE_LIST = 32810,
    ID_ADD_BUTTON = 32811,
    ID_COPY = 32817,
    ID_PASTE = 32818,
};

// Positions of the sub-menus in the menu.
constexpr int kAddElementMenu = 0;
constexpr int kAddActionEventMenu = 1;
constexpr int kAddResourceMenu = 2;

// Menu 144 with every item's command id in its data, enabled as the selected kind allows.
QMenu* CreateTreeMenu(const QString& selectedKind, QWidget* parent);

// The item of command id anywhere in menu, or null.
QAction* FindMenuCommand(const QMenu* menu, int id);
