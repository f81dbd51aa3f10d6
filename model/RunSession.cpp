/*
 * Runs the document's events and action groups as a session whose state is the document's mode.
 * Start refuses what cannot run or a session already under way, sets the mode to running, starts
 * the chosen node's action groups through the action manager, and then notifies. Pause and Resume
 * swap running and paused. Stop returns to edit mode and resets the manager, and Step advances the
 * manager only while running.
 */
#include "model/RunSession.h"

#include "model/ActionManager.h"
#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "model/StandEventKinds.h"

#include <array>

namespace {

// The node types Start accepts; any other type, including an empty type given with a name, gets
// the refusal message.
constexpr std::array<const char*, 6> kRunnableKinds = {"events",      "stand_events", "custom_events",
                                                       "stand_event", "custom_event", "action_group"};

// Paused still counts as a run, so Start refuses and Stop accepts in either state.
bool IsRunning(int mode) { return mode == MODE_RUNNING || mode == MODE_PAUSED; }

} // namespace

bool CRunSession::IsRunnableKind(const QString& type)
{
    for (const char* kind : kRunnableKinds)
        if (type == QLatin1String(kind))
            return true;
    return false;
}

CActionManager* CRunSession::Manager() { return m_doc.GetActionManager(); }

QString CRunSession::Start(const QString& type, const QString& name)
{
    // Nothing is chosen: no message is returned, and the mode stays as it is.
    if (type.isEmpty() && name.isEmpty())
        return QString();
    if (!IsRunnableKind(type))
        return QStringLiteral("Current Element can't run!");
    // The type is tested first, so an unrunnable node reports that even during a run.
    if (IsRunning(m_doc.GetMode()))
        return QStringLiteral("Action already run,Please first stop it");
    m_doc.SetMode(MODE_RUNNING);
    StartNode(type, name);
    m_doc.NotifyRunStarted();
    return QString();
}

QString CRunSession::Stop()
{
    if (!IsRunning(m_doc.GetMode()))
        return QStringLiteral("No action run!");
    m_doc.SetMode(MODE_EDIT);
    // The mode returns to edit even when the document has no action manager.
    if (CActionManager* manager = Manager())
        manager->Reset();
    m_doc.NotifyRunStopped();
    return QString();
}

bool CRunSession::Pause()
{
    // Pausing from paused or edit mode changes nothing and returns false.
    if (m_doc.GetMode() != MODE_RUNNING)
        return false;
    m_doc.SetMode(MODE_PAUSED);
    m_doc.NotifyRunPaused();
    return true;
}

bool CRunSession::Resume()
{
    if (m_doc.GetMode() != MODE_PAUSED)
        return false;
    m_doc.SetMode(MODE_RUNNING);
    m_doc.NotifyRunResumed();
    return true;
}

bool CRunSession::Step(float seconds)
{
    CActionManager* manager = Manager();
    // Short-circuits: while paused the manager is not advanced and false is returned.
    return manager != nullptr && m_doc.GetMode() == MODE_RUNNING && manager->Step(seconds);
}

void CRunSession::PressElement(const QString& element, bool press)
{
    if (CActionManager* manager = Manager())
        manager->RaiseElementEvent(element,
                                   StandEventText(press ? EStandEventKind::ButtonPress : EStandEventKind::ButtonUp));
}

// A collection runs its "Run" events; one event runs whatever its kind; a custom event has no
// kind and runs the groups linked under it; a group runs itself.
void CRunSession::StartNode(const QString& type, const QString& name)
{
    QStringList events;
    if (type == QLatin1String("events")) {
        // For "events" both collections are read, each looked up with its own type as its node
        // name.
        for (const QString& collection : {QStringLiteral("stand_events"), QStringLiteral("custom_events")})
            m_doc.GetRelationChildren(collection, collection, events);
    } else if (type == QLatin1String("stand_events") || type == QLatin1String("custom_events")) {
        m_doc.GetRelationChildren(type, name, events);
    } else if (type == kStandEventType) {
        StartEvent(name, false);
    } else if (type == kCustomEventType) {
        QStringList groups;
        m_doc.GetRelationChildren(kCustomEventType, name, groups);
        for (const QString& group : groups)
            StartGroup(group);
    } else if (type == kActionGroupType) {
        StartGroup(name);
    }
    for (const QString& event : events)
        StartEvent(event, true);
}

void CRunSession::StartEvent(const QString& event, bool requireRun)
{
    CActionManager* manager = Manager();
    QString kind;
    // An event whose kind cannot be read starts nothing.
    if (!manager || !manager->ReadStoredKind(kStandEventType, event, QStringLiteral("event"), kind))
        return;
    // Example: a ButtonPress event under stand_events is skipped here when its collection is
    // started, yet it runs when chosen alone, since requireRun is then false.
    if (requireRun && kind != StandEventText(EStandEventKind::Run))
        return;
    QStringList groups;
    m_doc.GetRelationChildren(kStandEventType, event, groups);
    for (const QString& group : groups)
        StartGroup(group);
}

void CRunSession::StartGroup(const QString& group)
{
    if (CActionManager* manager = Manager())
        manager->StartGroup(group, true);
}
