#include "codegen/GeneratedNames.h"

#include "model/SchemaNames.h"
#include "platform/TextUtil.h"

#include <QSet>

#include <array>

namespace {

const QString kDataPrefix = QStringLiteral("hmi_");

const std::array<CFontConstant, 9> kFontConstants = {{
    {"HMI_FONT_SEARCH_MODE_TLUP", "0x01"},
    {"HMI_FONT_SEARCH_MODE_DIRECT", "0x02"},
    {"HMI_FONT_ENCODING_1BPP", "0x04"},
    {"HMI_FONT_ENCODING_2BPP", "0x08"},
    {"HMI_FONT_ENCODING_4BPP", "0x0c"},
    {"HMI_LINEAR_ENCODE_STR", "0"},
    {"HMI_BINARY_ENCODE_STR", "1"},
    {"HMI_HYBRID_ENCODE_STR", "2"},
    {"HMI_CHAR_SEARCH_MODE", "HMI_LINEAR_ENCODE_STR"},
}};

// Guards and the EXTERN block of the five files.
const char* const kFileMacros[] = {kEngineMacro,          kExternMacro,        kElementIdGuard,  kActionDataGuard,
                                   kApplicationDataGuard, kResFontHeaderGuard, kResFontDataGuard};

// The tables of the data files (the active page IDs of the layers are added apart).
const char* const kTableNames[] = {
    kHmiBmpStaticXyTable,
    kHmiBmpDynXyTable,
    kHmiBmpStaticXyPropTable,
    kHmiBmpDynXyPropTable,
    kHmiFillsStaticXyTable,
    kHmiFillsDynXyTable,
    kHmiFillsStaticPropTable,
    kHmiFillsDynPropTable,
    kHmiEditTextData,
    kHmiEditTextTable,
    kHmiStaticXyStaticTextTable,
    kHmiStaticXyEditTextPropTable,
    kHmiDynXyEditTextPropTable,
    kHmiStaticXyStaticTextPropTable,
    kHmiDynContainerTable,
    kHmiStaticContainerTable,
    kHmiPageTable,
    kHmiLayerTable,
    kHmiFontTable,
    kHmiStandEventPropTable,
    kHmiStandEventRelativeTable,
    kHmiStandEventTable,
    kHmiCustomEventRelativeTable,
    kHmiCustomEventTable,
    kHmiActionGroupRelativeTable,
    kHmiActionGroupTable,
    kHmiActionTable,
    kHmiEventTable,
    kHmiEventActionTable,
    kHmiOnetimeStartProp,
    kHmiOnetimeElapseProp,
    kHmiTimerActionOnetimeProp,
    kHmiTimerActionOnetimeRelative,
    kHmiTimerActionOnetimeTable,
    kHmiRepeatStartProp,
    kHmiRepeatElapseProp,
    kHmiTimerActionRepeatProp,
    kHmiTimerActionRepeatRelative,
    kHmiTimerActionRepeatTable,
    kHmiDurationStaticProp,
    kHmiDurationElapseProp,
    kHmiTimerActionDurationProp,
    kHmiTimerActionDurationRelative,
    kHmiTimerActionDurationTable,
    kHmiTimerActionTable,
    kHmiSetPosPropTable,
    kHmiSetDeltaPosPropTable,
    kHmiSetWHPropTable,
    kHmiSetDeltaWHPropTable,
    kHmiSetDynContainerPropTable,
    kHmiSetPageOnOffPropTable,
    kHmiSetEditTextPropTable,
    kHmiSetTextScrollStepPropTable,
    kHmiSetForColorPropTable,
    kHmiSetBckColorPropTable,
    kHmiSetBtnStatusPropTable,
    kHmiSetSendEventPropTable,
    kHmiSetCallFuncPropTable,
    kHmiSetActionPropTable,
    kHmiSetActionTable,
};

// Every name the device's engine header defines: the types, flags and macros the files use,
// its guard, and the types it keeps for itself. An element or function of one of these names
// would be declared twice in a build. NULL comes to the files through the header's includes.
const char* const kEngineNames[] = {
    "HMI_ENGINE_H",
    "DISPLAY_SEGMENT_ROM",
    "DISPLAY_SEGMENT_RAM",
    "NULL",
    "TRUE",
    "FALSE",
    "BOOL",
    "INT8",
    "UINT8",
    "INT16",
    "UINT16",
    "INT32",
    "UINT32",
    "float_32",
    "HMI_ELEMENT_ID",
    "HMI_CHAR_STR",
    "HMI_OBJECT_PROP_STR",
    "HMI_OBJECT_TABLE_STR",
    "HMI_COORDINATE_STR",
    "HMI_BITMAP_STR",
    "HMI_FILL_PAGE_STR",
    "HMI_TEXT_PROP_STR",
    "HMI_TEXT_XY_STR",
    "HMI_TEXT_PROP_ALIGN_LEFT",
    "HMI_TEXT_PROP_ALIGN_CENTRE",
    "HMI_TEXT_PROP_ALIGN_RIGHT",
    "HMI_TEXT_PROP_SCROLABLE",
    "HMI_TEXT_PROP_DRAW_NORMAL",
    "HMI_TEXT_PROP_DRAW_TRANSP",
    "HMI_TEXT_PROP_DRAW_REVERSE",
    "HMI_DYN_CONTAINER_DATA_STR",
    "HMI_CONTAINER_STR",
    "HMI_PAGE_TABLE_STR",
    "HMI_PAGE_ID_STR",
    "HMI_LAYER_TABLE_STR",
    "HMI_FONT_STR",
    "HMI_FONT_CHAR_PROP",
    "HMI_FONT_RANGE_STR",
    "HMI_STAND_EVENT_PROP_STR",
    "HMI_EVENT_ACTION_RES_STR",
    "HMI_DURATION_STATIC_PROP_STR",
    "HMI_REPEAT_ONETIME_PROP_STR",
    "HMI_DURATION_PROP_STR",
    "HMI_TIMER_ACTION_STR",
    "HMI_SET_PAIR_STR",
    "HMI_SET_POS_STR",
    "HMI_SET_DELTA_POS_STR",
    "HMI_SET_W_H_STR",
    "HMI_SET_DELTA_W_H_STR",
    "HMI_SET_DYN_CONTAINER_STR",
    "HMI_SET_PAGE_ON_OFF_STR",
    "HMI_SET_EDIT_TEXT_STR",
    "HMI_SET_TEXT_SCROLL_STEP_STR",
    "HMI_SET_COLOR_STR",
    "HMI_SET_SEND_EVENT_STR",
    "HMI_SET_CALL_FUNC_STR",
    "HMI_SET_ACTION_PROP_STR",
    "HMI_ACTION_STR",
    "HMI_EVENT_STR",
    "HMI_EVENT_ACTION_STR",
};

const char* const kKeywords[] = {
    "auto",       "break",     "case",           "char",          "const",    "continue", "default",  "do",
    "double",     "else",      "enum",           "extern",        "float",    "for",      "goto",     "if",
    "inline",     "int",       "long",           "register",      "restrict", "return",   "short",    "signed",
    "sizeof",     "static",    "struct",         "switch",        "typedef",  "union",    "unsigned", "void",
    "volatile",   "while",     "_Alignas",       "_Alignof",      "_Atomic",  "_Bool",    "_Complex", "_Generic",
    "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local",
};

} // namespace

QString ElementId(const QString& name) { return ToUpperAscii(DataName(name)); }

QString DataName(const QString& name) { return kDataPrefix + name; }

QString ChildListName(const QString& name) { return DataName(name) + QStringLiteral("_container"); }

QString StaticTextName(const QString& name) { return DataName(name) + QStringLiteral("_static_text"); }

QString SetTextArrayName(const QString& action) { return action + QStringLiteral("set_text_string"); }

QString LayerName(int index) { return QStringLiteral("layer%1").arg(index + 1); }

QString LayerId(const QString& layer) { return ToUpperAscii(QStringLiteral("HMI_LAYER_") + layer); }

QString FontGlyphStem(const QString& font) { return DataName(font) + QStringLiteral("_bitmap_"); }

QString FontPropTableName(const QString& font) { return FontGlyphStem(font) + QStringLiteral("prop"); }

QString FontRangeTableName(const QString& font) { return FontGlyphStem(font) + QStringLiteral("range"); }

QString ActivePageIdName(int layer) { return QStringLiteral("hmi_layer_%1_active_page_id").arg(layer); }

QStringList ElementDataNames(const QString& type, const QString& name)
{
    if (type == kImageType)
        return {DataName(name)};
    if (type == kTextType)
        return {StaticTextName(name)};
    if (type == kSetActionType)
        return {SetTextArrayName(name)};
    if (type == kFontType)
        return {FontPropTableName(name), FontRangeTableName(name)};
    if (type == kPageType || type == kContainerType || type == kStandEventType || type == kCustomEventType
        || type == kActionGroupType || type == kTimerActionType)
        return {ChildListName(name)};
    return {};
}

std::span<const CFontConstant> FontHeaderConstants() { return kFontConstants; }

const QStringList& FixedGeneratedNames()
{
    static const QStringList names = [] {
        QStringList all;
        for (const char* name : kFileMacros)
            all << QString::fromLatin1(name);
        for (const char* name : kTableNames)
            all << QString::fromLatin1(name);
        for (int layer = 0; layer < kLayerCount; ++layer)
            all << ActivePageIdName(layer);
        for (const CFontConstant& constant : kFontConstants)
            all << QString::fromLatin1(constant.name);
        for (const char* name : kEngineNames)
            all << QString::fromLatin1(name);
        return all;
    }();
    return names;
}

bool IsEngineName(const QString& name)
{
    static const QSet<QString> names = [] {
        QSet<QString> all;
        for (const char* engineName : kEngineNames)
            all.insert(QString::fromLatin1(engineName));
        return all;
    }();
    return names.contains(name);
}

bool IsCKeyword(const QString& text)
{
    for (const char* keyword : kKeywords) {
        if (text == QLatin1String(keyword))
            return true;
    }
    return false;
}
