#pragma once
// The project queries several generated files share: element names of a type, the kinds of
// stand events, timer actions and set actions, and the project's colour depth.

#include "model/StandEventKinds.h"

#include <QString>
#include <QStringList>

class CGenContext;
class CMoxDoc;

// Kinds of stand events by their event text, in the stored order, 0 "Run" to 7 "Page Off".
constexpr int STAND_EVENT_KIND_COUNT = static_cast<int>(EStandEventKind::Count);
// Kinds of timer actions by their duration: 0 one time (= 0), 1 repeat (< 0), 2 duration (> 0).
constexpr int TIMER_ACTION_ONE_TIME = 0;
constexpr int TIMER_ACTION_REPEAT = 1;
constexpr int TIMER_ACTION_DURATION = 2;
constexpr int TIMER_ACTION_KIND_COUNT = 3;
// Kinds of set actions by their elem_type text, 0 "Set position" to 12 "Call Function".
constexpr int SET_ACTION_KIND_COUNT = 13;

// The event text of a stand-event kind; "" outside 0 to 7.
QString StandEventKindText(int kind);
// The elem_type text of a set-action kind; "" outside 0 to 12.
QString SetActionKindText(int kind);
// The kind of a timer action's duration text, read as a float; a text that is not a number
// reads 0.
int TimerActionKind(const QString& duration);

// The types whose elements the generated files name, in the order their checks walk them.
const QStringList& NamedElementTypes();

// Names of the elements of type, in the order of the type's collection, whose mapped values
// equal the filters (key, value, key, value ...).
QStringList SelectElementNames(const CGenContext& context, const QString& type, const QStringList& filters = {});
// The pages in the order they are linked under "pages".
QStringList SelectPageNames(CMoxDoc& doc);

// Appends the names of the stand events of kind; false, with names untouched, for a kind of 8
// or more. A negative kind selects the events whose event text is empty.
bool SelectStandEventsByKind(const CGenContext& context, int kind, QStringList& names);
// Appends the names of the timer actions of kind (none for another kind); true.
bool SelectTimerActionsByKind(const CGenContext& context, int kind, QStringList& names);
// The names of the set actions of kind.
QStringList SelectSetActionsByKind(const CGenContext& context, int kind);

// The color_depth_colors value of the configuration section Color_Depth ("" when missing).
QString GetColorDepth(CMoxDoc& doc);
