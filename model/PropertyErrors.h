#pragma once
// Result codes of a property edit, and the text checks the validation applies. The message
// of each code is CMoxDoc::GetErrorText; the grid shows it for any code but 0.

#include <QString>

constexpr int PROP_ERR_NONE = 0;
constexpr int PROP_ERR_UNKNOWN = 1;
constexpr int PROP_ERR_SAVE_FAILED = 2;   // element missing or value not stored
constexpr int PROP_ERR_BAD_NAME = 3;      // name not an identifier
constexpr int PROP_ERR_NAME_EXISTS = 4;   // name already used by an entity or relation node
constexpr int PROP_ERR_NOT_CONTAINER = 5; // a dynamic container would hold a non-container
constexpr int PROP_ERR_MAX_LAYER = 6;
constexpr int PROP_ERR_MAX_LAYER_HEIGHT = 7;
constexpr int PROP_ERR_MAX_LAYER_WIDTH = 8;
constexpr int PROP_ERR_CONTAINER_INDEX = 9; // widget_index outside the dynamic container's children
constexpr int PROP_ERR_BAD_FLOAT = 10;
constexpr int PROP_ERR_BAD_INT = 11;
constexpr int PROP_ERR_NOT_NUMBER = 12; // number left empty
// A value the table of value rules refuses (model/ValueRules.h): the name is the whole
// sentence, in the words Generate refuses the same value with.
constexpr int PROP_ERR_VALUE_RULE = 13;
constexpr int PROP_ERR_NO_ROWS = 14; // the grid's rows could not be committed at all

// The largest code the document keeps as the last edit's result.
constexpr int PROP_ERR_LAST_STORED = PROP_ERR_VALUE_RULE;

constexpr int MAX_LAYER_COUNT = 6;
constexpr int MAX_LAYER_SIZE = 65535;
// The run and the device keep a page's priority in 8 bits and show no page at 255.
constexpr int MAX_PAGE_PRIORITY = 254;

// Whole text is a C decimal floating constant ("3", "-0.5", "1e1", ".5") of finite value, as a
// float too.
bool IsFiniteFloatText(const QString& text);
// A constant of text that is not 0 but nearer 0 than any double ("1e-400"): C refuses it.
bool IsUnderflowingFloatText(const QString& text);
// Why value cannot be a timer's start or duration, which the generated files hold as a C
// constant and the run as a float: "is not a finite number!" or "is too close to 0 for a C
// constant!"; empty when it can.
QString DecimalConstantRefusal(const QString& value);

// Letters are ASCII only: names become XML tags and C identifiers.
bool IsIdentifierText(const QString& text);
// Digits with one optional point, optionally led by '-'; no exponent, no '+'.
bool IsFloatText(const QString& text);
// Digits, optionally led by '-'.
bool IsIntText(const QString& text);
