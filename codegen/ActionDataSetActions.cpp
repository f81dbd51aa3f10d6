// The set-action section of hmi_action_data.dac: one table per kind with the values each set
// action applies and the identifiers of what it changes, then the tables that join them.

#include "codegen/ActionData.h"

#include "codegen/ActionDataKinds.h"
#include "codegen/ActionDataText.h"
#include "codegen/ApplicationData.h"
#include "codegen/ElementQueries.h"
#include "codegen/SetActionChecks.h"
#include "codegen/TextFormat.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "model/ValueHelpers.h"
#include "platform/TextUtil.h"

#include <vector>

namespace {

// One set action's values as the query gives them: the target, then one or two values.
struct CSetActionTuple
{
    // The set action's own name, used in reports and for the edit-text array name.
    QString name;
    // The changed element for kinds up to FOR_COLOR; for later kinds it stays equal to name.
    QString target;
    // The first value after the target, or after the name for kinds without a target; empty when
    // the row is too narrow.
    QString value1;
    QString value2;
};

// A coordinate or size below 0 leaves the target's own unchanged: the engine reads that from
// the value 0 with no identifier to write to.
void AppendAbsolutePair(QStringList& row, const CSetActionTuple& t, const char16_t* suffixA, const char16_t* suffixB)
{
    // Example: value1 "-1" gives "0" and HMI_NB_ELEMENTS, while "20" gives the number and the
    // identifier of target plus "_X". Each row is two values, then two identifiers.
    const bool keepA = Wtoi(t.value1) < 0;
    const bool keepB = Wtoi(t.value2) < 0;
    row << (keepA ? QStringLiteral("0") : FormatWholeNumber(t.value1))
        << (keepB ? QStringLiteral("0") : FormatWholeNumber(t.value2));
    row << (keepA ? QStringLiteral("HMI_NB_ELEMENTS") : ElementId(t.target + Text(suffixA)));
    row << (keepB ? QStringLiteral("HMI_NB_ELEMENTS") : ElementId(t.target + Text(suffixB)));
}

void AppendDeltaPair(QStringList& row, const CSetActionTuple& t, const char16_t* suffixA, const char16_t* suffixB)
{
    // A delta of any sign, negative included, is written as given together with both identifiers.
    row << FormatWholeNumber(t.value1) << FormatWholeNumber(t.value2) << ElementId(t.target + Text(suffixA))
        << ElementId(t.target + Text(suffixB));
}

// The key of the element or value a kind's check looks at: its target, the event sent or the
// function called.
const char16_t* TargetKey(int kind)
{
    switch (kind) {
    case SET_ACTION_SEND_EVENT: return u"send_event";
    case SET_ACTION_CALL_FUNC: return u"call_function";
    // Covers every kind whose check looks at a target element.
    default: return u"set_elem";
    }
}

// A check before the build that named a fault of what the kind's check looks at has said it:
// the action's element or value, the child a dynamic container shows, or the switches and the
// name of its target.
bool TargetFaultNoted(const CGenContext& context, int kind, const CSetActionTuple& t)
{
    // A dynamic container also counts a fault noted on the child it shows.
    if (context.FaultNoted(kSetActionType, t.name, Text(TargetKey(kind)))
        || (kind == SET_ACTION_DYN_CONTAINER
            && context.FaultNoted(kSetActionType, t.name, QStringLiteral("set_dyn_widget"))))
        return true;
    // Kinds after FOR_COLOR have no target element whose own attributes could hold the fault.
    if (kind > SET_ACTION_FOR_COLOR)
        return false;
    // The target's type selects which element's noted faults are looked up.
    const QString type = context.ElementType(t.target);
    for (const char16_t* key : {u"name", u"static_mode", u"dynamic_xy", u"textscrollmode"}) {
        if (context.FaultNoted(type, t.target, Text(key)))
            return true;
    }
    return false;
}

} // namespace

int CActionDataWriter::MonoColorValue(const QString& colour)
{
    // Red is taken from bits 16 to 23. Example: "200,200,0" gives a mean of (200+200+0)/3 = 133,
    // above 127, so 255; "100,100,100" gives 100, so 0.
    const uint32_t rgb = ParseRgb(colour);
    const QString depth = GetColorDepth(m_context.Doc());
    // At any depth other than these two, the value is always 0.
    if (depth != u"1BPV" && depth != u"1BP")
        return 0;
    const uint32_t mean = (((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
    return mean > 127 ? 255 : 0;
}

bool CActionDataWriter::WriteSetActionKindTable(QString& out, int kind)
{
    // An out-of-range kind writes nothing.
    if (kind < 0 || kind >= SET_ACTION_KIND_COUNT)
        return false;
    QStringList keys, filters, values;
    // For kinds without a table, keys stays empty, so no tuples are built, yet an empty table
    // section is still written and false returned.
    const bool found = GetSetActionAttributes(kind, keys, filters);
    if (found) {
        const CElementRows& table = SetActionRows();
        // filters[0] is "elem_type" and filters[1] the kind's text, so the shared rows are
        // narrowed to this kind.
        const qsizetype kindColumn = table.Column(filters[0]);
        QList<qsizetype> columns;
        // Columns follow keys, so values lies flat as name, key1, key2 and so on per action.
        for (const QString& key : keys)
            columns << table.Column(key);
        for (const QStringList& row : table.rows) {
            if (row[kindColumn] != filters[1])
                continue;
            for (qsizetype column : columns)
                values << row[column];
        }
    }
    const qsizetype width = keys.size();
    const bool hasTarget = kind <= SET_ACTION_FOR_COLOR;

    std::vector<CSetActionTuple> tuples;
    // width counts "name" plus the kind's keys. With a target, values[i+1] is the target and the
    // values follow it.
    for (qsizetype i = 0; width > 0 && i + width <= values.size(); i += width) {
        // This first form suits kinds without a target: target repeats the name and value1 is the
        // next item.
        CSetActionTuple t{values[i], values[i], values[i + 1], QString()};
        if (hasTarget) {
            t.target = values[i + 1];
            t.value1 = width > 2 ? values[i + 2] : QString();
            t.value2 = width > 3 ? values[i + 3] : QString();
        }
        tuples.push_back(t);
    }

    bool sound = true;
    QStringList items;
    QStringList textArrays;
    for (const CSetActionTuple& t : tuples) {
        const QString verdict = CheckSetActionTarget(m_context.Doc(), kind, t.name, m_context.ElementType(t.target),
                                                     t.target, t.value1, t.value2);
        // A non-empty verdict rejects the action. It is reported only if no check before the build
        // noted it, so one fault is reported once. The action is left out of the table and the
        // kind returns false.
        if (!verdict.isEmpty()) {
            if (!TargetFaultNoted(m_context, kind, t))
                m_context.Report(verdict);
            sound = false;
            continue;
        }
        switch (kind) {
        case SET_ACTION_POS: AppendAbsolutePair(items, t, u"_X", u"_Y"); break;
        case SET_ACTION_DELTA_POS: AppendDeltaPair(items, t, u"_X", u"_Y"); break;
        case SET_ACTION_W_H: AppendAbsolutePair(items, t, u"_W", u"_H"); break;
        case SET_ACTION_DELTA_W_H: AppendDeltaPair(items, t, u"_W", u"_H"); break;
        // The shown child's identifier comes before the container's.
        case SET_ACTION_DYN_CONTAINER: items << ElementId(t.value1) << ElementId(t.target); break;
        // The on/off value is written upper-cased, as a constant name.
        case SET_ACTION_PAGE_ON_OFF: items << ToUpperAscii(t.value1) << ElementId(t.target); break;
        case SET_ACTION_EDIT_TEXT: {
            // Each edit-text action gets its own char array. The arrays go into the body before
            // the table that names them.
            const QString arrayName = SetTextArrayName(t.name);
            items << arrayName << ElementId(t.target);
            textArrays << FormatConstTableStart(QStringLiteral("HMI_CHAR_STR"), arrayName) + QStringLiteral("\t")
                    + TextToCharArray(t.value1, -1, false) + kCrlf + TableEnd();
            break;
        }
        case SET_ACTION_TEXT_SCROLL_STEP:
            // The step goes to the identifier with suffix "_SCROLL" of the target.
            items << FormatWholeNumber(t.value1) << ElementId(t.target + QStringLiteral("_SCROLL"));
            break;
        case SET_ACTION_FOR_COLOR:
            items << FormatInt(MonoColorValue(t.value1)) << ElementId(t.target + QStringLiteral("_COLOUR"));
            break;
        case SET_ACTION_SEND_EVENT: items << ElementId(t.value1); break;
        // The function name is written bare; the extern declarations added below let it compile as
        // a pointer.
        case SET_ACTION_CALL_FUNC: items << t.value1; break;
        default: break;
        }
    }

    const CSetActionKindInfo& info = SetActionKinds()[kind];
    QString body;
    if (kind == SET_ACTION_CALL_FUNC) {
        // Declares one function per tuple built above.
        for (const CSetActionTuple& t : tuples)
            body += QStringLiteral("extern void ") + t.value1 + QStringLiteral("();") + kCrlf;
    }
    body += textArrays.join(QString());
    body += FormatConstTableStart(Text(info.type), Text(info.table));
    // The items are cut into rows of info.rowWidth, and the whole body sits behind the kind's
    // count macro.
    body += WriteInitializerRows(items, 1, info.rowWidth, true, true) + TableEnd();
    out += WrapCountSection(Text(info.countMacro), body);
    // The text is written even when false is returned.
    return found && sound;
}

bool CActionDataWriter::WriteSetActionPropTable(QString& out)
{
    // The fifth member's "#endif" carries a TAB before the line end in the engine's sources.
    out += FormatSummaryTable(QStringLiteral("HMI_SET_ACTION_NUMBER"), QStringLiteral("HMI_SET_ACTION_PROP_STR"),
                              QLatin1StringView(kHmiSetActionPropTable),
                              {{"HMI_SET_POS_NUMBER", kHmiSetPosPropTable},
                               {"HMI_SET_DELTA_POS_NUMBER", kHmiSetDeltaPosPropTable},
                               {"HMI_SET_W_H_NUMBER", kHmiSetWHPropTable},
                               {"HMI_SET_DELTA_W_H_NUMBER", kHmiSetDeltaWHPropTable},
                               {"HMI_SET_DYN_CONTAINER_NUMBER", kHmiSetDynContainerPropTable},
                               {"HMI_SET_PAGE_ON_OFF_NUMBER", kHmiSetPageOnOffPropTable},
                               {"HMI_SET_EDIT_TEXT_NUMBER", kHmiSetEditTextPropTable},
                               {"HMI_SET_TEXT_SCROLL_STEP_NUMBER", kHmiSetTextScrollStepPropTable},
                               {"HMI_SET_FOR_COLOR_NUMBER", kHmiSetForColorPropTable},
                               {"HMI_SET_BCK_COLOR_NUMBER", kHmiSetBckColorPropTable},
                               {"HMI_SET_BTN_STATUS_NUMBER", kHmiSetBtnStatusPropTable},
                               {"HMI_SET_SEND_EVENT_NUMBER", kHmiSetSendEventPropTable},
                               {"HMI_SET_CALL_FUNC_NUMBER", kHmiSetCallFuncPropTable}},
                              SET_ACTION_DYN_CONTAINER);
    // Members follow SET_ACTION_KIND order, and each is NULL when its count macro is not above 0.
    return true;
}

bool CActionDataWriter::WriteSetActionTable(QString& out)
{
    // One row that points at the summary prop table, with 0 as its second member.
    out += WrapCountSection(QStringLiteral("HMI_SET_ACTION_NUMBER"),
                            QStringLiteral("static HMI_EVENT_ACTION_RES_STR const ") + Text(kHmiSetActionTable)
                                + QStringLiteral("[]=\r\n"
                                                 "{\r\n"
                                                 "\t{\r\n"
                                                 "\t\t(void *)")
                                + Text(kHmiSetActionPropTable)
                                + QStringLiteral(",\r\n"
                                                 "\t\t0\r\n"
                                                 "\t}\r\n"
                                                 "};\r\n"
                                                 "\r\n"));
    return true;
}
