// The writers of hmi_action_data.dac on small projects: the worked blocks of the file's format,
// the refusals, and the lists that must agree with the element identifiers.

#include "CodegenFixture.h"
#include "ProjectFixture.h"
#include "codegen/ActionData.h"
#include "codegen/ActionDataKinds.h"
#include "codegen/ElementQueries.h"
#include "model/SetActionKinds.h"
#include "platform/MessageSink.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The lines, each ended by CR LF.
QString Lines(std::initializer_list<const char*> lines)
{
    // Every line ends with CR LF, the last one included. An expected block built here therefore
    // matches only whole lines of the writer's output. An empty list gives an empty string.
    QString out;
    for (const char* line : lines)
        out += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return out;
}

// The base class is built first, so doc already exists when context and writer below are built
// from it.
class ActionDataTest : public ProjectFixture
{
protected:
    // This must stay declared before writer, which is built from it. Members are initialized in
    // declaration order, so swapping the two lines would hand writer an unbuilt context.
    CGenContext context{doc, QStringLiteral("/tmp/")};
    CActionDataWriter writer{context};
};

TEST_F(ActionDataTest, TwoDurationTimersGiveTheirSection)
{
    // The duration text is copied as written: "1e1" comes out as (float)1e1, not as 10.
    b.Add("timer_action", "ta", {{"start", "3"}, {"duration", "1e1"}});
    b.Add("timer_action", "tb", {{"start", "4"}, {"duration", "2"}});
    b.Add("set_action", "sa1", {{"elem_type", "Call Function"}, {"call_function", "f"}});
    // Only tb gets a child. The relative table below therefore pairs ta with 0 and NULL, and tb
    // with 1 and hmi_tb_container.
    b.Link("timer_action", "tb", "set_action", "sa1");
    QString out;
    // The expected block has one prop row per timer in collection order and one elapse zero per
    // timer. The last row of each array has no comma.
    EXPECT_TRUE(writer.WriteTimerActionKind(out, TIMER_ACTION_DURATION));
    EXPECT_EQ(out,
              Lines({
                  "#if HMI_TIMER_ACTION_DURATION_NUMBER>0",
                  " static HMI_DURATION_STATIC_PROP_STR const DISPLAY_SEGMENT_ROM hmi_duration_static_prop[]=",
                  "{",
                  "\t{",
                  "\t\t(float)3,",
                  "\t\t(float)1e1",
                  "\t},",
                  "\t{",
                  "\t\t(float)4,",
                  "\t\t(float)2",
                  "\t}",
                  "};",
                  " static float_32 DISPLAY_SEGMENT_RAM hmi_duration_elapse_prop[]=",
                  "{",
                  "\t0,",
                  "\t0",
                  "};",
                  " static HMI_DURATION_PROP_STR const DISPLAY_SEGMENT_ROM hmi_timer_action_duration_prop[]=",
                  "{",
                  "\t{",
                  "\t\thmi_duration_static_prop,",
                  "\t\thmi_duration_elapse_prop",
                  "\t}",
                  "};",
                  " static HMI_OBJECT_TABLE_STR const DISPLAY_SEGMENT_ROM hmi_timer_action_duration_relative[]=",
                  "{",
                  "\t{",
                  "\t\t0,",
                  "\t\tNULL",
                  "\t},",
                  "\t{",
                  "\t\t1,",
                  "\t\thmi_tb_container",
                  "\t}",
                  "};",
                  " static HMI_EVENT_ACTION_RES_STR const DISPLAY_SEGMENT_ROM hmi_timer_action_duration_table[]=",
                  "{",
                  "\t{",
                  "\t\t(void *)hmi_timer_action_duration_prop,",
                  "\t\thmi_timer_action_duration_relative",
                  "\t}",
                  "};",
                  "#endif",
              }));
}

TEST_F(ActionDataTest, TimerKindsFollowTheDurationReadInTheCLocale)
{
    // By the expected text, t_abc ("abc") and t_empty ("") land in the one-time kind, while t_rep
    // ("-0.5") lands in the repeat kind.
    b.Add("timer_action", "t_abc", {{"start", "1.5"}, {"duration", "abc"}});
    b.Add("timer_action", "t_rep", {{"start", "2.50"}, {"duration", "-0.5"}});
    b.Add("timer_action", "t_empty", {{"start", "7"}, {"duration", ""}});
    QString once, repeat;
    writer.WriteTimerActionKind(once, TIMER_ACTION_ONE_TIME);
    writer.WriteTimerActionKind(repeat, TIMER_ACTION_REPEAT);
    // The one-time start array holds bare float rows for t_abc then t_empty, and its elapse array
    // holds one zero per timer. The start text 2.50 below keeps its trailing zero.
    EXPECT_TRUE(once.contains(Lines(
        {" static float_32 const DISPLAY_SEGMENT_ROM hmi_onetime_start_prop[]=", "{", "\t\t(float)1.5,", "\t\t(float)7",
         "};", " static float_32 DISPLAY_SEGMENT_RAM hmi_onetime_elapse_prop[]=", "{", "\t0,", "\t0", "};"})))
        << qPrintable(once);
    EXPECT_TRUE(repeat.contains(Lines({"{", "\t\t(float)2.50", "};"}))) << qPrintable(repeat);
}

// With no repeat timers, the start array is written with empty braces and no elapse array is
// written, though the prop row still names hmi_repeat_elapse_prop. The #if on the count macro
// keeps the whole block out of a build whose count is 0.
TEST_F(ActionDataTest, AKindWithoutTimersKeepsItsTablesButNoElapseArray)
{
    QString out;
    EXPECT_TRUE(writer.WriteTimerActionKind(out, TIMER_ACTION_REPEAT));
    EXPECT_EQ(out,
              Lines({
                  "#if HMI_TIMER_ACTION_REPEAT_NUMBER>0",
                  " static float_32 const DISPLAY_SEGMENT_ROM hmi_repeat_start_prop[]=",
                  "{",
                  "};",
                  " static HMI_REPEAT_ONETIME_PROP_STR const DISPLAY_SEGMENT_ROM hmi_timer_action_repeat_prop[]=",
                  "{",
                  "\t{",
                  "\t\thmi_repeat_start_prop,",
                  "\t\thmi_repeat_elapse_prop",
                  "\t}",
                  "};",
                  " static HMI_EVENT_ACTION_RES_STR const DISPLAY_SEGMENT_ROM hmi_timer_action_repeat_table[]=",
                  "{",
                  "\t{",
                  "\t\t(void *)hmi_timer_action_repeat_prop,",
                  "\t\thmi_timer_action_repeat_relative",
                  "\t}",
                  "};",
                  "#endif",
              }));
}

// 256 or 300 timers of one kind: every one of them gets its zero in one row.
TEST_F(ActionDataTest, TheElapseArrayHoldsOneZeroPerTimerBeyond255)
{
    // Each count gets its own document and builder, so the fixture's doc and its failure list stay
    // untouched.
    for (int count : {256, 300}) {
        CMoxDoc big;
        CProjectBuilder builder(big);
        ASSERT_TRUE(builder.NewProject());
        for (int i = 0; i < count; ++i)
            builder.Add("timer_action", QStringLiteral("t%1").arg(i), {{"duration", "0"}});
        ASSERT_EQ(builder.Failures(), QStringList());
        CGenContext bigContext(big, QStringLiteral("/tmp/"));
        CActionDataWriter bigWriter(bigContext);
        QString out;
        // The count is passed in directly. Only its value decides how many zeros are written,
        // whatever the collection holds.
        bigWriter.WriteTimerElapseArray(out, TIMER_ACTION_ONE_TIME, count);
        // For 256 this is 255 rows "\t0," plus a final "\t0" without a comma. All of them sit
        // inside a single pair of braces.
        EXPECT_EQ(out.count(QStringLiteral("\t0,\r\n")), count - 1);
        EXPECT_TRUE(out.endsWith(QStringLiteral("\t0\r\n};\r\n"))) << count;
        EXPECT_EQ(out.count(u'{'), 1);
    }
}

TEST_F(ActionDataTest, TwoActionGroupsGiveTheirSection)
{
    b.Add("action_group", "grp1");
    b.Add("action_group", "grp2");
    b.Add("timer_action", "t_once");
    // t1 gets the same non-static, dynamic-position settings that let a Set position target pass
    // in the other tests. This keeps sa_pos from being refused.
    b.Add("text", "t1", {{"static_mode", "false"}, {"dynamic_xy", "true"}});
    b.Add("set_action", "sa_pos", {{"elem_type", "Set position"}, {"set_elem", "t1"}});
    b.Add("custom_event", "ce1");
    b.Add("set_action", "sa_send", {{"elem_type", "Send event"}, {"send_event", "ce1"}});
    b.Link("action_group", "grp1", "timer_action", "t_once");
    b.Link("action_group", "grp1", "set_action", "sa_pos");
    b.Link("action_group", "grp2", "set_action", "sa_send");
    QString out;
    // The expected text shows one container array per group with one identifier row per linked
    // child in link order. Next come the relative table with child counts 2 and 1. Last comes the
    // group table, written without the leading space and without DISPLAY_SEGMENT_ROM.
    EXPECT_TRUE(writer.WriteEventResTable(out, GROUP_ACTION_GROUPS));
    EXPECT_EQ(out,
              Lines({
                  "#if HMI_ACTION_GROUP_NUMBER>0",
                  " static HMI_OBJECT_PROP_STR const DISPLAY_SEGMENT_ROM hmi_grp1_container[]=",
                  "{",
                  "\t{",
                  "\t\tHMI_T_ONCE",
                  "\t},",
                  "\t{",
                  "\t\tHMI_SA_POS",
                  "\t}",
                  "};",
                  " static HMI_OBJECT_PROP_STR const DISPLAY_SEGMENT_ROM hmi_grp2_container[]=",
                  "{",
                  "\t{",
                  "\t\tHMI_SA_SEND",
                  "\t}",
                  "};",
                  " static HMI_OBJECT_TABLE_STR const DISPLAY_SEGMENT_ROM hmi_action_group_relative_table[]=",
                  "{",
                  "\t{",
                  "\t\t2,",
                  "\t\thmi_grp1_container",
                  "\t},",
                  "\t{",
                  "\t\t1,",
                  "\t\thmi_grp2_container",
                  "\t}",
                  "};",
                  "static HMI_EVENT_ACTION_RES_STR const hmi_action_group_table[]=",
                  "{",
                  "\t{",
                  "\t\t0,",
                  "\t\thmi_action_group_relative_table",
                  "\t}",
                  "};",
                  "#endif",
              }));
}

// Set actions of a kind without a table have no identifier: no list may name one.
TEST_F(ActionDataTest, SetActionsWithoutIdentifierStayOutOfChildLists)
{
    // only_bg ends up holding nothing but the background-colour action. That is how a group whose
    // every child lacks an identifier is shown to get no container array.
    b.Add("action_group", "Grp1");
    b.Add("action_group", "only_bg");
    b.Add("set_action", "bg", {{"elem_type", "Set background color"}});
    // "Set dynamic container inc" is an option the file kinds do not hold (see the SetActionKinds
    // test), so inc gets no identifier either.
    b.Add("set_action", "inc", {{"elem_type", "Set dynamic container inc"}});
    b.Add("set_action", "fn", {{"elem_type", "Call Function"}, {"call_function", "f"}});
    b.Link("action_group", "Grp1", "set_action", "bg");
    b.Link("action_group", "Grp1", "set_action", "fn");
    b.Link("action_group", "Grp1", "set_action", "inc");
    b.Link("action_group", "only_bg", "set_action", "bg");
    QString out;
    // On failure, the recorded messages are printed to show which step was refused.
    EXPECT_TRUE(writer.WriteActionData(out)) << qPrintable(sink.messages.join('\n'));
    EXPECT_FALSE(out.contains(QStringLiteral("HMI_BG"))) << qPrintable(out);
    EXPECT_FALSE(out.contains(QStringLiteral("HMI_INC")));
    // Of Grp1's three children, only fn has an identifier, so its container holds the single row
    // HMI_FN.
    EXPECT_TRUE(out.contains(Lines({"hmi_Grp1_container[]=", "{", "\t{", "\t\tHMI_FN", "\t}", "};"})));
    // Grp1 is counted as 1, not 3. only_bg gets 0 and NULL, so each group keeps a relative row
    // even when it has no container.
    EXPECT_TRUE(
        out.contains(Lines({"\t{", "\t\t1,", "\t\thmi_Grp1_container", "\t},", "\t{", "\t\t0,", "\t\tNULL", "\t}"})))
        << qPrintable(out);
    EXPECT_FALSE(out.contains(QStringLiteral("hmi_only_bg_container")));
}

TEST_F(ActionDataTest, StandEventTargetsComeInKindOrder)
{
    b.Add("text", "btn1");
    b.Add("page", "home");
    // Events are added in the order Page On, Button Press, Run, Program Control. This differs from
    // the order the expected table shows.
    b.Add("stand_event", "on1", {{"event", "Page On"}, {"execute_elem", "home"}});
    b.Add("stand_event", "press1", {{"event", "Button Press"}, {"execute_elem", "btn1"}});
    b.Add("stand_event", "run1", {{"event", "Run"}});
    // An explicitly empty element is accepted for Program Control. Button Press and Page On are
    // refused with no element in the next test.
    b.Add("stand_event", "prog1", {{"event", "Program Control"}, {"execute_elem", ""}});
    QString out;
    EXPECT_TRUE(writer.WriteStandEventPropTable(out));
    // Rows come out by event kind, not by the order added. The two events without an element give
    // HMI_NB_ELEMENTS, ahead of the button's HMI_BTN1 and the page's HMI_HOME.
    EXPECT_EQ(out,
              Lines({" static HMI_STAND_EVENT_PROP_STR const DISPLAY_SEGMENT_ROM hmi_stand_event_prop_table[]=", "{",
                     "\t{", "\t\tHMI_NB_ELEMENTS", "\t},", "\t{", "\t\tHMI_NB_ELEMENTS", "\t},", "\t{", "\t\tHMI_BTN1",
                     "\t},", "\t{", "\t\tHMI_HOME", "\t}", "};"}));
    QString relative;
    EXPECT_TRUE(writer.WriteRelativeTable(relative, GROUP_STAND_EVENTS));
    // None of the four stand events has children, so each relative row carries NULL.
    EXPECT_EQ(relative.count(QStringLiteral("\t\tNULL")), 4);
}

TEST_F(ActionDataTest, EveryStandEventWithoutItsElementIsNamed)
{
    b.Add("fill_rect", "box");
    b.Add("stand_event", "p1", {{"event", "Button Press"}});
    b.Add("stand_event", "p2", {{"event", "Button Press"}});
    b.Add("stand_event", "on_empty", {{"event", "Page On"}});
    b.Add("stand_event", "off_box", {{"event", "Page Off"}, {"execute_elem", "box"}});
    QString out;
    // The writer keeps going after the first refusal. It names all four events in collection
    // order, then returns false.
    EXPECT_FALSE(writer.WriteStandEventPropTable(out));
    EXPECT_EQ(sink.messages,
              QStringList({"Stand event p1 Select element is empty!", "Stand event p2 Select element is empty!",
                           "Stand event on_empty Select element is empty!",
                           "Stand event off_box Select element is not a page!"}));
}

TEST_F(ActionDataTest, AMissingCollectionIsNamed)
{
    b.Add("action_group", "g1");
    // Removing the relation node leaves the project without the collection the writer reads. The
    // writer then fails with a single message naming it.
    ASSERT_TRUE(doc.DeleteRelationNode("custom_events", "custom_events"));
    QString out;
    EXPECT_FALSE(writer.WriteActionData(out));
    EXPECT_EQ(sink.messages, QStringList({"The project has no custom_events collection!"}));
}

TEST_F(ActionDataTest, SetPositionRowsKeepNegativeCoordinatesUnchanged)
{
    b.Add("text", "t1", {{"static_mode", "false"}, {"dynamic_xy", "true"}});
    b.Add("image", "im1", {{"dynamic_xy", "true"}});
    b.Add("set_action", "a1",
          {{"elem_type", "Set position"}, {"set_elem", "t1"}, {"set_new_x", "10"}, {"set_new_y", "20"}});
    b.Add("set_action", "a2",
          {{"elem_type", "Set position"}, {"set_elem", "im1"}, {"set_new_x", "-5"}, {"set_new_y", "7"}});
    QString out;
    EXPECT_TRUE(writer.WriteSetActionKindTable(out, SET_ACTION_POS));
    EXPECT_EQ(out,
              Lines({"#if HMI_SET_POS_NUMBER>0",
                     " static HMI_SET_POS_STR const DISPLAY_SEGMENT_ROM hmi_set_pos_prop_table[]=", "{", "\t{",
                     "\t\t10,", "\t\t20,", "\t\tHMI_T1_X,", "\t\tHMI_T1_Y", "\t},", "\t{", "\t\t0,", "\t\t7,",
                     "\t\tHMI_NB_ELEMENTS,", "\t\tHMI_IM1_Y", "\t}", "};", "#endif"}));
}

TEST_F(ActionDataTest, SetTextGetsItsCharacterArrayBeforeTheTable)
{
    b.Add("text", "t1", {{"static_mode", "false"}});
    // The character array is named after the action plus "set_text_string", without the hmi_
    // prefix. Each character is a hex code with the character in a comment, and the array ends
    // with '\0'.
    b.Add("set_action", "a1", {{"elem_type", "Set text"}, {"set_elem", "t1"}, {"set_text_buffer", "Ab"}});
    QString out;
    EXPECT_TRUE(writer.WriteSetActionKindTable(out, SET_ACTION_EDIT_TEXT));
    EXPECT_EQ(out,
              Lines({"#if HMI_SET_EDIT_TEXT_NUMBER>0",
                     " static HMI_CHAR_STR const DISPLAY_SEGMENT_ROM a1set_text_string[]=", "{",
                     "\t /*A*/0x41,/*b*/0x62,'\\0'", "};",
                     " static HMI_SET_EDIT_TEXT_STR const DISPLAY_SEGMENT_ROM hmi_set_edit_text_prop_table[]=", "{",
                     "\t{", "\t\ta1set_text_string,", "\t\tHMI_T1", "\t}", "};", "#endif"}));
}

TEST_F(ActionDataTest, SeveralSetTextArraysComeBeforeTheTableInCollectionOrder)
{
    b.Add("text", "t1", {{"static_mode", "false"}});
    // An empty buffer still gets its array, holding only the terminating '\0'.
    b.Add("set_action", "zeta", {{"elem_type", "Set text"}, {"set_elem", "t1"}, {"set_text_buffer", ""}});
    // Per the expected text below, this buffer becomes one entry, 0xe9, preceded by its character
    // in a comment.
    b.Add("set_action", "alpha", {{"elem_type", "Set text"}, {"set_elem", "t1"}, {"set_text_buffer", "\xc3\xa9"}});
    QString out;
    EXPECT_TRUE(writer.WriteSetActionKindTable(out, SET_ACTION_EDIT_TEXT));
    const qsizetype zeta = out.indexOf(QStringLiteral("zetaset_text_string[]=\r\n{\r\n\t '\\0'\r\n};"));
    const qsizetype alpha =
        out.indexOf(QStringLiteral("alphaset_text_string[]=\r\n{\r\n\t /*\u00e9*/0xe9,'\\0'\r\n};"));
    const qsizetype table = out.indexOf(QStringLiteral("hmi_set_edit_text_prop_table"));
    // zeta > 0 also proves it was found, since indexOf gives -1 otherwise. The arrays follow
    // collection order (zeta was added first), not name order, and all of them come before the
    // table.
    EXPECT_TRUE(zeta > 0 && zeta < alpha && alpha < table) << qPrintable(out);
}

// The kinds the files hold are the run's kinds by their option texts, and each with a table
// reads the keys the value rules judge for it.
TEST(SetActionKinds, TheFilesKindsAreTheRunsKinds)
{
    QStringList texts;
    // Each file kind's option text must be among the run's options, must map back to the same
    // kind, and must have a table exactly when it has value keys.
    for (int kind = 0; kind < SET_ACTION_KIND_COUNT; ++kind) {
        const QString text = SetActionKindText(kind);
        EXPECT_TRUE(SetActionKindOptions().contains(text)) << text.toStdString();
        EXPECT_EQ(SetActionKindOfText(text), kind) << text.toStdString();
        EXPECT_EQ(HasSetActionTable(kind), !SetActionKindKeys(kind).isEmpty()) << text.toStdString();
        texts << text;
    }
    // removeDuplicates returns how many entries it dropped, so 0 proves the kind texts are
    // pairwise distinct.
    EXPECT_EQ(texts.removeDuplicates(), 0);
    // One past the last kind has no text, which bounds the range.
    EXPECT_EQ(SetActionKindText(SET_ACTION_KIND_COUNT), QString());
    EXPECT_EQ(SetActionKindOfText("Set dynamic container inc"), -1) << "a kind only the run knows";
}

TEST_F(ActionDataTest, EveryOtherKindWritesItsRow)
{
    b.Add("fill_rect", "f1", {{"static_mode", "false"}});
    b.Add("text", "t1", {{"static_mode", "false"}, {"textscrollmode", "true"}});
    b.Add("container", "dyn", {{"static_mode", "false"}});
    b.Add("container", "kid");
    b.Add("page", "p1");
    b.Add("custom_event", "ce1");
    b.Add("set_action", "inc",
          {{"elem_type", "Set position inc"}, {"set_elem", "f1"}, {"delta_x", "-3"}, {"delta_y", "4"}});
    b.Add(
        "set_action", "wh",
        {{"elem_type", "Set width and height"}, {"set_elem", "f1"}, {"set_new_width", "8"}, {"set_new_height", "-1"}});
    b.Add("set_action", "dwh", {{"elem_type", "Set W/H inc"}, {"set_elem", "f1"}, {"delta_w", "1"}, {"delta_h", "2"}});
    b.Add("set_action", "dc", {{"elem_type", "Set dynamic container"}, {"set_elem", "dyn"}, {"set_dyn_widget", "kid"}});
    b.Add("set_action", "pg", {{"elem_type", "Set page on/off"}, {"set_elem", "p1"}, {"set_screen_on_off", "true"}});
    b.Add("set_action", "st",
          {{"elem_type", "Set text scroll step"}, {"set_elem", "t1"}, {"set_text_scroll_step", "3"}});
    b.Add("set_action", "fc", {{"elem_type", "Set foreground color"}, {"set_elem", "f1"}, {"set_for_color", "1,2,3"}});
    b.Add("set_action", "ev", {{"elem_type", "Send event"}, {"send_event", "ce1"}});
    b.Add("set_action", "f_one", {{"elem_type", "Call Function"}, {"call_function", "f_one"}});
    b.Add("set_action", "f_two", {{"elem_type", "Call Function"}, {"call_function", "f_two"}});
    // The rows lambda skips past the first "[]=\r\n{\r\n" (8 characters) up to the last "};",
    // drops tabs and splits on CR LF. For call functions, the extern lines hold no "[]=", so the
    // search still finds the table.
    const auto rows = [&](int kind) {
        QString out;
        EXPECT_TRUE(writer.WriteSetActionKindTable(out, kind)) << kind;
        const qsizetype start = out.indexOf(QStringLiteral("[]=\r\n{\r\n")) + 8;
        return out.mid(start, out.lastIndexOf(QStringLiteral("};")) - start)
            .remove('\t')
            .split("\r\n", Qt::SkipEmptyParts);
    };
    // Deltas keep their sign: -3 is written as is, unlike a negative Set position coordinate.
    EXPECT_EQ(rows(SET_ACTION_DELTA_POS), QStringList({"{", "-3,", "4,", "HMI_F1_X,", "HMI_F1_Y", "}"}));
    // The height of -1 gives 0 and HMI_NB_ELEMENTS, just as the negative x does in the Set
    // position test.
    EXPECT_EQ(rows(SET_ACTION_W_H), QStringList({"{", "8,", "0,", "HMI_F1_W,", "HMI_NB_ELEMENTS", "}"}));
    EXPECT_EQ(rows(SET_ACTION_DELTA_W_H), QStringList({"{", "1,", "2,", "HMI_F1_W,", "HMI_F1_H", "}"}));
    EXPECT_EQ(rows(SET_ACTION_DYN_CONTAINER), QStringList({"{", "HMI_KID,", "HMI_DYN", "}"}));
    EXPECT_EQ(rows(SET_ACTION_PAGE_ON_OFF), QStringList({"{", "TRUE,", "HMI_P1", "}"}));
    EXPECT_EQ(rows(SET_ACTION_TEXT_SCROLL_STEP), QStringList({"{", "3,", "HMI_T1_SCROLL", "}"}));
    // The colour text 1,2,3 is written as 0 under the template's colour depth.
    // MonoColourFollowsTheDepth shows how the depth decides this value.
    EXPECT_EQ(rows(SET_ACTION_FOR_COLOR), QStringList({"{", "0,", "HMI_F1_COLOUR", "}"}));
    EXPECT_EQ(rows(SET_ACTION_SEND_EVENT), QStringList({"{", "HMI_CE1", "}"}));
    EXPECT_EQ(rows(SET_ACTION_CALL_FUNC), QStringList({"{", "f_one", "},", "{", "f_two", "}"}));
    QString calls;
    writer.WriteSetActionKindTable(calls, SET_ACTION_CALL_FUNC);
    // One extern declaration per call-function action, in collection order, comes before the table
    // that names the functions.
    EXPECT_TRUE(
        calls.startsWith(Lines({"#if HMI_SET_CALL_FUNC_NUMBER>0", "extern void f_one();", "extern void f_two();",
                                " static HMI_SET_CALL_FUNC_STR const DISPLAY_SEGMENT_ROM "
                                "hmi_set_call_func_prop_table[]="})));
    EXPECT_TRUE(sink.messages.isEmpty()) << qPrintable(sink.messages.join('\n'));
}

TEST_F(ActionDataTest, EveryRefusedSetActionIsNamedAndFailsTheFile)
{
    b.Add("text", "t1", {{"static_mode", "false"}, {"dynamic_xy", "true"}});
    b.Add("container", "cont1");
    b.Add("set_action", "ok1", {{"elem_type", "Set position"}, {"set_elem", "t1"}});
    b.Add("set_action", "sa_pos", {{"elem_type", "Set position"}, {"set_elem", "cont1"}});
    b.Add("set_action", "after", {{"elem_type", "Set position"}, {"set_elem", "t1"}});
    b.Add("set_action", "sa_pos2", {{"elem_type", "Set position"}, {"set_elem", "cont1"}});
    b.Add("set_action", "a3", {{"elem_type", "Send event"}});
    QString out;
    // All refusals are collected before the writer returns false. The messages follow collection
    // order.
    EXPECT_FALSE(writer.WriteActionData(out));
    EXPECT_EQ(sink.messages,
              QStringList({"container cont1 Can't modify position. Please check sa_pos action.",
                           "container cont1 Can't modify position. Please check sa_pos2 action.",
                           "a3send empty event! Can't execute Send event action.Please check a3 action."}));
    // The sound actions keep their rows; the refused ones have none.
    EXPECT_EQ(out.count(QStringLiteral("HMI_T1_X")), 2);
    EXPECT_FALSE(out.contains(QStringLiteral("HMI_CONT1_X")));
}

TEST_F(ActionDataTest, KindsAndGroupsOutOfRangeWriteNothing)
{
    QString out;
    QStringList targets;
    int count = 7;
    // Stand event kind 8 is out of range and leaves targets empty.
    EXPECT_FALSE(writer.GetStandEventTargets(8, targets));
    EXPECT_FALSE(writer.WriteTimerActionKind(out, 3));
    // The count is reset to 0 even though the call fails.
    EXPECT_FALSE(writer.WriteTimerStartProps(out, -1, count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(writer.WriteSetActionKindTable(out, 13));
    // The timer action group is refused by this writer, though it is a named group.
    EXPECT_FALSE(writer.WriteRelativeTable(out, GROUP_TIMER_ACTIONS));
    EXPECT_FALSE(writer.WriteEventResTable(out, 4));
    EXPECT_FALSE(writer.WriteChildLists(out, -1));
    // None of the refused calls wrote any text.
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(targets.isEmpty());
}

TEST_F(ActionDataTest, MonoColourFollowsTheDepth)
{
    struct Case
    {
        const char* depth;
        const char* colour;
        int expected;
    };
    for (const Case& c :
         {Case{"1BPV", "128,128,128", 255}, Case{"1BPV", "127,128,128", 0}, Case{"1BP", "255,255,255", 255},
          Case{"RGB565", "128,128,128", 0}, Case{"2BP", "255,255,255", 0}}) {
        // Set turns the depth's option text into its index. Each case overwrites the same config,
        // so the cases run one after another on one project.
        b.Set("config", "Color_Depth", "color_depth_colors", c.depth);
        // In these cases only 1BPV and 1BP give 255. Under 1BPV the first component decides: 128
        // gives 255 and 127 gives 0. RGB565 and 2BP give 0 even for white.
        EXPECT_EQ(writer.MonoColorValue(c.colour), c.expected) << c.depth << ' ' << c.colour;
    }
}

TEST_F(ActionDataTest, SummaryTablesPointAtTheirMembers)
{
    QString out;
    // Every member is guarded by its count macro with NULL as fallback. The first member carries
    // its comma in both branches, the last in neither, and a blank line comes before the closing
    // #endif.
    EXPECT_TRUE(writer.WriteActionTable(out));
    EXPECT_EQ(out,
              Lines({"#if HMI_ALL_ACTION_NUMBER>0", "static HMI_ACTION_STR const hmi_action_table[]=", "{", "\t{",
                     "\t\t#if HMI_TIMER_ACTION_NUMBER>0", "\t\t\thmi_timer_action_table,", "\t\t#else", "\t\t\tNULL,",
                     "\t\t#endif", "\t\t#if HMI_SET_ACTION_NUMBER>0", "\t\t\thmi_set_action_table", "\t\t#else",
                     "\t\t\tNULL", "\t\t#endif", "\t}", "};", "", "#endif"}));
    QString props;
    writer.WriteSetActionPropTable(props);
    // Exactly one "#endif" line in the set-action prop table ends with a tab before CR LF. The
    // check below shows it follows the dyn-container entry.
    EXPECT_EQ(props.count(QStringLiteral("\t\t#endif\t\r\n")), 1);
    EXPECT_TRUE(props.contains(QStringLiteral("\t\t\thmi_set_dyn_container_prop_table,\r\n\t\t#else\r\n\t\t\tNULL,"
                                              "\r\n\t\t#endif\t\r\n")));
}

TEST_F(ActionDataTest, AnEmptyProjectGetsEverySectionAndSucceeds)
{
    QString out;
    // With nothing in the project, every section is still written and nothing is reported.
    EXPECT_TRUE(writer.WriteActionData(out));
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_TRUE(out.startsWith(
        Lines({"#if HMI_SET_POS_NUMBER>0",
               " static HMI_SET_POS_STR const DISPLAY_SEGMENT_ROM hmi_set_pos_prop_table[]=", "{", "};", "#endif"})));
    EXPECT_TRUE(out.contains(Lines({"/*Timer action container   */", "#if HMI_TIMER_ACTION_REPEAT_NUMBER>0"})));
    EXPECT_TRUE(out.contains(Lines({" static HMI_STAND_EVENT_PROP_STR const DISPLAY_SEGMENT_ROM "
                                    "hmi_stand_event_prop_table[]=",
                                    "{", "};"})));
    EXPECT_TRUE(
        out.endsWith(QStringLiteral("static HMI_EVENT_ACTION_STR const hmi_event_action_table[]=\r\n")
                     + QStringLiteral("{\r\n\t{\r\n")
                     + QStringLiteral("\t\t#if HMI_ALL_EVENT_NUMBER>0\r\n\t\t\thmi_event_table,\r\n\t\t#else\r\n"
                                      "\t\t\tNULL,\r\n\t\t#endif\r\n")
                     + QStringLiteral("\t\t#if HMI_ACTION_GROUP_NUMBER>0\r\n\t\t\thmi_action_group_table,\r\n"
                                      "\t\t#else\r\n\t\t\tNULL,\r\n\t\t#endif\r\n")
                     + QStringLiteral("\t\t#if HMI_ALL_ACTION_NUMBER>0\r\n\t\t\thmi_action_table\r\n"
                                      "\t\t#else\r\n\t\t\tNULL\r\n\t\t#endif\r\n")
                     + QStringLiteral("\t}\r\n};\r\n\r\n#endif\r\n")));
    // Blank lines here are "\r\n\r\n", so a doubled LF can only come from a line break written
    // without its CR.
    EXPECT_FALSE(out.contains('\n' + QString('\n')));
    // Every LF in the output belongs to a CR LF pair.
    EXPECT_EQ(out.count('\n'), out.count(QStringLiteral("\r\n")));
}

} // namespace

namespace {

class ActionDataGenerateTest : public CodegenTest
{};

// A refused set action leaves every file unwritten, the ones before the action data included.
TEST_F(ActionDataGenerateTest, ARefusalLeavesTheFileUnwritten)
{
    NewProjectInTemp();
    CProjectBuilder b(doc);
    b.Add("page", "home");
    // A Set position action on a page is refused, as the expected message below shows.
    b.Add("set_action", "sa", {{"elem_type", "Set position"}, {"set_elem", "home"}});
    ASSERT_EQ(b.Failures(), QStringList());
    // A file from an earlier run is planted to show that the failed generation leaves it as it
    // was.
    ASSERT_TRUE(WriteBytes(temp.filePath("hmi_action_data.dac"), "earlier run\r\n"));
    EXPECT_FALSE(generator.OnGenerateCode(doc));
    // The refusal is reported first, then the generator's own failure message.
    EXPECT_EQ(sink.messages,
              QStringList({"page home Can't modify position. Please check sa action.", "Generate failure!"}));
    // hmi_element_id.h comes before the action data, yet it is not written either.
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("hmi_element_id.h")));
    EXPECT_EQ(ReadBytes(temp.filePath("hmi_action_data.dac")), "earlier run\r\n");
    // Nor is any file after the action data written.
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("hmi_application_data.dac")));
}

} // namespace
