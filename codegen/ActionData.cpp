// The body of hmi_action_data.dac, its child lists, the stand-event targets, the relative
// tables and the summary tables of events and actions.

#include "codegen/ActionData.h"

#include "codegen/ActionDataKinds.h"
#include "codegen/ActionDataText.h"
#include "codegen/ElementQueries.h"
#include "codegen/TextFormat.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "platform/TextUtil.h"

#include <array>

namespace {

// Writes the action-data part of generated C source: set-action tables, timer-action child lists
// and tables, event resource tables per group, and summary tables that tie them together.
// WriteActionData calls the writers in a fixed order. Each appends to one output string and folds
// its result into the combined one, so every table is still written after a failure. Set-action
// and stand-event rows are queried once per write and cached. Set actions whose kind has no table
// are collected first and dropped from every child list. kGroups is looked up by group value
// directly and supplies names, macros and tables.
struct CGroupInfo
{
    const char16_t* collection;
    const char16_t* elementType;
    const char16_t* countMacro;
    const char* summaryTable;
    const char* relativeTable;
};

// The timer entry has no count macro or tables. IsEventGroup keeps it out of the relative and
// summary writers, so only its collection and element type are used.
const std::array<CGroupInfo, 4> kGroups = {{
    {u"timer_actions", u"timer_action", u"", "", ""},
    {u"stand_events", u"stand_event", u"HMI_EVENT_STAND_NUMBER", kHmiStandEventTable, kHmiStandEventRelativeTable},
    {u"custom_events", u"custom_event", u"HMI_EVENT_CUSTOM_NUMBER", kHmiCustomEventTable, kHmiCustomEventRelativeTable},
    {u"action_groups", u"action_group", u"HMI_ACTION_GROUP_NUMBER", kHmiActionGroupTable, kHmiActionGroupRelativeTable},
}};

// The groups with a count macro and summary table of their own.
bool IsEventGroup(int group) { return group >= GROUP_STAND_EVENTS && group <= GROUP_ACTION_GROUPS; }

QString EmptyNameMessage(const QString& name) { return name + QStringLiteral(" child is a empty name"); }

// Blanks, tabs and line ends at both ends.
QString TrimName(const QString& name)
{
    // Trims from both ends, so "  a\t" becomes "a" and an all-blank name becomes empty.
    qsizetype begin = 0, end = name.size();
    const auto isSpace = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (begin < end && isSpace(name[begin]))
        ++begin;
    while (end > begin && isSpace(name[end - 1]))
        --end;
    return name.mid(begin, end - begin);
}

} // namespace

// Opens a constant array declaration with no given size, followed by "{" and CRLF. It is closed by
// TableEnd.
QString FormatConstTableStart(const QString& type, const QString& name)
{
    return FormatArrayDeclaration(QString(), true, type, true, name, {QString()}, true, true) + QStringLiteral("{\r\n");
}

QString TableEnd() { return QStringLiteral("};") + kCrlf; }

// For each member, writes an #if MACRO>0 block that gives the table name or NULL, then wraps the
// whole array in WrapCountSection under condition. Every member except the last gets a comma, so
// two members give "A," then "B". The member whose index equals tabbedEndif gets a tab after its
// #endif.
QString FormatSummaryTable(const QString& condition, const QString& type, const QString& name,
                           std::initializer_list<SummaryMember> members, int tabbedEndif)
{
    QString out = QStringLiteral("static ") + type + QStringLiteral(" const ") + name + QStringLiteral("[]=") + kCrlf;
    out += QStringLiteral("{\r\n\t{\r\n");
    int index = 0;
    for (const auto& [macro, table] : members) {
        const QString comma = index + 1 < int(members.size()) ? QStringLiteral(",") : QString();
        out += QStringLiteral("\t\t#if ") + QLatin1String(macro) + QStringLiteral(">0") + kCrlf;
        out += QStringLiteral("\t\t\t") + QLatin1String(table) + comma + kCrlf;
        out += QStringLiteral("\t\t#else") + kCrlf;
        out += QStringLiteral("\t\t\tNULL") + comma + kCrlf;
        out += QStringLiteral("\t\t#endif") + (index == tabbedEndif ? QStringLiteral("\t") : QString()) + kCrlf;
        ++index;
    }
    out += QStringLiteral("\t}\r\n};\r\n\r\n");
    return WrapCountSection(condition, out);
}

// The caches are reset so that each call queries again. Unidentified set actions are collected
// before any child list is written, because GetIdentifiedChildren filters on them.
bool CActionDataWriter::WriteActionData(QString& out)
{
    m_setActions.reset();
    m_standEvents.reset();
    CollectUnidentifiedSetActions();
    bool ok = true;
    // The writer call sits on the left of &&, so every writer runs even after an earlier one has
    // failed.
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12})
        ok = WriteSetActionKindTable(out, kind) && ok;
    ok = WriteSetActionPropTable(out) && ok;
    ok = WriteSetActionTable(out) && ok;
    out += FormatCommentLine(QStringLiteral("/*Timer action container  "));
    ok = WriteChildLists(out, GROUP_TIMER_ACTIONS) && ok;
    for (int kind : {TIMER_ACTION_REPEAT, TIMER_ACTION_ONE_TIME, TIMER_ACTION_DURATION})
        ok = WriteTimerActionKind(out, kind) && ok;
    ok = WriteTimerActionTable(out) && ok;
    ok = WriteActionTable(out) && ok;
    for (int group : {GROUP_ACTION_GROUPS, GROUP_CUSTOM_EVENTS, GROUP_STAND_EVENTS})
        ok = WriteEventResTable(out, group) && ok;
    ok = WriteEventTable(out) && ok;
    ok = WriteEventActionTable(out) && ok;
    return ok;
}

// Queried on first use after a reset. Row column 0 is the name and column 1 is the kind text.
const CElementRows& CActionDataWriter::SetActionRows()
{
    if (!m_setActions)
        m_setActions = QueryElementRows(m_context, kSetActionType, SetActionQueryKeys());
    return *m_setActions;
}

// Each row holds name, event and execute_elem in columns 0, 1 and 2.
const CElementRows& CActionDataWriter::StandEventRows()
{
    if (!m_standEvents)
        m_standEvents = QueryElementRows(m_context, kStandEventType,
                                         {kName, QStringLiteral("event"), QStringLiteral("execute_elem")});
    return *m_standEvents;
}

// Keeps rows whose event text equals the kind's text exactly, in row order. Either output list may
// be null, in which case it is skipped.
void CActionDataWriter::SelectStandEvents(int kind, QStringList* names, QStringList* elements)
{
    const QString text = StandEventKindText(kind);
    for (const QStringList& row : StandEventRows().rows) {
        if (row[1] != text)
            continue;
        if (names)
            *names << row[0];
        if (elements)
            *elements << row[2];
    }
}

void CActionDataWriter::CollectUnidentifiedSetActions()
{
    m_unidentifiedSetActions.clear();
    for (const QStringList& row : SetActionRows().rows) {
        if (!HasSetActionTable(SetActionKindOfText(row[1])))
            m_unidentifiedSetActions.insert(row[0]);
    }
}

// Returns false only when the relation lookup fails. After filtering, the list can be empty.
bool CActionDataWriter::GetIdentifiedChildren(const QString& type, const QString& name, QStringList& children)
{
    if (!m_context.RelationChildren(type, name, children))
        return false;
    children.removeIf([&](const QString& child) { return m_unidentifiedSetActions.contains(child); });
    return true;
}

// For each member of the group's collection, writes a table named after the trimmed name that
// lists the ElementIds of its identified children. A missing collection writes nothing and still
// succeeds. Members with an empty trimmed name are reported. Members whose lookup fails or that
// have no children are skipped without a message. An empty child name is reported under the
// parent's name and stops that list, and the table is closed with the ids gathered so far.
bool CActionDataWriter::WriteChildLists(QString& out, int group)
{
    if (group < GROUP_TIMER_ACTIONS || group > GROUP_ACTION_GROUPS)
        return false;
    const CGroupInfo& info = kGroups[group];
    QStringList names;
    if (!m_context.RelationChildren(Text(info.collection), Text(info.collection), names))
        return true;
    bool ok = true;
    for (const QString& name : names) {
        const QString trimmed = TrimName(name);
        if (trimmed.isEmpty()) {
            m_context.Report(EmptyNameMessage(name));
            ok = false;
            continue;
        }
        QStringList children;
        if (!GetIdentifiedChildren(Text(info.elementType), name, children) || children.isEmpty())
            continue;
        out += FormatConstTableStart(QStringLiteral("HMI_OBJECT_PROP_STR"), ChildListName(trimmed));
        QStringList ids;
        bool emptyChild = false;
        for (const QString& child : children) {
            const QString trimmedChild = TrimName(child);
            if (trimmedChild.isEmpty()) {
                m_context.Report(EmptyNameMessage(name));
                emptyChild = true;
                break;
            }
            ids << ElementId(trimmedChild);
        }
        out += WriteInitializerRows(ids, 1, 1, true, true) + TableEnd();
        ok = ok && !emptyChild;
    }
    return ok;
}

// An empty name or a failed lookup counts as 0. Children are filtered the same way as in the child
// lists.
int CActionDataWriter::CountRelationChildren(const QString& name, const QString& type)
{
    if (name.isEmpty())
        return 0;
    QStringList children;
    return GetIdentifiedChildren(type, name, children) ? int(children.size()) : 0;
}

// Appends one target for each stand event of this kind. Kinds run and program control take
// HMI_NB_ELEMENTS. Page on and page off must name a page. An event with an empty or wrong element
// adds no target and makes the result false. Messages already noted by the context are not
// repeated. An out-of-range kind returns false and appends nothing.
bool CActionDataWriter::GetStandEventTargets(int kind, QStringList& targets)
{
    if (kind < 0 || kind >= STAND_EVENT_KIND_COUNT)
        return false;
    QStringList names, elements;
    SelectStandEvents(kind, &names, &elements);
    const bool hasElement = kind != STAND_EVENT_RUN && kind != STAND_EVENT_PROGRAM_CONTROL;
    const bool needsPage = kind == STAND_EVENT_PAGE_ON || kind == STAND_EVENT_PAGE_OFF;
    bool ok = true;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& element = elements[i];
        const QString& name = names[i];
        if (!hasElement) {
            targets << QStringLiteral("HMI_NB_ELEMENTS");
            continue;
        }
        // A fault of the element a check before the build named is not named again.
        const bool named = m_context.FaultNoted(kStandEventType, name, QStringLiteral("execute_elem"));
        if (element.isEmpty()) {
            if (!named)
                m_context.Report(QStringLiteral("Stand event ") + name + QStringLiteral(" Select element is empty!"));
            ok = false;
        } else if (needsPage && m_context.ElementType(element) != kPageType) {
            if (!named)
                m_context.Report(QStringLiteral("Stand event ") + name
                                 + QStringLiteral(" Select element is not a page!"));
            ok = false;
        } else {
            targets << ElementId(element);
        }
    }
    return ok;
}

// Targets of all kinds go into one table in kStandEventOrder order. The table is written even when
// some kinds failed.
bool CActionDataWriter::WriteStandEventPropTable(QString& out)
{
    QStringList targets;
    bool ok = true;
    for (int kind : kStandEventOrder)
        ok = GetStandEventTargets(kind, targets) && ok;
    out +=
        FormatConstTableStart(QStringLiteral("HMI_STAND_EVENT_PROP_STR"), QLatin1StringView(kHmiStandEventPropTable));
    out += WriteInitializerRows(targets, 1, 1, true, true) + TableEnd();
    return ok;
}

// Stand event names are gathered in the same kStandEventOrder order the prop table uses, so they
// are always found. The other groups read their collection, and a missing one is reported and
// returns false.
bool CActionDataWriter::WriteRelativeTable(QString& out, int group)
{
    if (!IsEventGroup(group))
        return false;
    const CGroupInfo& info = kGroups[group];
    QStringList names;
    bool found = true;
    if (group == GROUP_STAND_EVENTS) {
        for (int kind : kStandEventOrder)
            SelectStandEvents(kind, &names, nullptr);
    } else {
        found = m_context.RelationChildren(Text(info.collection), Text(info.collection), names);
    }
    if (!found) {
        m_context.Report(QStringLiteral("The project has no ") + Text(info.collection)
                         + QStringLiteral(" collection!"));
        return false;
    }
    out += FormatRelativeTable(Text(info.relativeTable), names, Text(info.elementType));
    return true;
}

// Writes two items per name: the child count, then the child list name, or NULL when the count is
// 0. For example, three children give "3" and the list name, while none give "0" and "NULL". An
// empty name list returns an empty string.
QString CActionDataWriter::FormatRelativeTable(const QString& table, const QStringList& names, const QString& type)
{
    if (names.isEmpty())
        return QString();
    QStringList items;
    for (const QString& name : names) {
        const int count = CountRelationChildren(name, type);
        items << FormatInt(count) << (count ? ChildListName(name) : QStringLiteral("NULL"));
    }
    return FormatConstTableStart(QStringLiteral("HMI_OBJECT_TABLE_STR"), table)
        + WriteInitializerRows(items, 1, 2, true, true) + TableEnd();
}

// The body holds the group's child lists, the prop table for stand events, the relative table, and
// then a one-row summary. That summary's first field is the cast prop table for stand events and 0
// otherwise. Everything sits under the group's count macro.
bool CActionDataWriter::WriteEventResTable(QString& out, int group)
{
    if (!IsEventGroup(group))
        return false;
    const CGroupInfo& info = kGroups[group];
    QString body;
    bool ok = WriteChildLists(body, group);
    if (group == GROUP_STAND_EVENTS)
        ok = WriteStandEventPropTable(body) && ok;
    ok = WriteRelativeTable(body, group) && ok;
    const QString first =
        group == GROUP_STAND_EVENTS ? QStringLiteral("(void *)") + Text(kHmiStandEventPropTable) : QStringLiteral("0");
    body += QStringLiteral("static HMI_EVENT_ACTION_RES_STR const ") + Text(info.summaryTable) + QStringLiteral("[]=")
        + kCrlf;
    body += QStringLiteral("{\r\n\t{\r\n");
    body += QStringLiteral("\t\t") + first + QStringLiteral(",\r\n");
    body += QStringLiteral("\t\t") + Text(info.relativeTable) + kCrlf;
    body += QStringLiteral("\t}\r\n};\r\n");
    out += WrapCountSection(Text(info.countMacro), body);
    return ok;
}

// Always returns true. It only emits the fixed timer and set action summary.
bool CActionDataWriter::WriteActionTable(QString& out)
{
    out += FormatSummaryTable(
        QStringLiteral("HMI_ALL_ACTION_NUMBER"), QStringLiteral("HMI_ACTION_STR"), QLatin1StringView(kHmiActionTable),
        {{"HMI_TIMER_ACTION_NUMBER", kHmiTimerActionTable}, {"HMI_SET_ACTION_NUMBER", kHmiSetActionTable}});
    return true;
}

// Always returns true. It only emits the fixed stand and custom event summary.
bool CActionDataWriter::WriteEventTable(QString& out)
{
    out += FormatSummaryTable(
        QStringLiteral("HMI_ALL_EVENT_NUMBER"), QStringLiteral("HMI_EVENT_STR"), QLatin1StringView(kHmiEventTable),
        {{"HMI_EVENT_STAND_NUMBER", kHmiStandEventTable}, {"HMI_EVENT_CUSTOM_NUMBER", kHmiCustomEventTable}});
    return true;
}

bool CActionDataWriter::WriteEventActionTable(QString& out)
{
    // The condition is the sum of all three counts, and the members appear in the order events,
    // action groups, actions.
    out += FormatSummaryTable(QStringLiteral("(HMI_ALL_EVENT_NUMBER+HMI_ALL_ACTION_NUMBER+HMI_ACTION_GROUP_NUMBER)"),
                              QStringLiteral("HMI_EVENT_ACTION_STR"), QLatin1StringView(kHmiEventActionTable),
                              {{"HMI_ALL_EVENT_NUMBER", kHmiEventTable},
                               {"HMI_ACTION_GROUP_NUMBER", kHmiActionGroupTable},
                               {"HMI_ALL_ACTION_NUMBER", kHmiActionTable}});
    return true;
}
