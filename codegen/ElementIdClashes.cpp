#include "codegen/ElementIdHeader.h"
#include "codegen/ElementQueries.h"
#include "model/MoxDoc.h"
#include "platform/TextUtil.h"

#include <QHash>
#include <QSet>

namespace {
// Every type whose elements the generated files name.
const char* const kNamedTypes[] = {"page",        "container",    "text",         "image",        "fill_rect", "font",
                                   "stand_event", "custom_event", "action_group", "timer_action", "set_action"};

// Names the generated files define besides the element-ID header's own.
const char* const kFileMacros[] = {"HMI_ENGINE_C", "EXTERN", "HMI_ELEMENT_ID_H", "HMI_ACTION_DATA",
                                   "HMI_APPLICATION_DATA_C"};

QString Describe(const CGeneratedIdentifier& id) { return QStringLiteral("\"%1\" (%2)").arg(id.name, id.type); }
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
    std::vector<CGeneratedIdentifier> identifiers = headerIdentifiers;
    for (const char* macro : kFileMacros)
        identifiers.push_back({QString::fromLatin1(macro), QString(), QString()});
    // Every element also gives tables named after it in the data files: two elements whose
    // names differ only in case, or a font and a text of one name, meet there.
    for (const char* type : kNamedTypes) {
        for (const QString& name : SelectElementNames(context, QString::fromLatin1(type)))
            identifiers.push_back({ToUpperAscii(QStringLiteral("HMI_") + name), QString::fromLatin1(type), name});
    }

    QHash<QString, CGeneratedIdentifier> owners;
    owners.reserve(qsizetype(identifiers.size()));
    QSet<QString> reportedPairs;
    bool ok = true;
    for (const CGeneratedIdentifier& id : identifiers) {
        const auto found = owners.constFind(id.identifier);
        if (found == owners.constEnd()) {
            owners.insert(id.identifier, id);
            continue;
        }
        const CGeneratedIdentifier& first = found.value();
        if (first.type == id.type && first.name == id.name)
            continue;
        const CGeneratedIdentifier& element = first.name.isEmpty() ? id : first;
        const CGeneratedIdentifier& other = first.name.isEmpty() ? first : id;
        const QString pair = element.type + QLatin1Char('/') + element.name + QLatin1Char('|') + other.type
            + QLatin1Char('/') + other.name;
        if (reportedPairs.contains(pair))
            continue;
        reportedPairs.insert(pair);
        ok = false;
        if (other.name.isEmpty())
            context.Report(QStringLiteral("The name %1 gives the identifier %2, which the generated files already "
                                          "use. Rename the element.")
                               .arg(Describe(element), id.identifier));
        else
            context.Report(QStringLiteral("The names %1 and %2 both give the identifier %3 in the generated files. "
                                          "Rename one of them.")
                               .arg(Describe(element), Describe(other), id.identifier));
    }
    return ok;
}
