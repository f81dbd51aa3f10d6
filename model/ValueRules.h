#pragma once
// What a value must be to stand in the generated files as the value it claims to be: a number
// that fits its field, a C decimal constant, a C identifier, a switch or choice, a colour. One
// table holds the rule of every property Generate writes or selects elements by, and beside it
// when a choice has it read; every path that stores a value (the grid, the preview's drag, the
// choosers) asks CMoxDoc::CheckValueRules, and Generate checks the whole project against the
// same table, so they refuse the same values in the same words.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <span>

enum class CValueKind
{
    Whole,      // digits, optionally led by '-', whose value lies in the field's range
    Decimal,    // a finite C decimal constant that C does not read as 0 when it is not 0
    Identifier, // a C identifier: an element, layer or font name
    Function,   // a C identifier the files may declare: no keyword, no name C or the engine keeps
    Switch,     // "true" or "false", upper-cased into the file
    Option,     // one of the property's own options
    Layer,      // one of the enabled layers, whose macro the header defines
    Font,       // one of the fonts, whose name is a C identifier
    Colour,     // "red,green,blue", each component that is read a whole number in 0 to 255
    ChildIndex, // a Whole that picks one of the element's children, or none when it has no child
                // at that index; refused past the range, naming the children's indexes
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
    // The writers select every element of the type by it (a switch or choice), whatever its
    // other values: Generate checks it on every element, and names it missing when it is.
    bool selects = false;
    // A property a project may lack: the reader then takes the template's default, so only a
    // value that is there is judged.
    bool mayLack = false;
};

// Every property whose value a writer puts into the generated files, and the field it fills.
std::span<const CValueRule> ValueRules();

// The rule of type's property key; null when Generate writes no value of it.
const CValueRule* FindValueRule(const QString& type, const QString& key);

// Why value cannot stand in rule's field ("is outside 0 to 65535!", "is not a number!", ...);
// empty when it can. An empty value passes unless the rule requires one or is a choice. options
// are what an Option, Layer or Font rule takes (the property's own options, the enabled layers
// or the fonts), and the element's children for a ChildIndex.
QString ValueRefusal(const CValueRule& rule, const QString& value, const QStringList& options = {});

// Why an Option, Layer or Font rule's stored value names none of options (its own options, the
// enabled layers or the fonts); empty when it names one that its rule takes. A choice is stored
// as its position among them, in digits alone. The readers take a word or a sign for a position all the same (the first option,
// or the one its leading digits name), and a layer past the enabled ones for the first: such a
// text names none of them, as a position past them does.
QString StoredChoiceRefusal(const CValueRule& rule, const QString& stored, const QStringList& options);
// The one reading of a stored choice: the position among options it names, -1 when it names none
// (a text that is not digits alone, or a position past them).
qsizetype StoredChoicePosition(const QString& stored, const QStringList& options);

bool IsSwitchText(const QString& value);
// Why a value of a choice kind (Switch, Option, Layer, Font) is none of what it chooses among, as
// the grid shows it beside the stored text and a refusal says it: "is none of the fonts".
QString NoneOfReason(CValueKind kind);
// Switch, Option, Layer and Font: a value of a fixed set, where empty is none of them.
bool IsChoiceKind(CValueKind kind);

// Some values are read only while a choice of their element holds one option: a container's
// first child only when it is dynamic, a stand event's element for the events raised on one, and
// a set action's values by its kind. Every other value of the table is read whenever its element
// is written. Generate judges a value only when it is read; an edit of such a choice judges the
// values it makes read.

// The keys type's writers read while its choice holds option, in the order they read them.
QStringList KeysReadWhen(const QString& type, const QString& choice, const QString& option);
// The key of the choice that decides whether type's key is read; empty for a key read always.
QString ReadingChoice(const QString& type, const QString& key);
// Whether type's key is read while its deciding choice holds option; true for a key read always.
bool IsValueRead(const QString& type, const QString& key, const QString& option);

// The name of the value in messages: "image logo x", "Layer 1 width", "Frames per second".
QString ValueSubject(const CValueRule& rule, const QString& elementName);

// A refusal as the grid and Generate show it: `<subject> "<value>" <refusal>`.
QString RefusalSentence(const QString& subject, const QString& value, const QString& refusal);
QString ValueRefusalMessage(const CValueRule& rule, const QString& elementName, const QString& value,
                            const QString& refusal);

// The message of a property that is not there at all: "<owner> has no <field> property!", by
// the rule's owner and field ("<type> <element>" and the key where it has none).
QString MissingValueMessage(const CValueRule& rule, const QString& elementName);
// The same sentence for a property the table has no rule of (an element's name).
QString MissingValueMessage(const QString& type, const QString& elementName, const QString& key);

// The values a text's anchor is made of, in the order TextAnchorX and TextAnchorRefusal take them.
inline constexpr std::array<const char16_t*, 3> kTextAnchorKeys = {u"alignment", u"width", u"x"};

// A text's anchor, where the device places it: x, x + width / 2 or x + width - 1 by its
// alignment, read as the writers read them; false for an alignment of none of these.
bool TextAnchorX(const QString& alignment, const QString& width, const QString& x, int64_t& anchor);

// Why a text's x, width and alignment cannot stand together: the anchor leaves the positions'
// field. The whole sentence, naming the text and its x; empty when they can, or when x or
// width is refused on its own.
QString TextAnchorRefusal(const QString& name, const QString& alignment, const QString& width, const QString& x);

// The frames per second the device runs at from the project's setting, which the table keeps in
// 0 to 255: empty or 0 is the default.
constexpr int kDefaultFramesPerSecond = 25;
int FramesPerSecondOf(const QString& value);
