// Run simulation: group slots, timer arithmetic, events, page priorities and the restore of
// the project when the run ends. The project is tests/fixtures/sim/run_project.xml.

#include "model/ActionManager.h"
#include "model/MoxDoc.h"
#include "model/ShownText.h"
#include "platform/MessageSink.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The build must define ZL_FIXTURES_DIR as a string literal, because it is pasted next to
// "/sim/run_project.xml" and the two join at compile time.
const QString kFixture = QStringLiteral(ZL_FIXTURES_DIR "/sim/run_project.xml");

class ActionManagerTest : public ::testing::Test
{
protected:
    // The sink is installed before the document opens, so messages raised while the fixture loads
    // already land in it. A failed ASSERT here ends the test before its body runs.
    void SetUp() override
    {
        SetMessageSink(&sink);
        ASSERT_TRUE(doc.OnOpenDocument(kFixture));
        am = doc.GetActionManager();
        ASSERT_NE(am, nullptr);
    }
    // Clears the sink installed in SetUp, since that sink is a member of the fixture and goes away
    // with it.
    void TearDown() override { SetMessageSink(nullptr); }

    // Every property comes back as text, so timer values are compared as formatted strings with
    // six decimals, such as "0.040000".
    QString Value(const QString& type, const QString& name, const QString& key)
    {
        return doc.GetElementProperty(type, name, key, QStringLiteral("value"));
    }
    QString Elapse(const QString& timer) { return Value("timer_action", timer, "elapse"); }
    // The ASSERT inside this void helper leaves only the helper, not the test, when it fails. The
    // message names the element and key so the failing edit can be found.
    void Set(const QString& type, const QString& name, const QString& key, const QString& value)
    {
        ASSERT_TRUE(doc.SetElementProperty(type, name, key, "value", value)) << qPrintable(name + "/" + key);
    }
    // Pages come back in the order the action manager lists them, and the same page can appear
    // more than once (see PageSlotRules).
    QStringList ShownPages()
    {
        QStringList pages;
        am->GetShownPages(pages);
        return pages;
    }
    // rect_a's x starts at 5 in the fixture, and each run of the child under test moves it one
    // further. So the difference counts runs: x = 7 gives 2.
    int Bumps() { return Value("fill_rect", "rect_a", "x").toInt() - 5; }

    // The sink is declared before the document, so the document is destroyed first while the sink
    // still exists.
    CRecordingMessageSink sink;
    CMoxDoc doc;
    // Borrowed from doc. Tests that reopen the document fetch it again rather than keep this one.
    CActionManager* am = nullptr;
};

// Ticks are 0.04 apart, so the one-time timer with start 0.1 sees elapse 0, 0.04, 0.08, 0.12. It
// can fire only in the third step.
TEST_F(ActionManagerTest, GroupRunsSetActionsOnceAndOneTimeTimerFiresOnItsStep)
{
    doc.SetMode(MODE_RUNNING);
    ASSERT_TRUE(am->StartGroup("grp_main", true));
    EXPECT_EQ(am->GroupSlot(0).m_name, "grp_main");

    // The first step runs the group's set actions (x 11, y 22) as well as advancing the timer.
    am->Tick(0.04f);
    EXPECT_EQ(Elapse("tm_once"), "0.040000");
    EXPECT_EQ(Value("text", "txt_a", "x"), "11");
    EXPECT_EQ(Value("text", "txt_a", "y"), "22");
    EXPECT_TRUE(am->HasChanged());

    am->Tick(0.04f);
    EXPECT_EQ(Elapse("tm_once"), "0.080000");
    EXPECT_EQ(Value("text", "txt_a", "x"), "11") << "set actions run only in the first step";
    EXPECT_EQ(Value("text", "txt_a", "teststring"), "Hello");
    EXPECT_TRUE(am->IsGroupRunning("grp_main"));

    // 0.08 <= 0.1 < 0.12: the timer fires, jumps 10 past its elapse and the group ends.
    am->Tick(0.04f);
    // The timer does not advance to 0.12 but to 0.08 + 10. That jump is what keeps it from firing
    // again.
    EXPECT_EQ(Elapse("tm_once"), "10.080000");
    EXPECT_EQ(Value("text", "txt_a", "teststring"), "Fired");
    EXPECT_EQ(Bumps(), 1);
    EXPECT_FALSE(am->IsGroupRunning("grp_main"));

    // Once fired, the timer stays frozen and the group is gone, so neither elapse nor the run
    // count moves.
    am->Tick(0.04f);
    EXPECT_EQ(Elapse("tm_once"), "10.080000");
    EXPECT_EQ(Bumps(), 1);
}

// Each row sets tm_once's start and duration, then checks its elapse, the child's run count and
// whether grp_main still holds a slot after each 0.04 step. The third row runs in every step whose
// starting elapse (0, 0.04, 0.08) lies within 0..0.1, and it ends at 0.12. The fourth samples 0
// and 0.04, both before 0.05, then overshoots 0.07. The last row expects the same as "0"/"0": an
// empty start and an unparsable duration both fire at once.
TEST_F(ActionManagerTest, TimerKinds)
{
    struct Case
    {
        const char* start;
        const char* duration;
        std::vector<const char*> elapse; // after each step
        std::vector<int> runs;           // children run so far
        std::vector<bool> running;       // group still in its slot
    };
    const Case cases[] = {
        {"0.1", "0", {"0.040000", "0.080000", "10.080000", "10.080000"}, {0, 0, 1, 1}, {true, true, false, false}},
        {"0", "0", {"10.000000", "10.000000"}, {1, 1}, {false, false}},
        {"0", "0.1", {"0.040000", "0.080000", "0.120000", "0.120000"}, {1, 2, 3, 3}, {true, true, false, false}},
        // A window shorter than a step that falls between two steps is stepped over.
        {"0.05", "0.02", {"0.040000", "0.080000", "0.080000"}, {0, 0, 0}, {true, false, false}},
        {"", "abc", {"10.000000"}, {1}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.duration);
        // Each row reopens the fixture, so timers and rect_a start from their saved values rather
        // than the previous row's.
        ASSERT_TRUE(doc.OnOpenDocument(kFixture));
        am = doc.GetActionManager();
        Set("timer_action", "tm_once", "start", c.start);
        Set("timer_action", "tm_once", "duration", c.duration);
        ASSERT_TRUE(am->StartGroup("grp_main", true));
        for (size_t step = 0; step < c.elapse.size(); ++step) {
            am->Tick(0.04f);
            EXPECT_EQ(Elapse("tm_once"), c.elapse[step]) << "step " << step;
            EXPECT_EQ(Bumps(), c.runs[step]) << "step " << step;
            EXPECT_EQ(am->IsGroupRunning("grp_main"), c.running[step]) << "step " << step;
        }
    }
}

// tm_child is a one-time timer under tm_repeat. It fires in every step (elapse 10, one more bump)
// because its parent starts it over.
TEST_F(ActionManagerTest, RepeatTimerRestartsItsFinishedOneTimeChildEveryStep)
{
    ASSERT_TRUE(am->StartGroup("grp_repeat", true));
    for (int step = 1; step <= 4; ++step) {
        am->Tick(0.04f);
        EXPECT_EQ(Bumps(), step);
        EXPECT_EQ(Elapse("tm_child"), "10.000000");
    }
    EXPECT_EQ(Elapse("tm_repeat"), "0.040000") << "a repeat timer stops counting once past its start";
    EXPECT_TRUE(am->IsGroupRunning("grp_repeat"));

    // Starting the already-running group again puts both timers, the parent and its child, back at
    // 0.
    ASSERT_TRUE(am->StartGroup("grp_repeat", false));
    EXPECT_EQ(Elapse("tm_repeat"), "0");
    EXPECT_EQ(Elapse("tm_child"), "0");
}

TEST_F(ActionManagerTest, StepsFollowTreeEditsMadeBetweenThem)
{
    // The run keeps what it learnt of the tree (kinds, links, where fields lie) from step to
    // step; after an edit it must look again.
    ASSERT_TRUE(am->StartGroup("grp_repeat", true));
    // The run notes what it learnt of the tree in this step, and the unlink that follows must
    // invalidate it.
    am->Tick(0.04f);
    EXPECT_EQ(Bumps(), 1);
    ASSERT_TRUE(doc.UnlinkChild("timer_action", "tm_repeat", "tm_child"));
    am->Tick(0.04f);
    EXPECT_EQ(Bumps(), 1) << "an unlinked child no longer runs";
    ASSERT_TRUE(doc.LinkChild("timer_action", "tm_repeat", "timer_action", "tm_child"));
    am->Tick(0.04f);
    EXPECT_EQ(Bumps(), 2);

    // A timer made anew under the same name lies elsewhere in the project.
    ASSERT_TRUE(doc.DeleteEntity("timer_action", "tm_child"));
    ASSERT_TRUE(doc.AddEntityFromTemplate("timer_action", "tm_child"));
    Set("timer_action", "tm_child", "start", "0.5");
    Set("timer_action", "tm_child", "duration", "0");
    Set("timer_action", "tm_child", "elapse", "0.25");
    // The recreated tm_child advances from 0.25 to 0.29, but its start 0.5 is not reached, so it
    // does not bump.
    am->Tick(0.04f);
    EXPECT_EQ(Elapse("tm_child"), "0.290000");
    EXPECT_EQ(Bumps(), 2);
}

// tm_cycle_a and tm_cycle_b sit under each other. The run must neither loop forever nor run the
// bumping child more than once per step.
TEST_F(ActionManagerTest, TimerLinkedUnderItselfIsSkippedOnItsOwnPath)
{
    Set("timer_action", "tm_cycle_a", "elapse", "3");
    Set("timer_action", "tm_cycle_b", "elapse", "3");
    // Both elapses were set to 3 first, so reading 0 shows that starting the group reset each
    // timer in the cycle.
    ASSERT_TRUE(am->StartGroup("grp_cycle", true));
    EXPECT_EQ(Elapse("tm_cycle_a"), "0");
    EXPECT_EQ(Elapse("tm_cycle_b"), "0");

    am->Tick(0.04f);
    EXPECT_EQ(Bumps(), 1);
    EXPECT_EQ(Elapse("tm_cycle_a"), "0.040000");
    EXPECT_EQ(Elapse("tm_cycle_b"), "0.040000");
    am->Tick(0.04f);
    EXPECT_EQ(Bumps(), 2);
}

TEST_F(ActionManagerTest, TimersSharingTheirChildrenLevelAfterLevelEndTheirStep)
{
    // Two repeating timers per level, each holding both of the next level: 2^21 runs a step
    // as linked, which would keep the step from ending.
    const int levels = 20;
    // Names such as "lt0a" and "lt19b". Each level's pair links both timers of the level below.
    auto name = [](int level, char side) { return QStringLiteral("lt%1%2").arg(level).arg(QLatin1Char(side)); };
    for (int level = 0; level < levels; ++level) {
        for (char side : {'a', 'b'}) {
            ASSERT_TRUE(doc.AddEntityFromTemplate("timer_action", name(level, side)));
            // Gives the new timer a relation node to hold the children linked below.
            ASSERT_TRUE(doc.CreateRelationNode("timer_action", name(level, side), false));
            Set("timer_action", name(level, side), "start", "0");
            // Start 0 with duration -1, the same settings the chain tests below use for their
            // repeating timers.
            Set("timer_action", name(level, side), "duration", "-1");
        }
    }
    for (int level = 0; level + 1 < levels; ++level)
        for (char side : {'a', 'b'})
            for (char child : {'a', 'b'})
                ASSERT_TRUE(doc.LinkChild("timer_action", name(level, side), "timer_action", name(level + 1, child)));
    // Only level 0's "a" timer is put under grp_cycle. Every other timer is reached through the
    // links.
    ASSERT_TRUE(doc.LinkChild("action_group", "grp_cycle", "timer_action", name(0, 'a')));
    ASSERT_TRUE(am->StartGroup("grp_cycle", true));
    am->Tick(0.04f);
    // The first branch ran to the bottom before the bound stopped the step.
    EXPECT_NE(Elapse(name(levels - 1, 'a')), "0");
    // Starting the group again resets every timer once.
    ASSERT_TRUE(am->StartGroup("grp_cycle", true));
    EXPECT_EQ(Elapse(name(levels - 1, 'b')), "0");
}

// Two steps bring tm_once to 0.08. The event for the group already running must reset its timers
// but keep its slot.
TEST_F(ActionManagerTest, EventForRunningGroupResetsTimersWithoutRerunningSetActions)
{
    ASSERT_TRUE(am->StartGroup("grp_main", true));
    am->Tick(0.04f);
    am->Tick(0.04f);
    EXPECT_EQ(Elapse("tm_once"), "0.080000");

    am->RaiseEvent("ev_run");
    EXPECT_EQ(Elapse("tm_once"), "0");
    EXPECT_EQ(am->GroupSlot(0).m_name, "grp_main");
    am->Tick(0.04f);
    EXPECT_EQ(Elapse("tm_once"), "0.040000");
    // x stays 11. Had the set actions run again it would read 12, as
    // RestartTakesFirstFreeSlotAndRunsSetActionsAgain shows.
    EXPECT_EQ(Value("text", "txt_a", "x"), "11");
}

TEST_F(ActionManagerTest, RestartTakesFirstFreeSlotAndRunsSetActionsAgain)
{
    // grp_probe takes slot 0, so grp_main lands in slot 1.
    ASSERT_TRUE(am->StartGroup("grp_probe", true));
    ASSERT_TRUE(am->StartGroup("grp_main", true));
    EXPECT_EQ(am->GroupSlot(1).m_name, "grp_main");
    am->Tick(0.04f);
    EXPECT_TRUE(am->GroupSlot(0).m_name.isEmpty()) << "a group of set actions ends after its first step";

    // Restarting grp_main moves it into slot 0, freed when grp_probe ended, and empties slot 1.
    // Its set actions run again, so x goes from 11 to 12.
    ASSERT_TRUE(am->StartGroup("grp_main", true));
    EXPECT_EQ(am->GroupSlot(0).m_name, "grp_main");
    EXPECT_TRUE(am->GroupSlot(1).m_name.isEmpty());
    am->Tick(0.04f);
    EXPECT_EQ(Value("text", "txt_a", "x"), "12");

    // An empty group name is refused both for starting and for stopping.
    EXPECT_FALSE(am->StartGroup("", true));
    EXPECT_FALSE(am->StopGroup(""));
}

TEST_F(ActionManagerTest, AllSlotsTakenRefusesAFurtherGroup)
{
    // Fills every slot with names the project does not contain.
    for (int i = 0; i < MAX_ACTION_GROUP_SLOTS; ++i)
        ASSERT_TRUE(am->StartGroup(QStringLiteral("grp_filler_%1").arg(i), false));
    EXPECT_FALSE(am->StartGroup("grp_main", false));
    EXPECT_FALSE(am->IsGroupRunning("grp_main"));
    // Groups missing from the project end in their first step.
    am->Tick(0.04f);
    // The missing groups ended in that step, so a slot is free again.
    EXPECT_TRUE(am->StartGroup("grp_main", false));
}

TEST_F(ActionManagerTest, GroupStartedByEventRunsInTheSameStepOnlyFromALaterSlot)
{
    // grp_sender sits in slot 0 and its event's group takes a later slot. That group therefore
    // runs and ends within this same step, adding its share to width (30 from grp_sender alone, 34
    // with grp_late).
    ASSERT_TRUE(am->StartGroup("grp_sender", true));
    am->Tick(0.04f);
    EXPECT_EQ(Value("fill_rect", "rect_a", "width"), "34");
    EXPECT_EQ(Value("fill_rect", "rect_a", "height"), "-10");
    EXPECT_FALSE(am->IsGroupRunning("grp_late"));

    // grp_probe ends in slot 0 before grp_sender runs, so the event's group lands in slot 0
    // and waits for the next step.
    ASSERT_TRUE(doc.OnOpenDocument(kFixture));
    am = doc.GetActionManager();
    ASSERT_TRUE(am->StartGroup("grp_probe", true));
    ASSERT_TRUE(am->StartGroup("grp_sender", true));
    am->Tick(0.04f);
    // Only grp_sender's part of the change is applied: 30, not 34.
    EXPECT_EQ(Value("fill_rect", "rect_a", "width"), "30");
    EXPECT_EQ(am->GroupSlot(0).m_name, "grp_late");
    am->Tick(0.04f);
    EXPECT_EQ(Value("fill_rect", "rect_a", "width"), "34");
}

TEST_F(ActionManagerTest, PageShownAtTakenPriorityDisplacesTheHeldPage)
{
    // A return of 1 means page_main is now held at priority 3.
    EXPECT_EQ(am->SetPageOnOff("page_main", 3, true), 1);
    EXPECT_EQ(ShownPages(), QStringList{"page_main"});

    // page_alt's priority 259 keeps its low 8 bits: 3.
    ASSERT_TRUE(am->StartGroup("grp_show_alt", true));
    am->Tick(0.04f);
    // The same priority can hold only one page, so page_alt displaces page_main.
    EXPECT_EQ(ShownPages(), QStringList{"page_alt"});
    // "Page Off" of page_main, then "Page On" of page_alt, both in the same step.
    EXPECT_EQ(Value("text", "txt_a", "teststring"), "alt on");
    // The off and on groups ran and ended within the step, leaving every slot free.
    for (int i = 0; i < MAX_ACTION_GROUP_SLOTS; ++i)
        EXPECT_TRUE(am->GroupSlot(i).m_name.isEmpty());
}

TEST_F(ActionManagerTest, PageSlotRules)
{
    // Showing page_alt at the taken priority 3 raises page_main's "Page Off" group (slot 0) and
    // then page_alt's "Page On" group (slot 1).
    EXPECT_EQ(am->SetPageOnOff("page_main", 3, true), 1);
    EXPECT_EQ(am->SetPageOnOff("page_alt", 3, true), 1);
    EXPECT_EQ(am->GroupSlot(0).m_name, "grp_main_off");
    EXPECT_EQ(am->GroupSlot(1).m_name, "grp_alt_on");

    // Reset drops every shown page, empties the slots and sets each slot back to its first tick.
    am->Reset();
    EXPECT_TRUE(ShownPages().isEmpty());
    EXPECT_TRUE(am->GroupSlot(0).m_name.isEmpty());
    EXPECT_TRUE(am->GroupSlot(0).m_bFirstTick);

    // Priority 255 is refused, as is an empty page name. Both return 0 and show nothing.
    EXPECT_EQ(am->SetPageOnOff("page_alt", 255, true), 0);
    EXPECT_EQ(am->SetPageOnOff("", 3, true), 0);
    EXPECT_TRUE(ShownPages().isEmpty());

    // Priorities 7, 0 and 254 are each accepted. The listing follows priority (0, 7, 254), and
    // page_alt is held twice.
    EXPECT_EQ(am->SetPageOnOff("page_alt", 7, true), 1);
    EXPECT_EQ(am->SetPageOnOff("page_main", 0, true), 1);
    EXPECT_EQ(am->SetPageOnOff("page_alt", 254, true), 1);
    EXPECT_EQ(ShownPages(), (QStringList{"page_main", "page_alt", "page_alt"}));
    am->Reset();

    // Showing the held page again raises nothing; turning off a page not held does nothing.
    am->SetPageOnOff("page_main", 3, true);
    am->SetPageOnOff("page_main", 3, true);
    EXPECT_FALSE(am->IsGroupRunning("grp_main_off"));
    am->SetPageOnOff("page_alt", 3, false);
    EXPECT_EQ(ShownPages(), QStringList{"page_main"});
    am->SetPageOnOff("page_main", 3, false);
    EXPECT_TRUE(ShownPages().isEmpty());
    EXPECT_TRUE(am->IsGroupRunning("grp_main_off"));
}

TEST_F(ActionManagerTest, ElementEventsMatchElementAndKind)
{
    // Each of these calls starts nothing: a kind that does not match the element, an empty
    // element, a group name used as an event, and an unknown event.
    am->RaiseElementEvent("page_alt", "Page Off");
    am->RaiseElementEvent("page_main", "Page On");
    am->RaiseElementEvent("", "Page On");
    am->RaiseEvent("grp_main"); // a group is no event
    am->RaiseEvent("no_such_event");
    for (int i = 0; i < MAX_ACTION_GROUP_SLOTS; ++i)
        EXPECT_TRUE(am->GroupSlot(i).m_name.isEmpty());
    am->RaiseElementEvent("page_alt", "Page On");
    EXPECT_TRUE(am->IsGroupRunning("grp_alt_on"));
}

// A custom event's own link list wins even when a stand_event node of the same name exists. Only
// after the custom node is deleted is the stand_event node's link used.
TEST_F(ActionManagerTest, CustomEventWithEmptyLinkListDoesNotFallBackToAStandEventNode)
{
    // A hand-edited file: a stand_event relation node bearing the custom event's name.
    ASSERT_TRUE(doc.CreateRelationNode("stand_event", "ev_custom", true));
    ASSERT_TRUE(doc.LinkChild("stand_event", "ev_custom", "action_group", "grp_main"));
    am->RaiseEvent("ev_custom");
    EXPECT_TRUE(am->IsGroupRunning("grp_late"));
    EXPECT_FALSE(am->IsGroupRunning("grp_main"));
    am->Reset();

    // Once emptied, the custom list still counts, so grp_main is not started from the stand_event
    // node.
    ASSERT_TRUE(doc.UnlinkChild("custom_event", "ev_custom", "grp_late"));
    am->RaiseEvent("ev_custom");
    EXPECT_FALSE(am->IsGroupRunning("grp_main"));

    ASSERT_TRUE(doc.DeleteRelationNode("custom_event", "ev_custom"));
    am->RaiseEvent("ev_custom");
    EXPECT_TRUE(am->IsGroupRunning("grp_main"));
}

TEST_F(ActionManagerTest, LeavingTheRunRestoresTheProjectExactly)
{
    // The whole project text is saved, so any value the run touched shows up as a difference.
    const QString before = doc.GetProjectXml().GetDocumentText();
    doc.SetMode(MODE_RUNNING);
    am->SetPageOnOff("page_main", 3, true);
    for (const char* group : {"grp_main", "grp_show_alt", "grp_sender", "grp_repeat", "grp_cycle"})
        ASSERT_TRUE(am->StartGroup(group, true));
    for (int i = 0; i < 5; ++i)
        am->Tick(0.04f);
    ASSERT_NE(doc.GetProjectXml().GetDocumentText(), before);
    // Pausing, resuming, ticking and resetting all happen before the return to edit mode, which
    // must still restore the text saved at the start.
    doc.SetMode(MODE_PAUSED);
    doc.SetMode(MODE_RUNNING);
    am->Tick(0.04f);
    am->Reset();
    doc.SetMode(MODE_EDIT);
    EXPECT_EQ(doc.GetProjectXml().GetDocumentText(), before);
}

// Writes a project of timer actions, set actions, events and groups in the file format, for
// projects too large to build through the document's edits.
class CRunProjectWriter
{
public:
    using Props = QList<QPair<QString, QString>>;

    // Each timer starts with elapse 0, so a test can set it afterwards to see a reset.
    void Timer(const QString& name, const char* start, const char* duration)
    {
        Entity("timer_action", name, {{"start", start}, {"duration", duration}, {"elapse", "0"}});
    }
    // A set action of the kind at index in the kind list.
    void SetAction(const QString& name, int kind, const Props& props)
    {
        // Writes every option of the kind list as <oN>, so the combo carries the full list and the
        // kind is stored as an index into it.
        QString list;
        for (int i = 0; i < SetActionKindOptions().size(); ++i)
            list += QStringLiteral("<o%1>%2</o%1>").arg(i).arg(SetActionKindOptions()[i]);
        Entity("set_action", name, props,
               QStringLiteral("<elem_type><title>elem_type</title><value>%1</value><type>combo</type><list>%2</list>"
                              "</elem_type>")
                   .arg(kind)
                   .arg(list));
    }
    // The name property comes first, then any extra markup, then props in the order given. The
    // name is also recorded for its type's collection.
    void Entity(const QString& type, const QString& name, const Props& props = {}, const QString& markup = {})
    {
        QString attr = Prop("name", name) + markup;
        for (const auto& [key, value] : props)
            attr += Prop(key, value);
        // Entities of one type are appended in call order. Open writes them under one node per
        // type.
        m_entities[type] += "<" + name + "><attr>" + attr + "</attr></" + name + ">\n";
        m_collections[type] << name;
    }
    // Children are written as empty elements by name only. Nothing checks that they exist.
    void Link(const QString& type, const QString& name, const QStringList& children)
    {
        QString links;
        for (const QString& child : children)
            links += "<" + child + "/>";
        m_relations[type] += "<" + name + "><element>" + links + "</element></" + name + ">\n";
    }
    // The relation section gets one collection node per type, "<type>s", listing every entity of
    // that type in call order.
    bool Open(CMoxDoc& doc, const QTemporaryDir& dir)
    {
        QString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HMI_TOOL_PRJ>\n<entity>\n";
        for (auto it = m_entities.cbegin(); it != m_entities.cend(); ++it)
            text += "<" + it.key() + ">\n" + it.value() + "</" + it.key() + ">\n";
        text += "</entity>\n<relation>\n";
        for (auto it = m_collections.cbegin(); it != m_collections.cend(); ++it) {
            const QString collection = it.key() + "s";
            text += "<" + collection + ">";
            // Link stores the collection's list in m_relations, and take removes it again. It is
            // written here, inside its own node, and the loop below does not repeat it.
            Link(collection, collection, it.value());
            text += m_relations.take(collection) + "</" + collection + ">\n";
        }
        // QMap walks keys in sorted order, so types are written sorted. Within a node, links keep
        // the order Link was given, which sets the run order of a group's children.
        for (auto it = m_relations.cbegin(); it != m_relations.cend(); ++it)
            text += "<" + it.key() + ">\n" + it.value() + "</" + it.key() + ">\n";
        text += "</relation>\n</HMI_TOOL_PRJ>\n";
        const QString path = dir.filePath("run.xml");
        {
            // The inner scope closes the file before the document opens it.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) <= 0)
                return false;
        }
        return doc.OnOpenDocument(path);
    }

private:
    // Every property is written with its key as title and the type editName.
    static QString Prop(const QString& key, const QString& value)
    {
        return "<" + key + "><title>" + key + "</title><value>" + value + "</value><type>editName</type></" + key + ">";
    }
    QMap<QString, QString> m_entities;
    QMap<QString, QStringList> m_collections;
    QMap<QString, QString> m_relations;
};

// Runs work on a thread with a small stack, where a walk that recursed once per link of a
// chain would run out of stack long before the chain ends.
template <typename Work> void RunOnSmallStack(Work work)
{
    // The thread is deleted by unique_ptr only after wait returns, and the stack size is set
    // before start, when it still takes effect.
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->setStackSize(256 * 1024);
    thread->start();
    // Blocks until the work is done, so the references the lambda captured stay valid.
    thread->wait();
}

TEST(ActionManagerChain, TimersLinkedOneUnderTheOtherRunAndResetAtAnyDepth)
{
    CRecordingMessageSink sink;
    SetMessageSink(&sink);
    // 3000 timers, each holding only the next: tm_0 → tm_1 → … → tm_2999.
    constexpr int kDepth = 3000;
    auto timer = [](int i) { return QStringLiteral("tm_%1").arg(i); };
    CRunProjectWriter w;
    w.Entity("action_group", "grp_chain");
    w.Link("action_group", "grp_chain", {timer(0)});
    for (int i = 0; i < kDepth; ++i) {
        w.Timer(timer(i), "0", "-1");
        // The last timer gets an empty link list, so the chain has a bottom.
        w.Link("timer_action", timer(i), i + 1 < kDepth ? QStringList{timer(i + 1)} : QStringList{});
    }
    QTemporaryDir dir;
    CMoxDoc doc;
    ASSERT_TRUE(w.Open(doc, dir));
    // The deepest timer starts at 5, so a reset that reaches the bottom shows as 0.
    ASSERT_TRUE(doc.SetElementProperty("timer_action", timer(kDepth - 1), "elapse", "value", "5"));
    CActionManager* am = doc.GetActionManager();

    QString reset, ran;
    RunOnSmallStack([&] {
        am->StartGroup("grp_chain", true);
        reset = doc.GetElementProperty("timer_action", timer(kDepth - 1), "elapse", "value");
        am->Tick(0.04f);
        ran = doc.GetElementProperty("timer_action", timer(kDepth - 1), "elapse", "value");
    });
    EXPECT_EQ(reset, "0");
    EXPECT_EQ(ran, "0.040000");
    SetMessageSink(nullptr);
}

TEST(ActionManagerChain, ManyTimersOfOneGroupFireInRelationOrder)
{
    CRecordingMessageSink sink;
    SetMessageSink(&sink);
    // Each one-time timer sends its own event; the group each event starts takes the next free
    // slot and stays there on a shared repeat timer, so the slots record the firing order.
    constexpr int kTimers = 60;
    CRunProjectWriter w;
    QStringList timers;
    w.Timer("tm_hold", "0", "-1");
    for (int i = 0; i < kTimers; ++i) {
        // Shuffled names: the order is the relation's, not the names'.
        const int n = (i * 37) % kTimers;
        timers << QStringLiteral("tm_%1").arg(n);
        // Even positions start at 0 and odd ones at 0.1. Both have duration 0, so each fires once.
        w.Timer(timers.last(), i % 2 ? "0.1" : "0", "0");
        w.SetAction(QStringLiteral("sa_%1").arg(n), 14,
                    {{"set_elem", ""}, {"send_event", QStringLiteral("ev_%1").arg(n)}});
        w.Link("timer_action", timers.last(), {QStringLiteral("sa_%1").arg(n)});
        w.Entity("custom_event", QStringLiteral("ev_%1").arg(n));
        w.Link("custom_event", QStringLiteral("ev_%1").arg(n), {QStringLiteral("grp_%1").arg(n)});
        w.Entity("action_group", QStringLiteral("grp_%1").arg(n));
        // Each event's group holds tm_hold, which repeats, so the group stays in its slot and
        // records when it was started.
        w.Link("action_group", QStringLiteral("grp_%1").arg(n), {"tm_hold"});
    }
    w.Entity("action_group", "grp_timers");
    w.Link("action_group", "grp_timers", timers);
    QTemporaryDir dir;
    CMoxDoc doc;
    ASSERT_TRUE(w.Open(doc, dir));
    CActionManager* am = doc.GetActionManager();
    ASSERT_TRUE(am->StartGroup("grp_timers", true));

    // Timers starting at 0 fire in the first step, those starting at 0.1 in the third.
    QStringList expected;
    // Pass 0 lists the even positions, which fire in the first step. Pass 1 lists the odd
    // positions, which fire in the third (0.08 before, 0.12 after). Names are mapped from tm_N to
    // grp_N.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = pass; i < kTimers; i += 2)
            expected << "grp_" + timers[i].mid(3);
    for (int step = 0; step < 3; ++step)
        am->Tick(0.04f);
    QStringList held;
    // Slots are read in order and empty ones are skipped, so the list is the order in which groups
    // were placed.
    for (int slot = 0; slot < MAX_ACTION_GROUP_SLOTS; ++slot)
        if (!am->GroupSlot(slot).m_name.isEmpty())
            held << am->GroupSlot(slot).m_name;
    EXPECT_EQ(held, expected);
    SetMessageSink(nullptr);
}

TEST(ActionManagerStep, ATextScrolledPastItsEndStartsOver)
{
    CRecordingMessageSink sink;
    SetMessageSink(&sink);
    CRunProjectWriter w;
    w.Entity("text", "txt_scroll",
             {{"teststring", "Hello"},
              {"static_mode", "false"},
              {"textscrollmode", "true"},
              {"textscroll_offset", "0"},
              {"NumberChars", "-1"},
              {"fontID", "0"}});
    w.Entity("action_group", "grp_scroll");
    w.Link("action_group", "grp_scroll", {"tm_scroll"});
    w.Timer("tm_scroll", "0", "-1");
    w.Link("timer_action", "tm_scroll", {"sa_scroll"});
    // The step is written as 0 here and set once the text's shown width is known.
    w.SetAction("sa_scroll", 12, {{"set_elem", "txt_scroll"}, {"set_text_scroll_step", "0"}});
    QTemporaryDir dir;
    CMoxDoc doc;
    ASSERT_TRUE(w.Open(doc, dir));
    const int width = ShownTextWidth(doc, "txt_scroll");
    ASSERT_GT(width, 10);
    // Two steps reach past the end of the text.
    const int step = width / 2 + 1;
    ASSERT_TRUE(
        doc.SetElementProperty("set_action", "sa_scroll", "set_text_scroll_step", "value", QString::number(step)));
    CActionManager* am = doc.GetActionManager();
    ASSERT_TRUE(am->StartGroup("grp_scroll", true));
    auto offset = [&] { return doc.GetElementProperty("text", "txt_scroll", "textscroll_offset", "value"); };
    // The offset alternates: step, 0, step, 0.
    for (const int expected : {step, 0, step, 0}) {
        EXPECT_TRUE(am->Step(0.04f));
        EXPECT_EQ(offset(), QString::number(expected));
    }
    // A dynamic text shows only its first NumberChars characters: narrower, it wraps sooner.
    ASSERT_TRUE(doc.SetElementProperty("text", "txt_scroll", "NumberChars", "value", "1"));
    // After four steps the offset is 0. The step already exceeds the width of the one shown
    // character, so the move wraps back to 0.
    EXPECT_TRUE(am->Step(0.04f));
    EXPECT_EQ(offset(), "0");
    SetMessageSink(nullptr);
}

TEST(ActionManagerWithoutDocument, DoesNothing)
{
    // A manager built on a null document.
    CActionManager am(nullptr);
    EXPECT_FALSE(am.StartGroup("grp_main", false));
    am.Tick(0.04f);
    am.RaiseEvent("ev_run");
    // Each call must return without touching a document. ExecuteSetAction still reports true,
    // while the reads report nothing found.
    EXPECT_TRUE(am.ExecuteSetAction("sa_probe"));
    float s = 1, d = 1, e = 1;
    EXPECT_FALSE(am.ReadTimerAction("timer_action", "tm_once", s, d, e));
    EXPECT_TRUE(am.GetActionType("tm_once").isEmpty());
    EXPECT_FALSE(am.HasChanged());
}

} // namespace
