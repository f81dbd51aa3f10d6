#pragma once
// The set-action kinds of hmi_action_data.dac: the option text that selects a kind, the keys
// its table reads, the C names of its table and how each value is pasted into the file.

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
    SET_ACTION_CALL_FUNC = 12,
    SET_ACTION_KIND_COUNT = 13
};

// How a set action's value reaches the generated C text; what the pre-write check demands.
enum class PastedValue
{
    Integer,    // copied as it stands: digits, optionally led by '-'
    Identifier, // a C identifier: an element name or a function name
    Boolean,    // "true" or "false", upper-cased
    Rendered    // turned into numbers or character codes first, so any text is safe
};

struct CSetActionKey
{
    const char16_t* key;
    PastedValue pasted;
};

struct CSetActionKindInfo
{
    const char16_t* text;              // the elem_type option that selects the kind
    const char16_t* type;              // C type of the kind's table; empty for kinds without one
    const char16_t* table;             // name of the kind's table
    const char16_t* countMacro;        // count macro of the element-ID header
    int rowWidth;                      // items per row of the table
    std::array<CSetActionKey, 3> keys; // after "name"; unused entries have a null key
};

// Indexed by SET_ACTION_KIND.
const std::array<CSetActionKindInfo, SET_ACTION_KIND_COUNT>& SetActionKinds();

// Whether kind has a table (and so its set actions an identifier): 0 to 8, 11 and 12.
bool HasSetActionTable(int kind);

// The kind of an elem_type option text; -1 for texts of no kind (simulator-only kinds).
int SetActionKindOfText(const QString& text);

// Appends "elem_type" to filters and, for kinds with a table, "name" and the kind's keys to
// keys and the kind's text to filters; true for those kinds.
bool GetSetActionAttributes(int kind, QStringList& keys, QStringList& filters);
