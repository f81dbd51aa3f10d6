/*
 * Reads a folder of generated files and lists every way they break the layout that the rule tables
 * below describe. hmi_element_id.h is read first, for its #define macros and its enumerators,
 * which are split into groups by their comment titles. The two .dac files are then passed through
 * a small preprocessor that uses those macros, and their array initialisers are collected as rows
 * with labels. The checks run in order: group titles, group sizes and suffix copies, sum macros,
 * table rows and their identifiers, then child counts. Any expression is resolved through
 * CGeneratedFiles::Evaluate, which expands macros recursively.
 */
#include "GeneratedFilesCheck.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <cstdint>
#include <optional>

namespace {

// ---- What the engine relies on, as tables

// The groups of the identifier enumeration in their order: each group's title, the count macro
// expression that gives its size, or the group whose names it repeats with each suffix in turn.
struct CGroupRule
{
    // Compared as exact text with the comment that opens the group in the enumeration.
    const char* title;
    // A count of "0" requires the group to hold no identifiers.
    const char* count;         // nullptr for a suffix group
    // Index into kGroupRules. The suffix group must list every identifier of that group with the
    // first suffix, then all of them again with the next one.
    int base = -1;             // the group a suffix group repeats
    const char* suffixes = ""; // blank-separated
};

enum : int
{
    // Each value is a position in kGroupRules: kGroupPages is 1, the "Page ID" rule, and
    // kGroupDynXyBitmaps is 8, the counted "Static image dynamic x,y" rule. Reordering kGroupRules
    // requires renumbering these.
    kGroupPages = 1,
    kGroupEditXy = 4,
    kGroupEditFixed = 5,
    kGroupDynContainers = 6,
    kGroupDynFills = 7,
    kGroupDynXyBitmaps = 8,
    kGroupStaticFills = 13,
    kGroupStaticBitmaps = 14,
    kGroupStaticContainers = 15,
    kGroupStaticTexts = 16,
    kGroupFirstStandEvent = 20,
    kGroupCustomEvents = 28,
    kGroupActionGroups = 29,
    kGroupTimerRepeat = 31,
    kGroupTimerOneTime = 32,
    kGroupTimerDuration = 33,
};

// The order here is the order the titled comments must take in the enumeration. A title may
// repeat: the counted group and its suffix copies share "Static image dynamic x,y".
const CGroupRule kGroupRules[] = {
    {"Dynamic element ID", "0"},
    {"Page ID", "HMI_PAGES_NUMBER"},
    {"Dynamic image dynamic x,y", "HMI_DYN_XY_DIMAGES_NUMBER"},
    {"Dynamic image static x,y", "HMI_DYN_BITMAPS_NUMBER-HMI_DYN_XY_DIMAGES_NUMBER"},
    {"Editable text dynamic x,y", "HMI_DYN_XY_EDIT_TEXTS_NUMBER"},
    {"Editable text static x,y", "HMI_DYN_EDIT_TEXTS_NUMBER-HMI_DYN_XY_EDIT_TEXTS_NUMBER"},
    {"Dynamic container", "HMI_DYN_CONTAINERS_NUMBER"},
    {"Dynamic fill ID", "HMI_DYN_FILL_PAGES_NUMBER"},
    {"Static image dynamic x,y", "HMI_DYN_XY_STATIC_BITMAPS_NUMBER"},
    {"Static image dynamic x,y", nullptr, kGroupDynXyBitmaps, "_X _Y"},
    {"Editable text dynamic x,y", nullptr, kGroupEditXy, "_X _Y _COLOUR"},
    {"Dynamic fill ID", nullptr, kGroupDynFills, "_X _Y _W _H _COLOUR"},
    {"Static element ID", "0"},
    {"Static fill ID", "HMI_STATIC_FILL_PAGES_NUMBER"},
    {"Static image static x,y", "HMI_STATIC_XY_BITMAPS_NUMBER"},
    {"Static container", "HMI_ALL_STATIC_CONTAINERS_NUMBER"},
    {"Static text static x,y", "HMI_STATIC_TEXTS_NUMBER"},
    {"Dynamic text dynamic xy, scroll property", nullptr, kGroupEditXy, "_SCROLL"},
    {"Dynamic text static xy scroll property", nullptr, kGroupEditFixed, "_SCROLL"},
    {"Stand event element ID", "0"},
    {"Run element ID", "HMI_EVENT_STAND_RUN_NUMBER"},
    {"Program control element ID", "HMI_EVENT_PROG_CONTROL_NUMBER"},
    {"Button press element ID", "HMI_EVENT_STAND_PRESS_NUMBER"},
    {"Button up element ID", "HMI_EVENT_STAND_UP_NUMBER"},
    {"Buttong long press element ID", "HMI_EVENT_STAND_LONG_PRESS_NUMBER"},
    {"Button repeat element ID", "HMI_EVENT_REPEAT_NUMBER"},
    {"Page on element ID", "HMI_EVENT_PAGE_ON_NUMBER"},
    {"Page of element ID", "HMI_EVENT_PAGE_OFF_NUMBER"},
    {"Custom event element ID", "HMI_EVENT_CUSTOM_NUMBER"},
    {"Action entry element ID", "HMI_ACTION_GROUP_NUMBER"},
    {"Timer action element ID", "0"},
    {"Repeat element ID", "HMI_TIMER_ACTION_REPEAT_NUMBER"},
    {"One time element ID", "HMI_TIMER_ACTION_ONETIME_NUMBER"},
    {"Duration element ID", "HMI_TIMER_ACTION_DURATION_NUMBER"},
    {"Action entry element ID", "0"},
    {"Set position action element ID", "HMI_SET_POS_NUMBER"},
    {"Set delta position action element ID", "HMI_SET_DELTA_POS_NUMBER"},
    {"Set width height action element ID", "HMI_SET_W_H_NUMBER"},
    {"Set delta w/h action element ID", "HMI_SET_DELTA_W_H_NUMBER"},
    {"Set dynamic widget action element ID", "HMI_SET_DYN_CONTAINER_NUMBER"},
    {"Set page on/off action element ID", "HMI_SET_PAGE_ON_OFF_NUMBER"},
    {"Set text buffer action element ID", "HMI_SET_EDIT_TEXT_NUMBER"},
    {"Set text scroll step action element ID", "HMI_SET_TEXT_SCROLL_STEP_NUMBER"},
    {"Set foreground color action element ID", "HMI_SET_FOR_COLOR_NUMBER"},
    {"Set send event action element ID", "HMI_SET_SEND_EVENT_NUMBER"},
    {"Set call function action element ID", "HMI_SET_CALL_FUNC_NUMBER"},
};

// Macros that sum others.
struct CSumRule
{
    // Evaluated on its own and compared with parts; the two must give the same number.
    const char* macro;
    const char* parts;
};

// The last rule ties HMI_ALL_OBJECT to the enumerator HMI_NB_ELEMENTS, whose recorded value is the
// number of enumerators before it.
const CSumRule kSumRules[] = {
    {"HMI_ALL_DYN_OBJECTS_NUMBER",
     "HMI_PAGES_NUMBER+HMI_DYN_BITMAPS_NUMBER+HMI_DYN_EDIT_TEXTS_NUMBER+HMI_DYN_CONTAINERS_NUMBER"
     "+HMI_DYN_FILL_PAGES_NUMBER+HMI_DYN_XY_STATIC_BITMAPS_NUMBER"},
    {"HMI_ALL_STATIC_OBJECTS_NUMBER",
     "HMI_STATIC_FILL_PAGES_NUMBER+HMI_STATIC_XY_BITMAPS_NUMBER+HMI_ALL_STATIC_CONTAINERS_NUMBER"
     "+HMI_STATIC_TEXTS_NUMBER"},
    {"HMI_ALL_DYN_XY_BITMAPS_NUMBER",
     "HMI_DYN_XY_STATIC_BITMAPS_NUMBER+HMI_DYN_XY_ALPHAMAP_NUMBER+HMI_DYN_XY_COLORTRANSBITMAP_NUMBER"
     "+HMI_DYN_XY_ALPHABITMAP_NUMBER+HMI_DYN_XY_UNIALPHAMAP_NUMBER+HMI_DYN_XY_UNIALPHABITMAP_NUMBER"},
    {"HMI_ALL_STATIC_XY_BITMAPS_NUMBER",
     "HMI_STATIC_XY_BITMAPS_NUMBER+HMI_STATIC_XY_ALPHAMAP_NUMBER+HMI_STATIC_XY_COLORTRANSBITMAP_NUMBER"
     "+HMI_STATIC_XY_ALPHABITMAP_NUMBER+HMI_STATIC_XY_UNIALPHAMAP_NUMBER+HMI_STATIC_XY_UNIALPHABITMAP_NUMBER"},
    {"HMI_DYN_TEXT_SCROLL_NUMBER", "HMI_DYN_EDIT_TEXTS_NUMBER"},
    {"HMI_EVENT_STAND_NUMBER",
     "HMI_EVENT_STAND_RUN_NUMBER+HMI_EVENT_PROG_CONTROL_NUMBER+HMI_EVENT_STAND_PRESS_NUMBER"
     "+HMI_EVENT_STAND_UP_NUMBER+HMI_EVENT_STAND_LONG_PRESS_NUMBER+HMI_EVENT_REPEAT_NUMBER"
     "+HMI_EVENT_PAGE_ON_NUMBER+HMI_EVENT_PAGE_OFF_NUMBER"},
    {"HMI_TIMER_ACTION_NUMBER",
     "HMI_TIMER_ACTION_REPEAT_NUMBER+HMI_TIMER_ACTION_ONETIME_NUMBER+HMI_TIMER_ACTION_DURATION_NUMBER"},
    {"HMI_SET_ACTION_NUMBER",
     "HMI_SET_POS_NUMBER+HMI_SET_DELTA_POS_NUMBER+HMI_SET_W_H_NUMBER+HMI_SET_DELTA_W_H_NUMBER"
     "+HMI_SET_DYN_CONTAINER_NUMBER+HMI_SET_PAGE_ON_OFF_NUMBER+HMI_SET_EDIT_TEXT_NUMBER"
     "+HMI_SET_TEXT_SCROLL_STEP_NUMBER+HMI_SET_CALL_FUNC_NUMBER+HMI_SET_SEND_EVENT_NUMBER"
     "+HMI_SET_BTN_STATUS_NUMBER+HMI_SET_FOR_COLOR_NUMBER+HMI_SET_BCK_COLOR_NUMBER"},
    {"HMI_ALL_EVENT_NUMBER", "HMI_EVENT_CUSTOM_NUMBER+HMI_EVENT_STAND_NUMBER"},
    {"HMI_ALL_ACTION_NUMBER", "HMI_SET_ACTION_NUMBER+HMI_TIMER_ACTION_NUMBER"},
    {"HMI_ALL_OBJECT", "HMI_NB_ELEMENTS"},
};

// Where a table's row names its element.
enum class CRowName
{
    None,       // nothing in the row says which element it is
    Label,      // the comment line before the row: prefix and the element's name
    ChildList,  // the child list the row points to, "hmi_" name "_container"; NULL for none
    StaticText, // the text array the row points to, "hmi_" name "_static_text"
};

// The tables whose rows the engine reaches by an element's place in its group: the number of
// rows, and the group (and the groups after it, for span > 1) the rows stand for in order.
struct CTableRule
{
    // The array name exactly as the .dac file declares it.
    const char* table;
    // Any expression Evaluate reads. A form such as "X>0" gives 1 or 0, so such a table must have
    // exactly one row when X is positive and may be absent when X is zero.
    const char* rows;
    // Index into kGroupRules; -1 when only the row count and dimension are checked.
    int group = -1;
    // With span 8, the stand event table's rows run through groups 20 to 27, one group after
    // another.
    int span = 1;
    CRowName name = CRowName::None;
    // Stripped from a label before it is upper-cased, so the label "hmi_logo" stands for HMI_LOGO.
    // The empty prefix makes static container labels be used whole.
    const char* labelPrefix = "hmi_";
};

const CTableRule kTableRules[] = {
    {"hmi_fills_static_xy_table", "HMI_STATIC_FILL_PAGES_NUMBER", kGroupStaticFills, 1, CRowName::Label},
    {"hmi_fills_static_prop_table", "HMI_STATIC_FILL_PAGES_NUMBER", kGroupStaticFills, 1, CRowName::Label},
    {"hmi_fills_dyn_xy_table", "HMI_DYN_FILL_PAGES_NUMBER", kGroupDynFills, 1, CRowName::Label},
    {"hmi_fills_dyn_prop_table", "HMI_DYN_FILL_PAGES_NUMBER", kGroupDynFills, 1, CRowName::Label},
    {"hmi_bmp_static_xy_table", "HMI_STATIC_XY_BITMAPS_NUMBER", kGroupStaticBitmaps, 1, CRowName::Label},
    {"hmi_bmp_static_xy_prop_table", "HMI_STATIC_XY_BITMAPS_NUMBER", kGroupStaticBitmaps, 1, CRowName::Label},
    {"hmi_bmp_dyn_xy_table", "HMI_DYN_XY_STATIC_BITMAPS_NUMBER", kGroupDynXyBitmaps, 1, CRowName::Label},
    {"hmi_bmp_dyn_xy_prop_table", "HMI_DYN_XY_STATIC_BITMAPS_NUMBER", kGroupDynXyBitmaps, 1, CRowName::Label},
    {"hmi_edit_text_table", "HMI_DYN_EDIT_TEXTS_NUMBER"},
    {"hmi_static_xy_edit_text_prop_table", "HMI_DYN_EDIT_TEXTS_NUMBER-HMI_DYN_XY_EDIT_TEXTS_NUMBER", kGroupEditFixed, 1,
     CRowName::Label},
    {"hmi_dyn_xy_edit_text_prop_table", "HMI_DYN_XY_EDIT_TEXTS_NUMBER", kGroupEditXy, 1, CRowName::Label},
    {"hmi_static_xy_static_text_prop_table", "HMI_STATIC_TEXTS_NUMBER", kGroupStaticTexts, 1, CRowName::Label},
    {"hmi_static_xy_static_text_table", "HMI_STATIC_TEXTS_NUMBER", kGroupStaticTexts, 1, CRowName::StaticText},
    {"hmi_dyn_container_table", "HMI_DYN_CONTAINERS_NUMBER", kGroupDynContainers, 1, CRowName::Label},
    {"hmi_static_container_table", "HMI_ALL_STATIC_CONTAINERS_NUMBER", kGroupStaticContainers, 1, CRowName::Label, ""},
    {"hmi_page_table", "HMI_PAGES_NUMBER", kGroupPages, 1, CRowName::ChildList},
    {"hmi_layer_table", "HMI_ALL_LAYERS_NUMBER"},

    {"hmi_set_pos_prop_table", "HMI_SET_POS_NUMBER"},
    {"hmi_set_delta_pos_prop_table", "HMI_SET_DELTA_POS_NUMBER"},
    {"hmi_set_w_h_prop_table", "HMI_SET_W_H_NUMBER"},
    {"hmi_set_delta_w_h_prop_table", "HMI_SET_DELTA_W_H_NUMBER"},
    {"hmi_set_dyn_container_prop_table", "HMI_SET_DYN_CONTAINER_NUMBER"},
    {"hmi_set_page_on_off_prop_table", "HMI_SET_PAGE_ON_OFF_NUMBER"},
    {"hmi_set_edit_text_prop_table", "HMI_SET_EDIT_TEXT_NUMBER"},
    {"hmi_set_text_scroll_step_prop_table", "HMI_SET_TEXT_SCROLL_STEP_NUMBER"},
    {"hmi_set_for_color_prop_table", "HMI_SET_FOR_COLOR_NUMBER"},
    {"hmi_set_send_event_prop_table", "HMI_SET_SEND_EVENT_NUMBER"},
    {"hmi_set_call_func_prop_table", "HMI_SET_CALL_FUNC_NUMBER"},
    {"hmi_stand_event_prop_table", "HMI_EVENT_STAND_NUMBER"},
    {"hmi_stand_event_relative_table", "HMI_EVENT_STAND_NUMBER", kGroupFirstStandEvent, 8, CRowName::ChildList},
    {"hmi_custom_event_relative_table", "HMI_EVENT_CUSTOM_NUMBER", kGroupCustomEvents, 1, CRowName::ChildList},
    {"hmi_action_group_relative_table", "HMI_ACTION_GROUP_NUMBER", kGroupActionGroups, 1, CRowName::ChildList},
    {"hmi_repeat_start_prop", "HMI_TIMER_ACTION_REPEAT_NUMBER"},
    {"hmi_repeat_elapse_prop", "HMI_TIMER_ACTION_REPEAT_NUMBER"},
    // A row of pointers to the arrays above it.
    {"hmi_timer_action_repeat_prop", "HMI_TIMER_ACTION_REPEAT_NUMBER>0"},
    {"hmi_timer_action_repeat_relative", "HMI_TIMER_ACTION_REPEAT_NUMBER", kGroupTimerRepeat, 1, CRowName::ChildList},
    {"hmi_onetime_start_prop", "HMI_TIMER_ACTION_ONETIME_NUMBER"},
    {"hmi_onetime_elapse_prop", "HMI_TIMER_ACTION_ONETIME_NUMBER"},
    {"hmi_timer_action_onetime_prop", "HMI_TIMER_ACTION_ONETIME_NUMBER>0"},
    {"hmi_timer_action_onetime_relative", "HMI_TIMER_ACTION_ONETIME_NUMBER", kGroupTimerOneTime, 1,
     CRowName::ChildList},
    {"hmi_duration_static_prop", "HMI_TIMER_ACTION_DURATION_NUMBER"},
    {"hmi_duration_elapse_prop", "HMI_TIMER_ACTION_DURATION_NUMBER"},
    {"hmi_timer_action_duration_prop", "HMI_TIMER_ACTION_DURATION_NUMBER>0"},
    {"hmi_timer_action_duration_relative", "HMI_TIMER_ACTION_DURATION_NUMBER", kGroupTimerDuration, 1,
     CRowName::ChildList},
    // One row each, present when what they lead to is: the engine's entry points.
    {"hmi_set_action_prop_table", "HMI_SET_ACTION_NUMBER>0"},
    {"hmi_set_action_table", "HMI_SET_ACTION_NUMBER>0"},
    {"hmi_timer_action_repeat_table", "HMI_TIMER_ACTION_REPEAT_NUMBER>0"},
    {"hmi_timer_action_onetime_table", "HMI_TIMER_ACTION_ONETIME_NUMBER>0"},
    {"hmi_timer_action_duration_table", "HMI_TIMER_ACTION_DURATION_NUMBER>0"},
    {"hmi_timer_action_table", "HMI_TIMER_ACTION_NUMBER>0"},
    {"hmi_action_table", "HMI_ALL_ACTION_NUMBER>0"},
    {"hmi_action_group_table", "HMI_ACTION_GROUP_NUMBER>0"},
    {"hmi_custom_event_table", "HMI_EVENT_CUSTOM_NUMBER>0"},
    {"hmi_stand_event_table", "HMI_EVENT_STAND_NUMBER>0"},
    {"hmi_event_table", "HMI_ALL_EVENT_NUMBER>0"},
    {"hmi_event_action_table", "(HMI_ALL_EVENT_NUMBER+HMI_ALL_ACTION_NUMBER+HMI_ACTION_GROUP_NUMBER)>0"},
};

// ---- Reading the files

struct CIdGroup
{
    // The text of the group's opening comment; empty for identifiers that come before any comment.
    QString title;
    // Identifiers in declaration order; a suffix group holds the suffixed names.
    QStringList ids;
};

struct CTable
{
    // The data file the table was read from.
    QString file;
    QString dimension; // "" for "[ ]"
    QStringList rows;
    QStringList labels; // the comment before each row, "" for none
};

class CGeneratedFiles
{
public:
    // Macro name to its replacement text, stored unexpanded and evaluated on demand.
    QHash<QString, QString> defines;
    // Name to its 0-based position in the enumeration, counting every enumerator line.
    QHash<QString, int64_t> enumerators;
    QList<CIdGroup> groups;
    QHash<QString, CTable> tables;
    // Reading problems, copied into the result before the checks add their own.
    QStringList faults;

    void ReadHeader(const QString& text);
    void ReadData(const QString& file, const QString& text);
    // The value of a C constant expression of numbers, macros, enumerators, + - > and
    // parentheses; nothing when it names what no file defines.
    std::optional<int64_t> Evaluate(const QString& expression, int depth = 0) const;

private:
    // Classifies one trimmed line inside the enum braces as a group title, a suffix marker or an
    // enumerator.
    void ReadEnumLine(const QString& line);
    // Follows #if, #ifdef, #ifndef, #else and #endif; true for a preprocessor line.
    bool Preprocess(const QString& line);
    bool Active() const { return m_active.isEmpty() || m_active.last(); }
    // Consumes one line of a table initialiser. Brace depth, open comment and partial row live in
    // members, so a row or a comment may span lines.
    void ReadTableText(const QString& line);

    // The three lists form a stack with one entry per open conditional and always have the same
    // length. m_active is whether lines are read, m_parentActive is whether the enclosing level
    // was, and m_condition is the branch's own test, which #else needs to flip.
    QList<bool> m_active;
    QList<bool> m_parentActive;
    QList<bool> m_condition;
    // Non-empty while a table's initialiser is being read, so ReadData hands lines to
    // ReadTableText instead of looking for a declaration.
    QString m_tableName;
    CTable m_table;
    // Brace depth inside the table: at 1 the reader is within the outer braces, where commas
    // separate rows.
    int m_depth = 0;
    bool m_inComment = false;
    QString m_comment;
    // Text of the row being collected, nested braces included.
    QString m_item;
    // The last comment closed at depth 1. It is waiting for the next row's first character, which
    // takes it as its label.
    QString m_pendingLabel;
    // The label of the row in m_item; cleared once the row is stored.
    QString m_itemLabel;
};

// Latin-1 maps every byte to a character, so no byte is lost. A file that cannot be opened gives
// the same empty text as an empty file, and the caller reports both as missing.
QString ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// Splits text into numbers, names and the operators the macros use.
QStringList Tokens(const QString& expression)
{
    // Characters outside these patterns are skipped. Spaces vanish, and an unsupported operator
    // simply drops out: "A*B" becomes A and B, which then fails the end check in Evaluate.
    static const QRegularExpression token(QStringLiteral("\\d+|[A-Za-z_]\\w*|[-+()>]"));
    QStringList tokens;
    for (const QRegularExpressionMatch& m : token.globalMatch(expression))
        tokens << m.captured();
    return tokens;
}

// Recursive descent over the token list. '>' binds loosest and cannot be chained, then '+' and '-'
// from left to right, then single terms. "a > b > c" leaves tokens unread, so Evaluate returns
// nothing.
class CEvaluator
{
public:
    CEvaluator(const CGeneratedFiles& files, const QStringList& tokens, int depth)
        : m_files(files), m_tokens(tokens), m_depth(depth)
    {}
    // '>' yields 1 or 0. For "HMI_SET_ACTION_NUMBER>0" with the macro at 3, Sum gives 3 and 0, and
    // the result is 1.
    std::optional<int64_t> Comparison()
    {
        auto left = Sum();
        if (left && Take(QStringLiteral(">"))) {
            const auto right = Sum();
            return right ? std::optional<int64_t>(*left > *right) : std::nullopt;
        }
        return left;
    }
    bool AtEnd() const { return m_at == m_tokens.size(); }

private:
    // Folds from the left: "5-2+1" gives 3, then 4. An unknown operand makes the whole sum
    // unknown.
    std::optional<int64_t> Sum()
    {
        auto value = Term();
        while (value && m_at < m_tokens.size() && (m_tokens[m_at] == u"+" || m_tokens[m_at] == u"-")) {
            const bool plus = m_tokens[m_at++] == u"+";
            const auto right = Term();
            if (!right)
                return std::nullopt;
            *value += plus ? *right : -*right;
        }
        return value;
    }
    std::optional<int64_t> Term()
    {
        if (m_at >= m_tokens.size())
            return std::nullopt;
        const QString token = m_tokens[m_at++];
        // A parenthesised part may hold a full comparison, and it is unknown unless its ')'
        // follows.
        if (token == u"(") {
            const auto value = Comparison();
            return Take(QStringLiteral(")")) ? value : std::nullopt;
        }
        // A '-' at the start of a term negates it, so "2--3" gives 5.
        if (token == u"-") {
            const auto value = Term();
            return value ? std::optional<int64_t>(-*value) : std::nullopt;
        }
        // A token is never empty, since every pattern in Tokens matches at least one character.
        if (token[0].isDigit())
            return token.toLongLong();
        // Enumerators are looked up before macros. A macro's text is evaluated one level deeper
        // through Evaluate, so the depth limit covers macro chains.
        if (m_files.enumerators.contains(token))
            return m_files.enumerators.value(token);
        if (m_files.defines.contains(token))
            return m_files.Evaluate(m_files.defines.value(token), m_depth + 1);
        return std::nullopt;
    }
    bool Take(const QString& token)
    {
        if (m_at < m_tokens.size() && m_tokens[m_at] == token) {
            ++m_at;
            return true;
        }
        return false;
    }

    const CGeneratedFiles& m_files;
    // Refers to the caller's list, which outlives the evaluator inside Evaluate.
    const QStringList& m_tokens;
    int m_depth;
    qsizetype m_at = 0;
};

std::optional<int64_t> CGeneratedFiles::Evaluate(const QString& expression, int depth) const
{
    // Ends self-reference: with "#define A A+1", A expands 65 levels and then becomes unknown.
    if (depth > 64)
        return std::nullopt;
    const QStringList tokens = Tokens(expression);
    CEvaluator evaluator(*this, tokens, depth);
    const auto value = evaluator.Comparison();
    // Tokens left unread make the whole expression unknown, so "A B" gives nothing rather than the
    // value of A.
    return evaluator.AtEnd() ? value : std::nullopt;
}

void CGeneratedFiles::ReadHeader(const QString& text)
{
    // Header lines are not passed through Preprocess, so every #define in the header is recorded
    // whatever conditional surrounds it.
    static const QRegularExpression define(QStringLiteral("^#define\\s+(\\w+)\\s*(.*)$"));
    bool inEnum = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        // Only a line that is exactly "enum" after trimming opens the enumeration; its "{" on a
        // later line is skipped by ReadEnumLine.
        if (line == u"enum") {
            inEnum = true;
            continue;
        }
        if (inEnum) {
            if (line == u"};")
                inEnum = false;
            else
                ReadEnumLine(line);
            continue;
        }
        const QRegularExpressionMatch m = define.match(line);
        if (m.hasMatch())
            defines.insert(m.captured(1), m.captured(2).trimmed());
    }
}

void CGeneratedFiles::ReadEnumLine(const QString& line)
{
    static const QRegularExpression entry(QStringLiteral("^(\\w+),/\\*\\s*(\\d+)\\s*\\*/$"));
    if (line.isEmpty() || line == u"{")
        return;
    if (line.startsWith(u"/*")) {
        const QString title = line.mid(2, line.indexOf(u"*/") - 2).trimmed();
        // "/* _X */" marks the suffix of the lines after it within one group.
        if (!title.startsWith(u'_'))
            groups.append({title, {}});
        return;
    }
    // The position is the number of distinct names seen so far; a repeated name overwrites its
    // entry and does not advance the count.
    const qsizetype position = enumerators.size();
    const QRegularExpressionMatch m = entry.match(line);
    const QString id = m.hasMatch() ? m.captured(1) : line;
    if (m.hasMatch() && m.captured(2).toLongLong() != position)
        faults << QStringLiteral("%1 is commented as %2 but is enumerator %3").arg(id, m.captured(2)).arg(position);
    enumerators.insert(id, position);
    // HMI_NB_ELEMENTS is recorded with its position, which the sum rules use, but it joins no
    // group.
    if (id == u"HMI_NB_ELEMENTS")
        return;
    // Identifiers before any title go into an untitled group. No rule has an empty title, so such
    // a group makes the group order check fail.
    if (groups.isEmpty())
        groups.append({QString(), {}});
    groups.last().ids << id;
}

bool CGeneratedFiles::Preprocess(const QString& line)
{
    static const QRegularExpression directive(QStringLiteral("^\\s*#\\s*(\\w+)\\s*(.*)$"));
    const QRegularExpressionMatch m = directive.match(line);
    if (!m.hasMatch())
        return false;
    const QString word = m.captured(1);
    const QString rest = m.captured(2).trimmed();
    // The level that encloses this directive, taken before the stacks change.
    const bool parent = Active();
    auto open = [&](bool condition) {
        m_parentActive << parent;
        m_condition << condition;
        m_active << (parent && condition);
    };
    if (word == u"if") {
        // An #if that cannot be evaluated is reported and then read as false, so its lines are
        // skipped.
        const auto value = Evaluate(rest);
        if (!value)
            faults << QStringLiteral("cannot read #if %1").arg(rest);
        open(value.value_or(0) != 0);
    } else if (word == u"ifdef") {
        open(defines.contains(rest));
    } else if (word == u"ifndef") {
        open(!defines.contains(rest));
    } else if (word == u"else" && !m_active.isEmpty()) {
        // Under an active parent, a false #if turns its #else on. Under an inactive parent both
        // branches stay off. An #else or #endif with nothing open is ignored.
        m_active.last() = m_parentActive.last() && !m_condition.last();
    } else if (word == u"endif" && !m_active.isEmpty()) {
        m_active.removeLast();
        m_parentActive.removeLast();
        m_condition.removeLast();
    } else if (word == u"define" && parent) {
        // "#define A (B + C)" stores A with "(B + C)", re-joined with single spaces.
        const QStringList parts = rest.split(QRegularExpression(QStringLiteral("\\s+")));
        defines.insert(parts.value(0), parts.mid(1).join(u' '));
    }
    // Any directive, including ones not handled above such as #include, counts as consumed, so it
    // never reaches the table reader.
    return true;
}

void CGeneratedFiles::ReadData(const QString& file, const QString& text)
{
    // Only a line that ends right after the "=" starts a table, so the opening brace must be on a
    // later line. "[ ]" captures blanks, which trimming turns into "".
    static const QRegularExpression declaration(QStringLiteral("\\b(\\w+)\\s*\\[([^\\]]*)\\]\\s*=\\s*$"));
    // The conditional stack starts empty for each file, so a conditional left open in one file
    // does not affect the next.
    m_active.clear();
    m_parentActive.clear();
    m_condition.clear();
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        // Inactive lines are skipped inside a table as well, so the rows of a false branch are not
        // counted.
        if (Preprocess(line) || !Active())
            continue;
        if (!m_tableName.isEmpty()) {
            ReadTableText(line);
            continue;
        }
        const QRegularExpressionMatch m = declaration.match(line);
        if (!m.hasMatch())
            continue;
        m_tableName = m.captured(1);
        m_table = CTable{file, m.captured(2).trimmed(), {}, {}};
        m_depth = 0;
        m_item.clear();
        m_pendingLabel.clear();
        m_itemLabel.clear();
    }
    if (!m_tableName.isEmpty())
        faults << QStringLiteral("%1: the table %2 does not end").arg(file, m_tableName);
    m_tableName.clear();
}

// Rows are the items between the commas of the outer braces; a comment before a row is its
// label.
void CGeneratedFiles::ReadTableText(const QString& line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (m_inComment) {
            // Only a comment closed at depth 1 becomes a pending label; comments inside a row's
            // nested braces label nothing.
            if (line.mid(i, 2) == u"*/") {
                m_inComment = false;
                ++i;
                if (m_depth == 1)
                    m_pendingLabel = m_comment.trimmed();
            } else {
                m_comment += c;
            }
            continue;
        }
        if (line.mid(i, 2) == u"/*") {
            m_inComment = true;
            m_comment.clear();
            ++i;
            continue;
        }
        // The first character of a row other than a blank or comma takes the pending label. A
        // comment placed after a row has begun labels the next row instead.
        if (m_depth == 1 && m_item.trimmed().isEmpty() && !c.isSpace() && c != u',') {
            m_itemLabel = m_pendingLabel;
            m_pendingLabel.clear();
        }
        // A quoted literal is copied whole, so braces and commas inside it are not structure. For
        // '\'' the backslash moves the search past the escaped quote to the closing one. A literal
        // left open runs to the end of the line.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = line.indexOf(c, i + 1 + (line.mid(i + 1, 1) == u"\\" ? 2 : 0));
            const qsizetype stop = end < 0 ? line.size() - 1 : end;
            m_item += line.mid(i, stop - i + 1);
            i = stop;
            continue;
        }
        if (c == u'{') {
            // The outer braces are not part of any row; deeper braces are kept in the row text.
            if (m_depth++ > 0)
                m_item += c;
            continue;
        }
        if (c == u'}') {
            if (--m_depth > 0) {
                m_item += c;
                continue;
            }
            // The last row is stored when it has no trailing comma. A trailing comma leaves an
            // empty item, so "{a, b,}" gives two rows.
            if (!m_item.trimmed().isEmpty()) {
                m_table.rows << m_item.trimmed();
                m_table.labels << m_itemLabel;
            }
            // A second table of the same name is reported and replaces the first.
            if (tables.contains(m_tableName))
                faults << QStringLiteral("the table %1 is defined twice").arg(m_tableName);
            tables.insert(m_tableName, m_table);
            m_tableName.clear();
            // Whatever follows the closing brace on the line, such as ";", is ignored.
            return;
        }
        // "{1, {2,3}, 4}" gives the rows "1", "{2,3}" and "4", because the inner comma is at depth
        // 2.
        if (c == u',' && m_depth == 1) {
            m_table.rows << m_item.trimmed();
            m_table.labels << m_itemLabel;
            m_item.clear();
            m_itemLabel.clear();
            continue;
        }
        // Text before the outer '{' is dropped.
        if (m_depth >= 1)
            m_item += c;
    }
}

// ---- Checks

QString Upper(const QString& text)
{
    // Changes only 'a' to 'z', to match the upper-casing the generator gives identifiers.
    QString upper = text;
    for (QChar& c : upper) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return upper;
}

// The groups as the rules list them; a fault, and nothing, when the titles differ.
bool CheckGroupOrder(const CGeneratedFiles& files, QStringList& faults)
{
    QStringList want;
    for (const CGroupRule& rule : kGroupRules)
        want << QString::fromLatin1(rule.title);
    QStringList got;
    for (const CIdGroup& group : files.groups)
        got << group.title;
    // The lists must match in length as well as order. CheckGroups indexes files.groups by rule
    // position, so the caller stops when this fails.
    if (got == want)
        return true;
    faults << QStringLiteral("the identifier groups are [%1], not [%2]").arg(got.join(u'|'), want.join(u'|'));
    return false;
}

void CheckGroups(const CGeneratedFiles& files, QStringList& faults)
{
    int index = 0;
    for (const CGroupRule& rule : kGroupRules) {
        // In range, because CheckGroupOrder has confirmed one group for each rule.
        const CIdGroup& group = files.groups[index];
        if (rule.count) {
            const auto count = files.Evaluate(QString::fromLatin1(rule.count));
            if (!count || *count != group.ids.size())
                faults << QStringLiteral("group %1 \"%2\" holds %3 identifiers, but %4 is %5")
                              .arg(index)
                              .arg(group.title)
                              .arg(group.ids.size())
                              .arg(QString::fromLatin1(rule.count),
                                   count ? QString::number(*count) : QStringLiteral("unknown"));
        } else {
            QStringList want;
            // Suffixes form the outer loop: base identifiers A and B with "_X _Y" give A_X B_X A_Y
            // B_Y.
            for (const QString& suffix : QString::fromLatin1(rule.suffixes).split(u' ')) {
                for (const QString& id : files.groups[rule.base].ids)
                    want << id + suffix;
            }
            if (group.ids != want)
                faults << QStringLiteral("group %1 \"%2\" is [%3], not [%4]")
                              .arg(index)
                              .arg(group.title, group.ids.join(u' '), want.join(u' '));
        }
        ++index;
    }
}

void CheckSums(const CGeneratedFiles& files, QStringList& faults)
{
    for (const CSumRule& rule : kSumRules) {
        const auto macro = files.Evaluate(QString::fromLatin1(rule.macro));
        const auto parts = files.Evaluate(QString::fromLatin1(rule.parts));
        // An unknown value on either side counts as a mismatch.
        if (!macro || !parts || *macro != *parts)
            faults << QStringLiteral("%1 is %2, but its parts %3 make %4")
                          .arg(QString::fromLatin1(rule.macro),
                               macro ? QString::number(*macro) : QStringLiteral("unknown"),
                               QString::fromLatin1(rule.parts),
                               parts ? QString::number(*parts) : QStringLiteral("unknown"));
    }
}

// The element identifier a row names, "" when the row names none.
QString RowIdentifier(const CTableRule& rule, const CTable& table, qsizetype row)
{
    // Captures the part before "_container", prefix included: "hmi_page1_container" gives
    // HMI_PAGE1 after Upper.
    static const QRegularExpression childList(QStringLiteral("\\b(\\w+)_container\\b"));
    static const QRegularExpression staticText(QStringLiteral("\\b(\\w+)_static_text\\b"));
    switch (rule.name) {
    case CRowName::Label: {
        const QString prefix = QString::fromLatin1(rule.labelPrefix);
        const QString label = table.labels.value(row);
        // A label without the prefix gives "<no label>", which cannot equal an identifier, so the
        // row is reported.
        return label.startsWith(prefix) ? QStringLiteral("HMI_") + Upper(label.mid(prefix.size()))
                                        : QStringLiteral("<no label>");
    }
    case CRowName::ChildList:
    case CRowName::StaticText: {
        const auto& pattern = rule.name == CRowName::ChildList ? childList : staticText;
        const QRegularExpressionMatch m = pattern.match(table.rows[row]);
        // A NULL pointer or a row with no match gives "", and the identifier check skips that row.
        return m.hasMatch() ? Upper(m.captured(1)) : QString();
    }
    case CRowName::None: break;
    }
    return QString();
}

void CheckTableRows(const CGeneratedFiles& files, const CTableRule& rule, QStringList& faults)
{
    const QString name = QString::fromLatin1(rule.table);
    const auto rows = files.Evaluate(QString::fromLatin1(rule.rows));
    if (!rows) {
        faults << QStringLiteral("the rows of %1, %2, are unknown").arg(name, QString::fromLatin1(rule.rows));
        return;
    }
    if (!files.tables.contains(name)) {
        // An absent table is acceptable only when it should have no rows, which lets the "X>0"
        // entry tables be left out when X is zero.
        if (*rows > 0)
            faults
                << QStringLiteral("%1 is missing while %2 is %3").arg(name, QString::fromLatin1(rule.rows)).arg(*rows);
        return;
    }
    const CTable& table = files.tables[name];
    if (table.rows.size() != *rows)
        faults << QStringLiteral("%1 has %2 rows, but %3 is %4")
                      .arg(name)
                      .arg(table.rows.size())
                      .arg(QString::fromLatin1(rule.rows))
                      .arg(*rows);
    // A dimension that cannot be evaluated gives nothing, which differs from rows and is reported.
    // An empty "[ ]" dimension is not checked.
    if (!table.dimension.isEmpty() && files.Evaluate(table.dimension) != rows)
        faults << QStringLiteral("%1 is dimensioned %2, not %3")
                      .arg(name, table.dimension, QString::fromLatin1(rule.rows));
    if (rule.group < 0 || rule.name == CRowName::None)
        return;
    QStringList ids;
    // The groups of the span are joined in order, and the loop stops at the last group read.
    for (int g = rule.group; g < rule.group + rule.span && g < files.groups.size(); ++g)
        ids += files.groups[g].ids;
    for (qsizetype row = 0; row < table.rows.size(); ++row) {
        const QString id = RowIdentifier(rule, table, row);
        // A row beyond the joined identifiers is compared with a placeholder, so it is reported
        // along with the row count mismatch.
        const QString want = ids.value(row, QStringLiteral("<past the group>"));
        if (!id.isEmpty() && id != want)
            faults << QStringLiteral("%1 row %2 stands for %3, but the identifier at its place is %4")
                          .arg(name)
                          .arg(row)
                          .arg(id, want);
    }
}

// A row "{n, hmi_x_container}" must count the rows of that list, and "{n, NULL}" none.
void CheckChildCounts(const CGeneratedFiles& files, QStringList& faults)
{
    // Matches "n, name_container" or "n, NULL" at the start of a row or after '{' or ','. A row
    // may hold several pairs, and each is checked.
    static const QRegularExpression counted(QStringLiteral("(?:^|[{,])\\s*(\\d+)\\s*,\\s*(\\w+_container|NULL)\\b"));
    for (auto it = files.tables.cbegin(); it != files.tables.cend(); ++it) {
        for (const QString& row : it->rows) {
            for (const QRegularExpressionMatch& m : counted.globalMatch(row)) {
                const int64_t count = m.captured(1).toLongLong();
                const QString list = m.captured(2);
                // A list that no file defines is reported as missing instead of being counted.
                const qsizetype rows = list == u"NULL" ? 0 : files.tables.value(list).rows.size();
                if (list != u"NULL" && !files.tables.contains(list))
                    faults << QStringLiteral("%1 points to %2, which no file defines").arg(it.key(), list);
                else if (count != rows)
                    faults << QStringLiteral("%1 counts %2 children in %3, which holds %4")
                                  .arg(it.key())
                                  .arg(count)
                                  .arg(list)
                                  .arg(rows);
            }
        }
    }
}
} // namespace

// Reading comes before checking because #if lines in the data files use the header's macros.
QStringList GeneratedFileFaults(const QString& folder)
{
    const QDir dir(folder);
    CGeneratedFiles files;
    const QString header = ReadFile(dir.filePath(QStringLiteral("hmi_element_id.h")));
    // Without the header none of the checks can run, so this is the only fault returned.
    if (header.isEmpty())
        return {QStringLiteral("no hmi_element_id.h")};
    files.ReadHeader(header);
    for (const char* name : {"hmi_application_data.dac", "hmi_action_data.dac"}) {
        const QString file = QString::fromLatin1(name);
        const QString text = ReadFile(dir.filePath(file));
        // A missing data file is reported, and its empty text then adds no tables.
        if (text.isEmpty())
            files.faults << QStringLiteral("no %1").arg(file);
        files.ReadData(file, text);
    }
    QStringList faults = files.faults;
    // The later checks index groups by rule position, so nothing more runs when the groups differ
    // from the rules.
    if (!CheckGroupOrder(files, faults))
        return faults;
    CheckGroups(files, faults);
    CheckSums(files, faults);
    for (const CTableRule& rule : kTableRules)
        CheckTableRows(files, rule, faults);
    CheckChildCounts(files, faults);
    return faults;
}
