#include "codegen/ValueSafety.h"

#include "codegen/ActionDataKinds.h"
#include "codegen/ActionDataText.h"
#include "codegen/ElementQueries.h"
#include "codegen/GenContext.h"
#include "model/MoxDoc.h"
#include "model/PropertyErrors.h"
#include "model/SchemaNames.h"
#include "model/ValueRules.h"

#include <algorithm>
#include <cstdint>

namespace {

class CValueChecker
{
public:
    explicit CValueChecker(const CGenContext& context) : m_context(context) { m_context.Doc().GetFontNames(m_fonts); }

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
            if (!rule->selects && !rule->mayLack)
                RefuseMissing(*rule, name);
            return;
        }
        if (rule->kind == CValueKind::Font) {
            CheckFont(*rule, row, name, value);
            return;
        }
        QStringList children;
        if (rule->kind == CValueKind::ChildIndex)
            m_context.RelationChildren(type, name, children);
        Refuse(*rule, name, value, ValueRefusal(*rule, value, children));
    }

    // A font stored as its position is judged by it, which the readers may take for another; one
    // of no such kind by the name read. A project without fonts reads every such position as no
    // font, which the writers name.
    void CheckFont(const CValueRule& rule, qsizetype row, const QString& name, const QString& value)
    {
        if (value.isEmpty() && m_fonts.isEmpty())
            return;
        const CElementRecords& records = m_context.ElementRecords(QString::fromUtf16(rule.type));
        const CPropertyRecord& property = records.At(row, records.Column(QString::fromUtf16(rule.key)));
        if (property.kind == u"comboFontID")
            RefuseStoredChoice(rule, name, property.stored, m_fonts);
        else
            Refuse(rule, name, value, ValueRefusal(rule, value, m_fonts));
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

    // Every element's switches and choices, each as the writers' selections read it. A choice of
    // its own options is judged by the position stored, which the readers may take for another.
    void CheckSelections()
    {
        QStringList layers;
        m_context.Doc().GetEnabledLayers(layers);
        for (const CValueRule& rule : ValueRules()) {
            if (!rule.selects)
                continue;
            const QString type = Text(rule.type);
            const QString key = Text(rule.key);
            const CElementRecords& records = m_context.ElementRecords(type);
            const qsizetype column = records.Column(key);
            for (qsizetype row = 0; row < records.names.size(); ++row) {
                const CPropertyRecord& property = records.At(row, column);
                if (!property.exists) {
                    RefuseMissing(rule, records.names[row]);
                    continue;
                }
                if (rule.kind == CValueKind::Layer || rule.kind == CValueKind::Option)
                    RefuseStoredChoice(rule, records.names[row], property.stored,
                                       rule.kind == CValueKind::Layer ? layers : property.options);
                else
                    Refuse(rule, records.names[row], property.mapped, ValueRefusal(rule, property.mapped));
            }
        }
    }

    // Every element's values but the project's settings, each while its element's choices have
    // the writers read it.
    void CheckElementValues()
    {
        QStringList types;
        for (const CValueRule& rule : ValueRules()) {
            const QString type = Text(rule.type);
            if (!rule.selects && type != kProjectType && !types.contains(type))
                types << type;
        }
        for (const QString& type : types) {
            QStringList keys;
            for (const CValueRule& rule : ValueRules()) {
                if (!rule.selects && type == QStringView(rule.type))
                    keys << Text(rule.key);
            }
            // Each key's value in column k + 1, the choice deciding whether it is read after them.
            QStringList queried = QStringList{kName} + keys;
            QList<qsizetype> choices;
            for (const QString& key : keys) {
                const QString choice = ReadingChoice(type, key);
                if (!choice.isEmpty() && !queried.contains(choice))
                    queried << choice;
                choices << (choice.isEmpty() ? -1 : queried.indexOf(choice));
            }
            const CElementRows table = QueryElementRows(m_context, type, queried);
            for (qsizetype r = 0; r < table.rows.size(); ++r) {
                const QStringList& row = table.rows[r];
                for (qsizetype k = 0; k < keys.size(); ++k) {
                    if (choices[k] < 0 || IsValueRead(type, keys[k], row[choices[k]]))
                        Check(type, r, row[0], keys[k], row[k + 1]);
                }
            }
        }
    }

    // A text's table holds its anchor, computed from position, width and alignment: it must
    // fit the same field as the position.
    void CheckTextAnchors()
    {
        QStringList keys;
        for (const char16_t* key : kTextAnchorKeys)
            keys << Text(key);
        const CElementRows table = QueryElementRows(m_context, kTextType, QStringList{kName} + keys);
        for (const QStringList& row : table.rows) {
            if (std::any_of(keys.begin(), keys.end(),
                            [&](const QString& key) { return m_context.FaultNoted(kTextType, row[0], key); }))
                continue;
            const QString refusal = TextAnchorRefusal(row[0], row[1], row[2], row[3]);
            if (refusal.isEmpty())
                continue;
            // The fault is the position's, the value the anchor is placed from.
            m_context.ReportFault(kTextType, row[0], keys.last(), refusal);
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
        m_context.ReportFault(type, name, key, MissingValueMessage(type, name, key));
        m_safe = false;
    }

    void RefuseMissing(const CValueRule& rule, const QString& name)
    {
        m_context.ReportFault(Text(rule.type), name, Text(rule.key), MissingValueMessage(rule, name));
        m_safe = false;
    }

    void Refuse(const CValueRule& rule, const QString& name, const QString& value, const QString& refusal)
    {
        if (refusal.isEmpty())
            return;
        m_context.ReportFault(Text(rule.type), name, Text(rule.key), ValueRefusalMessage(rule, name, value, refusal));
        m_safe = false;
    }

    // A choice that names an option is shown as that option, one that names none as stored: the
    // index no option has.
    void RefuseStoredChoice(const CValueRule& rule, const QString& name, const QString& stored,
                            const QStringList& options)
    {
        const qsizetype position = StoredChoicePosition(stored, options);
        Refuse(rule, name, position >= 0 ? options[position] : stored, StoredChoiceRefusal(rule, stored, options));
    }

    const CGenContext& m_context;
    QStringList m_fonts;
    bool m_safe = true;
};

} // namespace

bool IsPastedKeyChecked(const QString& type, const QString& key) { return FindValueRule(type, key) != nullptr; }

bool CheckValueSafety(const CGenContext& context)
{
    CValueChecker checker(context);
    checker.CheckNames();
    checker.CheckSelections();
    checker.CheckElementValues();
    checker.CheckProjectSettings();
    // After the values it is made of, leaving the texts whose own values were refused.
    checker.CheckTextAnchors();
    return checker.IsSafe();
}
