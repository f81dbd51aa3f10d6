#pragma once
// What a value must be to stand in the generated files as the value it claims to be: a number
// that fits its field, a C decimal constant, a C identifier, a switch. One table holds the rule
// of every property Generate writes; the grid checks an edit against it and Generate checks the
// whole project against it, so the two refuse the same values in the same words.

#include <QString>

#include <cstdint>
#include <span>

enum class CValueKind
{
    Whole,      // digits, optionally led by '-', whose value lies in the field's range
    Decimal,    // a finite C decimal constant that C does not read as 0 when it is not 0
    Identifier, // a C identifier: an element, layer, font or function name
    Switch,     // "true" or "false", upper-cased into the file
    Rendered    // turned into numbers or character codes first, so any text is safe
};

struct CValueRange
{
    int64_t min;
    int64_t max;
};

struct CValueRule
{
    const char16_t* type;
    const char16_t* key;
    CValueKind kind;
    CValueRange range; // Whole only
    // How a refusal names the value: "<owner> <field>". A null owner is "<type> <element name>",
    // a null field the key.
    const char16_t* owner = nullptr;
    const char16_t* field = nullptr;
    // Empty or missing, the value is refused: it would otherwise be written as 0. Without it an
    // empty value is left to the writers, which read it as 0 (a number) or refuse it there.
    bool required = false;
};

// Every property whose value a writer puts into the generated files, and the field it fills.
std::span<const CValueRule> ValueRules();

// The rule of type's property key; null when Generate writes no value of it.
const CValueRule* FindValueRule(const QString& type, const QString& key);

// Why value cannot stand in rule's field ("is outside 0 to 65535!", "is not a number!", ...);
// empty when it can. An empty value passes unless the rule requires one or is a switch.
QString ValueRefusal(const CValueRule& rule, const QString& value);

bool IsSwitchText(const QString& value);

// The name of the value in messages: "image logo x", "Layer 1 width", "Frames per second".
QString ValueSubject(const CValueRule& rule, const QString& elementName);

// A refusal as the grid and Generate show it: `<subject> "<value>" <refusal>`.
QString RefusalSentence(const QString& subject, const QString& value, const QString& refusal);
QString ValueRefusalMessage(const CValueRule& rule, const QString& elementName, const QString& value,
                            const QString& refusal);

// The message of a property the rule requires that is not there at all: "<owner> has no <field>
// property!".
QString MissingValueMessage(const CValueRule& rule, const QString& elementName);

// The frames per second the device runs at from the project's setting, which the table keeps in
// 0 to 255: empty or 0 is the default.
constexpr int kDefaultFramesPerSecond = 25;
int FramesPerSecondOf(const QString& value);
