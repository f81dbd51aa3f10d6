/*
 * Answers the project queries that several generated files share, mostly by passing a type, the
 * fields wanted and key/value filters to the context's SelectElements. Kinds are plain numbers
 * that index text tables. Stand-event kinds go through StandEventText, and set-action kinds
 * through kGeneratedSetActionKinds, so set-action kind numbers follow that array's order. Timer
 * actions store no kind: it is derived from the duration text on each query.
 */
#include "codegen/ElementQueries.h"

#include "codegen/GenContext.h"
#include "model/MoxDoc.h"
#include "model/SetActionKinds.h"
#include "platform/TextUtil.h"

#include <array>

namespace {
// The kinds the generated files hold, in the order of their tables.
constexpr std::array<ESetActionKind, SET_ACTION_KIND_COUNT> kGeneratedSetActionKinds = {
    ESetActionKind::Position,       ESetActionKind::PositionInc,    ESetActionKind::WidthHeight,
    ESetActionKind::WidthHeightInc, ESetActionKind::DynContainer,   ESetActionKind::PageOnOff,
    ESetActionKind::Text,           ESetActionKind::TextScrollStep, ESetActionKind::ForeColor,
    ESetActionKind::BackColor,      ESetActionKind::ButtonStatus,   ESetActionKind::SendEvent,
    ESetActionKind::CallFunction};
} // namespace

const QStringList& NamedElementTypes()
{
    static const QStringList types{"page",        "container",    "text",         "image",        "fill_rect", "font",
                                   "stand_event", "custom_event", "action_group", "timer_action", "set_action"};
    return types;
}

QString StandEventKindText(int kind)
{
    // Out-of-range kinds never reach the enum cast; they map to an empty text.
    if (kind < 0 || kind >= STAND_EVENT_KIND_COUNT)
        return QString();
    return StandEventText(static_cast<EStandEventKind>(kind));
}

QString SetActionKindText(int kind)
{
    if (kind < 0 || kind >= SET_ACTION_KIND_COUNT)
        return QString();
    // The kind indexes the generated table order, not the enum's own values.
    return QString::fromUtf16(SetActionOption(kGeneratedSetActionKinds[static_cast<size_t>(kind)]));
}

int TimerActionKind(const QString& duration)
{
    double read = 0;
    // The scan result is not checked, so read keeps its starting 0 unless the scan sets it.
    ScanFloat(duration, read);
    // The engine keeps durations as floats: what rounds to 0 there is a one-time action.
    const float value = static_cast<float>(read);
    // The test runs on the float, so "1e-50" is above 0 as a double but 0 here, a one-time action;
    // "-2" repeats and "0.5" is a duration.
    if (value < 0)
        return TIMER_ACTION_REPEAT;
    return value > 0 ? TIMER_ACTION_DURATION : TIMER_ACTION_ONE_TIME;
}

QStringList SelectElementNames(const CGenContext& context, const QString& type, const QStringList& filters)
{
    QStringList names;
    context.SelectElements(type, {QStringLiteral("name")}, filters, names);
    return names;
}

QStringList SelectPageNames(CMoxDoc& doc)
{
    const QString pages = QStringLiteral("pages");
    QStringList names;
    doc.GetRelationChildren(pages, pages, names);
    return names;
}

bool SelectStandEventsByKind(const CGenContext& context, int kind, QStringList& names)
{
    // Only the upper bound is refused: a negative kind gets an empty event text as its filter.
    if (kind >= STAND_EVENT_KIND_COUNT)
        return false;
    return context.SelectElements(QStringLiteral("stand_event"), {QStringLiteral("name")},
                                  {QStringLiteral("event"), StandEventKindText(kind)}, names);
}

bool SelectTimerActionsByKind(const CGenContext& context, int kind, QStringList& names)
{
    QStringList values;
    // Values come back flat, name then duration for each element, so the loop steps by two and
    // drops a trailing unpaired value.
    const bool ran = context.SelectElements(QStringLiteral("timer_action"),
                                            {QStringLiteral("name"), QStringLiteral("duration")}, {}, values);
    for (qsizetype i = 0; i + 1 < values.size(); i += 2) {
        if (TimerActionKind(values[i + 1]) == kind)
            names << values[i];
    }
    // This reports whether the query ran, not whether any action matched.
    return ran;
}

QStringList SelectSetActionsByKind(const CGenContext& context, int kind)
{
    return SelectElementNames(context, QStringLiteral("set_action"),
                              {QStringLiteral("elem_type"), SetActionKindText(kind)});
}

QString GetColorDepth(CMoxDoc& doc)
{
    return doc.GetElementProperty(QStringLiteral("config"), QStringLiteral("Color_Depth"),
                                  QStringLiteral("color_depth_colors"), QStringLiteral("value"));
}
