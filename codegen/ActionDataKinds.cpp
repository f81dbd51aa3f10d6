/*
 * Describes each set-action kind for the action-data writers and gets the rows their tables are
 * built from. kKinds gives each SET_ACTION_KIND its C type, table name, count macro and row width,
 * and a width of 0 marks a kind with no table. The keys a kind's table reads come from the value
 * rules for its elem_type text. SetActionQueryKeys merges every kind's keys so that one
 * QueryElementRows call fetches all set actions, and the writer then splits those rows by kind.
 */
#include "codegen/ActionDataKinds.h"

#include "codegen/GenContext.h"
#include "codegen/GeneratedNames.h"
#include "model/MoxDoc.h"
#include "model/ValueRules.h"

namespace {

// Indexed by SET_ACTION_KIND, so the order must match the enum. A POS row holds 4 items: two
// values, then two element identifiers. The BCK_COLOR and BTN_STATUS entries have an empty type
// and width 0, so they write no rows.
const std::array<CSetActionKindInfo, SET_ACTION_KIND_COUNT> kKinds = {{
    {u"HMI_SET_POS_STR", kHmiSetPosPropTable, u"HMI_SET_POS_NUMBER", 4},
    {u"HMI_SET_DELTA_POS_STR", kHmiSetDeltaPosPropTable, u"HMI_SET_DELTA_POS_NUMBER", 4},
    {u"HMI_SET_W_H_STR", kHmiSetWHPropTable, u"HMI_SET_W_H_NUMBER", 4},
    {u"HMI_SET_DELTA_W_H_STR", kHmiSetDeltaWHPropTable, u"HMI_SET_DELTA_W_H_NUMBER", 4},
    {u"HMI_SET_DYN_CONTAINER_STR", kHmiSetDynContainerPropTable, u"HMI_SET_DYN_CONTAINER_NUMBER", 2},
    {u"HMI_SET_PAGE_ON_OFF_STR", kHmiSetPageOnOffPropTable, u"HMI_SET_PAGE_ON_OFF_NUMBER", 2},
    {u"HMI_SET_EDIT_TEXT_STR", kHmiSetEditTextPropTable, u"HMI_SET_EDIT_TEXT_NUMBER", 2},
    {u"HMI_SET_TEXT_SCROLL_STEP_STR", kHmiSetTextScrollStepPropTable, u"HMI_SET_TEXT_SCROLL_STEP_NUMBER", 2},
    {u"HMI_SET_COLOR_STR", kHmiSetForColorPropTable, u"HMI_SET_FOR_COLOR_NUMBER", 2},
    {u"", kHmiSetBckColorPropTable, u"HMI_SET_BCK_COLOR_NUMBER", 0},
    {u"", kHmiSetBtnStatusPropTable, u"HMI_SET_BTN_STATUS_NUMBER", 0},
    {u"HMI_SET_SEND_EVENT_STR", kHmiSetSendEventPropTable, u"HMI_SET_SEND_EVENT_NUMBER", 1},
    {u"HMI_SET_CALL_FUNC_STR", kHmiSetCallFuncPropTable, u"HMI_SET_CALL_FUNC_NUMBER", 1},
}};

} // namespace

const std::array<CSetActionKindInfo, SET_ACTION_KIND_COUNT>& SetActionKinds() { return kKinds; }

// The range check makes out-of-range kinds, including the -1 from SetActionKindOfText, count as
// kinds without a table.
bool HasSetActionTable(int kind) { return kind >= 0 && kind < SET_ACTION_KIND_COUNT && kKinds[kind].rowWidth > 0; }

int SetActionKindOfText(const QString& text)
{
    // The first kind whose text equals text wins; no match gives -1.
    for (int kind = 0; kind < SET_ACTION_KIND_COUNT; ++kind) {
        if (text == SetActionKindText(kind))
            return kind;
    }
    return -1;
}

QStringList SetActionKindKeys(int kind)
{
    // Returns an empty list for kinds without a table, so SetActionQueryKeys adds nothing for
    // them.
    if (!HasSetActionTable(kind))
        return {};
    return KeysReadWhen(QStringLiteral("set_action"), QStringLiteral("elem_type"), SetActionKindText(kind));
}

bool GetSetActionAttributes(int kind, QStringList& keys, QStringList& filters)
{
    // "elem_type" goes in even when false is returned, so filters[0] is always the kind column.
    filters << QStringLiteral("elem_type");
    if (!HasSetActionTable(kind))
        return false;
    // "name" comes first, so column 0 of every picked row is the set action's own name.
    keys << QStringLiteral("name") << SetActionKindKeys(kind);
    filters << SetActionKindText(kind);
    return true;
}

CElementRows QueryElementRows(const CGenContext& context, const QString& type, const QStringList& keys)
{
    CElementRows table{keys, {}};
    QStringList values;
    context.SelectElements(type, keys, {}, values);
    // values is flat, keys.size() items per element. A trailing partial chunk is dropped, e.g. 3
    // keys and 7 values give 2 rows. With no keys, no rows are made and the loop cannot step by 0.
    for (qsizetype i = 0; !keys.isEmpty() && i + keys.size() <= values.size(); i += keys.size())
        table.rows << values.mid(i, keys.size());
    return table;
}

QStringList SetActionQueryKeys()
{
    // Each key appears once, at its first use, so Column finds a single position for keys that
    // several kinds share.
    QStringList keys = {QStringLiteral("name"), QStringLiteral("elem_type")};
    for (int kind = 0; kind < SET_ACTION_KIND_COUNT; ++kind) {
        for (const QString& key : SetActionKindKeys(kind)) {
            if (!keys.contains(key))
                keys << key;
        }
    }
    return keys;
}
