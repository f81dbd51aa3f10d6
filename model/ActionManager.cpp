#include "model/ActionManager.h"

#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "platform/TextUtil.h"

namespace {

// Added to a one-time timer's elapse when it fires, so that it counts as finished.
constexpr double kOneTimeMarker = 10.0;

// Reads a timer field as the device's tables hold it: "%f" into a 32-bit float, 0 when the
// text holds no number.
float ReadFloatField(CMoxDoc& doc, const QString& type, const QString& name, const QString& key)
{
    double value = 0.0;
    ScanFloat(doc.GetElementProperty(type, name, key, kValue), value);
    return static_cast<float>(value);
}

bool TimerFinished(float start, float duration, float elapse)
{
    if (duration < 0.0f)
        return false;
    if (duration == 0.0f)
        return elapse > start;
    return static_cast<double>(elapse) > static_cast<double>(start) + duration;
}

// Keeps a timer on the current path while its recursion runs.
class CPathGuard
{
public:
    CPathGuard(QStringList& path, const QString& name) : m_path(path) { m_path.append(name); }
    ~CPathGuard() { m_path.removeLast(); }
    CPathGuard(const CPathGuard&) = delete;
    CPathGuard& operator=(const CPathGuard&) = delete;

private:
    QStringList& m_path;
};

} // namespace

bool IsTimerActionType(const QString& type) { return type == kTimerActionType; }

bool IsSetActionType(const QString& type) { return type == kSetActionType; }

CActionManager::CActionManager(CMoxDoc* doc) : m_pDoc(doc) {}

CActionManager::~CActionManager() = default;

void CActionManager::Tick(float dt)
{
    if (!m_pDoc)
        return;
    for (int i = 0; i < MAX_ACTION_GROUP_SLOTS; ++i) {
        if (m_groupSlots[i].m_name.isEmpty())
            continue;
        const QString name = m_groupSlots[i].m_name;
        // Only free the slot when it still holds the group that finished.
        if (RunGroup(i, name, dt) && m_groupSlots[i].m_name == name)
            ClearGroupSlot(i);
    }
}

bool CActionManager::RunGroup(int slot, const QString& name, float dt)
{
    if (!m_pDoc || slot < 0 || slot >= MAX_ACTION_GROUP_SLOTS)
        return false;
    QStringList children;
    GetGroupChildren(kActionGroupType, name, children);
    QStringList types;
    types.reserve(children.size());
    for (const QString& child : children) {
        const QString type = GetActionType(child);
        types.append(type);
        if (!IsSetActionType(type) || m_groupSlots[slot].m_bFirstTick)
            RunAction(child, dt);
    }
    m_groupSlots[slot].m_bFirstTick = false;

    for (qsizetype i = 0; i < children.size(); ++i) {
        if (!IsTimerActionType(types[i]))
            continue;
        float start = 0, duration = 0, elapse = 0;
        if (ReadTimerAction(kTimerActionType, children[i], start, duration, elapse)
            && !TimerFinished(start, duration, elapse))
            return false;
    }
    return true;
}

void CActionManager::RunAction(const QString& name, float dt)
{
    if (!m_pDoc)
        return;
    const QString type = GetActionType(name);
    if (IsSetActionType(type)) {
        ExecuteSetAction(name);
        return;
    }
    if (!IsTimerActionType(type) || m_timerPath.contains(name))
        return;
    if (m_timerPath.isEmpty())
        m_timerRuns = 0;
    if (++m_timerRuns > kMaxExpandedElements)
        return;
    CPathGuard onPath(m_timerPath, name);

    float s = 0, d = 0, e = 0;
    if (!ReadTimerAction(type, name, s, d, e))
        return;
    const double sum = static_cast<double>(e) + dt;
    const bool neg = d < 0.0f;
    const bool zero = d == 0.0f;
    const bool pos = d > 0.0f;
    const bool fire = e <= s && s < sum;
    const bool window = e >= s && static_cast<double>(e) <= static_cast<double>(s) + d;

    QStringList children;
    if (neg) {
        GetTimerChildren(type, name, children);
        for (const QString& child : children) {
            if (!IsTimerActionType(GetActionType(child)))
                continue;
            float s2 = 0, d2 = 0, e2 = 0;
            // A finished child starts over; repeat children never finish.
            if (ReadTimerAction(kTimerActionType, child, s2, d2, e2) && TimerFinished(s2, d2, e2))
                ResetTimerAction(kTimerActionType, child);
        }
    }
    if ((neg && e >= s) || (zero && fire) || (pos && window)) {
        if (!neg)
            GetTimerChildren(type, name, children);
        for (const QString& child : children)
            RunAction(child, dt);
    }
    bool fired = false;
    if (zero && fire) {
        SetTimerElapse(name, static_cast<float>(static_cast<double>(e) + kOneTimeMarker));
        fired = true;
    }
    if ((neg && e <= s) || (zero && e <= s && !fired) || (pos && static_cast<double>(e) <= static_cast<double>(s) + d))
        SetTimerElapse(name, static_cast<float>(sum));
}

bool CActionManager::StartGroup(const QString& name, bool restart)
{
    const bool running = TakeGroupSlot(name, restart);
    if (running)
        ResetGroupTimers(name);
    return running;
}

bool CActionManager::TakeGroupSlot(const QString& name, bool restart)
{
    if (!m_pDoc || name.isEmpty())
        return false;
    if (IsGroupRunning(name)) {
        if (!restart)
            return true;
        StopGroup(name);
    }
    for (ACTION_GROUP_SLOT& slot : m_groupSlots) {
        if (!slot.m_name.isEmpty())
            continue;
        slot.m_name = name;
        slot.m_bFirstTick = true;
        ResetGroupTimers(name);
        return true;
    }
    return false;
}

const ACTION_GROUP_SLOT& CActionManager::GroupSlot(int slot) const
{
    static const ACTION_GROUP_SLOT kFree;
    return slot >= 0 && slot < MAX_ACTION_GROUP_SLOTS ? m_groupSlots[slot] : kFree;
}

const QString& CActionManager::PageSlot(unsigned priority) const
{
    static const QString kEmpty;
    return priority < MAX_PAGE_PRIORITIES ? m_pageSlots[priority] : kEmpty;
}

bool CActionManager::StopGroup(const QString& name)
{
    if (name.isEmpty())
        return false;
    bool stopped = false;
    for (int i = 0; i < MAX_ACTION_GROUP_SLOTS; ++i) {
        if (m_groupSlots[i].m_name == name)
            stopped = ClearGroupSlot(i) || stopped;
    }
    return stopped;
}

bool CActionManager::IsGroupRunning(const QString& name) const
{
    if (name.isEmpty())
        return false;
    for (const ACTION_GROUP_SLOT& slot : m_groupSlots) {
        if (slot.m_name == name)
            return true;
    }
    return false;
}

bool CActionManager::ClearGroupSlot(int slot)
{
    if (slot < 0 || slot >= MAX_ACTION_GROUP_SLOTS)
        return false;
    m_groupSlots[slot].m_name.clear();
    return true;
}

void CActionManager::ResetGroupSlots()
{
    for (ACTION_GROUP_SLOT& slot : m_groupSlots) {
        slot.m_name.clear();
        slot.m_bFirstTick = true;
    }
}

void CActionManager::ClearPageSlots()
{
    for (QString& page : m_pageSlots)
        page.clear();
}

void CActionManager::Reset()
{
    ResetGroupSlots();
    ClearPageSlots();
}

void CActionManager::RaiseEvent(const QString& name)
{
    if (!m_pDoc || name.isEmpty())
        return;
    QStringList groups;
    // A custom event whose link list is empty starts nothing; only a missing node falls back.
    if (!m_pDoc->GetRelationChildren(kCustomEventType, name, groups, -1, -2)) {
        groups.clear();
        if (!m_pDoc->GetRelationChildren(kStandEventType, name, groups, -1, -2))
            return;
    }
    for (const QString& group : groups)
        StartGroup(group, false);
}

void CActionManager::RaiseElementEvent(const QString& element, const QString& kind)
{
    if (!m_pDoc || element.isEmpty() || kind.isEmpty())
        return;
    QStringList events;
    SelectStandEvents(element, kind, events);
    for (const QString& event : events)
        RaiseEvent(event);
}

int CActionManager::SetPageOnOff(const QString& page, unsigned priority, bool on)
{
    if (priority >= MAX_PAGE_PRIORITIES || page.isEmpty())
        return 0;
    const QString held = m_pageSlots[priority];
    if (on) {
        // The page already held stays shown; showing it again raises nothing.
        if (held != page) {
            if (!held.isEmpty())
                RaiseElementEvent(held, QStringLiteral("Page Off"));
            RaiseElementEvent(page, QStringLiteral("Page On"));
            m_pageSlots[priority] = page;
        }
    } else if (held == page) {
        RaiseElementEvent(page, QStringLiteral("Page Off"));
        m_pageSlots[priority].clear();
    }
    return 1;
}

void CActionManager::GetShownPages(QStringList& pages) const
{
    for (const QString& page : m_pageSlots) {
        if (!page.isEmpty())
            pages.append(page);
    }
}

bool CActionManager::ReadTimerAction(const QString& type, const QString& name, float& start, float& duration,
                                     float& elapse)
{
    start = duration = elapse = 0.0f;
    if (!m_pDoc)
        return false;
    start = ReadFloatField(*m_pDoc, type, name, QStringLiteral("start"));
    duration = ReadFloatField(*m_pDoc, type, name, QStringLiteral("duration"));
    elapse = ReadFloatField(*m_pDoc, type, name, QStringLiteral("elapse"));
    return true;
}

void CActionManager::SetTimerElapse(const QString& name, float value)
{
    if (m_pDoc)
        m_pDoc->SetElementProperty(kTimerActionType, name, QStringLiteral("elapse"), kValue, FormatFloat(value));
}

void CActionManager::ResetTimerAction(const QString& type, const QString& name)
{
    QSet<QString> reset;
    ResetTimerTree(type, name, reset);
}

// Resetting is the same however often a timer is reached, so each timer is visited once: a
// cycle ends, and children shared level after level do not multiply the walk.
void CActionManager::ResetTimerTree(const QString& type, const QString& name, QSet<QString>& reset)
{
    if (!m_pDoc || !IsTimerActionType(type) || reset.contains(name))
        return;
    reset.insert(name);
    m_pDoc->SetElementProperty(kTimerActionType, name, QStringLiteral("elapse"), kValue, QStringLiteral("0"));
    QStringList children;
    GetTimerChildren(type, name, children);
    for (const QString& child : children) {
        if (IsTimerActionType(GetActionType(child)))
            ResetTimerTree(kTimerActionType, child, reset);
    }
}

void CActionManager::ResetGroupTimers(const QString& name)
{
    if (!m_pDoc || !m_pDoc->EntityExists(kActionGroupType, name))
        return;
    QStringList children;
    GetGroupChildren(kActionGroupType, name, children);
    for (const QString& child : children) {
        if (IsTimerActionType(GetActionType(child)))
            ResetTimerAction(kTimerActionType, child);
    }
}

QString CActionManager::GetActionType(const QString& name)
{
    if (!m_pDoc || name.isEmpty())
        return QString();
    if (m_pDoc->EntityExists(kTimerActionType, name))
        return kTimerActionType;
    if (m_pDoc->EntityExists(kSetActionType, name))
        return kSetActionType;
    return QString();
}

QString CActionManager::GetEventType(const QString& name)
{
    if (!m_pDoc || name.isEmpty())
        return QString();
    if (m_pDoc->EntityExists(kStandEventType, name))
        return kStandEventType;
    if (m_pDoc->EntityExists(kCustomEventType, name))
        return kCustomEventType;
    return QString();
}

void CActionManager::GetTimerChildren(const QString& type, const QString& name, QStringList& children)
{
    if (m_pDoc)
        m_pDoc->GetRelationChildren(type, name, children, -1, -2);
}

void CActionManager::GetGroupChildren(const QString& type, const QString& name, QStringList& children)
{
    if (type == kActionGroupType)
        GetTimerChildren(type, name, children);
}

void CActionManager::SelectStandEvents(const QString& element, const QString& kind, QStringList& events)
{
    m_pDoc->SelectElements(kStandEventType, {QStringLiteral("name")},
                           {QStringLiteral("execute_elem"), element, QStringLiteral("event"), kind}, events);
}
