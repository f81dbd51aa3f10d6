/*
 * Holds the command tables as static arrays and hands them out as spans, so callers read them in
 * place. The string table is built into a hash once, on first use. A command's prompt is the part
 * of its string before the first newline, and its tooltip is the part after it. Menu rows carry
 * their accelerator text after a tab, but the key bindings themselves come from kAccels.
 */
#include "ui/Commands.h"

#include <QHash>

const char* const kAppTitle = "Zorvane LCD";
const char* const kNewDocTitle = "New Proj";
const char* const kOpenFilter = "(*.XML)";
const char* const kDefaultSuffix = "xml";
const char* const kIdleStatusText = "Ready";
const char* const kRecentEmptyText = "最近文件";

namespace {

// A non-null popup starts a new top-level menu, and the rows after it belong to that menu until
// the next popup: File holds nine rows, View three and Help one. Rows with null text and id 0 are
// separators. The single recent-file row has id ID_FILE_MRU_FILE1 and shows kRecentEmptyText.
constexpr CMenuEntry kMenu[] = {
    {"File(&F)", "New(&N)\tCtrl+N", ID_FILE_NEW},
    {nullptr, "Open(&O)...\tCtrl+O", ID_FILE_OPEN},
    {nullptr, "Save(&S)\tCtrl+S", ID_FILE_SAVE},
    {nullptr, "Save As(&A)\tCtrl+A", ID_FILE_SAVE_AS},
    {nullptr, "Generate Code(&G)\tCtrl+G", ID_GENERATE_CODE},
    {nullptr, nullptr, 0},
    {nullptr, kRecentEmptyText, ID_FILE_MRU_FILE1},
    {nullptr, nullptr, 0},
    {nullptr, "Exit(&X)", ID_APP_EXIT},
    {"View(&V)", "Tool Status(&T)", ID_VIEW_TOOLBAR},
    {nullptr, "Status Bar(&S)", ID_VIEW_STATUS_BAR},
    {nullptr, "Bar(&P)", ID_WINDOW_SPLIT},
    {"Help(&H)", "About(&A)...", ID_APP_ABOUT},
};

// Ctrl+G is shown on the Generate command, so it is bound too.
constexpr CAccelEntry kAccels[] = {
    {"Ctrl+N", ID_FILE_NEW},    {"Ctrl+O", ID_FILE_OPEN},   {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+P", ID_FILE_PRINT},  {"Ctrl+Z", ID_EDIT_UNDO},   {"Ctrl+X", ID_EDIT_CUT},
    {"Ctrl+C", ID_EDIT_COPY},   {"Ctrl+V", ID_EDIT_PASTE},  {"Alt+Backspace", ID_EDIT_UNDO},
    {"Shift+Del", ID_EDIT_CUT}, {"Ctrl+Ins", ID_EDIT_COPY}, {"Shift+Ins", ID_EDIT_PASTE},
    {"F6", ID_NEXT_PANE},       {"Shift+F6", ID_PREV_PANE}, {"Ctrl+G", ID_GENERATE_CODE},
};

// Read in order: 0 is a separator, and the same command id may appear more than once.
constexpr int kToolbar[] = {ID_FILE_NEW,        ID_FILE_OPEN,
                            ID_FILE_SAVE,       0,
                            ID_GENERATE_C,      0,
                            ID_APP_ABOUT,       0,
                            ID_TOOLBAR_BUTTON1, 0,
                            ID_TOOLBAR_BUTTON1, 0,
                            ID_TOOLBAR_BUTTON1, 0,
                            ID_TOOLBAR_BUTTON1, ID_TOOLBAR_BUTTON2,
                            ID_TOOLBAR_BUTTON3, ID_TOOLBAR_BUTTON4,
                            ID_TOOLBAR_BUTTON1};

// An id's position here is its image's index in the toolbar bitmap, counted from 0; ID_GENERATE_C,
// for example, is image 3.
constexpr int kToolbarImages[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_GENERATE_C, ID_APP_ABOUT};

constexpr int kIndicators[] = {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// text holds the prompt and the tooltip, separated by a newline; an entry with no newline has only
// a prompt.
struct CStringEntry
{
    int id;
    const char* text;
};

constexpr CStringEntry kStrings[] = {
    {ID_GENERATE_C, "Generate C\nGenerate C"},
    {ID_FILE_NEW, "New Document\nNew"},
    {ID_FILE_OPEN, "Open\nOpen"},
    {ID_FILE_CLOSE, "关闭活动文档\n关闭"},
    {ID_FILE_SAVE, "Save\nSave"},
    {ID_FILE_SAVE_AS, "Save As\nSave As"},
    {ID_FILE_PAGE_SETUP, "改变打印选项\n页面设置"},
    {ID_FILE_PRINT_SETUP, "改变打印机及打印选项\n打印设置"},
    {ID_FILE_PRINT, "打印活动文档\n打印"},
    {ID_FILE_PRINT_PREVIEW, "显示整页\n打印预览"},
    {ID_EDIT_CLEAR, "删除被选对象\n删除"},
    {ID_EDIT_CLEAR_ALL, "全部删除\n全部删除"},
    {ID_EDIT_COPY, "复制被选对象并将其置于剪贴板上\n复制"},
    {ID_EDIT_CUT, "剪切被选对象并将其置于剪贴板上\n剪切"},
    {ID_EDIT_FIND, "查找指定的正文\n查找"},
    {ID_EDIT_PASTE, "插入剪贴板内容\n粘贴"},
    {ID_EDIT_REPEAT, "重复上一步操作\n重复"},
    {ID_EDIT_REPLACE, "用不同的正文替换指定的正文\n替换"},
    {ID_EDIT_SELECT_ALL, "选择整个文档\n选择全部"},
    {ID_EDIT_UNDO, "撤消最后一步操作\n撤消"},
    {ID_EDIT_REDO, "重新执行先前已撤消的操作\n重新执行"},
    {ID_WINDOW_SPLIT, "Bar\nBar"},
    {ID_APP_ABOUT, "About\nAbout"},
    {ID_APP_EXIT, "Exit \n退出"},
    {ID_NEXT_PANE, "切换到下一个窗格\n下一窗格"},
    {ID_PREV_PANE, "切换回前一个窗格\n前一窗格"},
    {ID_INDICATOR_EXT, "Expand Name"},
    {ID_INDICATOR_CAPS, "Capital"},
    {ID_INDICATOR_NUM, "Number"},
    {ID_INDICATOR_SCRL, "Scroll"},
    {59140, "Write"},
    {59141, "Record"},
    {ID_VIEW_TOOLBAR, "Display/Disappear ToolBar\n"},
    {ID_VIEW_STATUS_BAR, "Display/Disappear ToolBar\n"},
};

// Filled by the lambda on the first call only; C++ runs the initialisation of a function-local
// static exactly once, even across threads.
const QHash<int, QString>& StringTable()
{
    static const QHash<int, QString> table = [] {
        QHash<int, QString> t;
        // fromUtf8 is needed because several texts are not ASCII. QHash::insert overwrites, so for
        // a repeated id the later text wins.
        for (const CStringEntry& e : kStrings)
            t.insert(e.id, QString::fromUtf8(e.text));
        // The range is inclusive, so all sixteen ids from 57616 to 57631 get the same prompt, and
        // that prompt has no tooltip part.
        for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id)
            t.insert(id, QStringLiteral("Open The Project"));
        return t;
    }();
    return table;
}

} // namespace

// Each span views its static array directly, so it stays valid for the whole run and its length is
// the array's.
std::span<const CMenuEntry> MenuTable() { return kMenu; }
std::span<const CAccelEntry> AccelTable() { return kAccels; }
std::span<const int> ToolbarTable() { return kToolbar; }
std::span<const int> ToolbarImageTable() { return kToolbarImages; }
std::span<const int> IndicatorTable() { return kIndicators; }

// value() gives an empty QString for an id that has no entry, which is how unknown ids yield "".
QString CommandString(int id) { return StringTable().value(id); }

// Field 0 is the text before the first newline, or the whole text when there is none: "Open\nOpen"
// gives "Open", and "Capital" gives "Capital".
QString CommandPrompt(int id) { return CommandString(id).section(QLatin1Char('\n'), 0, 0); }

// Field 1 lies between the first and second newline. It is empty when the text has no newline, as
// with "Capital", or ends right after one, as with ID_VIEW_TOOLBAR's text.
QString CommandTooltip(int id) { return CommandString(id).section(QLatin1Char('\n'), 1, 1); }
