#include "codegen/LinkChecks.h"

#include "codegen/ActionDataKinds.h"
#include "codegen/ElementQueries.h"
#include "codegen/GenContext.h"
#include "model/ModelTypes.h"
#include "model/SchemaNames.h"

#include <QHash>

namespace {
// The types whose elements the files list, in the order of their collections' check.
const char* const kListedTypes[] = {"page",        "container",    "text",         "image",        "fill_rect", "font",
                                    "stand_event", "custom_event", "action_group", "timer_action", "set_action"};
// The types whose links the files write as child lists.
const char* const kLinkingTypes[] = {"page",         "container",    "stand_event",
                                     "custom_event", "action_group", "timer_action"};
} // namespace

bool CheckLinkedElements(const CGenContext& context)
{
    bool ok = true;
    // Per type, how often its collection lists each element.
    QHash<QString, QHash<QString, int>> listed;
    QHash<QString, QStringList> order; // per type, its elements in collection order
    for (const char* typeText : kListedTypes) {
        const QString type = QString::fromLatin1(typeText);
        QHash<QString, int>& counts = listed[type];
        const QStringList names = SelectElementNames(context, type);
        order.insert(type, names);
        for (const QString& name : names)
            ++counts[name];
        for (const QString& name : names) {
            const int count = counts.value(name);
            if (count > 1) {
                context.Report(QStringLiteral("The %1 \"%2\" is listed %3 times in the \"%4\" collection. Remove the "
                                              "extra entries.")
                                   .arg(type, name, QString::number(count), GetCollectionName(type)));
                counts[name] = 1; // reported once
                ok = false;
            }
        }
    }
    for (const char* typeText : kLinkingTypes) {
        const QString type = QString::fromLatin1(typeText);
        QStringList parents = order.value(type);
        parents.removeDuplicates();
        for (const QString& parent : parents) {
            QStringList children;
            context.RelationChildren(type, parent, children);
            for (const QString& child : children) {
                const QString childType = context.ElementType(child);
                if (childType.isEmpty()) {
                    context.Report(QStringLiteral("The %1 \"%2\" links \"%3\", which is no element of the project.")
                                       .arg(type, parent, child));
                    ok = false;
                } else if (listed.contains(childType) && !listed.value(childType).contains(child)) {
                    context.Report(QStringLiteral("The %1 \"%2\" links the %3 \"%4\", which is missing from the \"%5\" "
                                                  "collection.")
                                       .arg(type, parent, childType, child, GetCollectionName(childType)));
                    ok = false;
                }
            }
        }
    }
    // A stand event's element is named by its identifier too (Run and Program Control have none).
    const CElementRows events =
        QueryElementRows(context, kStandEventType, {kName, QStringLiteral("event"), QStringLiteral("execute_elem")});
    for (const QStringList& row : events.rows) {
        const bool hasElement =
            row[1] != StandEventKindText(STAND_EVENT_RUN) && row[1] != StandEventKindText(STAND_EVENT_PROGRAM_CONTROL);
        if (hasElement && !row[2].isEmpty() && context.ElementType(row[2]).isEmpty()) {
            context.Report(QStringLiteral("The stand_event \"%1\" names \"%2\", which is no element of the project.")
                               .arg(row[0], row[2]));
            ok = false;
        }
    }
    return ok;
}
