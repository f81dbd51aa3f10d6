#include "codegen/ValueSafety.h"

#include "codegen/ActionDataKinds.h"
#include "codegen/ActionDataText.h"
#include "codegen/GenContext.h"
#include "model/MoxDoc.h"
#include "model/PropertyErrors.h"
#include "model/SchemaNames.h"
#include "platform/TextUtil.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace {

// Properties of the screen elements that the data files copy as numbers.
struct CNumberKeys
{
    const char16_t* type;
    std::array<const char16_t*, 5> keys; // unused entries are null
};
const CNumberKeys kElementNumberKeys[] = {
    {u"page", {u"x", u"y", u"width", u"height", u"priority"}},
    {u"container", {u"x", u"y", u"width", u"height"}},
    {u"text", {u"x", u"y", u"width", u"height"}},
    {u"image", {u"x", u"y", u"width", u"height"}},
    {u"fill_rect", {u"x", u"y", u"width", u"height"}},
};
const char16_t* const kTimerFloatKeys[] = {u"start", u"duration"};

struct CPastedCheck
{
    PastedValue pasted;
    bool (*accepts)(const QString&);
    const char16_t* refusal;
};

const CPastedCheck kPastedChecks[] = {
    {PastedValue::Integer, &IsIntText, u"is not a number!"},
    {PastedValue::Identifier, &IsIdentifierText, u"is not a C identifier!"},
    {PastedValue::Boolean, [](const QString& text) { return text == u"true" || text == u"false"; },
     u"is not true or false!"},
    {PastedValue::Rendered, [](const QString&) { return true; }, u""},
};

class CValueChecker
{
public:
    explicit CValueChecker(const CGenContext& context) : m_context(context) {}

    void Check(const QString& type, const QString& name, const QString& key, const QString& value,
               bool (*accepts)(const QString&), const char16_t* refusal)
    {
        if (value.isEmpty() || accepts(value))
            return;
        m_context.Report(type + u' ' + name + u' ' + key + QStringLiteral(" \"") + value + QStringLiteral("\" ")
                         + QString::fromUtf16(refusal));
        m_safe = false;
    }

    void Check(const QString& type, const QString& name, const QString& key, const QString& value, PastedValue pasted)
    {
        for (const CPastedCheck& check : kPastedChecks) {
            if (check.pasted == pasted)
                Check(type, name, key, value, check.accepts, check.refusal);
        }
    }

    // Queries name and keys of the elements of type that pass filters; calls check per value.
    template <typename CheckValue>
    void ForEachValue(const QString& type, const QStringList& keys, const QStringList& filters, CheckValue check)
    {
        QStringList values;
        m_context.SelectElements(type, QStringList{kName} + keys, filters, values);
        const qsizetype width = keys.size() + 1;
        for (qsizetype row = 0; row + width <= values.size(); row += width) {
            for (qsizetype k = 0; k < keys.size(); ++k)
                check(values[row], k, values[row + 1 + k]);
        }
    }

    void CheckElementNumbers()
    {
        for (const CNumberKeys& numbers : kElementNumberKeys) {
            const QString type = Text(numbers.type);
            QStringList keys;
            for (const char16_t* key : numbers.keys) {
                if (key)
                    keys << Text(key);
            }
            ForEachValue(type, keys, {}, [&](const QString& name, qsizetype k, const QString& value) {
                Check(type, name, keys[k], value, &IsIntText, u"is not a number!");
            });
        }
    }

    void CheckTimerFloats()
    {
        QStringList keys;
        for (const char16_t* key : kTimerFloatKeys)
            keys << QString::fromUtf16(key);
        ForEachValue(kTimerActionType, keys, {}, [&](const QString& name, qsizetype k, const QString& value) {
            Check(kTimerActionType, name, keys[k], value, &IsFiniteFloatText, u"is not a finite number!");
        });
    }

    // The element of a stand event is pasted for every kind but Run and Program Control.
    void CheckStandEventElements()
    {
        const QStringList keys = {QStringLiteral("execute_elem"), QStringLiteral("event")};
        QStringList values;
        m_context.SelectElements(kStandEventType, QStringList{kName} + keys, {}, values);
        for (qsizetype row = 0; row + 3 <= values.size(); row += 3) {
            if (values[row + 2] != u"Run" && values[row + 2] != u"Program Control")
                Check(kStandEventType, values[row], keys[0], values[row + 1], PastedValue::Identifier);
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
                    Check(kSetActionType, row[0], Text(key.key), row[table.Column(Text(key.key))], key.pasted);
            }
        }
    }

    bool IsSafe() const { return m_safe; }

private:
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

bool CheckValueSafety(const CGenContext& context)
{
    CValueChecker checker(context);
    checker.CheckElementNumbers();
    checker.CheckTimerFloats();
    checker.CheckStandEventElements();
    checker.CheckSetActionValues();
    return checker.IsSafe();
}
