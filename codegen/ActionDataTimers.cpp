// The timer-action section of hmi_action_data.dac: per kind the start values, the elapsed
// times the engine counts in, and the tables that join them.

#include "codegen/ActionData.h"

#include "codegen/ActionDataText.h"
#include "codegen/ElementQueries.h"
#include "codegen/TextFormat.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "platform/TextUtil.h"

#include <array>

namespace {

// The C names of one timer kind's tables. Duration timers have a struct start table; the other
// kinds keep a float_32 per timer.
struct CTimerKindInfo
{
    const char16_t* countMacro;
    const char* startName;
    const char16_t* startType;
    const char* elapseName;
    const char* propName;
    const char16_t* propType;
    const char* relativeName;
    const char* resourceName;
};

// Indexed by TIMER_ACTION_KIND.
const std::array<CTimerKindInfo, 3> kTimerKinds = {{
    {u"HMI_TIMER_ACTION_ONETIME_NUMBER", kHmiOnetimeStartProp, u"float_32", kHmiOnetimeElapseProp,
     kHmiTimerActionOnetimeProp, u"HMI_REPEAT_ONETIME_PROP_STR", kHmiTimerActionOnetimeRelative,
     kHmiTimerActionOnetimeTable},
    {u"HMI_TIMER_ACTION_REPEAT_NUMBER", kHmiRepeatStartProp, u"float_32", kHmiRepeatElapseProp,
     kHmiTimerActionRepeatProp, u"HMI_REPEAT_ONETIME_PROP_STR", kHmiTimerActionRepeatRelative,
     kHmiTimerActionRepeatTable},
    {u"HMI_TIMER_ACTION_DURATION_NUMBER", kHmiDurationStaticProp, u"HMI_DURATION_STATIC_PROP_STR",
     kHmiDurationElapseProp, kHmiTimerActionDurationProp, u"HMI_DURATION_PROP_STR", kHmiTimerActionDurationRelative,
     kHmiTimerActionDurationTable},
}};

// Kinds 0 to 2, the indices of kTimerKinds.
bool IsTimerKind(int kind) { return kind >= 0 && kind < int(kTimerKinds.size()); }

} // namespace

bool CActionDataWriter::WriteTimerActionKind(QString& out, int kind)
{
    if (!IsTimerKind(kind))
        return false;
    QString body;
    int count = 0;
    // count from the start table sizes the elapse array, so this call must come first. The later
    // steps run even after a failure, so the section is always written whole.
    bool ok = WriteTimerStartProps(body, kind, count);
    ok = WriteTimerElapseArray(body, kind, count) && ok;
    ok = WriteTimerPropTable(body, kind) && ok;
    ok = WriteTimerRelativeTable(body, kind) && ok;
    ok = WriteTimerKindTable(body, kind) && ok;
    out += WrapCountSection(Text(kTimerKinds[kind].countMacro), body);
    return ok;
}

bool CActionDataWriter::WriteTimerStartProps(QString& out, int kind, int& count)
{
    // Reset first, so a caller sees 0 after a bad kind.
    count = 0;
    if (!IsTimerKind(kind))
        return false;
    const CTimerKindInfo& info = kTimerKinds[kind];
    QStringList values;
    // One query of every timer action gives pairs of start and duration. The duration decides the
    // kind, and a trailing half pair is ignored.
    m_context.SelectElements(kTimerActionType, {QStringLiteral("start"), QStringLiteral("duration")}, {}, values);
    out += FormatConstTableStart(Text(info.startType), Text(info.startName));
    QStringList items;
    for (qsizetype i = 0; i + 1 < values.size(); i += 2) {
        if (TimerActionKind(values[i + 1]) != kind)
            continue;
        items << QStringLiteral("(float)") + FormatDecimalConstant(values[i]);
        if (kind == TIMER_ACTION_DURATION)
            items << QStringLiteral("(float)") + FormatDecimalConstant(values[i + 1]);
        // count is the number of this kind's timers, one elapse slot each.
        ++count;
    }
    if (kind == TIMER_ACTION_DURATION)
        out += WriteInitializerRows(items, 1, 2, true, true);
    else
        out += WriteInitializerRows(items, 1, 1, true, false);
    out += TableEnd();
    return true;
}

// One braced row of count zeros, written whole: a row count cut to 8 bits would drop timers.
bool CActionDataWriter::WriteTimerElapseArray(QString& out, int kind, int count)
{
    if (!IsTimerKind(kind))
        return false;
    // With no timers of the kind, the elapse array is left out.
    if (count <= 0)
        return true;
    out += FormatArrayDeclaration(QString(), true, QStringLiteral("float_32"), false,
                                  Text(kTimerKinds[kind].elapseName), {QString()}, true, true);
    QStringList zeros;
    // Example: count 3 gives one row of three zeros, ended by ";".
    zeros.fill(QStringLiteral("0"), count);
    out += WriteInitializerRow(zeros, 0, true, false, true) + QStringLiteral(";\r\n");
    return true;
}

bool CActionDataWriter::WriteTimerPropTable(QString& out, int kind)
{
    if (!IsTimerKind(kind))
        return false;
    const CTimerKindInfo& info = kTimerKinds[kind];
    out += FormatConstTableStart(Text(info.propType), Text(info.propName));
    // A single row linking the kind's start table to its elapse array.
    out += WriteInitializerRows({Text(info.startName), Text(info.elapseName)}, 1, 2, true, true) + TableEnd();
    return true;
}

bool CActionDataWriter::WriteTimerRelativeTable(QString& out, int kind)
{
    if (!IsTimerKind(kind))
        return false;
    QStringList names;
    // When selection fails, nothing is written.
    if (!SelectTimerActionsByKind(m_context, kind, names))
        return false;
    out += FormatRelativeTable(Text(kTimerKinds[kind].relativeName), names, kTimerActionType);
    return true;
}

bool CActionDataWriter::WriteTimerKindTable(QString& out, int kind)
{
    if (!IsTimerKind(kind))
        return false;
    const CTimerKindInfo& info = kTimerKinds[kind];
    out += FormatConstTableStart(QStringLiteral("HMI_EVENT_ACTION_RES_STR"), Text(info.resourceName));
    // The prop table is cast to void * and paired with the relative table of the kind's timer
    // names.
    out += WriteInitializerRows({QStringLiteral("(void *)") + Text(info.propName), Text(info.relativeName)}, 1, 2, true,
                                true);
    out += TableEnd();
    return true;
}

bool CActionDataWriter::WriteTimerActionTable(QString& out)
{
    // The members are listed as repeat, onetime, duration, which is not the index order of
    // kTimerKinds.
    out += FormatSummaryTable(QStringLiteral("HMI_TIMER_ACTION_NUMBER"), QStringLiteral("HMI_TIMER_ACTION_STR"),
                              QLatin1StringView(kHmiTimerActionTable),
                              {{"HMI_TIMER_ACTION_REPEAT_NUMBER", kHmiTimerActionRepeatTable},
                               {"HMI_TIMER_ACTION_ONETIME_NUMBER", kHmiTimerActionOnetimeTable},
                               {"HMI_TIMER_ACTION_DURATION_NUMBER", kHmiTimerActionDurationTable}});
    return true;
}
