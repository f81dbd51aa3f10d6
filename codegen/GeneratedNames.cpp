/*
 * Spells every identifier the generated C files define. Names tied to an element are all built on
 * DataName's prefix, and ElementId upper-cases that name for the element-ID enumeration. The fixed
 * names come from the macro, table and font-constant tables in this file plus the engine's names.
 * FixedGeneratedNames merges them into one list, which the clash check uses as its set. A fixed
 * name a writer emits but these tables leave out is therefore absent from that set.
 */
#include "codegen/GeneratedNames.h"

#include "model/ReservedNames.h"
#include "model/SchemaNames.h"
#include "platform/TextUtil.h"

#include <QSet>

#include <array>

namespace {

// Each element-derived name starts here: a picture "logo" gives the data name "hmi_logo", the
// child list "hmi_logo_container" and the ID "HMI_LOGO".
const QString kDataPrefix = QStringLiteral("hmi_");

// The last constant's value is the name of an earlier one, so the header must define them in this
// order, which FontHeaderConstants hands out unchanged.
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

} // namespace

QString ElementId(const QString& name) { return ToUpperAscii(DataName(name)); }

QString DataName(const QString& name) { return kDataPrefix + name; }

QString ChildListName(const QString& name) { return DataName(name) + QStringLiteral("_container"); }

QString StaticTextName(const QString& name) { return DataName(name) + QStringLiteral("_static_text"); }

// No prefix or separator is added: action "a1" gives "a1set_text_string".
QString SetTextArrayName(const QString& action) { return action + QStringLiteral("set_text_string"); }

// Index is 0-based while the name is 1-based, so index 0 gives "layer1". ActivePageIdName keeps
// the number 0-based instead.
QString LayerName(int index) { return QStringLiteral("layer%1").arg(index + 1); }

// The prefix is added before upper-casing, so "layer1" gives "HMI_LAYER_LAYER1".
QString LayerId(const QString& layer) { return ToUpperAscii(QStringLiteral("HMI_LAYER_") + layer); }

QString FontGlyphStem(const QString& font) { return DataName(font) + QStringLiteral("_bitmap_"); }

QString FontPropTableName(const QString& font) { return FontGlyphStem(font) + QStringLiteral("prop"); }

QString FontRangeTableName(const QString& font) { return FontGlyphStem(font) + QStringLiteral("range"); }

QString ActivePageIdName(int layer) { return QStringLiteral("hmi_layer_%1_active_page_id").arg(layer); }

// Types not named below give an empty list and add nothing besides their element-ID entries.
QStringList ElementDataNames(const QString& type, const QString& name)
{
    if (type == kImageType)
        return {DataName(name)};
    if (type == kTextType)
        return {StaticTextName(name)};
    if (type == kSetActionType)
        return {SetTextArrayName(name)};
    // Font "f" gives "hmi_f_bitmap_prop" and "hmi_f_bitmap_range". Its per-code glyph arrays are
    // not listed.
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
    // The list is built on the first call and kept for the program's life; later calls return the
    // same list.
    static const QStringList names = [] {
        QStringList all;
        for (const char* name : kFileMacros)
            all << QString::fromLatin1(name);
        for (const char* name : kTableNames)
            all << QString::fromLatin1(name);
        // One name per layer, "hmi_layer_0_active_page_id" through "hmi_layer_5_active_page_id"
        // for kLayerCount of 6.
        for (int layer = 0; layer < kLayerCount; ++layer)
            all << ActivePageIdName(layer);
        // Only the constant names are defined identifiers, so the values are left out.
        for (const CFontConstant& constant : kFontConstants)
            all << QString::fromLatin1(constant.name);
        for (const char* name : EngineNames())
            all << QString::fromLatin1(name);
        return all;
    }();
    return names;
}
