#include "model/ValueRules.h"

#include "model/PropertyErrors.h"
#include "model/ReservedNames.h"
#include "model/SetActionKinds.h"
#include "model/StandEventKinds.h"
#include "model/ValueHelpers.h"
#include "platform/Fonts.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <limits>

namespace {

constexpr CValueRange kUInt16{0, 65535};
constexpr CValueRange kInt32{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
constexpr CValueRange kPagePriority{0, MAX_PAGE_PRIORITY};
// A position is where the device draws: 0 to 65535, as its 16-bit coordinates hold.
constexpr CValueRange kPosition{0, 65535};
constexpr CValueRange kLayerSize{0, MAX_LAYER_SIZE};
// The device keeps its frame rate in 8 bits; 0 asks for the default.
constexpr CValueRange kFramesPerSecond{0, 255};
constexpr CValueRange kNone{0, 0};

// A device colour component, and a font's character set, are 8 bits.
constexpr CValueRange kByte{0, 255};
// The heights a font is made for, a cell height or (below 0) a character height; 0 asks for the
// default. A font's size is in points, which the font code turns into such a height at the
// screen's resolution: the sizes whose height it makes.
constexpr CValueRange kFontHeight{-kMaxFontHeight, kMaxFontHeight};
constexpr CValueRange kFontPoints{-kMaxFontHeight * 72 / kScreenLogPixelsY, kMaxFontHeight * 72 / kScreenLogPixelsY};
static_assert(kFontPoints.max * kScreenLogPixelsY == kMaxFontHeight * 72, "the largest size makes the largest height");

constexpr CValueRule LayerSize(const char16_t* key, const char16_t* layer, const char16_t* field)
{
    return {u"proj", key, CValueKind::Whole, kLayerSize, layer, field, true};
}

constexpr CValueRule Selection(const char16_t* type, const char16_t* key, CValueKind kind)
{
    return {type, key, kind, kNone, nullptr, nullptr, false, true};
}

// Empty, a colour has none of its three components, and would be written as black.
constexpr CValueRule Colour(const char16_t* type, const char16_t* key)
{
    return {type, key, CValueKind::Colour, kNone, nullptr, nullptr, true};
}

// A font without the property takes the template's default.
constexpr CValueRule FontNumber(const char16_t* key, CValueRange range)
{
    return {u"font", key, CValueKind::Whole, range, nullptr, nullptr, false, false, true};
}

// The keys of a set action count only for the kinds whose table reads them, a stand event's
// element only for the events raised on one, a container's first child only when it is dynamic:
// kValueUses says when each is read.
constexpr CValueRule kValueRules[] = {
    // What the writers select elements by or turn into a flag: an element whose value is none
    // of these would be left out of one table and named by another.
    Selection(u"container", u"static_mode", CValueKind::Switch),
    Selection(u"text", u"static_mode", CValueKind::Switch),
    Selection(u"text", u"dynamic_xy", CValueKind::Switch),
    Selection(u"text", u"textscrollmode", CValueKind::Switch),
    Selection(u"text", u"alignment", CValueKind::Option),
    Selection(u"text", u"drawMode", CValueKind::Option),
    Selection(u"image", u"static_mode", CValueKind::Switch),
    Selection(u"image", u"dynamic_xy", CValueKind::Switch),
    Selection(u"fill_rect", u"static_mode", CValueKind::Switch),
    Selection(u"fill_rect", u"fill_mode", CValueKind::Option),
    Selection(u"stand_event", u"event", CValueKind::Option),
    Selection(u"set_action", u"elem_type", CValueKind::Option),
    Selection(u"page", u"layer", CValueKind::Layer),
    // The values the writers put into the files.
    {u"page", u"priority", CValueKind::Whole, kPagePriority},
    {u"image", u"x", CValueKind::Whole, kPosition},
    {u"image", u"y", CValueKind::Whole, kPosition},
    {u"image", u"image_path", CValueKind::Rendered, kNone},
    {u"fill_rect", u"x", CValueKind::Whole, kPosition},
    {u"fill_rect", u"y", CValueKind::Whole, kPosition},
    {u"fill_rect", u"width", CValueKind::Whole, kUInt16},
    {u"fill_rect", u"height", CValueKind::Whole, kUInt16},
    Colour(u"fill_rect", u"drawColor"),
    {u"text", u"x", CValueKind::Whole, kPosition},
    {u"text", u"y", CValueKind::Whole, kPosition},
    {u"text", u"width", CValueKind::Whole, kUInt16},
    {u"text", u"NumberChars", CValueKind::Whole, kUInt16},
    {u"text", u"fontID", CValueKind::Font, kNone},
    {u"text", u"teststring", CValueKind::Rendered, kNone},
    Colour(u"text", u"drawColor"),
    // The child a dynamic container shows first; one it does not have is written as none.
    {u"container", u"widget_index", CValueKind::ChildIndex, kInt32, nullptr, nullptr, true},
    {u"timer_action", u"start", CValueKind::Decimal, kNone},
    {u"timer_action", u"duration", CValueKind::Decimal, kNone},
    // The character set the font's glyphs are rendered in, the size they are rendered at, and the
    // height the font chooser starts from.
    FontNumber(u"gdi_char_set", kByte),
    FontNumber(u"font_size", kFontPoints),
    FontNumber(u"font_height", kFontHeight),
    {u"stand_event", u"execute_elem", CValueKind::Identifier, kNone},
    {u"set_action", u"set_elem", CValueKind::Identifier, kNone},
    {u"set_action", u"set_new_x", CValueKind::Whole, kInt32},
    {u"set_action", u"set_new_y", CValueKind::Whole, kInt32},
    {u"set_action", u"delta_x", CValueKind::Whole, kInt32},
    {u"set_action", u"delta_y", CValueKind::Whole, kInt32},
    {u"set_action", u"set_new_width", CValueKind::Whole, kInt32},
    {u"set_action", u"set_new_height", CValueKind::Whole, kInt32},
    {u"set_action", u"delta_w", CValueKind::Whole, kInt32},
    {u"set_action", u"delta_h", CValueKind::Whole, kInt32},
    {u"set_action", u"set_dyn_widget", CValueKind::Identifier, kNone},
    {u"set_action", u"set_screen_on_off", CValueKind::Switch, kNone},
    {u"set_action", u"set_text_buffer", CValueKind::Rendered, kNone},
    {u"set_action", u"set_text_scroll_step", CValueKind::Whole, kInt32},
    Colour(u"set_action", u"set_for_color"),
    {u"set_action", u"send_event", CValueKind::Identifier, kNone},
    {u"set_action", u"call_function", CValueKind::Function, kNone},
    // The project's settings the element-ID header writes.
    {u"proj", u"frame_per_second", CValueKind::Whole, kFramesPerSecond, u"", u"Frames per second"},
    LayerSize(u"layer1_width", u"Layer 1", u"width"),
    LayerSize(u"layer1_height", u"Layer 1", u"height"),
    LayerSize(u"layer2_width", u"Layer 2", u"width"),
    LayerSize(u"layer2_height", u"Layer 2", u"height"),
    LayerSize(u"layer3_width", u"Layer 3", u"width"),
    LayerSize(u"layer3_height", u"Layer 3", u"height"),
    LayerSize(u"layer4_width", u"Layer 4", u"width"),
    LayerSize(u"layer4_height", u"Layer 4", u"height"),
    LayerSize(u"layer5_width", u"Layer 5", u"width"),
    LayerSize(u"layer5_height", u"Layer 5", u"height"),
    LayerSize(u"layer6_width", u"Layer 6", u"width"),
    LayerSize(u"layer6_height", u"Layer 6", u"height"),
};

// A choice and the values the writers read while it holds one option.
struct CValueUse
{
    const char16_t* type;
    const char16_t* choice;              // the key of the choice
    const char16_t* option;              // the option it holds, as the writers select it
    std::array<const char16_t*, 3> keys; // the values then read, in the writers' order; unused null
};

// The set actions' kinds and the stand events' events as the writers select them.
constexpr CValueUse kValueUses[] = {
    {u"container", u"static_mode", u"false", {u"widget_index"}},
    {u"stand_event", u"event", StandEventOption(EStandEventKind::ButtonPress), {u"execute_elem"}},
    {u"stand_event", u"event", StandEventOption(EStandEventKind::ButtonUp), {u"execute_elem"}},
    {u"stand_event", u"event", StandEventOption(EStandEventKind::ButtonLongPress), {u"execute_elem"}},
    {u"stand_event", u"event", StandEventOption(EStandEventKind::ButtonRepeat), {u"execute_elem"}},
    {u"stand_event", u"event", StandEventOption(EStandEventKind::PageOn), {u"execute_elem"}},
    {u"stand_event", u"event", StandEventOption(EStandEventKind::PageOff), {u"execute_elem"}},
    {u"set_action", u"elem_type", SetActionOption(ESetActionKind::Position), {u"set_elem", u"set_new_x", u"set_new_y"}},
    {u"set_action", u"elem_type", SetActionOption(ESetActionKind::PositionInc), {u"set_elem", u"delta_x", u"delta_y"}},
    {u"set_action",
     u"elem_type",
     SetActionOption(ESetActionKind::WidthHeight),
     {u"set_elem", u"set_new_width", u"set_new_height"}},
    {u"set_action",
     u"elem_type",
     SetActionOption(ESetActionKind::WidthHeightInc),
     {u"set_elem", u"delta_w", u"delta_h"}},
    {u"set_action", u"elem_type", SetActionOption(ESetActionKind::DynContainer), {u"set_elem", u"set_dyn_widget"}},
    {u"set_action", u"elem_type", SetActionOption(ESetActionKind::PageOnOff), {u"set_elem", u"set_screen_on_off"}},
    {u"set_action", u"elem_type", SetActionOption(ESetActionKind::Text), {u"set_elem", u"set_text_buffer"}},
    {u"set_action",
     u"elem_type",
     SetActionOption(ESetActionKind::TextScrollStep),
     {u"set_elem", u"set_text_scroll_step"}},
    {u"set_action", u"elem_type", SetActionOption(ESetActionKind::ForeColor), {u"set_elem", u"set_for_color"}},
    {u"set_action", u"elem_type", SetActionOption(ESetActionKind::SendEvent), {u"send_event"}},
    {u"set_action", u"elem_type", SetActionOption(ESetActionKind::CallFunction), {u"call_function"}},
};

bool UseReads(const CValueUse& use, const QString& type, const QString& key)
{
    return type == QStringView(use.type)
        && std::any_of(use.keys.begin(), use.keys.end(), [&](const char16_t* k) { return k && key == QStringView(k); });
}

// The number a Whole value names, or why it names none in range: not a number, or outside it.
enum class EWholeFault
{
    None,
    NotNumber,
    Outside
};

EWholeFault WholeFault(const QString& value, CValueRange range)
{
    if (!IsIntText(value) || value == u"-")
        return EWholeFault::NotNumber;
    // Digits beyond any field's range need not be read: the leading zeros aside, more than
    // eleven of them cannot fit.
    const qsizetype sign = value.startsWith(u'-') ? 1 : 0;
    qsizetype first = sign;
    while (first + 1 < value.size() && value[first] == u'0')
        ++first;
    const bool huge = value.size() - first > 11;
    const int64_t number = huge ? 0 : value.mid(first).toLongLong() * (sign ? -1 : 1);
    return huge || number < range.min || number > range.max ? EWholeFault::Outside : EWholeFault::None;
}

QString NotNumberRefusal() { return QStringLiteral("is not a number!"); }

QString WholeRefusal(const QString& value, CValueRange range)
{
    switch (WholeFault(value, range)) {
    case EWholeFault::NotNumber: return NotNumberRefusal();
    case EWholeFault::Outside:
        return QStringLiteral("is outside %1 to %2!").arg(FormatInt(range.min), FormatInt(range.max));
    case EWholeFault::None: break;
    }
    return QString();
}

// A number past the field's range can be no child's index: the refusal names the indexes the
// children have.
QString ChildIndexRefusal(const QString& value, CValueRange range, qsizetype children)
{
    switch (WholeFault(value, range)) {
    case EWholeFault::NotNumber: return NotNumberRefusal();
    case EWholeFault::Outside:
        return children > 0 ? QStringLiteral("is outside 0 to %1, the indexes of its children!").arg(children - 1)
                            : QStringLiteral("is no index of a child: it has none!");
    case EWholeFault::None: break;
    }
    return QString();
}

QString FunctionRefusal(const QString& value)
{
    if (!IsIdentifierText(value))
        return QStringLiteral("is not a C identifier!");
    if (IsCKeyword(value))
        return QStringLiteral("is a C keyword!");
    switch (ReservedNameKind(value)) {
    case EReservedName::Standard: return QStringLiteral("is a name C reserves!");
    case EReservedName::Engine: return QStringLiteral("is a name the engine defines!");
    case EReservedName::None: break;
    }
    return QString();
}

// The components the device reads of a colour, red, green and blue, each a whole number in 8
// bits: one of fewer components, or one that is not a number, would be read as black. Further
// parts (an alpha value) are not read.
QString ColourRefusal(const QString& value)
{
    QStringList parts;
    if (!SplitString(value, parts) || parts.size() < 3)
        return QStringLiteral("has fewer than three components!");
    for (qsizetype i = 0; i < 3; ++i) {
        switch (WholeFault(WithoutWtoiBlanks(parts[i]).toString(), kByte)) {
        case EWholeFault::NotNumber: return QStringLiteral("has a component that is not a number!");
        case EWholeFault::Outside: return QStringLiteral("has a component outside 0 to 255!");
        case EWholeFault::None: break;
        }
    }
    return QString();
}

// The refusal of a choice that names none of options, by what the rule chooses among: its reason
// and "!", a layer's with the enabled layers named, so that the user can tell which to choose.
QString NoneOfChoicesRefusal(CValueKind kind, const QStringList& options)
{
    const QString reason = NoneOfReason(kind);
    if (kind != CValueKind::Layer)
        return reason + u'!';
    if (options.isEmpty())
        return reason + QStringLiteral(": no layer is enabled!");
    return reason + QStringLiteral(" (%1)!").arg(options.join(QStringLiteral(", ")));
}

QString IdentifierRefusal(const QString& value)
{
    return IsIdentifierText(value) ? QString() : QStringLiteral("is not a C identifier!");
}

QString Owner(const CValueRule& rule, const QString& elementName)
{
    return rule.owner ? QString::fromUtf16(rule.owner) : QString::fromUtf16(rule.type) + u' ' + elementName;
}

QString Field(const CValueRule& rule) { return QString::fromUtf16(rule.field ? rule.field : rule.key); }

} // namespace

QString NoneOfReason(CValueKind kind)
{
    switch (kind) {
    case CValueKind::Switch: return QStringLiteral("is not true or false");
    case CValueKind::Layer: return QStringLiteral("is none of the enabled layers");
    case CValueKind::Font: return QStringLiteral("is none of the fonts");
    default: return QStringLiteral("is none of its options");
    }
}

std::span<const CValueRule> ValueRules() { return kValueRules; }

const CValueRule* FindValueRule(const QString& type, const QString& key)
{
    for (const CValueRule& rule : kValueRules) {
        if (type == QStringView(rule.type) && key == QStringView(rule.key))
            return &rule;
    }
    return nullptr;
}

bool IsChoiceKind(CValueKind kind)
{
    return kind == CValueKind::Switch || kind == CValueKind::Option || kind == CValueKind::Layer
        || kind == CValueKind::Font;
}

QString ValueRefusal(const CValueRule& rule, const QString& value, const QStringList& options)
{
    if (value.isEmpty() && !rule.required && !IsChoiceKind(rule.kind))
        return QString();
    switch (rule.kind) {
    case CValueKind::Whole: return WholeRefusal(value, rule.range);
    case CValueKind::Decimal: return DecimalConstantRefusal(value);
    case CValueKind::Identifier: return IdentifierRefusal(value);
    case CValueKind::Function: return FunctionRefusal(value);
    case CValueKind::Switch: return IsSwitchText(value) ? QString() : NoneOfChoicesRefusal(rule.kind, options);
    case CValueKind::Option:
    case CValueKind::Layer: return options.contains(value) ? QString() : NoneOfChoicesRefusal(rule.kind, options);
    // The writers name the font by its name.
    case CValueKind::Font:
        return options.contains(value) ? IdentifierRefusal(value) : NoneOfChoicesRefusal(rule.kind, options);
    case CValueKind::Colour: return ColourRefusal(value);
    case CValueKind::ChildIndex: return ChildIndexRefusal(value, rule.range, options.size());
    case CValueKind::Rendered: return QString();
    }
    return QString();
}

qsizetype StoredChoicePosition(const QString& stored, const QStringList& options)
{
    const bool digits =
        !stored.isEmpty() && std::all_of(stored.begin(), stored.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits)
        return -1;
    const qsizetype position = Wtoi(stored);
    return position < options.size() ? position : -1;
}

QString StoredChoiceRefusal(const CValueRule& rule, const QString& stored, const QStringList& options)
{
    const qsizetype position = StoredChoicePosition(stored, options);
    if (position >= 0)
        return ValueRefusal(rule, options[position], options);
    return NoneOfChoicesRefusal(rule.kind, options);
}

QStringList KeysReadWhen(const QString& type, const QString& choice, const QString& option)
{
    QStringList keys;
    for (const CValueUse& use : kValueUses) {
        if (type != QStringView(use.type) || choice != QStringView(use.choice) || option != QStringView(use.option))
            continue;
        for (const char16_t* key : use.keys) {
            if (key)
                keys << QString::fromUtf16(key);
        }
    }
    return keys;
}

QString ReadingChoice(const QString& type, const QString& key)
{
    for (const CValueUse& use : kValueUses) {
        if (UseReads(use, type, key))
            return QString::fromUtf16(use.choice);
    }
    return QString();
}

bool IsValueRead(const QString& type, const QString& key, const QString& option)
{
    bool decided = false;
    for (const CValueUse& use : kValueUses) {
        if (!UseReads(use, type, key))
            continue;
        if (option == QStringView(use.option))
            return true;
        decided = true;
    }
    return !decided;
}

QString ValueSubject(const CValueRule& rule, const QString& elementName)
{
    const QString owner = Owner(rule, elementName);
    return owner.isEmpty() ? Field(rule) : owner + u' ' + Field(rule);
}

bool IsSwitchText(const QString& value) { return value == u"true" || value == u"false"; }

QString RefusalSentence(const QString& subject, const QString& value, const QString& refusal)
{
    return subject + QStringLiteral(" \"") + value + QStringLiteral("\" ") + refusal;
}

QString ValueRefusalMessage(const CValueRule& rule, const QString& elementName, const QString& value,
                            const QString& refusal)
{
    return RefusalSentence(ValueSubject(rule, elementName), value, refusal);
}

QString MissingValueMessage(const CValueRule& rule, const QString& elementName)
{
    return Owner(rule, elementName) + QStringLiteral(" has no ") + Field(rule) + QStringLiteral(" property!");
}

QString MissingValueMessage(const QString& type, const QString& elementName, const QString& key)
{
    // As a rule of neither owner nor field names it: by its type, the element and the key.
    const CValueRule unruled{reinterpret_cast<const char16_t*>(type.utf16()),
                             reinterpret_cast<const char16_t*>(key.utf16()), CValueKind::Rendered, kNone};
    return MissingValueMessage(unruled, elementName);
}

bool TextAnchorX(const QString& alignment, const QString& width, const QString& x, int64_t& anchor)
{
    const int64_t left = Wtoi(x);
    const int64_t w = Wtoi(width);
    if (alignment == u"Left")
        anchor = left;
    else if (alignment == u"Center")
        anchor = left + w / 2;
    else if (alignment == u"Right")
        anchor = left + w - 1;
    else
        return false;
    return true;
}

QString TextAnchorRefusal(const QString& name, const QString& alignment, const QString& width, const QString& x)
{
    const QString text = QStringLiteral("text");
    const CValueRule& position = *FindValueRule(text, QString::fromUtf16(kTextAnchorKeys[2]));
    const CValueRule& size = *FindValueRule(text, QString::fromUtf16(kTextAnchorKeys[1]));
    int64_t anchor = 0;
    if (x.isEmpty() || !ValueRefusal(position, x).isEmpty() || !ValueRefusal(size, width).isEmpty()
        || !TextAnchorX(alignment, width, x, anchor) || (anchor >= position.range.min && anchor <= position.range.max))
        return QString();
    return QStringLiteral("text %1 x \"%2\" with its width and alignment puts the text's anchor at %3, outside %4 "
                          "to %5!")
        .arg(name, x, FormatInt(anchor), FormatInt(position.range.min), FormatInt(position.range.max));
}

int FramesPerSecondOf(const QString& value)
{
    const int32_t rate = Wtoi(value);
    return rate >= 1 && rate <= 255 ? rate : kDefaultFramesPerSecond;
}
