// A run driven from the Event Action preview: starting the selected node's groups, the 40 ms
// step and the run scene, button events from clicks, and the Run dialog.

#include "PreviewCanvasFixture.h"

#include "model/ActionManager.h"
#include "ui/TreeCommands.h"
#include "ui/preview/RunDlg.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

namespace {

// Tests for a run started from the Event Action preview. StartRun selects a node and calls
// RunAction, which fills group slots in the action manager but builds no scene. Each OnTimer call
// with RUN_TIMER_ID is a step: it builds the run scene, which the tests read as an outline and as
// pixels. RunningGroups reads the manager's slots to see which groups are active. CRunDlg is
// checked separately: Esc and the close box toggle pause, while Exit, Return or OnOK end the run
// and give the project its text from before the run.
class RunTest : public PreviewCanvasTest
{
protected:
    // Selects an Event Action node and starts a run on it as the tree's Run command does.
    CPreviewDlg* StartRun(const QString& type, const QString& name)
    {
        Doc()->SetTabMode(TAB_EVENT_ACTION);
        // The selection is a path of type/name pairs from the root that ends with the node to run.
        Doc()->SetEventSelection({"action_list", "action_list", "events", "events", type, name});
        // RunAction returns an empty string on success and a message on refusal.
        EXPECT_EQ(RunAction(*Doc()), QString());
        return Right()->EventPreview();
    }
    static QStringList RunningGroups()
    {
        QStringList groups;
        // Empty slot names are skipped, so the list holds active groups in slot order.
        for (int slot = 0; slot < MAX_ACTION_GROUP_SLOTS; ++slot)
            if (!Manager()->GroupSlot(slot).m_name.isEmpty())
                groups << Manager()->GroupSlot(slot).m_name;
        return groups;
    }
    static CActionManager* Manager() { return Doc()->GetActionManager(); }
};

TEST_F(RunTest, RunningACollectionStartsOnlyTheRunEventsGroupsAndTheStepPaintsWhatTheyChanged)
{
    // Saved so the test can show that ending the run leaves the project text exactly as it was.
    const QString before = Doc()->GetProjectXml().GetDocumentText();
    CPreviewDlg* preview = StartRun("stand_events", "stand_events");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(Scripted().calls.contains("RunRunDialog"));
    EXPECT_EQ(RunningGroups(), QStringList{"grp_run"});
    // Starting a run builds no scene; only a timer step does.
    EXPECT_EQ(preview->RunScene(), nullptr);

    preview->OnTimer(RUN_TIMER_ID);
    ASSERT_NE(preview->RunScene(), nullptr);
    // Children appear in brackets after their parent, in the order Outline visits them.
    EXPECT_EQ(Outline(preview->RunScene()), "p1[f_back,t_top,c_static[f_in],img_logo,c_dyn[c_opt2[f_opt2]],t_title]");
    EXPECT_EQ(PixelOf(preview, {12, 12}), qRgb(0, 255, 0));
    preview->grab().save(OutputPath("preview_run.png"));

    // The dialog: Esc and the close box pause and continue, Exit ends the run.
    CRunDlg dialog(nullptr, *Doc());
    dialog.open();
    // Cleared after open so only the pause, resume and stop hints are compared.
    m_hints.hints.clear();
    Key(&dialog, Qt::Key_Escape);
    EXPECT_EQ(Doc()->GetMode(), MODE_PAUSED);
    Key(&dialog, Qt::Key_Escape);
    EXPECT_EQ(Doc()->GetMode(), MODE_RUNNING);
    // close() returns false because the close box pauses the run and keeps the dialog visible.
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Doc()->GetMode(), MODE_PAUSED);
    EXPECT_EQ(m_hints.Numbers(), (QList<int>{HINT_RUN_PAUSED, HINT_RUN_RESUMED, HINT_RUN_PAUSED}));

    dialog.ExitButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Doc()->GetMode(), MODE_EDIT);
    EXPECT_EQ(m_hints.Numbers(), (QList<int>{HINT_RUN_PAUSED, HINT_RUN_RESUMED, HINT_RUN_PAUSED, HINT_RUN_STOPPED}));
    EXPECT_EQ(Doc()->GetProjectXml().GetDocumentText(), before);
    // The project is restored, and no group is left in a slot.
    EXPECT_TRUE(RunningGroups().isEmpty());
    // The run scene stays as the run left it.
    EXPECT_EQ(PixelOf(preview, {12, 12}), qRgb(0, 255, 0));
}

TEST_F(RunTest, TheSceneARunLeftDoesNotWriteIntoTheRestoredProject)
{
    // A non-zero offset set before the run lets the test tell the restored value from the scene's.
    ASSERT_TRUE(Doc()->SetElementProperty("text", "t_top", "textscroll_offset", "value", "1"));
    const QString before = Doc()->GetProjectXml().GetDocumentText();
    CPreviewDlg* preview = StartRun("stand_events", "stand_events");
    preview->OnTimer(RUN_TIMER_ID);
    ASSERT_NE(preview->RunScene(), nullptr);
    // The run's last step scrolled the text past its end.
    QList<CElementImage*> texts;
    CollectMatching(preview->RunScene(), "text", "t_top", texts);
    ASSERT_EQ(texts.size(), 1);
    // Only the scene element is written, not the document, as if the text had scrolled during the
    // run.
    texts[0]->m_props.text.m_scrollOffset = 100000;
    // A temporary dialog's OnOK ends the run in the same way Exit does.
    CRunDlg(nullptr, *Doc()).OnOK();
    ASSERT_EQ(Doc()->GetProjectXml().GetDocumentText(), before);

    // grab repaints from the scene the run left; the checks below show that painting does not
    // write that scene back into the document.
    preview->grab();
    EXPECT_EQ(Doc()->GetElementValue("text", "t_top", "textscroll_offset"), "1");
    EXPECT_EQ(Doc()->GetProjectXml().GetDocumentText(), before);
}

TEST_F(RunTest, TheStepActsOnlyWhileRunning)
{
    CPreviewDlg* preview = StartRun("stand_event", "ev_run");
    EXPECT_EQ(RunningGroups(), QStringList{"grp_run"});
    // A paused run ignores the step.
    Doc()->SetMode(MODE_PAUSED);
    preview->OnTimer(RUN_TIMER_ID);
    EXPECT_EQ(preview->RunScene(), nullptr);
    Doc()->SetMode(MODE_RUNNING);
    // A timer id other than RUN_TIMER_ID is ignored even while running.
    preview->OnTimer(2);
    EXPECT_EQ(preview->RunScene(), nullptr);
    preview->OnTimer(RUN_TIMER_ID);
    EXPECT_NE(preview->RunScene(), nullptr);
}

TEST_F(RunTest, OneEventOrOneGroupStartsWhateverItsKind)
{
    StartRun("stand_event", "ev_press");
    EXPECT_EQ(RunningGroups(), QStringList{"grp_press"});
    // Stopped between starts because RunAction refuses while a run is active or paused.
    EXPECT_EQ(StopAction(*Doc()), QString());
    EXPECT_TRUE(RunningGroups().isEmpty());
    StartRun("action_group", "grp_press");
    EXPECT_EQ(RunningGroups(), QStringList{"grp_press"});
    EXPECT_EQ(StopAction(*Doc()), QString());

    // A custom event has no kind: running it starts the groups linked under it.
    ASSERT_TRUE(Doc()->AddEntityFromTemplate("custom_event", "ev_custom"));
    // The new event needs a relation node before it can hold a link to a group.
    ASSERT_TRUE(Doc()->CreateRelationNode("custom_event", "ev_custom", false));
    ASSERT_TRUE(Doc()->LinkChild("custom_event", "ev_custom", "action_group", "grp_run"));
    StartRun("custom_event", "ev_custom");
    EXPECT_EQ(RunningGroups(), QStringList{"grp_run"});
}

TEST_F(RunTest, PagesOfHigherPriorityLieOnTop)
{
    CPreviewDlg* preview = StartRun("stand_event", "ev_press");
    // p1 gets the higher priority value, so it is listed after p_cycle in the outline.
    Manager()->SetPageOnOff("p1", 3, true);
    Manager()->SetPageOnOff("p_cycle", 1, true);
    // Called directly, so the scene is built without a timer step.
    preview->BuildRunScene();
    ASSERT_NE(preview->RunScene(), nullptr);
    EXPECT_EQ(preview->RunScene()->m_type, "prio_screens");
    EXPECT_EQ(Outline(preview->RunScene()).left(9), "p_cycle[c");
    EXPECT_TRUE(Outline(preview->RunScene()).contains("],p1[f_back"));
}

TEST_F(RunTest, ClicksOnTheRunSceneRaiseButtonEventsOfTheElement)
{
    CPreviewDlg* preview = StartRun("stand_events", "stand_events");
    preview->OnTimer(RUN_TIMER_ID);
    // The run ends first, so groups started by clicks only fill slots and are not stepped.
    CRunDlg(nullptr, *Doc()).OnOK();
    ASSERT_TRUE(RunningGroups().isEmpty());

    // f_back's press event starts its group; it waits for the next run.
    Click(preview, {12, 12});
    EXPECT_EQ(RunningGroups(), QStringList{"grp_press"});
    // Reset empties the slots so that the next clicks are checked from nothing.
    Manager()->Reset();
    // A click on empty canvas or on an element without such an event starts nothing.
    Click(preview, {5, 230});
    Click(preview, {30, 25});
    EXPECT_TRUE(RunningGroups().isEmpty());
}

TEST_F(RunTest, EnterOnTheFreshDialogEndsTheRun)
{
    StartRun("stand_events", "stand_events");
    CRunDlg dialog(nullptr, *Doc());
    dialog.open();
    // Exit is the default button, so Return activates it.
    EXPECT_TRUE(dialog.ExitButton()->isDefault());
    Key(&dialog, Qt::Key_Return);
    EXPECT_EQ(Doc()->GetMode(), MODE_EDIT);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(RunTest, TheProgramsRunDialogStandsModalWithoutBlockingAndGoesAwayOnExit)
{
    StartRun("stand_events", "stand_events");
    // The call returns without blocking, so the dialog is searched for among the visible top-level
    // widgets.
    CDialogChoosers().RunRunDialog(Frame(), *Doc());
    QPointer<CRunDlg> dialog;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* run = qobject_cast<CRunDlg*>(widget); run != nullptr && run->isVisible())
            dialog = run;
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->windowTitle(), "Run");
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog->parentWidget(), Frame());
    dialog->grab().save(OutputPath("run_dialog.png"));
    dialog->ExitButton()->click();
    EXPECT_EQ(Doc()->GetMode(), MODE_EDIT);
    // Deletion is deferred; flushing DeferredDelete events destroys the dialog, and QPointer then
    // reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

} // namespace
