#pragma once
// The run of a project as the user drives it: started from a node of the Event Action tree,
// paused, resumed and stopped, each change setting the document's mode and telling the views,
// and stepped by the preview's timer. Holds no state of its own: the mode is the document's and
// the running groups are its action manager's, so one is made wherever it is needed.

#include <QString>

class CActionManager;
class CMoxDoc;

class CRunSession
{
public:
    explicit CRunSession(CMoxDoc& doc) : m_doc(doc) {}

    // Kinds of Event Action nodes a run starts from.
    static bool IsRunnableKind(const QString& type);

    // Starts a run from the node (type, name) and its action groups; the user's message when it
    // cannot start, "" when it started or nothing was chosen.
    QString Start(const QString& type, const QString& name);
    // Ends the run and puts the project back as it was when the run started; the user's
    // message when no run is going.
    QString Stop();
    // Each false when the run is not in the state it leaves.
    bool Pause();
    bool Resume();
    // One step of a running run; true when the scene it shows changed.
    bool Step(float seconds);
    // A press (or release) on an element of the run's scene.
    void PressElement(const QString& element, bool press);

private:
    void StartNode(const QString& type, const QString& name);
    void StartEvent(const QString& event, bool requireRun);
    void StartGroup(const QString& group);
    CActionManager* Manager();

    CMoxDoc& m_doc;
};
