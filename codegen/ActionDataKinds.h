#pragma once
// The set-action kinds of hmi_action_data.dac: the keys a kind's table reads and the C names of
// its table.

#include "codegen/ElementQueries.h"

#include <QString>
#include <QStringList>

#include <array>

enum SET_ACTION_KIND
{
    SET_ACTION_POS = 0,
    SET_ACTION_DELTA_POS = 1,
    SET_ACTION_W_H = 2,
    SET_ACTION_DELTA_W_H = 3,
    SET_ACTION_DYN_CONTAINER = 4,
    SET_ACTION_PAGE_ON_OFF = 5,
    SET_ACTION_EDIT_TEXT = 6,
    SET_ACTION_TEXT_SCROLL_STEP = 7,
    SET_ACTION_FOR_COLOR = 8,
    SET_ACTION_BCK_COLOR = 9,
    SET_ACTION_BTN_STATUS = 10,
    SET_ACTION_SEND_EVENT = 11,
    SET_ACTION_CALL_FUNC = 12
};

struct CSetActionKindInfo
{
    const char16_t* type;       // C type of the kind's table; empty for kinds without one
    const char* table;          // name of the kind's table
    const char16_t* countMacro; // count macro of the element-ID header
    int rowWidth;               // items per row of the table
};

// Indexed by SET_ACTION_KIND.
const std::array<CSetActionKindInfo, SET_ACTION_KIND_COUNT>& SetActionKinds();

// Whether kind has a table (and so its set actions an identifier): 0 to 8, 11 and 12.
bool HasSetActionTable(int kind);

// The keys a kind's table reads after "name", in its order: the value rules' reading of the kind.
QStringList SetActionKindKeys(int kind);

// The kind of an elem_type option text; -1 for texts of no kind (simulator-only kinds).
int SetActionKindOfText(const QString& text);

// Appends "elem_type" to filters and, for kinds with a table, "name" and the kind's keys to
// keys and the kind's text to filters; true for those kinds.
bool GetSetActionAttributes(int kind, QStringList& keys, QStringList& filters);

// Stand-event kinds the action data treats apart; the event texts are StandEventKindText's.
enum STAND_EVENT_KIND
{
    STAND_EVENT_RUN = static_cast<int>(EStandEventKind::Run),
    STAND_EVENT_BUTTON_PRESS = static_cast<int>(EStandEventKind::ButtonPress),
    STAND_EVENT_BUTTON_UP = static_cast<int>(EStandEventKind::ButtonUp),
    STAND_EVENT_BUTTON_LONG_PRESS = static_cast<int>(EStandEventKind::ButtonLongPress),
    STAND_EVENT_BUTTON_REPEAT = static_cast<int>(EStandEventKind::ButtonRepeat),
    STAND_EVENT_PROGRAM_CONTROL = static_cast<int>(EStandEventKind::ProgramControl),
    STAND_EVENT_PAGE_ON = static_cast<int>(EStandEventKind::PageOn),
    STAND_EVENT_PAGE_OFF = static_cast<int>(EStandEventKind::PageOff)
};
// The order every list of stand events in the generated files follows.
inline constexpr std::array<int, STAND_EVENT_KIND_COUNT> kStandEventOrder = {
    STAND_EVENT_RUN,       STAND_EVENT_PROGRAM_CONTROL,   STAND_EVENT_BUTTON_PRESS,
    STAND_EVENT_BUTTON_UP, STAND_EVENT_BUTTON_LONG_PRESS, STAND_EVENT_BUTTON_REPEAT,
    STAND_EVENT_PAGE_ON,   STAND_EVENT_PAGE_OFF};

class CGenContext;

// Every element of a type in collection order with the values of keys, from one query: the
// writers pick a kind's elements from it instead of querying once per kind.
struct CElementRows
{
    QStringList keys;
    QList<QStringList> rows;
    // Position of key in every row; -1 when it was not queried.
    qsizetype Column(const QString& key) const { return keys.indexOf(key); }
};
CElementRows QueryElementRows(const CGenContext& context, const QString& type, const QStringList& keys);

// "name", "elem_type" and every key a set-action kind reads.
QStringList SetActionQueryKeys();
