#pragma once
// Every name the generated files write: the names made from an element's name, the fixed names
// of the generator (guards, macros, tables, the font header's constants) and the names of the
// engine's header. The writers spell their names here, and the clash check takes its set from here.

#include <QString>
#include <QStringList>

#include <span>

// An identifier the generated files define, with the element it stands for (type and name
// empty for the fixed names of the generator and the engine).
struct CGeneratedIdentifier
{
    QString identifier;
    QString type;
    QString name;
};

// ---- Names made from an element's name

// "HMI_" NAME, upper-cased: the element's member of the element-ID enumeration (a suffix such
// as "_X" goes into name).
QString ElementId(const QString& name);
// "hmi_" name: the C name of an element's data (a picture's array).
QString DataName(const QString& name);
// The child list of a page, container, event, action group or timer action.
QString ChildListName(const QString& name);
// The character array of a static text.
QString StaticTextName(const QString& name);
// The character array of a "Set text" action.
QString SetTextArrayName(const QString& action);
// The name of the layer of index 0 to kLayerCount - 1 ("layer1"), as pages and settings name it.
QString LayerName(int index);
// The identifier of a layer ("HMI_LAYER_LAYER1").
QString LayerId(const QString& layer);
// A font's glyph arrays ("hmi_<font>_bitmap_<code>"), property table and range table.
QString FontGlyphStem(const QString& font);
QString FontPropTableName(const QString& font);
QString FontRangeTableName(const QString& font);

// The names an element of type gives in the data files besides its element-ID entries.
QStringList ElementDataNames(const QString& type, const QString& name);

// ---- Fixed names

// The layers the files give macros and rows for.
inline constexpr int kLayerCount = 6;

// The guards of the five files, and the EXTERN block's macros.
inline constexpr char kElementIdGuard[] = "HMI_ELEMENT_ID_H";
inline constexpr char kActionDataGuard[] = "HMI_ACTION_DATA";
inline constexpr char kApplicationDataGuard[] = "HMI_APPLICATION_DATA_C";
inline constexpr char kResFontHeaderGuard[] = "HMI_RES_FONT_H";
inline constexpr char kResFontDataGuard[] = "HMI_RES_FONT_C";
inline constexpr char kEngineMacro[] = "HMI_ENGINE_C";
inline constexpr char kExternMacro[] = "EXTERN";

// The fixed tables of the data files.
inline constexpr char kHmiBmpStaticXyTable[] = "hmi_bmp_static_xy_table";
inline constexpr char kHmiBmpDynXyTable[] = "hmi_bmp_dyn_xy_table";
inline constexpr char kHmiBmpStaticXyPropTable[] = "hmi_bmp_static_xy_prop_table";
inline constexpr char kHmiBmpDynXyPropTable[] = "hmi_bmp_dyn_xy_prop_table";
inline constexpr char kHmiFillsStaticXyTable[] = "hmi_fills_static_xy_table";
inline constexpr char kHmiFillsDynXyTable[] = "hmi_fills_dyn_xy_table";
inline constexpr char kHmiFillsStaticPropTable[] = "hmi_fills_static_prop_table";
inline constexpr char kHmiFillsDynPropTable[] = "hmi_fills_dyn_prop_table";
inline constexpr char kHmiEditTextData[] = "hmi_edit_text_data";
inline constexpr char kHmiEditTextTable[] = "hmi_edit_text_table";
inline constexpr char kHmiStaticXyStaticTextTable[] = "hmi_static_xy_static_text_table";
inline constexpr char kHmiStaticXyEditTextPropTable[] = "hmi_static_xy_edit_text_prop_table";
inline constexpr char kHmiDynXyEditTextPropTable[] = "hmi_dyn_xy_edit_text_prop_table";
inline constexpr char kHmiStaticXyStaticTextPropTable[] = "hmi_static_xy_static_text_prop_table";
inline constexpr char kHmiDynContainerTable[] = "hmi_dyn_container_table";
inline constexpr char kHmiStaticContainerTable[] = "hmi_static_container_table";
inline constexpr char kHmiPageTable[] = "hmi_page_table";
inline constexpr char kHmiLayerTable[] = "hmi_layer_table";
inline constexpr char kHmiFontTable[] = "hmi_font_table";
inline constexpr char kHmiStandEventPropTable[] = "hmi_stand_event_prop_table";
inline constexpr char kHmiStandEventRelativeTable[] = "hmi_stand_event_relative_table";
inline constexpr char kHmiStandEventTable[] = "hmi_stand_event_table";
inline constexpr char kHmiCustomEventRelativeTable[] = "hmi_custom_event_relative_table";
inline constexpr char kHmiCustomEventTable[] = "hmi_custom_event_table";
inline constexpr char kHmiActionGroupRelativeTable[] = "hmi_action_group_relative_table";
inline constexpr char kHmiActionGroupTable[] = "hmi_action_group_table";
inline constexpr char kHmiActionTable[] = "hmi_action_table";
inline constexpr char kHmiEventTable[] = "hmi_event_table";
inline constexpr char kHmiEventActionTable[] = "hmi_event_action_table";
inline constexpr char kHmiOnetimeStartProp[] = "hmi_onetime_start_prop";
inline constexpr char kHmiOnetimeElapseProp[] = "hmi_onetime_elapse_prop";
inline constexpr char kHmiTimerActionOnetimeProp[] = "hmi_timer_action_onetime_prop";
inline constexpr char kHmiTimerActionOnetimeRelative[] = "hmi_timer_action_onetime_relative";
inline constexpr char kHmiTimerActionOnetimeTable[] = "hmi_timer_action_onetime_table";
inline constexpr char kHmiRepeatStartProp[] = "hmi_repeat_start_prop";
inline constexpr char kHmiRepeatElapseProp[] = "hmi_repeat_elapse_prop";
inline constexpr char kHmiTimerActionRepeatProp[] = "hmi_timer_action_repeat_prop";
inline constexpr char kHmiTimerActionRepeatRelative[] = "hmi_timer_action_repeat_relative";
inline constexpr char kHmiTimerActionRepeatTable[] = "hmi_timer_action_repeat_table";
inline constexpr char kHmiDurationStaticProp[] = "hmi_duration_static_prop";
inline constexpr char kHmiDurationElapseProp[] = "hmi_duration_elapse_prop";
inline constexpr char kHmiTimerActionDurationProp[] = "hmi_timer_action_duration_prop";
inline constexpr char kHmiTimerActionDurationRelative[] = "hmi_timer_action_duration_relative";
inline constexpr char kHmiTimerActionDurationTable[] = "hmi_timer_action_duration_table";
inline constexpr char kHmiTimerActionTable[] = "hmi_timer_action_table";
inline constexpr char kHmiSetPosPropTable[] = "hmi_set_pos_prop_table";
inline constexpr char kHmiSetDeltaPosPropTable[] = "hmi_set_delta_pos_prop_table";
inline constexpr char kHmiSetWHPropTable[] = "hmi_set_w_h_prop_table";
inline constexpr char kHmiSetDeltaWHPropTable[] = "hmi_set_delta_w_h_prop_table";
inline constexpr char kHmiSetDynContainerPropTable[] = "hmi_set_dyn_container_prop_table";
inline constexpr char kHmiSetPageOnOffPropTable[] = "hmi_set_page_on_off_prop_table";
inline constexpr char kHmiSetEditTextPropTable[] = "hmi_set_edit_text_prop_table";
inline constexpr char kHmiSetTextScrollStepPropTable[] = "hmi_set_text_scroll_step_prop_table";
inline constexpr char kHmiSetForColorPropTable[] = "hmi_set_for_color_prop_table";
inline constexpr char kHmiSetBckColorPropTable[] = "hmi_set_bck_color_prop_table";
inline constexpr char kHmiSetBtnStatusPropTable[] = "hmi_set_btn_status_prop_table";
inline constexpr char kHmiSetSendEventPropTable[] = "hmi_set_send_event_prop_table";
inline constexpr char kHmiSetCallFuncPropTable[] = "hmi_set_call_func_prop_table";
inline constexpr char kHmiSetActionPropTable[] = "hmi_set_action_prop_table";
inline constexpr char kHmiSetActionTable[] = "hmi_set_action_table";
// The array of a layer's active page ("hmi_layer_0_active_page_id"), layer 0 to kLayerCount - 1.
QString ActivePageIdName(int layer);

// One #define of the font header: name and value.
struct CFontConstant
{
    const char* name;
    const char* value;
};
// The font header's search-mode and encoding constants, in the order they are defined.
std::span<const CFontConstant> FontHeaderConstants();

// Every fixed name the generated files define or use besides the element-ID header's own
// macros: guards, the EXTERN block, table names, the font header's constants, and every name
// of the engine's header.
const QStringList& FixedGeneratedNames();
