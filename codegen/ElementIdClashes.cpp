// Before any file is written: every element name must make C identifiers, no two of the names
// the files define may be one, and a called function must be none of them.

#include "codegen/ActionDataKinds.h"
#include "codegen/ElementIdHeader.h"
#include "codegen/ElementQueries.h"
#include "codegen/GeneratedNames.h"
#include "model/ReservedNames.h"
#include "model/ValueRules.h"
#include "model/MoxDoc.h"
#include "model/PropertyErrors.h"
#include "model/SchemaNames.h"

#include <QHash>
#include <QSet>

namespace {
QString Describe(const CGeneratedIdentifier& id) { return QStringLiteral("\"%1\" (%2)").arg(id.name, id.type); }

QString ElementKey(const QString& type, const QString& name) { return type + u'/' + name; }

class CClashChecker
{
public:
    explicit CClashChecker(const CGenContext& context) : m_context(context) {}

    // The names of elements that make no C identifier, reported; the others' names collected.
    void CollectElementNames()
    {
        for (const QString& type : NamedElementTypes()) {
            for (const QString& name : SelectElementNames(m_context, type)) {
                // An element without a name is named by the check of names against tags.
                if (name.isEmpty())
                    continue;
                if (!IsIdentifierText(name)) {
                    if (!m_unnamed.contains(ElementKey(type, name)))
                        m_context.Report(
                            QStringLiteral("The name \"%1\" (%2) is not a C identifier. Rename the element.")
                                .arg(name, type));
                    m_unnamed.insert(ElementKey(type, name));
                    m_ok = false;
                    continue;
                }
                // Two elements whose names differ only in case, or a font and a text of one
                // name, meet in the element identifiers.
                m_elementNames.push_back({ElementId(name), type, name});
                for (const QString& dataName : ElementDataNames(type, name))
                    m_elementNames.push_back({dataName, type, name});
                if (type == kFontType)
                    m_fonts << name;
            }
        }
    }

    void AddHeaderIdentifiers(const std::vector<CGeneratedIdentifier>& header)
    {
        for (const CGeneratedIdentifier& id : header) {
            if (!m_unnamed.contains(ElementKey(id.type, id.name)))
                m_identifiers.push_back(id);
        }
    }

    void AddFixedNames()
    {
        for (const QString& name : FixedGeneratedNames())
            m_identifiers.push_back({name, QString(), QString()});
    }

    // After the header's and the fixed names, so that a clash names those first.
    void AddElementNames() { m_identifiers.insert(m_identifiers.end(), m_elementNames.begin(), m_elementNames.end()); }

    void CheckClashes()
    {
        m_owners.reserve(qsizetype(m_identifiers.size()));
        for (const CGeneratedIdentifier& id : m_identifiers) {
            const auto found = m_owners.constFind(id.identifier);
            if (found == m_owners.constEnd())
                m_owners.insert(id.identifier, id);
            else
                ReportClash(found.value(), id);
        }
        CheckGlyphArrays();
    }

    // A called function is declared by the files: no name the files define. What it must be
    // alone (an identifier that is no keyword and no name C or the engine keeps) the value
    // rules judge.
    void CheckCalledFunctions()
    {
        const QString key = QStringLiteral("call_function");
        const CValueRule& rule = *FindValueRule(kSetActionType, key);
        const CElementRows table =
            QueryElementRows(m_context, kSetActionType, {kName, QStringLiteral("elem_type"), key});
        for (const QStringList& row : table.rows) {
            const QString& function = row[2];
            if (SetActionKindOfText(row[1]) != SET_ACTION_CALL_FUNC || !ValueRefusal(rule, function).isEmpty()
                || !(m_owners.contains(function) || IsGlyphArray(function)))
                continue;
            m_context.Report(RefusalSentence(kSetActionType + u' ' + row[0] + u' ' + key, function,
                                             QStringLiteral("is a name the generated files define!")));
            m_ok = false;
        }
    }

    bool IsOk() const { return m_ok; }

private:
    void ReportClash(const CGeneratedIdentifier& first, const CGeneratedIdentifier& id)
    {
        if (first.type == id.type && first.name == id.name)
            return;
        const CGeneratedIdentifier& element = first.name.isEmpty() ? id : first;
        const CGeneratedIdentifier& other = first.name.isEmpty() ? first : id;
        const QString pair = element.type + QLatin1Char('/') + element.name + QLatin1Char('|') + other.type
            + QLatin1Char('/') + other.name;
        if (m_reportedPairs.contains(pair))
            return;
        m_reportedPairs.insert(pair);
        m_ok = false;
        if (other.name.isEmpty() && IsEngineName(id.identifier))
            m_context.Report(QStringLiteral("The name %1 gives the identifier %2, a name the engine's header "
                                            "hmi_engine.h defines. Rename the element.")
                                 .arg(Describe(element), id.identifier));
        else if (other.name.isEmpty())
            m_context.Report(QStringLiteral("The name %1 gives the identifier %2, which the generated files already "
                                            "use. Rename the element.")
                                 .arg(Describe(element), id.identifier));
        else
            m_context.Report(QStringLiteral("The names %1 and %2 both give the identifier %3 in the generated files. "
                                            "Rename one of them.")
                                 .arg(Describe(element), Describe(other), id.identifier));
    }

    // The font whose glyph arrays ("hmi_<font>_bitmap_<code>") include name; empty for none.
    QString GlyphArrayFont(const QString& name) const
    {
        for (const QString& font : m_fonts) {
            const QString stem = FontGlyphStem(font);
            if (!name.startsWith(stem) || name.size() == stem.size())
                continue;
            bool digits = true;
            for (qsizetype i = stem.size(); i < name.size() && digits; ++i)
                digits = name[i] >= u'0' && name[i] <= u'9';
            if (digits)
                return font;
        }
        return QString();
    }
    bool IsGlyphArray(const QString& name) const { return !GlyphArrayFont(name).isEmpty(); }

    void CheckGlyphArrays()
    {
        if (m_fonts.isEmpty())
            return;
        for (const CGeneratedIdentifier& id : m_identifiers) {
            const QString font = GlyphArrayFont(id.identifier);
            if (!font.isEmpty())
                ReportClash({id.identifier, kFontType, font}, id);
        }
    }

    const CGenContext& m_context;
    std::vector<CGeneratedIdentifier> m_identifiers;
    std::vector<CGeneratedIdentifier> m_elementNames;
    QHash<QString, CGeneratedIdentifier> m_owners;
    QSet<QString> m_unnamed; // type/name of the elements whose names make no identifier
    QSet<QString> m_reportedPairs;
    QStringList m_fonts;
    bool m_ok = true;
};
} // namespace

bool CheckIdentifierClashes(const CGenContext& context)
{
    CElementIdWriter writer(context);
    QString scratch;
    writer.WriteElementIdHeader(scratch);
    return CheckIdentifierClashes(context, writer.GetIdentifiers());
}

bool CheckIdentifierClashes(const CGenContext& context, const std::vector<CGeneratedIdentifier>& headerIdentifiers)
{
    CClashChecker checker(context);
    checker.CollectElementNames();
    checker.AddHeaderIdentifiers(headerIdentifiers);
    checker.AddFixedNames();
    checker.AddElementNames();
    checker.CheckClashes();
    checker.CheckCalledFunctions();
    return checker.IsOk();
}
