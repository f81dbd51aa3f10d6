// The run as the user drives it: which groups a node starts, the mode and the hints of start,
// pause, resume and stop, and the step. The project is tests/fixtures/sim/run_project.xml.

#include "RecordingObserver.h"
#include "model/ActionManager.h"
#include "model/MoxDoc.h"
#include "model/RunSession.h"
#include "platform/MessageSink.h"

#include <gtest/gtest.h>

namespace {

const QString kFixture = QStringLiteral(ZL_FIXTURES_DIR "/sim/run_project.xml");

class RunSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageSink(&sink);
        ASSERT_TRUE(doc.OnOpenDocument(kFixture));
        doc.AddObserver(&observer);
    }
    void TearDown() override
    {
        doc.RemoveObserver(&observer);
        SetMessageSink(nullptr);
    }
    QStringList RunningGroups()
    {
        QStringList groups;
        for (int slot = 0; slot < MAX_ACTION_GROUP_SLOTS; ++slot)
            if (!doc.GetActionManager()->GroupSlot(slot).m_name.isEmpty())
                groups << doc.GetActionManager()->GroupSlot(slot).m_name;
        return groups;
    }

    CRecordingMessageSink sink;
    CRecordingObserver observer;
    CMoxDoc doc;
    CRunSession run{doc};
};

TEST_F(RunSessionTest, ANodeStartsTheGroupsOfItsKind)
{
    struct Case
    {
        const char* type;
        const char* name;
        QStringList groups;
    };
    const Case cases[] = {
        // Collections run only their "Run" events; one event runs whatever its kind.
        {"events", "events", {"grp_main"}},
        {"stand_events", "stand_events", {"grp_main"}},
        {"custom_events", "custom_events", {}},
        {"stand_event", "ev_main_off", {"grp_main_off"}},
        {"stand_event", "no_such_event", {}},
        // A custom event has no kind: it runs the groups linked under it.
        {"custom_event", "ev_custom", {"grp_late"}},
        {"action_group", "grp_probe", {"grp_probe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.name);
        observer.hints.clear();
        EXPECT_EQ(run.Start(c.type, c.name), "");
        EXPECT_EQ(doc.GetMode(), MODE_RUNNING);
        EXPECT_EQ(RunningGroups(), c.groups);
        EXPECT_EQ(observer.Numbers(), QList<int>{HINT_RUN_STARTED});
        EXPECT_EQ(run.Stop(), "");
        EXPECT_TRUE(RunningGroups().isEmpty());
    }
}

TEST_F(RunSessionTest, StartRefusesOtherKindsAndASecondRun)
{
    EXPECT_EQ(run.Start("", ""), "");
    EXPECT_EQ(run.Start("timer_action", "tm_once"), "Current Element can't run!");
    EXPECT_EQ(run.Start("page", "page_main"), "Current Element can't run!");
    EXPECT_EQ(doc.GetMode(), MODE_EDIT);
    EXPECT_TRUE(observer.hints.isEmpty());
    EXPECT_TRUE(RunningGroups().isEmpty());

    ASSERT_EQ(run.Start("action_group", "grp_main"), "");
    EXPECT_EQ(run.Start("action_group", "grp_probe"), "Action already run,Please first stop it");
    ASSERT_TRUE(run.Pause());
    EXPECT_EQ(run.Start("action_group", "grp_probe"), "Action already run,Please first stop it");
    EXPECT_EQ(RunningGroups(), QStringList{"grp_main"});
}

TEST_F(RunSessionTest, PauseResumeAndStopSetTheModeAndTellTheViews)
{
    const QString before = doc.GetProjectXml().GetDocumentText();
    EXPECT_EQ(run.Stop(), "No action run!");
    EXPECT_FALSE(run.Pause());
    EXPECT_FALSE(run.Resume());
    ASSERT_EQ(run.Start("action_group", "grp_main"), "");
    EXPECT_TRUE(run.Step(0.04f));
    EXPECT_FALSE(run.Resume());
    EXPECT_TRUE(run.Pause());
    EXPECT_FALSE(run.Pause());
    EXPECT_EQ(doc.GetMode(), MODE_PAUSED);
    // A paused run does not step.
    const QString paused = doc.GetProjectXml().GetDocumentText();
    EXPECT_FALSE(run.Step(0.04f));
    EXPECT_EQ(doc.GetProjectXml().GetDocumentText(), paused);
    EXPECT_TRUE(run.Resume());
    EXPECT_EQ(doc.GetMode(), MODE_RUNNING);
    doc.GetActionManager()->SetPageOnOff("page_main", 3, true);

    EXPECT_EQ(run.Stop(), "");
    EXPECT_EQ(doc.GetMode(), MODE_EDIT);
    EXPECT_EQ(observer.Numbers(), (QList<int>{HINT_RUN_STARTED, HINT_RUN_PAUSED, HINT_RUN_RESUMED, HINT_RUN_STOPPED}));
    EXPECT_EQ(doc.GetProjectXml().GetDocumentText(), before);
    EXPECT_TRUE(RunningGroups().isEmpty());
    QStringList shown;
    doc.GetActionManager()->GetShownPages(shown);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(run.Stop(), "No action run!");
    EXPECT_FALSE(run.Step(0.04f));
}

TEST_F(RunSessionTest, AStepSaysWhetherTheSceneChanged)
{
    ASSERT_EQ(run.Start("action_group", "grp_main"), "");
    // The group's set action in its first step; nothing in the second; its one-time timer
    // fires in the third and the group ends.
    EXPECT_TRUE(run.Step(0.04f));
    EXPECT_FALSE(run.Step(0.04f));
    EXPECT_TRUE(run.Step(0.04f));
    EXPECT_FALSE(run.Step(0.04f));
    EXPECT_FALSE(doc.GetActionManager()->HasChanged());
}

// sa_bump runs at every step of grp_repeat; with a kind that names no option it moves nothing
// and is told once in each run.
TEST_F(RunSessionTest, ASetActionSkippedAtEveryStepIsToldOnceARun)
{
    ASSERT_TRUE(doc.SetElementProperty("set_action", "sa_bump", "elem_type", "value", "Diagonal"));
    const QString told = QStringLiteral("set_action sa_bump elem_type \"Diagonal\" is none of its options!");
    for (const int runs : {1, 2}) {
        SCOPED_TRACE(runs);
        ASSERT_EQ(run.Start("action_group", "grp_repeat"), "");
        for (int step = 0; step < 3; ++step)
            run.Step(0.04f);
        EXPECT_EQ(doc.GetElementValue("fill_rect", "rect_a", "x"), "5");
        EXPECT_EQ(run.Stop(), "");
        EXPECT_EQ(sink.messages, QStringList(runs, told));
    }
}

// A stand event whose kind names no option is no "Run" event, nor any other: it starts nothing,
// started alone or with its collection, nor on a press, and the run tells so once, in Generate's
// words. The readers would take a word for the first option, "Run", and "1x" for "Button Press".
TEST_F(RunSessionTest, AStandEventWhoseKindNamesNoOptionStartsNothingAndIsToldOnce)
{
    ASSERT_TRUE(doc.SetElementProperty("stand_event", "ev_main_off", "execute_elem", "value", "rect_a"));
    for (const char* kind : {"Diagonal", "-1", "", "1x", "8"}) {
        SCOPED_TRACE(kind);
        sink.messages.clear();
        for (const char* event : {"ev_run", "ev_main_off"})
            ASSERT_TRUE(doc.SetElementProperty("stand_event", event, "event", "value", kind));
        ASSERT_EQ(run.Start("stand_events", "stand_events"), "");
        EXPECT_TRUE(RunningGroups().isEmpty());
        run.Stop();
        ASSERT_EQ(run.Start("stand_event", "ev_run"), "");
        run.PressElement("rect_a", true);
        run.PressElement("rect_a", true);
        EXPECT_TRUE(RunningGroups().isEmpty());
        run.Stop();
        // Each run tells each event once: the collection's two, then ev_run and the pressed one.
        const QString told = QStringLiteral("stand_event %1 event \"%2\" is none of its options!");
        EXPECT_EQ(sink.messages.join(u'|'),
                  QStringList({told.arg("ev_run", kind), told.arg("ev_main_off", kind), told.arg("ev_run", kind),
                               told.arg("ev_main_off", kind)})
                      .join(u'|'));
    }
}

TEST_F(RunSessionTest, PressesOnElementsRaiseTheirButtonEvents)
{
    ASSERT_TRUE(doc.SetElementProperty("stand_event", "ev_main_off", "execute_elem", "value", "rect_a"));
    // The event's kind by its option: 1 "Button Press", 2 "Button Up".
    for (const bool press : {true, false}) {
        SCOPED_TRACE(press ? "press" : "release");
        ASSERT_TRUE(doc.SetElementProperty("stand_event", "ev_main_off", "event", "value", press ? "1" : "2"));
        run.PressElement("rect_a", !press);
        run.PressElement("txt_a", press);
        EXPECT_TRUE(RunningGroups().isEmpty());
        run.PressElement("rect_a", press);
        EXPECT_EQ(RunningGroups(), QStringList{"grp_main_off"});
        doc.GetActionManager()->Reset();
    }
}

} // namespace
