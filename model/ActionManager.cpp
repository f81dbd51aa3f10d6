/*
 * Runs a project's action groups, timers and events against the document as a simulation steps
 * through time. Started groups sit in a fixed array of slots. Each Step ticks every occupied slot:
 * its group runs set actions on the first tick only, walks its timers on every tick, and frees the
 * slot once no timer is unfinished. Elapse writes made inside a CElapseBatch are held and written
 * together when the outermost batch ends, and reading a timer that has a held write flushes first.
 * Per-name facts (type, value places, children) are cached and dropped whenever the document's
 * tree generation changes, and page slots, one per priority, raise page-on and page-off events
 * that start groups.
 */
#include "model/ActionManager.h"

#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "model/ShownText.h"
#include "model/StandEventKinds.h"
#include "model/ValueRules.h"
#include "platform/MessageSink.h"
#include "platform/TextUtil.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Added to a one-time timer's elapse when it fires, so that it counts as finished.
constexpr double kOneTimeMarker = 10.0;

// Reads a timer field as the device's tables hold it: "%f" into a 32-bit float, 0 when the
// text holds no number.
float ReadFloatField(const QString& text)
{
    // The double is only an intermediate; the result is rounded to float, so text 0.1 becomes the
    // nearest float, slightly above 0.1.
    double value = 0.0;
    ScanFloat(text, value);
    return static_cast<float>(value);
}

// A timer's fields, in the order ReadTimerAction reads them.
const QStringList kTimerFields = {QStringLiteral("start"), QStringLiteral("duration"), QStringLiteral("elapse")};
// Indexes into the values ReadTimerAction collects, which follow kTimerFields' order.
constexpr int kStartField = 0;
constexpr int kDurationField = 1;
constexpr int kElapseField = 2;

// Negative duration repeats and never finishes; zero is one-time and finishes once elapse passes
// start; positive finishes once elapse passes start + duration, e.g. start 1, duration 2: elapse 3
// is unfinished, 3.5 finished.
bool TimerFinished(float start, float duration, float elapse)
{
    if (duration < 0.0f)
        return false;
    if (duration == 0.0f)
        return elapse > start;
    // Summed in double so the float inputs add without a further float rounding.
    return static_cast<double>(elapse) > static_cast<double>(start) + duration;
}

} // namespace

bool IsTimerActionType(const QString& type) { return type == kTimerActionType; }

bool IsSetActionType(const QString& type) { return type == kSetActionType; }

// Scope guard over elapse writes: only the outermost guard's destructor flushes, so nested Tick,
// StartGroup and reset calls share one WriteValuesAt.
class CActionManager::CElapseBatch
{
public:
    explicit CElapseBatch(CActionManager& manager) : m_manager(manager) { ++m_manager.m_batchDepth; }
    ~CElapseBatch()
    {
        if (--m_manager.m_batchDepth == 0)
            m_manager.FlushElapseWrites();
    }
    // Not copyable: a copy would lower the depth twice and flush early.
    CElapseBatch(const CElapseBatch&) = delete;
    CElapseBatch& operator=(const CElapseBatch&) = delete;

private:
    CActionManager& m_manager;
};

// The document may be null; most methods check m_pDoc first and then do nothing.
CActionManager::CActionManager(CMoxDoc* doc) : m_pDoc(doc) {}

CActionManager::~CActionManager() = default;

void CActionManager::Tick(float dt)
{
    if (!m_pDoc)
        return;
    // One batch for the whole tick: elapses from every group are written together when it ends,
    // and reads in between flush only when the timer they read has a held write.
    CElapseBatch batch(*this);
    for (int i = 0; i < MAX_ACTION_GROUP_SLOTS; ++i) {
        if (m_groupSlots[i].m_name.isEmpty())
            continue;
        // Copied, not referenced, so the comparison below sees the name the group ran under even
        // if the slot changes meanwhile.
        const QString name = m_groupSlots[i].m_name;
        // Only free the slot when it still holds the group that finished.
        if (RunGroup(i, name, dt) && m_groupSlots[i].m_name == name)
            ClearGroupSlot(i);
    }
}

// Reports whether the group is finished: set actions run only on the slot's first tick, other
// children every tick, and a group whose timers are all finished (or that has none) finishes, so a
// group without timers ends after one tick.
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

    // Finish is judged after every child ran, from elapses this tick wrote; ReadTimerAction
    // flushes a held write before reading it.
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

// A timer action between reading its values and writing its new elapse; its children run in
// between.
struct CActionManager::CTimerStep
{
    QString name;
    float start = 0;
    float duration = 0;
    float elapse = 0;
    bool fire = false;
    QStringList children; // the children that run in this step
    qsizetype next = 0;   // the next child to run
};

// The walk keeps its own stack instead of recursing: a chain of timers linked one under the
// other may be as deep as the project is large.
void CActionManager::RunAction(const QString& name, float dt)
{
    if (!m_pDoc)
        return;
    // The count of timers entered restarts only when no timer walk is in progress.
    if (m_timerPath.isEmpty())
        m_timerRuns = 0;
    std::vector<CTimerStep> stack;
    auto enter = [&](const QString& action) {
        const QString type = GetActionType(action);
        if (IsSetActionType(type)) {
            ExecuteSetAction(action);
            return;
        }
        // A timer already on the current path is skipped, which ends cycles; a shared child off
        // the path may be entered again, and kMaxExpandedElements bounds the entries per walk.
        if (!IsTimerActionType(type) || m_timerPath.contains(action) || ++m_timerRuns > kMaxExpandedElements)
            return;
        CTimerStep step;
        if (!BeginTimerStep(action, dt, step))
            return;
        m_timerPath.insert(action);
        stack.push_back(std::move(step));
    };
    enter(name);
    while (!stack.empty()) {
        // top is a reference into stack; enter may push and reallocate, so the child name is
        // copied out first and top is not used after enter.
        CTimerStep& top = stack.back();
        if (top.next < top.children.size()) {
            const QString child = top.children[top.next++];
            enter(child);
            continue;
        }
        // Elapse advances only after all children ran; the timer then leaves the path, so a later
        // sibling linking to it runs it again.
        EndTimerStep(top, dt);
        m_timerPath.remove(top.name);
        stack.pop_back();
    }
}

// Reads the timer and picks which children run: a repeating timer once elapse reaches start, a
// one-time timer only in the step that fires, a timed one while start <= elapse <= start +
// duration. False only when the timer can't be read.
bool CActionManager::BeginTimerStep(const QString& name, float dt, CTimerStep& step)
{
    float s = 0, d = 0, e = 0;
    if (!ReadTimerAction(kTimerActionType, name, s, d, e))
        return false;
    step.name = name;
    step.start = s;
    step.duration = d;
    step.elapse = e;
    const double sum = static_cast<double>(e) + dt;
    const bool neg = d < 0.0f;
    const bool zero = d == 0.0f;
    const bool pos = d > 0.0f;
    // E.g. start 1, elapse 0.9, dt 0.2: 0.9 <= 1 < 1.1, so it fires.
    step.fire = e <= s && s < sum;
    const bool window = e >= s && static_cast<double>(e) <= static_cast<double>(s) + d;

    // Each finished timer child of a repeating timer is reset, even before elapse reaches start,
    // so such a child runs its course again.
    if (neg) {
        GetTimerChildren(kTimerActionType, name, step.children);
        for (const QString& child : step.children) {
            if (!IsTimerActionType(GetActionType(child)))
                continue;
            float s2 = 0, d2 = 0, e2 = 0;
            // A finished child starts over; repeat children never finish.
            if (ReadTimerAction(kTimerActionType, child, s2, d2, e2) && TimerFinished(s2, d2, e2))
                ResetTimerAction(kTimerActionType, child);
        }
    }
    if ((neg && e >= s) || (zero && step.fire) || (pos && window)) {
        if (!neg)
            GetTimerChildren(kTimerActionType, name, step.children);
    } else {
        // Children gathered above for a repeating timer whose elapse is still below start are
        // dropped here, so none run.
        step.children.clear();
    }
    return true;
}

// Works from the values read in BeginTimerStep, not re-read. A repeating timer advances until
// elapse passes start, then stays; a timed one until it passes start + duration: start 0, duration
// 1, dt 0.5 runs children at 0, 0.5 and 1.0 and stops at 1.5, which counts as finished.
void CActionManager::EndTimerStep(const CTimerStep& step, float dt)
{
    const float s = step.start;
    const float d = step.duration;
    const float e = step.elapse;
    const bool neg = d < 0.0f;
    const bool zero = d == 0.0f;
    const bool pos = d > 0.0f;
    bool fired = false;
    // A firing one-time timer jumps by kOneTimeMarker instead of dt: start 1, elapse 1.0, dt 0.5
    // writes 11.0; fired keeps the dt write below from overwriting it.
    if (zero && step.fire) {
        SetTimerElapse(step.name, static_cast<float>(static_cast<double>(e) + kOneTimeMarker));
        fired = true;
    }
    if ((neg && e <= s) || (zero && e <= s && !fired) || (pos && static_cast<double>(e) <= static_cast<double>(s) + d))
        SetTimerElapse(step.name, static_cast<float>(static_cast<double>(e) + dt));
}

// Whenever TakeGroupSlot returns true, whether the group was running or newly placed, its timers
// are reset; all resets are written once the batch ends.
bool CActionManager::StartGroup(const QString& name, bool restart)
{
    CElapseBatch batch(*this);
    const bool running = TakeGroupSlot(name, restart);
    if (running)
        ResetGroupTimers(name);
    return running;
}

// True when the group holds a slot afterwards. With restart, every slot of the group is freed and
// the first free slot taken; false for an empty name or when all slots are busy.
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

// An out-of-range slot reads as a shared free slot.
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

// Frees every slot holding the name; m_bFirstTick is left as is, since TakeGroupSlot sets it on
// taking.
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

// Unlike ClearGroupSlot, also rearms m_bFirstTick.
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

// Also forgets which elements' refusals were shown, so ReadStoredKind reports them again.
void CActionManager::Reset()
{
    ResetGroupSlots();
    ClearPageSlots();
    m_scrolledTexts.clear();
    m_skippedElements.clear();
}

// Returns whether m_bChanged was set since the last step, and clears it.
bool CActionManager::Step(float dt)
{
    Tick(dt);
    WrapScrolledTexts();
    const bool changed = m_bChanged;
    m_bChanged = false;
    return changed;
}

// A text scrolled past its end starts over, as the device shows it.
void CActionManager::WrapScrolledTexts()
{
    // Taken out first, so the set is empty afterwards even without a document.
    const QSet<QString> texts = std::exchange(m_scrolledTexts, {});
    if (!m_pDoc)
        return;
    for (const QString& text : texts) {
        const QString key = QStringLiteral("textscroll_offset");
        // The sign is ignored: offset -130 on a text 120 wide is past its end and becomes 0.
        const int64_t offset = std::llabs(int64_t(Wtoi(m_pDoc->GetElementProperty(kTextType, text, key, kValue))));
        if (ShownTextWidth(*m_pDoc, text) < offset)
            m_pDoc->SetElementProperty(kTextType, text, key, kValue, QStringLiteral("0"));
    }
}

// Stores in kind the option the stored value matches. A missing or unmatched value is refused with
// a message; no rule, or no place found, returns false silently.
bool CActionManager::ReadStoredKind(const QString& type, const QString& name, const QString& key, QString& kind)
{
    if (!m_pDoc)
        return false;
    CMoxDoc::CValuePlaces places;
    const CValueRule* rule = FindValueRule(type, key);
    if (!rule || !m_pDoc->FindValuePlaces(type, name, {key}, places))
        return false;
    QString refusal;
    // A place of 0 means the element stores no value for the key.
    if (places.values[0] == 0) {
        refusal = MissingValueMessage(*rule, name);
    } else {
        const QString stored = m_pDoc->ReadValueAt(places.values[0]);
        QStringList options;
        m_pDoc->GetPropertyList(type, name, key, options);
        const qsizetype position = StoredChoicePosition(stored, options);
        if (position >= 0) {
            kind = options[position];
            return true;
        }
        refusal = ValueRefusalMessage(*rule, name, stored, StoredChoiceRefusal(*rule, stored, options));
    }
    // A set action runs in every step of a repeating timer, an event at every press: its fault
    // is told once a run.
    const QString element = type + u'/' + name;
    if (!m_skippedElements.contains(element)) {
        m_skippedElements.insert(element);
        ShowMessage(refusal);
    }
    return false;
}

// Starts every linked group with restart false, so a running group keeps its slot.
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

// Returns 0 for an out-of-range priority or empty page, else 1 whatever changed. The held page's
// PageOff and the new page's PageOn are raised before the slot changes; turning off only acts when
// the page is the one held.
int CActionManager::SetPageOnOff(const QString& page, unsigned priority, bool on)
{
    if (priority >= MAX_PAGE_PRIORITIES || page.isEmpty())
        return 0;
    const QString held = m_pageSlots[priority];
    if (on) {
        // The page already held stays shown; showing it again raises nothing.
        if (held != page) {
            if (!held.isEmpty())
                RaiseElementEvent(held, StandEventText(EStandEventKind::PageOff));
            RaiseElementEvent(page, StandEventText(EStandEventKind::PageOn));
            m_pageSlots[priority] = page;
        }
    } else if (held == page) {
        RaiseElementEvent(page, StandEventText(EStandEventKind::PageOff));
        m_pageSlots[priority].clear();
    }
    return 1;
}

// Appends in priority order without clearing pages first.
void CActionManager::GetShownPages(QStringList& pages) const
{
    for (const QString& page : m_pageSlots) {
        if (!page.isEmpty())
            pages.append(page);
    }
}

// True whenever a document exists; a missing or non-numeric field reads as 0.
bool CActionManager::ReadTimerAction(const QString& type, const QString& name, float& start, float& duration,
                                     float& elapse)
{
    start = duration = elapse = 0.0f;
    if (!m_pDoc)
        return false;
    QStringList values;
    values.reserve(kTimerFields.size());
    {
        CActionFacts& facts = FactsOf(name);
        // After a flush m_writeRound moves on, so heldRound equal to it means this timer still has
        // a held write; flushing first lets the read see it.
        if (facts.heldRound == m_writeRound)
            FlushElapseWrites();
        if (IsTimerActionType(type) && TimerFields(facts, name).plain) {
            for (const int32_t place : facts.fields.values)
                values.append(m_pDoc->ReadValueAt(place));
        }
    }
    // Falls back to reading by name when the places can't be used.
    if (values.isEmpty())
        m_pDoc->GetElementValues(type, name, kTimerFields, values);
    start = ReadFloatField(values[kStartField]);
    duration = ReadFloatField(values[kDurationField]);
    elapse = ReadFloatField(values[kElapseField]);
    return true;
}

void CActionManager::SetTimerElapse(const QString& name, float value) { WriteElapse(name, FormatFloat(value)); }

// Outside any batch the write goes to the document by name; inside, it is held by value place
// until the flush.
void CActionManager::WriteElapse(const QString& name, const QString& text)
{
    if (!m_pDoc)
        return;
    if (m_batchDepth == 0) {
        m_pDoc->SetElementProperty(kTimerActionType, name, QStringLiteral("elapse"), kValue, text);
        return;
    }
    CActionFacts& facts = FactsOf(name);
    const int32_t place = TimerFields(facts, name).values[kElapseField];
    if (place == 0)
        return; // nothing to write, as a write by name would find
    facts.heldRound = m_writeRound;
    m_heldWrites.push_back({place, text});
}

// m_pDoc is not checked here: writes are held only after WriteElapse found a document. Reserving
// the old size keeps capacity for the next batch.
void CActionManager::FlushElapseWrites()
{
    if (m_heldWrites.empty())
        return;
    ++m_writeRound;
    std::vector<CXmlTextWrite> writes = std::exchange(m_heldWrites, {});
    m_heldWrites.reserve(writes.size());
    m_pDoc->WriteValuesAt(std::move(writes));
}

// Every cached fact is dropped when the tree generation changes, so places and children never
// refer to an older tree. Callers must have checked m_pDoc.
CActionManager::CActionFacts& CActionManager::FactsOf(const QString& name)
{
    const uint64_t generation = m_pDoc->TreeGeneration();
    if (m_factsGeneration != generation) {
        m_facts.clear();
        m_factsGeneration = generation;
    }
    return m_facts[name];
}

const CMoxDoc::CValuePlaces& CActionManager::TimerFields(CActionFacts& facts, const QString& name)
{
    if (!facts.fieldsKnown) {
        m_pDoc->FindValuePlaces(kTimerActionType, name, kTimerFields, facts.fields);
        facts.fieldsKnown = true;
    }
    return facts.fields;
}

// Resetting is the same however often a timer is reached, so each timer is visited once: a
// cycle ends, and children shared level after level do not multiply the walk. The walk keeps
// its own stack, depth first in relation order, so that no chain is too deep for it.
void CActionManager::ResetTimerAction(const QString& type, const QString& name)
{
    if (!m_pDoc || !IsTimerActionType(type))
        return;
    CElapseBatch batch(*this);
    QSet<QString> reset;
    QStringList pending{name};
    while (!pending.isEmpty()) {
        const QString timer = pending.takeLast();
        if (reset.contains(timer))
            continue;
        reset.insert(timer);
        WriteElapse(timer, QStringLiteral("0"));
        QStringList children;
        GetTimerChildren(kTimerActionType, timer, children);
        // Children are pushed last first so takeLast visits them in relation order; reset ones and
        // non-timers are not pushed.
        for (qsizetype i = children.size() - 1; i >= 0; --i) {
            if (!reset.contains(children[i]) && IsTimerActionType(GetActionType(children[i])))
                pending.append(children[i]);
        }
    }
}

void CActionManager::ResetGroupTimers(const QString& name)
{
    // A name that is not an action group resets nothing.
    if (!m_pDoc || !m_pDoc->EntityExists(kActionGroupType, name))
        return;
    CElapseBatch batch(*this);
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
    CActionFacts& facts = FactsOf(name);
    // An unknown name caches an empty type too, until the tree changes; the timer type is tried
    // first.
    if (!facts.typeKnown) {
        if (m_pDoc->EntityExists(kTimerActionType, name))
            facts.type = kTimerActionType;
        else if (m_pDoc->EntityExists(kSetActionType, name))
            facts.type = kSetActionType;
        facts.typeKnown = true;
    }
    return facts.type;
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

// Appends to children rather than replacing them. Timer and action-group children are cached per
// name; other types are read on each call.
void CActionManager::GetTimerChildren(const QString& type, const QString& name, QStringList& children)
{
    if (!m_pDoc)
        return;
    const bool timer = IsTimerActionType(type);
    if (!timer && type != kActionGroupType) {
        m_pDoc->GetRelationChildren(type, name, children, -1, -2);
        return;
    }
    CActionFacts& facts = FactsOf(name);
    bool& known = timer ? facts.timerChildrenKnown : facts.groupChildrenKnown;
    QStringList& links = timer ? facts.timerChildren : facts.groupChildren;
    if (!known) {
        m_pDoc->GetRelationChildren(type, name, links, -1, -2);
        known = true;
    }
    if (children.isEmpty())
        children = links; // shared, not copied name by name
    else
        children += links;
}

void CActionManager::GetGroupChildren(const QString& type, const QString& name, QStringList& children)
{
    // Any other type leaves children untouched.
    if (type == kActionGroupType)
        GetTimerChildren(type, name, children);
}

void CActionManager::SelectStandEvents(const QString& element, const QString& kind, QStringList& events)
{
    // Selects stand events whose execute_elem is the element, then keeps only those whose stored
    // event kind reads as kind; one that can't be read is dropped and its refusal shown once a
    // run.
    const QString key = QStringLiteral("event");
    m_pDoc->SelectElements(kStandEventType, {QStringLiteral("name")}, {QStringLiteral("execute_elem"), element},
                           events);
    // The kind is read as Generate reads it, not as a filter of the selection would (a word as
    // the first option).
    events.removeIf([&](const QString& event) {
        QString named;
        return !ReadStoredKind(kStandEventType, event, key, named) || named != kind;
    });
}
