#include "codegen/ValueSafety.h"

#include "codegen/ActionDataKinds.h"
#include "codegen/ActionDataText.h"
#include "codegen/ApplicationData.h"
#include "codegen/GenContext.h"
#include "codegen/GeneratedNames.h"
#include "model/MoxDoc.h"
#include "model/PropertyErrors.h"
#include "model/SchemaNames.h"
#include "platform/TextUtil.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

// What a pasted value must be.
enum class CValueRule
{
    Whole,      // digits, optionally led by '-', whose value lies in the field's range
    Decimal,    // a finite C decimal constant
    Identifier, // a C identifier: an element, layer or function name
    Boolean,    // "true" or "false", upper-cased into the file
    Rendered    // turned into numbers or character codes first, so any text is safe
};

struct CRange
{
    int64_t min;
    int64_t max;
};
constexpr CRange kUInt16{0, 65535};
constexpr CRange kInt32{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
constexpr CRange kPagePriority{0, MAX_PAGE_PRIORITY};
// Negative positions are refused by the position tables themselves, with their own message.
constexpr CRange kPosition{std::numeric_limits<int32_t>::min(), 65535};
constexpr CRange kNone{0, 0};

struct CPastedKey
{
    const char16_t* type;
    const char16_t* key;
    CValueRule rule;
    CRange range;
};

// Every property whose value a writer puts into the generated files, and the field it fills.
// The keys of a set action count only for the kinds whose table reads them, and a stand event's
// element only for the kinds that have one.
const CPastedKey kPastedKeys[] = {
    {u"page", u"priority", CValueRule::Whole, kPagePriority},
    {u"page", u"layer", CValueRule::Identifier, kNone},
    {u"image", u"x", CValueRule::Whole, kPosition},
    {u"image", u"y", CValueRule::Whole, kPosition},
    {u"image", u"image_path", CValueRule::Rendered, kNone},
    {u"fill_rect", u"x", CValueRule::Whole, kPosition},
    {u"fill_rect", u"y", CValueRule::Whole, kPosition},
    {u"fill_rect", u"width", CValueRule::Whole, kUInt16},
    {u"fill_rect", u"height", CValueRule::Whole, kUInt16},
    {u"fill_rect", u"drawColor", CValueRule::Rendered, kNone},
    {u"text", u"x", CValueRule::Whole, kPosition},
    {u"text", u"y", CValueRule::Whole, kPosition},
    {u"text", u"width", CValueRule::Whole, kUInt16},
    {u"text", u"NumberChars", CValueRule::Whole, kUInt16},
    {u"text", u"fontID", CValueRule::Identifier, kNone},
    {u"text", u"teststring", CValueRule::Rendered, kNone},
    {u"text", u"drawColor", CValueRule::Rendered, kNone},
    {u"container", u"widget_index", CValueRule::Rendered, kNone},
    {u"timer_action", u"start", CValueRule::Decimal, kNone},
    {u"timer_action", u"duration", CValueRule::Decimal, kNone},
    {u"stand_event", u"execute_elem", CValueRule::Identifier, kNone},
    {u"set_action", u"set_elem", CValueRule::Identifier, kNone},
    {u"set_action", u"set_new_x", CValueRule::Whole, kInt32},
    {u"set_action", u"set_new_y", CValueRule::Whole, kInt32},
    {u"set_action", u"delta_x", CValueRule::Whole, kInt32},
    {u"set_action", u"delta_y", CValueRule::Whole, kInt32},
    {u"set_action", u"set_new_width", CValueRule::Whole, kInt32},
    {u"set_action", u"set_new_height", CValueRule::Whole, kInt32},
    {u"set_action", u"delta_w", CValueRule::Whole, kInt32},
    {u"set_action", u"delta_h", CValueRule::Whole, kInt32},
    {u"set_action", u"set_dyn_widget", CValueRule::Identifier, kNone},
    {u"set_action", u"set_screen_on_off", CValueRule::Boolean, kNone},
    {u"set_action", u"set_text_buffer", CValueRule::Rendered, kNone},
    {u"set_action", u"set_text_scroll_step", CValueRule::Whole, kInt32},
    {u"set_action", u"set_for_color", CValueRule::Rendered, kNone},
    {u"set_action", u"send_event", CValueRule::Identifier, kNone},
    {u"set_action", u"call_function", CValueRule::Identifier, kNone},
};

// What a switch or choice must hold: the writers select elements by it, so an element whose
// value is neither would be left out of one table and named by another.
enum class CChoiceRule
{
    Switch, // "true" or "false"
    Option  // one of the property's own options
};

struct CReadChoice
{
    const char16_t* type;
    const char16_t* key;
    CChoiceRule rule;
};

// Every switch and choice a writer selects elements by or turns into a flag.
const CReadChoice kReadChoices[] = {
    {u"container", u"static_mode", CChoiceRule::Switch}, {u"text", u"static_mode", CChoiceRule::Switch},
    {u"text", u"dynamic_xy", CChoiceRule::Switch},       {u"text", u"textscrollmode", CChoiceRule::Switch},
    {u"text", u"alignment", CChoiceRule::Option},        {u"text", u"drawMode", CChoiceRule::Option},
    {u"image", u"static_mode", CChoiceRule::Switch},     {u"image", u"dynamic_xy", CChoiceRule::Switch},
    {u"fill_rect", u"static_mode", CChoiceRule::Switch}, {u"fill_rect", u"fill_mode", CChoiceRule::Option},
    {u"stand_event", u"event", CChoiceRule::Option},     {u"set_action", u"elem_type", CChoiceRule::Option},
};

bool IsSwitchText(const QString& value) { return value == u"true" || value == u"false"; }

const CPastedKey* FindPastedKey(const QString& type, const QString& key)
{
    for (const CPastedKey& pasted : kPastedKeys) {
        if (type == QStringView(pasted.type) && key == QStringView(pasted.key))
            return &pasted;
    }
    return nullptr;
}

// The refusal of value under rule; empty when the value passes.
QString Refusal(const CPastedKey& pasted, const QString& value)
{
    switch (pasted.rule) {
    case CValueRule::Whole: {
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
        if (huge || number < pasted.range.min || number > pasted.range.max)
            return QStringLiteral("is outside %1 to %2!").arg(FormatInt(pasted.range.min), FormatInt(pasted.range.max));
        return QString();
    }
    case CValueRule::Decimal: return IsFiniteFloatText(value) ? QString() : QStringLiteral("is not a finite number!");
    case CValueRule::Identifier: return IsIdentifierText(value) ? QString() : QStringLiteral("is not a C identifier!");
    case CValueRule::Boolean: return IsSwitchText(value) ? QString() : QStringLiteral("is not true or false!");
    case CValueRule::Rendered: return QString();
    }
    return QString();
}

class CValueChecker
{
public:
    explicit CValueChecker(const CGenContext& context) : m_context(context) {}

    // Empty numbers and names are left to the writers: they read as 0 or are refused there. An
    // empty switch is neither of its values, and a missing one is named as missing.
    void Check(const QString& type, const QString& name, const QString& key, const QString& value)
    {
        const CPastedKey* pasted = FindPastedKey(type, key);
        if (!pasted || (value.isEmpty() && pasted->rule != CValueRule::Boolean))
            return;
        if (value.isEmpty() && !HasProperty(type, name, key))
            RefuseMissing(type, name, key);
        else
            Refuse(type, name, key, value, Refusal(*pasted, value));
    }

    // Every element's switches and choices, each as the writers' selections read it.
    void CheckChoices()
    {
        for (const CReadChoice& choice : kReadChoices) {
            const QString type = Text(choice.type);
            const QString key = Text(choice.key);
            const CElementRecords& records = m_context.ElementRecords(type);
            const qsizetype column = records.Column(key);
            for (qsizetype row = 0; row < records.names.size(); ++row) {
                const CPropertyRecord& property = records.At(row, column);
                if (!property.exists)
                    RefuseMissing(type, records.names[row], key);
                else if (choice.rule == CChoiceRule::Switch)
                    Refuse(type, records.names[row], key, property.mapped,
                           IsSwitchText(property.mapped) ? QString() : QStringLiteral("is not true or false!"));
                else
                    Refuse(type, records.names[row], key, property.mapped,
                           property.options.contains(property.mapped) ? QString()
                                                                      : QStringLiteral("is none of its options!"));
            }
        }
    }

    // Every element of every type but the set actions and stand events: each key of its type.
    void CheckPlainTypes()
    {
        QStringList types;
        for (const CPastedKey& pasted : kPastedKeys) {
            const QString type = Text(pasted.type);
            if (type != kSetActionType && type != kStandEventType && !types.contains(type))
                types << type;
        }
        for (const QString& type : types) {
            QStringList keys;
            for (const CPastedKey& pasted : kPastedKeys) {
                if (type == QStringView(pasted.type))
                    keys << Text(pasted.key);
            }
            const CElementRows table = QueryElementRows(m_context, type, QStringList{kName} + keys);
            for (const QStringList& row : table.rows) {
                for (qsizetype k = 0; k < keys.size(); ++k)
                    Check(type, row[0], keys[k], row[k + 1]);
            }
        }
    }

    // The element of a stand event is pasted for every kind but Run and Program Control.
    void CheckStandEventElements()
    {
        const QString key = QStringLiteral("execute_elem");
        const CElementRows table = QueryElementRows(m_context, kStandEventType, {kName, key, QStringLiteral("event")});
        for (const QStringList& row : table.rows) {
            if (row[2] != StandEventKindText(STAND_EVENT_RUN)
                && row[2] != StandEventKindText(STAND_EVENT_PROGRAM_CONTROL))
                Check(kStandEventType, row[0], key, row[1]);
        }
    }

    // Only the keys a set action's kind writes are looked at: the others stay unused.
    void CheckSetActionValues()
    {
        const CElementRows table = QueryElementRows(m_context, kSetActionType, SetActionQueryKeys());
        for (const QStringList& row : table.rows) {
            const int kind = SetActionKindOfText(row[1]);
            if (!HasSetActionTable(kind))
                continue;
            for (const CSetActionKey& key : SetActionKinds()[kind].keys) {
                if (key.key)
                    Check(kSetActionType, row[0], Text(key.key), row[table.Column(Text(key.key))]);
            }
        }
    }

    // A text's table holds its anchor, computed from position, width and alignment: it must
    // fit the same field as the position.
    void CheckTextAnchors()
    {
        const CElementRows table = QueryElementRows(
            m_context, kTextType, {kName, QStringLiteral("alignment"), QStringLiteral("width"), QStringLiteral("x")});
        for (const QStringList& row : table.rows) {
            uint32_t x = 0, y = 0;
            if (row[3].isEmpty() || Wtoi(row[3]) < 0
                || !GetTextAnchorXY(row[1], row[2], row[3], QStringLiteral("0"), x, y) || x <= kUInt16.max)
                continue;
            m_context.Report(QStringLiteral("text %1 x \"%2\" with its width and alignment puts the text's anchor "
                                            "at %3, outside 0 to 65535!")
                                 .arg(row[0], row[3], FormatInt(x)));
            m_safe = false;
        }
    }

    // A layer's width and height are the device's 16-bit layer sizes, as the header reads them.
    void CheckLayerSizes()
    {
        CMoxDoc& doc = m_context.Doc();
        const QString proj = QStringLiteral("proj");
        for (int index = 0; index < kLayerCount; ++index) {
            const QString layer = LayerName(index);
            uint32_t width = 0, height = 0;
            doc.GetLayerInfo(layer, width, height);
            const std::pair<const char*, uint32_t> sizes[] = {{"width", width}, {"height", height}};
            for (const auto& [key, size] : sizes) {
                if (size <= kUInt16.max)
                    continue;
                const QString value = doc.GetElementValue(proj, proj, layer + u'_' + QLatin1String(key));
                m_context.Report(QStringLiteral("Layer %1 %2 \"%3\" is outside 0 to 65535!")
                                     .arg(QString::number(index + 1), QLatin1String(key), value));
                m_safe = false;
            }
        }
    }

    bool IsSafe() const { return m_safe; }

private:
    // Whether the element type/name has the property key at all, empty or not.
    bool HasProperty(const QString& type, const QString& name, const QString& key) const
    {
        const CElementRecords& records = m_context.ElementRecords(type);
        const qsizetype row = records.names.indexOf(name);
        return row >= 0 && records.At(row, records.Column(key)).exists;
    }

    void RefuseMissing(const QString& type, const QString& name, const QString& key)
    {
        m_context.Report(type + u' ' + name + QStringLiteral(" has no ") + key + QStringLiteral(" property!"));
        m_safe = false;
    }

    void Refuse(const QString& type, const QString& name, const QString& key, const QString& value,
                const QString& refusal)
    {
        if (refusal.isEmpty())
            return;
        m_context.Report(type + u' ' + name + u' ' + key + QStringLiteral(" \"") + value + QStringLiteral("\" ")
                         + refusal);
        m_safe = false;
    }

    const CGenContext& m_context;
    bool m_safe = true;
};

} // namespace

bool IsFiniteFloatText(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    double value = 0;
    return decimal.match(text).hasMatch() && ScanFloat(text, value) && std::isfinite(value)
        && std::isfinite(static_cast<float>(value));
}

bool IsPastedKeyChecked(const QString& type, const QString& key) { return FindPastedKey(type, key) != nullptr; }

bool CheckValueSafety(const CGenContext& context)
{
    CValueChecker checker(context);
    checker.CheckChoices();
    checker.CheckPlainTypes();
    checker.CheckStandEventElements();
    checker.CheckSetActionValues();
    checker.CheckLayerSizes();
    if (checker.IsSafe())
        checker.CheckTextAnchors();
    return checker.IsSafe();
}
