#include "model/ValueRules.h"

#include "model/PropertyErrors.h"
#include "platform/TextUtil.h"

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

constexpr CValueRule LayerSize(const char16_t* key, const char16_t* layer, const char16_t* field)
{
    return {u"proj", key, CValueKind::Whole, kLayerSize, layer, field, true};
}

// The keys of a set action count only for the kinds whose table reads them, and a stand event's
// element only for the kinds that have one: Generate decides which it reads.
constexpr CValueRule kValueRules[] = {
    {u"page", u"priority", CValueKind::Whole, kPagePriority},
    {u"page", u"layer", CValueKind::Identifier, kNone},
    {u"image", u"x", CValueKind::Whole, kPosition},
    {u"image", u"y", CValueKind::Whole, kPosition},
    {u"image", u"image_path", CValueKind::Rendered, kNone},
    {u"fill_rect", u"x", CValueKind::Whole, kPosition},
    {u"fill_rect", u"y", CValueKind::Whole, kPosition},
    {u"fill_rect", u"width", CValueKind::Whole, kUInt16},
    {u"fill_rect", u"height", CValueKind::Whole, kUInt16},
    {u"fill_rect", u"drawColor", CValueKind::Rendered, kNone},
    {u"text", u"x", CValueKind::Whole, kPosition},
    {u"text", u"y", CValueKind::Whole, kPosition},
    {u"text", u"width", CValueKind::Whole, kUInt16},
    {u"text", u"NumberChars", CValueKind::Whole, kUInt16},
    {u"text", u"fontID", CValueKind::Identifier, kNone},
    {u"text", u"teststring", CValueKind::Rendered, kNone},
    {u"text", u"drawColor", CValueKind::Rendered, kNone},
    {u"container", u"widget_index", CValueKind::Rendered, kNone},
    {u"timer_action", u"start", CValueKind::Decimal, kNone},
    {u"timer_action", u"duration", CValueKind::Decimal, kNone},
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
    {u"set_action", u"set_for_color", CValueKind::Rendered, kNone},
    {u"set_action", u"send_event", CValueKind::Identifier, kNone},
    {u"set_action", u"call_function", CValueKind::Identifier, kNone},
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

QString WholeRefusal(const QString& value, CValueRange range)
{
    if (!IsIntText(value) || value == u"-")
        return QStringLiteral("is not a number!");
    // Digits beyond any field's range need not be read: the leading zeros aside, more than
    // eleven of them cannot fit.
    const qsizetype sign = value.startsWith(u'-') ? 1 : 0;
    qsizetype first = sign;
    while (first + 1 < value.size() && value[first] == u'0')
        ++first;
    const bool huge = value.size() - first > 11;
    const int64_t number = huge ? 0 : value.mid(first).toLongLong() * (sign ? -1 : 1);
    if (huge || number < range.min || number > range.max)
        return QStringLiteral("is outside %1 to %2!").arg(FormatInt(range.min), FormatInt(range.max));
    return QString();
}

QString Owner(const CValueRule& rule, const QString& elementName)
{
    return rule.owner ? QString::fromUtf16(rule.owner) : QString::fromUtf16(rule.type) + u' ' + elementName;
}

QString Field(const CValueRule& rule) { return QString::fromUtf16(rule.field ? rule.field : rule.key); }

} // namespace

std::span<const CValueRule> ValueRules() { return kValueRules; }

const CValueRule* FindValueRule(const QString& type, const QString& key)
{
    for (const CValueRule& rule : kValueRules) {
        if (type == QStringView(rule.type) && key == QStringView(rule.key))
            return &rule;
    }
    return nullptr;
}

QString ValueRefusal(const CValueRule& rule, const QString& value)
{
    if (value.isEmpty() && !rule.required && rule.kind != CValueKind::Switch)
        return QString();
    switch (rule.kind) {
    case CValueKind::Whole: return WholeRefusal(value, rule.range);
    case CValueKind::Decimal: return DecimalConstantRefusal(value);
    case CValueKind::Identifier: return IsIdentifierText(value) ? QString() : QStringLiteral("is not a C identifier!");
    case CValueKind::Switch: return IsSwitchText(value) ? QString() : QStringLiteral("is not true or false!");
    case CValueKind::Rendered: return QString();
    }
    return QString();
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

int FramesPerSecondOf(const QString& value)
{
    const int32_t rate = Wtoi(value);
    return rate >= 1 && rate <= 255 ? rate : kDefaultFramesPerSecond;
}
