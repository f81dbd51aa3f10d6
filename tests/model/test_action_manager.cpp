// Run simulation: group slots, timer arithmetic, events, page priorities and the restore of
// the project when the run ends. The project is tests/fixtures/sim/run_project.xml.

#include "model/ActionManager.h"
#include "model/MoxDoc.h"
#include "platform/MessageSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString kFixture = QStringLiteral(ZL_FIXTURES_DIR "/sim/run_project.xml");

class ActionManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageSink(&sink);
        ASSERT_TRUE(doc.OnOpenDocument(kFixture));
        am = doc.GetActionManager();
        ASSERT_NE(am, nullptr);
    }
    void TearDown() override { SetMessageSink(nullptr); }

    QString Value(const QString& type, const QString& name, const QString& key)
    {
        return doc.GetElementProperty(type, name, key, QStringLiteral("value"));
    }
    QString Elapse(const QString& timer) { return Value("timer_action", timer, "elapse"); }
    void Set(const QString& type, const QString& name, const QString& key, const QString& value)
    {
        ASSERT_TRUE(doc.SetElementProperty(type, name, key, "value", value)) << qPrintable(name + "/" + key);
    }
    QStringList ShownPages()
    {
        QStringList pages;
        am->GetShownPages(pages);
        return pages;
    }
    int Bumps() { return Value("fill_rect", "rect_a", "x").toInt() - 5; }

    CRecordingMessageSink sink;
    CMoxDoc doc;
    CActionManager* am = nullptr;
};

TEST_F(ActionManagerTest, GroupRunsSetActionsOnceAndOneTimeTimerFiresOnItsStep)
{
    doc.SetMode(MODE_RUNNING);
    ASSERT_TRUE(am->StartGroup("grp_main", true));
    EXPECT_EQ(am->GroupSlot(0).m_name, "grp_main");

    am->Tick(0.04f);
    EXPECT_EQ(Elapse("tm_once"), "0.040000");
    EXPECT_EQ(Value("text", "txt_a", "x"), "11");
    EXPECT_EQ(Value("text", "txt_a", "y"), "22");
    EXPECT_TRUE(am->m_bChanged);

    am->Tick(0.04f);
    EXPECT_EQ(Elapse("tm_once"), "0.080000");
    EXPECT_EQ(Value("text", "txt_a", "x"), "11") << "set actions run only in the first step";
    EXPECT_EQ(Value("text", "txt_a", "teststring"), "Hello");
    EXPECT_TRUE(am->IsGroupRunning("grp_main"));

    // 0.08 <= 0.1 < 0.12: the timer fires, jumps 10 past its elapse and the group ends.
    am->Tick(0.04f);
    EXPECT_EQ(Elapse("tm_once"), "10.080000");
    EXPECT_EQ(Value("text", "txt_a", "teststring"), "Fired");
    EXPECT_EQ(Bumps(), 1);
    EXPECT_FALSE(am->IsGroupRunning("grp_main"));

    am->Tick(0.04f);
    EXPECT_EQ(Elapse("tm_once"), "10.080000");
    EXPECT_EQ(Bumps(), 1);
}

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

    ASSERT_TRUE(am->StartGroup("grp_repeat", false));
    EXPECT_EQ(Elapse("tm_repeat"), "0");
    EXPECT_EQ(Elapse("tm_child"), "0");
}

TEST_F(ActionManagerTest, TimerLinkedUnderItselfIsSkippedOnItsOwnPath)
{
    Set("timer_action", "tm_cycle_a", "elapse", "3");
    Set("timer_action", "tm_cycle_b", "elapse", "3");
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
    auto name = [](int level, char side) { return QStringLiteral("lt%1%2").arg(level).arg(QLatin1Char(side)); };
    for (int level = 0; level < levels; ++level) {
        for (char side : {'a', 'b'}) {
            ASSERT_TRUE(doc.AddEntityFromTemplate("timer_action", name(level, side)));
            ASSERT_TRUE(doc.CreateRelationNode("timer_action", name(level, side), false));
            Set("timer_action", name(level, side), "start", "0");
            Set("timer_action", name(level, side), "duration", "-1");
        }
    }
    for (int level = 0; level + 1 < levels; ++level)
        for (char side : {'a', 'b'})
            for (char child : {'a', 'b'})
                ASSERT_TRUE(doc.LinkChild("timer_action", name(level, side), "timer_action", name(level + 1, child)));
    ASSERT_TRUE(doc.LinkChild("action_group", "grp_cycle", "timer_action", name(0, 'a')));
    ASSERT_TRUE(am->StartGroup("grp_cycle", true));
    am->Tick(0.04f);
    // The first branch ran to the bottom before the bound stopped the step.
    EXPECT_NE(Elapse(name(levels - 1, 'a')), "0");
    // Starting the group again resets every timer once.
    ASSERT_TRUE(am->StartGroup("grp_cycle", true));
    EXPECT_EQ(Elapse(name(levels - 1, 'b')), "0");
}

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
    EXPECT_EQ(Value("text", "txt_a", "x"), "11");
}

TEST_F(ActionManagerTest, RestartTakesFirstFreeSlotAndRunsSetActionsAgain)
{
    ASSERT_TRUE(am->StartGroup("grp_probe", true));
    ASSERT_TRUE(am->StartGroup("grp_main", true));
    EXPECT_EQ(am->GroupSlot(1).m_name, "grp_main");
    am->Tick(0.04f);
    EXPECT_TRUE(am->GroupSlot(0).m_name.isEmpty()) << "a group of set actions ends after its first step";

    ASSERT_TRUE(am->StartGroup("grp_main", true));
    EXPECT_EQ(am->GroupSlot(0).m_name, "grp_main");
    EXPECT_TRUE(am->GroupSlot(1).m_name.isEmpty());
    am->Tick(0.04f);
    EXPECT_EQ(Value("text", "txt_a", "x"), "12");

    EXPECT_FALSE(am->StartGroup("", true));
    EXPECT_FALSE(am->StopGroup(""));
}

TEST_F(ActionManagerTest, AllSlotsTakenRefusesAFurtherGroup)
{
    for (int i = 0; i < MAX_ACTION_GROUP_SLOTS; ++i)
        ASSERT_TRUE(am->StartGroup(QStringLiteral("grp_filler_%1").arg(i), false));
    EXPECT_FALSE(am->StartGroup("grp_main", false));
    EXPECT_FALSE(am->IsGroupRunning("grp_main"));
    // Groups missing from the project end in their first step.
    am->Tick(0.04f);
    EXPECT_TRUE(am->StartGroup("grp_main", false));
}

TEST_F(ActionManagerTest, GroupStartedByEventRunsInTheSameStepOnlyFromALaterSlot)
{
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
    EXPECT_EQ(Value("fill_rect", "rect_a", "width"), "30");
    EXPECT_EQ(am->GroupSlot(0).m_name, "grp_late");
    am->Tick(0.04f);
    EXPECT_EQ(Value("fill_rect", "rect_a", "width"), "34");
}

TEST_F(ActionManagerTest, PageShownAtTakenPriorityDisplacesTheHeldPage)
{
    EXPECT_EQ(am->SetPageOnOff("page_main", 3, true), 1);
    EXPECT_EQ(ShownPages(), QStringList{"page_main"});

    // page_alt's priority 259 keeps its low 8 bits: 3.
    ASSERT_TRUE(am->StartGroup("grp_show_alt", true));
    am->Tick(0.04f);
    EXPECT_EQ(ShownPages(), QStringList{"page_alt"});
    // "Page Off" of page_main, then "Page On" of page_alt, both in the same step.
    EXPECT_EQ(Value("text", "txt_a", "teststring"), "alt on");
    for (int i = 0; i < MAX_ACTION_GROUP_SLOTS; ++i)
        EXPECT_TRUE(am->GroupSlot(i).m_name.isEmpty());
}

TEST_F(ActionManagerTest, PageSlotRules)
{
    EXPECT_EQ(am->SetPageOnOff("page_main", 3, true), 1);
    EXPECT_EQ(am->SetPageOnOff("page_alt", 3, true), 1);
    EXPECT_EQ(am->GroupSlot(0).m_name, "grp_main_off");
    EXPECT_EQ(am->GroupSlot(1).m_name, "grp_alt_on");

    am->Reset();
    EXPECT_TRUE(ShownPages().isEmpty());
    EXPECT_TRUE(am->GroupSlot(0).m_name.isEmpty());
    EXPECT_TRUE(am->GroupSlot(0).m_bFirstTick);

    EXPECT_EQ(am->SetPageOnOff("page_alt", 255, true), 0);
    EXPECT_EQ(am->SetPageOnOff("", 3, true), 0);
    EXPECT_TRUE(ShownPages().isEmpty());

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

TEST_F(ActionManagerTest, CustomEventWithEmptyLinkListDoesNotFallBackToAStandEventNode)
{
    // A hand-edited file: a stand_event relation node bearing the custom event's name.
    ASSERT_TRUE(doc.CreateRelationNode("stand_event", "ev_custom", true));
    ASSERT_TRUE(doc.LinkChild("stand_event", "ev_custom", "action_group", "grp_main"));
    am->RaiseEvent("ev_custom");
    EXPECT_TRUE(am->IsGroupRunning("grp_late"));
    EXPECT_FALSE(am->IsGroupRunning("grp_main"));
    am->Reset();

    ASSERT_TRUE(doc.UnlinkChild("custom_event", "ev_custom", "grp_late"));
    am->RaiseEvent("ev_custom");
    EXPECT_FALSE(am->IsGroupRunning("grp_main"));

    ASSERT_TRUE(doc.DeleteRelationNode("custom_event", "ev_custom"));
    am->RaiseEvent("ev_custom");
    EXPECT_TRUE(am->IsGroupRunning("grp_main"));
}

TEST_F(ActionManagerTest, LeavingTheRunRestoresTheProjectExactly)
{
    const QString before = doc.GetProjectXml().GetDocumentText();
    doc.SetMode(MODE_RUNNING);
    am->SetPageOnOff("page_main", 3, true);
    for (const char* group : {"grp_main", "grp_show_alt", "grp_sender", "grp_repeat", "grp_cycle"})
        ASSERT_TRUE(am->StartGroup(group, true));
    for (int i = 0; i < 5; ++i)
        am->Tick(0.04f);
    ASSERT_NE(doc.GetProjectXml().GetDocumentText(), before);
    doc.SetMode(MODE_PAUSED);
    doc.SetMode(MODE_RUNNING);
    am->Tick(0.04f);
    am->Reset();
    doc.SetMode(MODE_EDIT);
    EXPECT_EQ(doc.GetProjectXml().GetDocumentText(), before);
}

TEST(ActionManagerWithoutDocument, DoesNothing)
{
    CActionManager am(nullptr);
    EXPECT_FALSE(am.StartGroup("grp_main", false));
    am.Tick(0.04f);
    am.RaiseEvent("ev_run");
    EXPECT_TRUE(am.ExecuteSetAction("sa_probe"));
    float s = 1, d = 1, e = 1;
    EXPECT_FALSE(am.ReadTimerAction("timer_action", "tm_once", s, d, e));
    EXPECT_TRUE(am.GetActionType("tm_once").isEmpty());
    EXPECT_FALSE(am.m_bChanged);
}

} // namespace
