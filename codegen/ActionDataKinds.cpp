#include "codegen/ActionDataKinds.h"

#include "codegen/GenContext.h"
#include "model/MoxDoc.h"

namespace {

constexpr CSetActionKey kElem = {u"set_elem"};

const std::array<CSetActionKindInfo, SET_ACTION_KIND_COUNT> kKinds = {{
    {u"HMI_SET_POS_STR",
     u"hmi_set_pos_prop_table",
     u"HMI_SET_POS_NUMBER",
     4,
     {{kElem, {u"set_new_x"}, {u"set_new_y"}}}},
    {u"HMI_SET_DELTA_POS_STR",
     u"hmi_set_delta_pos_prop_table",
     u"HMI_SET_DELTA_POS_NUMBER",
     4,
     {{kElem, {u"delta_x"}, {u"delta_y"}}}},
    {u"HMI_SET_W_H_STR",
     u"hmi_set_w_h_prop_table",
     u"HMI_SET_W_H_NUMBER",
     4,
     {{kElem, {u"set_new_width"}, {u"set_new_height"}}}},
    {u"HMI_SET_DELTA_W_H_STR",
     u"hmi_set_delta_w_h_prop_table",
     u"HMI_SET_DELTA_W_H_NUMBER",
     4,
     {{kElem, {u"delta_w"}, {u"delta_h"}}}},
    {u"HMI_SET_DYN_CONTAINER_STR",
     u"hmi_set_dyn_container_prop_table",
     u"HMI_SET_DYN_CONTAINER_NUMBER",
     2,
     {{kElem, {u"set_dyn_widget"}, {}}}},
    {u"HMI_SET_PAGE_ON_OFF_STR",
     u"hmi_set_page_on_off_prop_table",
     u"HMI_SET_PAGE_ON_OFF_NUMBER",
     2,
     {{kElem, {u"set_screen_on_off"}, {}}}},
    {u"HMI_SET_EDIT_TEXT_STR",
     u"hmi_set_edit_text_prop_table",
     u"HMI_SET_EDIT_TEXT_NUMBER",
     2,
     {{kElem, {u"set_text_buffer"}, {}}}},
    {u"HMI_SET_TEXT_SCROLL_STEP_STR",
     u"hmi_set_text_scroll_step_prop_table",
     u"HMI_SET_TEXT_SCROLL_STEP_NUMBER",
     2,
     {{kElem, {u"set_text_scroll_step"}, {}}}},
    {u"HMI_SET_COLOR_STR",
     u"hmi_set_for_color_prop_table",
     u"HMI_SET_FOR_COLOR_NUMBER",
     2,
     {{kElem, {u"set_for_color"}, {}}}},
    {u"", u"hmi_set_bck_color_prop_table", u"HMI_SET_BCK_COLOR_NUMBER", 0, {}},
    {u"", u"hmi_set_btn_status_prop_table", u"HMI_SET_BTN_STATUS_NUMBER", 0, {}},
    {u"HMI_SET_SEND_EVENT_STR",
     u"hmi_set_send_event_prop_table",
     u"HMI_SET_SEND_EVENT_NUMBER",
     1,
     {{{u"send_event"}, {}, {}}}},
    {u"HMI_SET_CALL_FUNC_STR",
     u"hmi_set_call_func_prop_table",
     u"HMI_SET_CALL_FUNC_NUMBER",
     1,
     {{{u"call_function"}, {}, {}}}},
}};

} // namespace

const std::array<CSetActionKindInfo, SET_ACTION_KIND_COUNT>& SetActionKinds() { return kKinds; }

bool HasSetActionTable(int kind) { return kind >= 0 && kind < SET_ACTION_KIND_COUNT && kKinds[kind].rowWidth > 0; }

int SetActionKindOfText(const QString& text)
{
    for (int kind = 0; kind < SET_ACTION_KIND_COUNT; ++kind) {
        if (text == SetActionKindText(kind))
            return kind;
    }
    return -1;
}

bool GetSetActionAttributes(int kind, QStringList& keys, QStringList& filters)
{
    filters << QStringLiteral("elem_type");
    if (!HasSetActionTable(kind))
        return false;
    keys << QStringLiteral("name");
    for (const CSetActionKey& key : kKinds[kind].keys) {
        if (key.key)
            keys << QString::fromUtf16(key.key);
    }
    filters << SetActionKindText(kind);
    return true;
}

CElementRows QueryElementRows(const CGenContext& context, const QString& type, const QStringList& keys)
{
    CElementRows table{keys, {}};
    QStringList values;
    context.SelectElements(type, keys, {}, values);
    for (qsizetype i = 0; !keys.isEmpty() && i + keys.size() <= values.size(); i += keys.size())
        table.rows << values.mid(i, keys.size());
    return table;
}

QStringList SetActionQueryKeys()
{
    QStringList keys = {QStringLiteral("name"), QStringLiteral("elem_type")};
    for (const CSetActionKindInfo& info : kKinds) {
        for (const CSetActionKey& key : info.keys) {
            if (key.key && !keys.contains(QStringView(key.key)))
                keys << QString::fromUtf16(key.key);
        }
    }
    return keys;
}
