/*
 * Builds the text of the element-ID header: one C enumeration that numbers every page, element,
 * event and action, grouped by kind and mode, followed by #define lines that give the engine the
 * per-group counts, the pixel format, layer sizes and other project settings. WriteEnumeration
 * fills a CIdCounts with the number of elements in each group as it writes, and WriteSettings
 * turns those counts into the defines, so the enumeration must come first. Every enumerator and
 * define is also recorded with the element type and name that produced it. The identifier clash
 * check reads that record after the header is built.
 */
#include "codegen/ElementIdHeader.h"

#include "codegen/ActionDataKinds.h"
#include "codegen/ElementQueries.h"
#include "codegen/GeneratedNames.h"
#include "codegen/TextFormat.h"
#include "model/MoxDoc.h"
#include "model/ValueRules.h"
#include "model/SchemaNames.h"
#include "platform/TextUtil.h"

#include <QStringBuilder>

#include <algorithm>
#include <cstdlib>

namespace {
// Positions of the identifier groups. Each group's element count is stored in counts.groups at its
// own position, and WriteSettings reads the counts back by these names. WriteEnumeration writes
// the dynamic heading before D1 and the static heading before S1.
enum GroupIndex
{
    D1,
    D2,
    D3,
    D4,
    D5,
    D6,
    D7,
    D8,
    D9,
    D10,
    D11,
    S1,
    S2,
    S3,
    S4,
    S5,
    S6
};

// One group of the dynamic and static sections: the elements of a type whose mapped values
// match the filters, listed once per suffix. A null type stands for the pages.
struct IdGroup
{
    // Where this group's element count lands in counts.groups.
    GroupIndex index;
    const char* comment;
    const char* type;
    // Property and value pairs passed to the element query. The page group has none, as pages come
    // from SelectPageNames.
    QStringList filters;
    // Appended to each name before ElementId. An empty list gives one entry per element with its
    // bare name.
    QStringList suffixes;
    // When set, a line naming each suffix comes before that suffix's run of entries. Only the
    // edit-text position group sets it.
    bool suffixLines = false;
};

const QString kStaticMode = QStringLiteral("static_mode");
const QString kDynXY = QStringLiteral("dynamic_xy");
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");
} // namespace

// A fill rectangle counts as dynamic when its static_mode is "false". So true gives {static_mode,
// false} and false gives {static_mode, true}.
QStringList FillGroupFilters(bool dynamic) { return {kStaticMode, dynamic ? kFalse : kTrue}; }

namespace {
// A non-static image is also listed among the bitmaps, so its dynamic entry takes "_DYN" to
// stay a distinct enumerator.
const IdGroup kIdGroups[] = {
    {D1, "/*Page ID  ", nullptr, {}, {}},
    {D2, "/*Dynamic image dynamic x,y  ", "image", {kStaticMode, kFalse, kDynXY, kTrue}, {"_DYN"}},
    {D3, "/*Dynamic image static x,y  ", "image", {kStaticMode, kFalse, kDynXY, kFalse}, {"_DYN"}},
    {D4, "/*Editable text dynamic x,y  ", "text", {kStaticMode, kFalse, kDynXY, kTrue}, {}},
    {D5, "/*Editable text static x,y  ", "text", {kStaticMode, kFalse, kDynXY, kFalse}, {}},
    {D6, "/*Dynamic container  ", "container", {kStaticMode, kFalse}, {}},
    {D7, "/*Dynamic fill ID  ", "fill_rect", FillGroupFilters(true), {}},
    {D8, "/*Static image dynamic x,y  ", "image", {kDynXY, kTrue}, {}},
    {D9, "/*Static image dynamic x,y  ", "image", {kDynXY, kTrue}, {"_X", "_Y"}},
    {D10, "/*Editable text dynamic x,y  ", "text", {kStaticMode, kFalse, kDynXY, kTrue}, {"_X", "_Y", "_COLOUR"}, true},
    {D11, "/*Dynamic fill ID  ", "fill_rect", FillGroupFilters(true), {"_X", "_Y", "_W", "_H", "_COLOUR"}},
    {S1, "/*Static fill ID  ", "fill_rect", FillGroupFilters(false), {}},
    {S2, "/*Static image static x,y  ", "image", {kDynXY, kFalse}, {}},
    {S3, "/*Static container  ", "container", {kStaticMode, kTrue}, {}},
    {S4, "/*Static text static x,y  ", "text", {kStaticMode, kTrue}, {}},
    {S5, "/*Dynamic text dynamic xy, scroll property  ", "text", {kStaticMode, kFalse, kDynXY, kTrue}, {"_SCROLL"}},
    {S6, "/*Dynamic text static xy scroll property  ", "text", {kStaticMode, kFalse, kDynXY, kFalse}, {"_SCROLL"}},
};

// A kind value and the heading for the elements of that kind. The kind value is also the index of
// the count it fills.
struct KindGroup
{
    int kind;
    const char* comment;
};

// Written one heading per kind, in this order. Each kind's count goes to counts.standEvents at the
// kind's value, not at its place in this table.
const KindGroup kStandEventGroups[] = {
    {STAND_EVENT_RUN, "/*Run element ID  "},
    {STAND_EVENT_PROGRAM_CONTROL, "/*Program control element ID  "},
    {STAND_EVENT_BUTTON_PRESS, "/*Button press element ID  "},
    {STAND_EVENT_BUTTON_UP, "/*Button up element ID  "},
    {STAND_EVENT_BUTTON_LONG_PRESS, "/*Buttong long press element ID  "},
    {STAND_EVENT_BUTTON_REPEAT, "/*Button repeat element ID  "},
    {STAND_EVENT_PAGE_ON, "/*Page on element ID  "},
    {STAND_EVENT_PAGE_OFF, "/*Page of element ID  "},
};

// Each kind's count goes to counts.timerActions at the kind's value. WriteSettings reads them back
// by the same constants.
const KindGroup kTimerActionGroups[] = {
    {TIMER_ACTION_REPEAT, "/*Repeat element ID  "},
    {TIMER_ACTION_ONE_TIME, "/*One time element ID  "},
    {TIMER_ACTION_DURATION, "/*Duration element ID  "},
};

// "Set background color" (9) and "Set button status" (10) have no identifier.
const KindGroup kSetActionGroups[] = {
    {0, "/*Set position action element ID  "},         {1, "/*Set delta position action element ID  "},
    {2, "/*Set width height action element ID  "},     {3, "/*Set delta w/h action element ID  "},
    {4, "/*Set dynamic widget action element ID  "},   {5, "/*Set page on/off action element ID  "},
    {6, "/*Set text buffer action element ID  "},      {7, "/*Set text scroll step action element ID  "},
    {8, "/*Set foreground color action element ID  "}, {11, "/*Set send event action element ID  "},
    {12, "/*Set call function action element ID  "},
};

// Maps a colour-depth text of the project to the value written for HMI_PIX_FORMAT.
struct PixelFormat
{
    const char* depth;
    const char* macro;
};

// Compared exactly, in order, so the first match wins. A "V" depth and the plain depth of the same
// width give the same macro. Any depth text not listed gives no macro.
const PixelFormat kPixelFormats[] = {
    {"1BPV", "HMI_1BPP"}, {"1BP", "HMI_1BPP"}, {"2BPV", "HMI_2BPP"},     {"2BP", "HMI_2BPP"},
    {"4BPV", "HMI_4BPP"}, {"4BP", "HMI_4BPP"}, {"RGB565", "HMI_RGB565"},
};

QString SectionLine(const char* text) { return FormatCommentLine(QString::fromLatin1(text)); }

QString Number(int64_t value) { return FormatInt(value); }

// Reads the "value" attribute of one property of a named element, for example the frame rate kept
// on the project element itself.
QString ProjectValue(CMoxDoc& doc, const char* type, const char* name, const char* key)
{
    return doc.GetElementProperty(QString::fromLatin1(type), QString::fromLatin1(name), QString::fromLatin1(key),
                                  QStringLiteral("value"));
}

} // namespace

// The enumeration gives no explicit values, so C numbers its entries from 0. The counter starts at
// 0 and moves with each entry, so each comment shows the value C gives that enumerator.
QString CElementIdWriter::FormatIdComment(uint32_t n)
{
    return QLatin1String("/* ") % FormatInt(n) % QLatin1String(" */") % kCrlf;
}

// The counter and identifier list are reset so that a second call on the same writer numbers from
// zero again and does not hold earlier identifiers twice. It always returns true; the naming
// checks run elsewhere.
bool CElementIdWriter::WriteElementIdHeader(QString& out)
{
    m_counter = 0;
    m_identifiers.clear();
    CIdCounts counts;
    WriteEnumeration(out, counts);
    WriteSettings(out, counts);
    return true;
}

// The identifier is recorded with the element's own type and name, not with the suffix. So a clash
// report names the element that caused it.
void CElementIdWriter::WriteEntry(QString& out, const QString& type, const QString& name, const QString& suffix)
{
    const QString identifier = ElementId(name + suffix);
    // One append per line: the header has an entry for every element and suffix.
    out += QLatin1Char('\t') % identifier % QLatin1Char(',') % FormatIdComment(m_counter++);
    m_identifiers.push_back({identifier, type, name});
}

// Entries are written suffix by suffix. Names a and b with suffixes _X and _Y give ElementId of
// a_X, b_X, a_Y, b_Y: four enumerators. It returns the number of names (2), not entries, so a
// group with suffixes counts each element once.
int64_t CElementIdWriter::WriteGroup(QString& out, const QString& comment, bool columnZero, const QString& type,
                                     const QStringList& names, const QStringList& suffixes, bool suffixLines)
{
    // Custom events and action groups pass no heading, since their section line is written just
    // before. Only the page group's heading starts at column zero.
    if (!comment.isEmpty())
        out += (columnZero ? QString() : QStringLiteral("\t")) + FormatCommentLine(comment);
    // No suffixes stands for one empty suffix, so each name then gets exactly one entry.
    const QStringList parts = suffixes.isEmpty() ? QStringList{QString()} : suffixes;
    for (const QString& suffix : parts) {
        if (suffixLines)
            out += QStringLiteral("\t/* ") + suffix + QStringLiteral(" */") + kCrlf;
        for (const QString& name : names)
            WriteEntry(out, type, name, suffix);
    }
    return names.size();
}

void CElementIdWriter::WriteEnumeration(QString& out, CIdCounts& counts)
{
    CMoxDoc& doc = m_context.Doc();
    out += SectionLine("/*All element ID  ") + QStringLiteral("enum") + kCrlf + QStringLiteral("{") + kCrlf;

    for (const IdGroup& group : kIdGroups) {
        if (group.index == D1)
            out += SectionLine("/*Dynamic element ID  ");
        if (group.index == S1)
            out += SectionLine("/*Static element ID  ");
        // A group with no type is the page group. Its identifiers are recorded under the type
        // "page".
        const QString type = group.type ? QString::fromLatin1(group.type) : QStringLiteral("page");
        QStringList names;
        if (!group.type) {
            names = SelectPageNames(doc);
        } else if (group.index == D4 || group.index == D5) {
            // Edit texts also give the longest text buffer the engine must hold.
            QStringList values;
            m_context.SelectElements(type, {QStringLiteral("name"), QStringLiteral("NumberChars")}, group.filters,
                                     values);
            // The query returns one flat list of name and NumberChars pairs. The bound i + 1 drops
            // a trailing unpaired value. For example, {"t1","20","t2","35"} lists t1 and t2 and
            // raises maxTextLength to at least 35.
            for (qsizetype i = 0; i + 1 < values.size(); i += 2) {
                names << values[i];
                counts.maxTextLength = std::max<int64_t>(counts.maxTextLength, Wtoi(values[i + 1]));
            }
        } else {
            names = SelectElementNames(m_context, type, group.filters);
        }
        counts.groups[group.index] = WriteGroup(out, QString::fromLatin1(group.comment), !group.type, type, names,
                                                group.suffixes, group.suffixLines);
    }

    out += SectionLine("/*Stand event element ID  ");
    for (const KindGroup& group : kStandEventGroups) {
        QStringList names;
        SelectStandEventsByKind(m_context, group.kind, names);
        // Stored at the kind's value, so WriteSettings can read each kind's count by index.
        counts.standEvents[size_t(group.kind)] =
            WriteGroup(out, QString::fromLatin1(group.comment), false, QStringLiteral("stand_event"), names, {}, false);
    }

    out += SectionLine("/*Custom event element ID  ");
    const QString customEvent = QStringLiteral("custom_event");
    counts.customEvents =
        WriteGroup(out, QString(), false, customEvent, SelectElementNames(m_context, customEvent), {}, false);
    out += SectionLine("/*Action entry element ID  ");
    const QString actionGroup = QStringLiteral("action_group");
    counts.actionGroups =
        WriteGroup(out, QString(), false, actionGroup, SelectElementNames(m_context, actionGroup), {}, false);

    out += SectionLine("/*Timer action element ID  ");
    for (const KindGroup& group : kTimerActionGroups) {
        QStringList names;
        SelectTimerActionsByKind(m_context, group.kind, names);
        counts.timerActions[size_t(group.kind)] = WriteGroup(out, QString::fromLatin1(group.comment), false,
                                                             QStringLiteral("timer_action"), names, {}, false);
    }

    out += SectionLine("/*Action entry element ID  ");
    for (const KindGroup& group : kSetActionGroups) {
        // Kinds 9 and 10 are not in the table, so set[9] and set[10] are never written here.
        // WriteSettings leaves them out of every sum.
        counts.setActions[size_t(group.kind)] =
            WriteGroup(out, QString::fromLatin1(group.comment), false, QStringLiteral("set_action"),
                       SelectSetActionsByKind(m_context, group.kind), {}, false);
    }

    // Placed after every entry, so its value equals the number of enumerators before it, that is,
    // the element identifier count.
    out += kCrlf + QStringLiteral("\tHMI_NB_ELEMENTS") + kCrlf + QStringLiteral("};") + kCrlf + kCrlf;
    // An empty type and name mark a name the files define rather than an element's. The clash
    // check tells the two apart this way.
    m_identifiers.push_back({QStringLiteral("HMI_NB_ELEMENTS"), QString(), QString()});
}

// Each define is recorded like an enumerator, so a define name can clash with an element's
// identifier.
void CElementIdWriter::WriteDefine(QString& out, const QString& name, const QString& value)
{
    out += FormatDefineLine(name, value);
    m_identifiers.push_back({name, QString(), QString()});
}

void CElementIdWriter::WriteSettings(QString& out, const CIdCounts& counts)
{
    const auto& g = counts.groups;
    const auto& stand = counts.standEvents;
    const auto& timer = counts.timerActions;
    const auto& set = counts.setActions;
    // The sums skip set kinds 9 and 10. This matches the fixed zero of HMI_SET_BTN_STATUS_NUMBER
    // and HMI_SET_BCK_COLOR_NUMBER.
    const int64_t standAll = stand[0] + stand[1] + stand[2] + stand[3] + stand[4] + stand[5] + stand[6] + stand[7];
    const int64_t timerAll = timer[0] + timer[1] + timer[2];
    const int64_t setAll =
        set[0] + set[1] + set[2] + set[3] + set[4] + set[5] + set[6] + set[7] + set[8] + set[11] + set[12];
    const QString zero = QStringLiteral("0");

    struct Define
    {
        const char* name;
        QString value;
    };
    // D9, D10 and D11 use the same filters as D8, D4 and D7 and only repeat those elements under
    // suffixes. So HMI_ALL_DYN_OBJECTS_NUMBER sums D1 to D8 and counts each element once. Values
    // such as "HMI_NB_ELEMENTS" or the sums of two macros are left for the C compiler to evaluate.
    const Define head[] = {
        {"HMI_1BPP", "1"},
        {"HMI_2BPP", "2"},
        {"HMI_4BPP", "3"},
        {"HMI_8BPP", "4"},
        {"HMI_RGB565", "5"},
        {"HMI_BGR565", "6"},
        {"HMI_ARGB4444", "7"},
        {"HMI_ABGR4444", "8"},
        {"HMI_PIX_FORMAT", GetPixelFormatMacro()},
        {"HMI_MAX_TEXT_LENGTH", Number(counts.maxTextLength)},
        {"HMI_ALL_OBJECT", "HMI_NB_ELEMENTS"},
        {"HMI_PAGES_NUMBER", Number(g[D1])},
        {"HMI_DYN_BITMAPS_NUMBER", Number(g[D2] + g[D3])},
        {"HMI_DYN_EDIT_TEXTS_NUMBER", Number(g[D5] + g[D4])},
        {"HMI_DYN_CONTAINERS_NUMBER", Number(g[D6])},
        {"HMI_DYN_XY_STATIC_BITMAPS_NUMBER", Number(g[D8])},
        {"HMI_DYN_XY_ALPHAMAP_NUMBER", zero},
        {"HMI_DYN_XY_COLORTRANSBITMAP_NUMBER", zero},
        {"HMI_DYN_XY_ALPHABITMAP_NUMBER", zero},
        {"HMI_DYN_XY_UNIALPHAMAP_NUMBER", zero},
        {"HMI_DYN_XY_UNIALPHABITMAP_NUMBER", zero},
        {"HMI_ALL_DYN_XY_BITMAPS_NUMBER", Number(g[D8])},
        {"HMI_ALL_DYN_OBJECTS_NUMBER", Number(g[D1] + g[D2] + g[D3] + g[D4] + g[D5] + g[D6] + g[D7] + g[D8])},
        {"HMI_DYN_FILL_PAGES_NUMBER", Number(g[D7])},
        {"HMI_DYN_VERT_FILL_PAGES_NUMBER", zero},
        {"HMI_DYN_HORZ_FILL_PAGES_NUMBER", zero},
        {"HMI_DYN_XY_EDIT_TEXTS_NUMBER", Number(g[D4])},
        {"HMI_DYN_XY_DIMAGES_NUMBER", Number(g[D2])},
        {"HMI_STATIC_FILL_PAGES_NUMBER", Number(g[S1])},
        {"HMI_STATIC_VERT_FILL_PAGES_NUMBER", zero},
        {"HMI_STATIC_HORZ_FILL_PAGES_NUMBER", zero},
        {"HMI_STATIC_XY_BITMAPS_NUMBER", Number(g[S2])},
        {"HMI_STATIC_XY_ALPHAMAP_NUMBER", zero},
        {"HMI_STATIC_XY_COLORTRANSBITMAP_NUMBER", zero},
        {"HMI_STATIC_XY_ALPHABITMAP_NUMBER", zero},
        {"HMI_STATIC_XY_UNIALPHAMAP_NUMBER", zero},
        {"HMI_STATIC_XY_UNIALPHABITMAP_NUMBER", zero},
        {"HMI_ALL_STATIC_XY_BITMAPS_NUMBER", Number(g[S2])},
        {"HMI_ALL_STATIC_CONTAINERS_NUMBER", Number(g[S3])},
        {"HMI_STATIC_TEXTS_NUMBER", Number(g[S4])},
        {"HMI_ALL_STATIC_OBJECTS_NUMBER", Number(g[S1] + g[S2] + g[S3] + g[S4])},
        {"HMI_DYN_TEXT_SCROLL_NUMBER", Number(g[S5] + g[S6])},
        {"HMI_EVENT_STAND_NUMBER", Number(standAll)},
        {"HMI_EVENT_STAND_RUN_NUMBER", Number(stand[0])},
        {"HMI_EVENT_STAND_PRESS_NUMBER", Number(stand[1])},
        {"HMI_EVENT_STAND_UP_NUMBER", Number(stand[2])},
        {"HMI_EVENT_STAND_LONG_PRESS_NUMBER", Number(stand[3])},
        {"HMI_EVENT_REPEAT_NUMBER", Number(stand[4])},
        {"HMI_EVENT_PAGE_ON_NUMBER", Number(stand[6])},
        {"HMI_EVENT_PAGE_OFF_NUMBER", Number(stand[7])},
        {"HMI_EVENT_PROG_CONTROL_NUMBER", Number(stand[5])},
        {"HMI_EVENT_CUSTOM_NUMBER", Number(counts.customEvents)},
        {"HMI_ACTION_GROUP_NUMBER", Number(counts.actionGroups)},
        {"HMI_TIMER_ACTION_NUMBER", Number(timerAll)},
        {"HMI_TIMER_ACTION_REPEAT_NUMBER", Number(timer[TIMER_ACTION_REPEAT])},
        {"HMI_TIMER_ACTION_ONETIME_NUMBER", Number(timer[TIMER_ACTION_ONE_TIME])},
        {"HMI_TIMER_ACTION_DURATION_NUMBER", Number(timer[TIMER_ACTION_DURATION])},
        {"HMI_SET_ACTION_NUMBER", Number(setAll)},
        {"HMI_SET_POS_NUMBER", Number(set[0])},
        {"HMI_SET_DELTA_POS_NUMBER", Number(set[1])},
        {"HMI_SET_W_H_NUMBER", Number(set[2])},
        {"HMI_SET_DELTA_W_H_NUMBER", Number(set[3])},
        {"HMI_SET_DYN_CONTAINER_NUMBER", Number(set[4])},
        {"HMI_SET_PAGE_ON_OFF_NUMBER", Number(set[5])},
        {"HMI_SET_EDIT_TEXT_NUMBER", Number(set[6])},
        {"HMI_SET_TEXT_SCROLL_STEP_NUMBER", Number(set[7])},
        {"HMI_SET_CALL_FUNC_NUMBER", Number(set[12])},
        {"HMI_SET_SEND_EVENT_NUMBER", Number(set[11])},
        {"HMI_SET_BTN_STATUS_NUMBER", zero},
        {"HMI_SET_FOR_COLOR_NUMBER", Number(set[8])},
        {"HMI_SET_BCK_COLOR_NUMBER", zero},
        {"HMI_ALL_EVENT_NUMBER", Number(counts.customEvents + standAll)},
        {"HMI_ALL_ACTION_NUMBER", Number(setAll + timerAll)},
        {"HMI_ALL_BITMAPS_NUMBER", "HMI_DYN_XY_STATIC_BITMAPS_NUMBER+HMI_STATIC_XY_BITMAPS_NUMBER"},
        {"HMI_ALL_ALPHAMAP_NUMBER", "HMI_DYN_XY_ALPHAMAP_NUMBER+HMI_STATIC_XY_ALPHAMAP_NUMBER"},
        {"HMI_ALL_COLORTRANSBITMAP_NUMBER", "HMI_DYN_XY_COLORTRANSBITMAP_NUMBER+HMI_STATIC_XY_COLORTRANSBITMAP_NUMBER"},
        {"HMI_ALL_ALPHABITMAP_NUMBER", "HMI_DYN_XY_ALPHABITMAP_NUMBER+HMI_STATIC_XY_ALPHABITMAP_NUMBER"},
        {"HMI_ALL_UNIALPHAMAP_NUMBER", "HMI_DYN_XY_UNIALPHAMAP_NUMBER+HMI_STATIC_XY_UNIALPHAMAP_NUMBER"},
        {"HMI_ALL_UNIALPHABITMAP_NUMBER", "HMI_DYN_XY_UNIALPHABITMAP_NUMBER+HMI_STATIC_XY_UNIALPHABITMAP_NUMBER"},
    };
    for (const Define& define : head)
        WriteDefine(out, QString::fromLatin1(define.name), define.value);

    // Layer defines go between the head and tail lists, so every name the tail uses is already
    // defined above it.
    WriteLayerSettings(out);

    const Define tail[] = {
        {"HMI_IMAGE_COMPRESSED", zero},
        {"HMI_TEXT_UNICODE_ENABLED", IsTextUnicodeEnabled() ? QStringLiteral("1") : zero},
        {"HMI_BIT_ORDER_LSB", "1"},
        {"HMI_SCROLL_TEXT_SUPPORT", "HMI_DYN_TEXT_SCROLL_NUMBER>0"},
        {"HMI_FRAME_PRE_SECOND", Number(GetFramesPerSecond())},
    };
    for (const Define& define : tail)
        WriteDefine(out, QString::fromLatin1(define.name), define.value);
}

void CElementIdWriter::WriteLayerSettings(QString& out)
{
    CMoxDoc& doc = m_context.Doc();
    QStringList used;
    doc.GetUsedLayers(used);
    // The layers in use are numbered by their position in the list GetUsedLayers returns. Their
    // count is written first.
    WriteDefine(out, QStringLiteral("HMI_ALL_LAYERS_NUMBER"), Number(used.size()));
    for (qsizetype i = 0; i < used.size(); ++i)
        WriteDefine(out, LayerId(used[i]), Number(i));

    uint32_t maxWidth = 0;
    uint32_t maxHeight = 0;
    uint32_t maxPriority = 0;
    // Every one of the kLayerCount layers gets its priority and size defines, whether or not it is
    // used.
    for (int index = 0; index < kLayerCount; ++index) {
        const QString layer = LayerName(index);
        const QString prefix = QStringLiteral("HMI_LAYER_%1_").arg(index);
        uint32_t priority = 0;
        GetLayerHighestPriority(layer, priority);
        uint32_t width = 0;
        uint32_t height = 0;
        // layer1 is always shown; the others only count towards the screen when enabled.
        const bool enabled = doc.GetLayerInfo(layer, width, height);
        WriteDefine(out, prefix + QStringLiteral("HIGHEST_PRIORITY"), Number(priority));
        WriteDefine(out, prefix + QStringLiteral("MAX_W_LENGTH"), Number(width));
        WriteDefine(out, prefix + QStringLiteral("MAX_H_LENGTH"), Number(height));
        // Only the first layer and enabled layers bound the screen size. A first layer of 800x480
        // and a disabled one of 1024x600 give HMI_MAX_WIDTH 800 and HMI_MAX_HEIGHT 480. The
        // priority maximum is taken over all layers.
        if (index == 0 || enabled) {
            maxWidth = std::max(maxWidth, width);
            maxHeight = std::max(maxHeight, height);
        }
        maxPriority = std::max(maxPriority, priority);
    }
    WriteDefine(out, QStringLiteral("HMI_MAX_WIDTH"), Number(maxWidth));
    WriteDefine(out, QStringLiteral("HMI_MAX_HEIGHT"), Number(maxHeight));
    WriteDefine(out, QStringLiteral("HMI_PRIORTY_NUMBER"), Number(maxPriority));
}

// Returns an empty string when the depth matches no entry, and HMI_PIX_FORMAT is then written with
// that empty value.
QString CElementIdWriter::GetPixelFormatMacro() const
{
    const QString depth = GetColorDepth(m_context.Doc());
    for (const PixelFormat& format : kPixelFormats) {
        if (depth == QLatin1String(format.depth))
            return QString::fromLatin1(format.macro);
    }
    return QString();
}

// Sets out to one more than the largest absolute priority among the pages on the layer, or 0 when
// the layer has none. For example, priorities -3 and 2 give 4. It returns whether the query ran.
bool CElementIdWriter::GetLayerHighestPriority(const QString& layer, uint32_t& out) const
{
    out = 0;
    QStringList priorities;
    const bool ran = m_context.SelectElements(QStringLiteral("page"), {QStringLiteral("priority")},
                                              {QStringLiteral("layer"), layer}, priorities);
    for (const QString& priority : priorities) {
        // In 64 bits, so that the most negative priority has an absolute value too.
        const int64_t value = std::llabs(int64_t(Wtoi(priority))) + 1;
        out = std::max(out, uint32_t(value));
    }
    return ran;
}

bool CElementIdWriter::IsTextUnicodeEnabled() const
{
    // Only the exact text "true" enables Unicode text; any other value writes 0 for
    // HMI_TEXT_UNICODE_ENABLED.
    return ProjectValue(m_context.Doc(), "texts", "texts", "wide_char") == QLatin1String("true");
}

int CElementIdWriter::GetFramesPerSecond() const
{
    // FramesPerSecondOf turns the stored text into the number written for HMI_FRAME_PRE_SECOND.
    return FramesPerSecondOf(ProjectValue(m_context.Doc(), "proj", "proj", "frame_per_second"));
}
