#pragma once
// Command ids of the designer's window, the menu and toolbar layout and the status texts.
// The ids are those stored in the program's menus and tests; one table describes each
// command once, and the menu, the toolbar, the accelerators and the tests read it.

#include <QString>

#include <span>

enum CommandId
{
    ID_GENERATE_CODE = 32797,
    ID_TOOLBAR_BUTTON1 = 32819,
    ID_TOOLBAR_BUTTON2 = 32820,
    ID_TOOLBAR_BUTTON3 = 32821,
    ID_TOOLBAR_BUTTON4 = 32822,
    ID_GENERATE_C = 32824,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PAGE_SETUP = 57605,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_LAST = 57631,
    ID_EDIT_CLEAR = 57632,
    ID_EDIT_CLEAR_ALL = 57633,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_FIND = 57636,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_REPEAT = 57640,
    ID_EDIT_REPLACE = 57641,
    ID_EDIT_SELECT_ALL = 57642,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_WINDOW_SPLIT = 57653,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_INDICATOR_EXT = 59136,
    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

constexpr int kRecentFileCount = 4;
constexpr int kToolbarImageSize = 24;

// One entry of the frame's menu, in menu order. popup starts a new top-level menu; an
// entry with id 0 and no text is a separator.
struct CMenuEntry
{
    const char* popup;
    const char* text; // "\t" separates the accelerator text shown beside the item
    int id;
};

// One accelerator of the frame: a key bound to a command for the whole window.
struct CAccelEntry
{
    const char* key; // QKeySequence portable text
    int id;
};

std::span<const CMenuEntry> MenuTable();
std::span<const CAccelEntry> AccelTable();
// Toolbar layout in order; 0 is a separator.
std::span<const int> ToolbarTable();
// Commands whose buttons show an image of the toolbar bitmap, in the bitmap's order.
std::span<const int> ToolbarImageTable();
// Status-bar indicators after the message pane.
std::span<const int> IndicatorTable();

// The status prompt (before "\n") and tooltip (after it) of a command; "" when none.
QString CommandPrompt(int id);
QString CommandTooltip(int id);
// The string-table text of an indicator or prompt, whole.
QString CommandString(int id);

// Texts of the application.
extern const char* const kAppTitle;       // "Zorvane LCD"
extern const char* const kNewDocTitle;    // "New Proj"
extern const char* const kOpenFilter;     // "(*.XML)"
extern const char* const kDefaultSuffix;  // "xml"
extern const char* const kIdleStatusText; // "Ready"
extern const char* const kRecentEmptyText;
