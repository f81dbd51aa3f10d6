#include "codegen/ValueSafety.h"

#include "codegen/ActionDataKinds.h"
#include "codegen/ActionDataText.h"
#include "codegen/ApplicationData.h"
#include "codegen/ElementQueries.h"
#include "codegen/GenContext.h"
#include "model/MoxDoc.h"
#include "model/PropertyErrors.h"
#include "model/SchemaNames.h"
#include "model/ValueRules.h"
#include "platform/TextUtil.h"

#include <cstdint>

namespace {

// What a switch or choice must hold: the writers select elements by it, so an element whose
// value is neither would be left out of one table and named by another.
enum class CChoiceRule
{
    Switch, // "true" or "false"
    Option, // one of the property's own options
    Layer   // one of the enabled layers, whose macro the header defines
};

struct CReadChoice
{
    const char16_t* type;
    const char16_t* key;
    CChoiceRule rule;
};

// Every switch and choice a writer selects elements by or turns into a flag.
const CReadChoice kReadChoices[] = {
    {u"container", u"static_mode", CChoiceRule::Switch},
    {u"text", u"static_mode", CChoiceRule::Switch},
    {u"text", u"dynamic_xy", CChoiceRule::Switch},
    {u"text", u"textscrollmode", CChoiceRule::Switch},
    {u"text", u"alignment", CChoiceRule::Option},
    {u"text", u"drawMode", CChoiceRule::Option},
    {u"image", u"static_mode", CChoiceRule::Switch},
    {u"image", u"dynamic_xy", CChoiceRule::Switch},
    {u"fill_rect", u"static_mode", CChoiceRule::Switch},
    {u"fill_rect", u"fill_mode", CChoiceRule::Option},
    {u"stand_event", u"event", CChoiceRule::Option},
    {u"set_action", u"elem_type", CChoiceRule::Option},
    {u"page", u"layer", CChoiceRule::Layer},
};

bool IsReadChoice(const QString& type, const QString& key)
{
    for (const CReadChoice& choice : kReadChoices) {
        if (type == QStringView(choice.type) && key == QStringView(choice.key))
            return true;
    }
    return false;
}

// The refusal of a choice's value; empty when it holds one of the values the rule takes.
QString ChoiceRefusal(CChoiceRule rule, const CPropertyRecord& property)
{
    switch (rule) {
    case CChoiceRule::Switch:
        return IsSwitchText(property.mapped) ? QString() : QStringLiteral("is not true or false!");
    case CChoiceRule::Option:
        return property.options.contains(property.mapped) ? QString() : QStringLiteral("is none of its options!");
    case CChoiceRule::Layer:
        return property.mapped.isEmpty() ? QStringLiteral("is none of the enabled layers!") : QString();
    }
    return QString();
}

class CValueChecker
{
public:
    explicit CValueChecker(const CGenContext& context) : m_context(context) {}

    // row is the element's place among the type's elements, as every query without filters gives
    // it. A missing property is named as missing (a choice's by the choices' check). Empty
    // numbers and names are left to the writers: they read as 0 or are refused there; an empty
    // switch is neither of its values.
    void Check(const QString& type, qsizetype row, const QString& name, const QString& key, const QString& value)
    {
        const CValueRule* rule = FindValueRule(type, key);
        if (!rule)
            return;
        if (value.isEmpty() && !HasProperty(type, row, key)) {
            if (!IsReadChoice(type, key))
                RefuseMissing(type, name, key);
            return;
        }
        Refuse(*rule, name, value);
    }

    // Every element's name property is its tag: the writers know an element by its name, the
    // collections and links by its tag, and each would name an element the other does not
    // have. The fault is noted under the name the writers read.
    void CheckNames()
    {
        for (const QString& type : NamedElementTypes()) {
            const CElementRecords& records = m_context.ElementRecords(type);
            const qsizetype column = records.Column(kName);
            for (qsizetype row = 0; row < records.names.size(); ++row) {
                const QString& tag = records.names[row];
                const CPropertyRecord& property = records.At(row, column);
                if (!property.exists) {
                    RefuseMissing(type, tag, kName);
                    m_context.NoteFault(type, QString(), kName);
                } else if (property.mapped != tag) {
                    m_context.ReportFault(type, property.mapped, kName,
                                          QStringLiteral("The tag of the %1 \"%2\" differs from its name \"%3\": make "
                                                         "them the same.")
                                              .arg(type, tag, property.mapped));
                    m_safe = false;
                }
            }
        }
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
                // A layer is shown as stored: the index no enabled layer has.
                const QString& shown = choice.rule == CChoiceRule::Layer ? property.stored : property.mapped;
                if (!property.exists)
                    RefuseMissing(type, records.names[row], key);
                else
                    Refuse(type, records.names[row], key, shown, ChoiceRefusal(choice.rule, property));
            }
        }
    }

    // Every element of every type but the set actions and stand events: each key of its type.
    void CheckPlainTypes()
    {
        QStringList types;
        for (const CValueRule& rule : ValueRules()) {
            const QString type = Text(rule.type);
            if (type != kSetActionType && type != kStandEventType && type != kProjectType && !types.contains(type))
                types << type;
        }
        for (const QString& type : types) {
            QStringList keys;
            for (const CValueRule& rule : ValueRules()) {
                if (type == QStringView(rule.type))
                    keys << Text(rule.key);
            }
            const QString switchKey = QStringLiteral("static_mode");
            const CElementRows table = QueryElementRows(m_context, type, QStringList{kName, switchKey} + keys);
            for (qsizetype r = 0; r < table.rows.size(); ++r) {
                const QStringList& row = table.rows[r];
                for (qsizetype k = 0; k < keys.size(); ++k) {
                    // A container's first child is read only when the container is dynamic.
                    if (type == kContainerType && keys[k] == u"widget_index" && row[1] != u"false")
                        continue;
                    Check(type, r, row[0], keys[k], row[k + 2]);
                }
            }
        }
    }

    // The element of a stand event is pasted for every kind but Run and Program Control.
    void CheckStandEventElements()
    {
        const QString key = QStringLiteral("execute_elem");
        const CElementRows table = QueryElementRows(m_context, kStandEventType, {kName, key, QStringLiteral("event")});
        for (qsizetype r = 0; r < table.rows.size(); ++r) {
            const QStringList& row = table.rows[r];
            if (row[2] != StandEventKindText(STAND_EVENT_RUN)
                && row[2] != StandEventKindText(STAND_EVENT_PROGRAM_CONTROL))
                Check(kStandEventType, r, row[0], key, row[1]);
        }
    }

    // Only the keys a set action's kind writes are looked at: the others stay unused.
    void CheckSetActionValues()
    {
        const CElementRows table = QueryElementRows(m_context, kSetActionType, SetActionQueryKeys());
        for (qsizetype r = 0; r < table.rows.size(); ++r) {
            const QStringList& row = table.rows[r];
            const int kind = SetActionKindOfText(row[1]);
            if (!HasSetActionTable(kind))
                continue;
            for (const CSetActionKey& key : SetActionKinds()[kind].keys) {
                if (key.key)
                    Check(kSetActionType, r, row[0], Text(key.key), row[table.Column(Text(key.key))]);
            }
        }
    }

    // A text's table holds its anchor, computed from position, width and alignment: it must
    // fit the same field as the position.
    void CheckTextAnchors()
    {
        const CElementRows table = QueryElementRows(
            m_context, kTextType, {kName, QStringLiteral("alignment"), QStringLiteral("width"), QStringLiteral("x")});
        const CValueRule& position = *FindValueRule(kTextType, QStringLiteral("x"));
        for (const QStringList& row : table.rows) {
            uint32_t x = 0, y = 0;
            const bool named = m_context.FaultNoted(kTextType, row[0], QStringLiteral("x"))
                || m_context.FaultNoted(kTextType, row[0], QStringLiteral("width"))
                || m_context.FaultNoted(kTextType, row[0], QStringLiteral("alignment"));
            if (named || row[3].isEmpty() || Wtoi(row[3]) < 0
                || !GetTextAnchorXY(row[1], row[2], row[3], QStringLiteral("0"), x, y) || x <= position.range.max)
                continue;
            m_context.ReportFault(
                kTextType, row[0], QStringLiteral("x"),
                QStringLiteral("text %1 x \"%2\" with its width and alignment puts the text's "
                               "anchor at %3, outside %4 to %5!")
                    .arg(row[0], row[3], FormatInt(x), FormatInt(position.range.min), FormatInt(position.range.max)));
            m_safe = false;
        }
    }

    // The project's settings the header writes: every layer's width and height, written whether
    // the layer is on or not, and the frame rate.
    void CheckProjectSettings()
    {
        CMoxDoc& doc = m_context.Doc();
        QStringList keys;
        std::vector<const CValueRule*> rules;
        for (const CValueRule& rule : ValueRules()) {
            if (kProjectType == QStringView(rule.type)) {
                keys << Text(rule.key);
                rules.push_back(&rule);
            }
        }
        CMoxDoc::CValuePlaces places;
        doc.FindValuePlaces(kProjectType, kProjectType, keys, places);
        for (size_t k = 0; k < rules.size(); ++k) {
            const int32_t place = places.values[k];
            if (place == 0) {
                if (rules[k]->required) {
                    m_context.Report(MissingValueMessage(*rules[k], kProjectType));
                    m_safe = false;
                }
                continue;
            }
            const QString value = doc.ReadValueAt(place);
            const QString refusal = ValueRefusal(*rules[k], value);
            if (refusal.isEmpty())
                continue;
            m_context.Report(ValueRefusalMessage(*rules[k], kProjectType, value, refusal));
            m_safe = false;
        }
    }

    bool IsSafe() const { return m_safe; }

private:
    // Whether the element in row of type has the property key at all, empty or not.
    bool HasProperty(const QString& type, qsizetype row, const QString& key) const
    {
        const CElementRecords& records = m_context.ElementRecords(type);
        return row >= 0 && row < records.names.size() && records.At(row, records.Column(key)).exists;
    }

    void RefuseMissing(const QString& type, const QString& name, const QString& key)
    {
        m_context.ReportFault(type, name, key,
                              type + u' ' + name + QStringLiteral(" has no ") + key + QStringLiteral(" property!"));
        m_safe = false;
    }

    void Refuse(const CValueRule& rule, const QString& name, const QString& value)
    {
        const QString refusal = ValueRefusal(rule, value);
        if (refusal.isEmpty())
            return;
        m_context.ReportFault(Text(rule.type), name, Text(rule.key), ValueRefusalMessage(rule, name, value, refusal));
        m_safe = false;
    }

    void Refuse(const QString& type, const QString& name, const QString& key, const QString& value,
                const QString& refusal)
    {
        if (refusal.isEmpty())
            return;
        m_context.ReportFault(type, name, key, RefusalSentence(type + u' ' + name + u' ' + key, value, refusal));
        m_safe = false;
    }

    const CGenContext& m_context;
    bool m_safe = true;
};

} // namespace

bool IsPastedKeyChecked(const QString& type, const QString& key) { return FindValueRule(type, key) != nullptr; }

bool CheckValueSafety(const CGenContext& context)
{
    CValueChecker checker(context);
    checker.CheckNames();
    checker.CheckChoices();
    checker.CheckPlainTypes();
    checker.CheckStandEventElements();
    checker.CheckSetActionValues();
    checker.CheckProjectSettings();
    // After the values it is made of, leaving the texts whose own values were refused.
    checker.CheckTextAnchors();
    return checker.IsSafe();
}
