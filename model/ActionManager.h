#pragma once
// CActionManager: runs a project's behaviour on the designer as the device's engine would.
// Events start action groups, groups run timer actions and set actions, timers count time
// and set actions change elements. Every value lives in the project's XML and is read and
// written through the document; the document restores the XML when a run stops.

#include "model/MoxDoc.h"
#include "model/SetActionKinds.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <unordered_map>
#include <vector>

constexpr int MAX_ACTION_GROUP_SLOTS = 100;
constexpr unsigned MAX_PAGE_PRIORITIES = 255;

// The generator's kind numbers; the sign of `duration` picks the kind.
enum TIMER_ACTION_KIND
{
    TIMER_ACTION_ONETIME = 0,
    TIMER_ACTION_REPEAT = 1,
    TIMER_ACTION_DURATION = 2
};

struct ACTION_GROUP_SLOT
{
    QString m_name;           // empty = free slot
    bool m_bFirstTick = true; // set actions run only in a group's first step
};

bool IsTimerActionType(const QString& type);
bool IsSetActionType(const QString& type);

class CActionManager
{
public:
    explicit CActionManager(CMoxDoc* doc);
    virtual ~CActionManager();

    CActionManager(const CActionManager&) = delete;
    CActionManager& operator=(const CActionManager&) = delete;

    // Driven by the preview.
    void Tick(float dt);
    bool StartGroup(const QString& name, bool restart);
    void RaiseEvent(const QString& name);
    void RaiseElementEvent(const QString& element, const QString& kind);
    int SetPageOnOff(const QString& page, unsigned priority, bool on);
    void GetShownPages(QStringList& pages) const;
    void Reset();
    // One step of the run: Tick, then texts scrolled past their end start over. True when a set
    // action changed something to be seen since the last step.
    bool Step(float dt);
    // Whether a set action changed something to be seen since the last Step.
    bool HasChanged() const { return m_bChanged; }

    // Simulation steps.
    bool RunGroup(int slot, const QString& name, float dt);
    void RunAction(const QString& name, float dt);
    bool TakeGroupSlot(const QString& name, bool restart);
    bool StopGroup(const QString& name);
    bool IsGroupRunning(const QString& name) const;
    bool ClearGroupSlot(int slot);
    void ResetGroupSlots();
    void ClearPageSlots();
    bool ReadTimerAction(const QString& type, const QString& name, float& start, float& duration, float& elapse);
    void SetTimerElapse(const QString& name, float value);
    void ResetTimerAction(const QString& type, const QString& name);
    void ResetGroupTimers(const QString& name);
    QString GetActionType(const QString& name);
    QString GetEventType(const QString& name);
    void GetTimerChildren(const QString& type, const QString& name, QStringList& children);
    void GetGroupChildren(const QString& type, const QString& name, QStringList& children);
    CMoxDoc* GetDocument() const { return m_pDoc; }

    // What a slot holds; a free slot for an index out of range.
    const ACTION_GROUP_SLOT& GroupSlot(int slot) const;
    const QString& PageSlot(unsigned priority) const;

    // The option text the choice key of element (type, name) names, read as Generate reads it (a
    // set action's or a stand event's kind); false when it names none, or there is no such value,
    // and the user is told so once a run, in Generate's words.
    bool ReadStoredKind(const QString& type, const QString& name, const QString& key, QString& kind);

    // Set actions. One whose kind names none of its options changes nothing: the user is told
    // once a run, in Generate's words.
    bool ExecuteSetAction(const QString& name);
    bool SetPosition(const QString& type, const QString& name, const QString& targetType, const QString& target);
    bool SetPositionInc(const QString& type, const QString& name, const QString& targetType, const QString& target);
    bool SetWidthHeight(const QString& type, const QString& name, const QString& targetType, const QString& target);
    bool SetWidthHeightInc(const QString& type, const QString& name, const QString& targetType, const QString& target);
    bool SetDynContainer(const QString& type, const QString& name, const QString& targetType, const QString& target);
    bool SetDynContainerInc(const QString& type, const QString& name, const QString& targetType, const QString& target);
    bool SetPageOnOffAction(const QString& type, const QString& name, const QString& targetType, const QString& target);
    bool SetText(const QString& type, const QString& name, const QString& targetType, const QString& target);
    bool SetTextScrollOnOff(const QString& type, const QString& name, const QString& targetType, const QString& target);
    bool SetForeColor(const QString& type, const QString& name, const QString& targetType, const QString& target);
    bool SetBackColor(const QString& type, const QString& name, const QString& targetType, const QString& target);
    bool SetButtonStatus(const QString& type, const QString& name, const QString& targetType, const QString& target);
    bool SetTextScrollStep(const QString& type, const QString& name, const QString& targetType, const QString& target);
    bool CallFunction(const QString& type, const QString& name, const QString& targetType, const QString& target);
    bool SendEvent(const QString& type, const QString& name, const QString& targetType, const QString& target);

private:
    struct CTimerStep;
    // While one is alive, timer elapse writes are held and written together when the outermost
    // ends, or sooner when something is about to read them: a step writes every running
    // timer's elapse, and written one by one, writes that change the text's length would each
    // move the rest of the project.
    class CElapseBatch;
    void WriteElapse(const QString& name, const QString& text);
    void FlushElapseWrites();
    // Reads a timer's values and the children it runs in this step; false when it does not run.
    bool BeginTimerStep(const QString& name, float dt, CTimerStep& step);
    void EndTimerStep(const CTimerStep& step, float dt);
    void SelectStandEvents(const QString& element, const QString& kind, QStringList& events);
    // A text whose scroll offset a set action moved; the step wraps it at its end.
    void NoteScrolledText(const QString& text) { m_scrolledTexts.insert(text); }
    void WrapScrolledTexts();

    std::array<ACTION_GROUP_SLOT, MAX_ACTION_GROUP_SLOTS> m_groupSlots;
    std::array<QString, MAX_PAGE_PRIORITIES> m_pageSlots;
    CMoxDoc* m_pDoc = nullptr;
    // A set action changed something to be seen; Step reports and clears it.
    bool m_bChanged = false;
    // Timer actions on the current run path; a timer linked under itself is skipped there
    // instead of running without end.
    QSet<QString> m_timerPath;
    QSet<QString> m_scrolledTexts;
    // The set actions and events ("type/name") this run skipped for a kind that names no option,
    // each told once.
    QSet<QString> m_skippedElements;
    // Timer runs since the outermost one of this step; timers that share their children level
    // after level would otherwise run exponentially often.
    int m_timerRuns = 0;
    // What the run has learnt of one action from the project's tree: its kind, the links below
    // it, where its timer fields lie. Every step asks the same of every running timer, so it is
    // kept while the tree stays the same.
    struct CActionFacts
    {
        bool typeKnown = false;
        QString type;
        bool timerChildrenKnown = false;
        QStringList timerChildren; // its links as a timer action
        bool groupChildrenKnown = false;
        QStringList groupChildren; // its links as an action group
        bool fieldsKnown = false;
        CMoxDoc::CValuePlaces fields;
        uint64_t heldRound = 0; // an elapse write of it is held while this is m_writeRound
    };
    // The facts of name; all are forgotten first when the tree has changed since they were
    // learnt, which is also how long the reference stays good.
    CActionFacts& FactsOf(const QString& name);
    const CMoxDoc::CValuePlaces& TimerFields(CActionFacts& facts, const QString& name);
    std::unordered_map<QString, CActionFacts> m_facts;
    uint64_t m_factsGeneration = 0;
    // Elapse writes held by the open batches, by place; a flush starts a new round. A step edits
    // the tree only through set actions, which write what is held first, so places held stay
    // true until written.
    std::vector<CXmlTextWrite> m_heldWrites;
    uint64_t m_writeRound = 1;
    int m_batchDepth = 0;
};
