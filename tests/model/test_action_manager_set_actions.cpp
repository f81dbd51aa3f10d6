// Every set-action kind through one probe set action of tests/fixtures/sim/run_project.xml:
// the probe is pointed at a target, given its kind and keys, and executed once.

#include "model/ActionManager.h"
#include "model/MoxDoc.h"
#include "platform/MessageSink.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Each row reopens this file, so no row sees another's edits, changed flag, shown pages or running
// groups.
const QString kFixture = QStringLiteral(ZL_FIXTURES_DIR "/sim/run_project.xml");

using Pairs = std::vector<std::pair<const char*, const char*>>;

// One row: how the probe is set up, what the target holds beforehand, and what the run must leave.
// The trailing fields have defaults, so most rows stop after changed.
struct SetActionCase
{
    const char* label;
    const char* kind;   // option text, or "#n" for a raw stored position
    // Empty for the kinds that name no element.
    const char* target; // set_elem
    Pairs keys;         // keys of the set action
    Pairs presets;      // target properties before the action
    // When this is empty and startedGroup is null, the whole document text must come out
    // unchanged.
    Pairs expected;     // target properties after the action
    // Compared with HasChanged() after the single execution.
    bool changed;
    // Number of beeps the recording sink must count; only the call-function row expects one.
    int beeps = 0;
    // Exactly the list GetShownPages reports, in order; empty means no page shown.
    QStringList shownPages = {};
    // The only name any group slot may hold, and IsGroupRunning must report it; null means every
    // slot stays empty.
    const char* startedGroup = nullptr;
};

// Start values show in the refused rows: txt_a sits at x 10, y 20 and rect_a is 30 wide. So
// "position inc" with x preset to 3 gives 3 - 5 = -2 and 20 + 4 = 24, and "W/H inc" gives 30 + 4 =
// 34. The wrap row adds 1 to 2147483647 and gets -2147483648.
const SetActionCase kCases[] = {
    {"position", "Set position", "txt_a", {{"set_new_x", "7"}, {"set_new_y", "9"}}, {}, {{"x", "7"}, {"y", "9"}}, true},
    {"position, y empty",
     "Set position",
     "txt_a",
     {{"set_new_x", "7"}, {"set_new_y", ""}},
     {},
     {{"x", "10"}, {"y", "20"}},
     false},
    {"position, negative x kept",
     "Set position",
     "txt_a",
     {{"set_new_x", "-4"}, {"set_new_y", "9"}},
     {},
     {{"x", "10"}, {"y", "9"}},
     true},
    {"position, missing target", "Set position", "nothing", {{"set_new_x", "7"}, {"set_new_y", "9"}}, {}, {}, true},
    {"position inc",
     "Set position inc",
     "txt_a",
     {{"delta_x", "-5"}, {"delta_y", "4"}},
     {{"x", "3"}},
     {{"x", "-2"}, {"y", "24"}},
     true},
    {"position inc wraps to 32 bits",
     "Set position inc",
     "txt_a",
     {{"delta_x", "1"}, {"delta_y", "-1"}},
     {{"x", "2147483647"}, {"y", "-2147483648"}},
     {{"x", "-2147483648"}, {"y", "2147483647"}},
     true},
    {"position inc, delta empty",
     "Set position inc",
     "txt_a",
     {{"delta_x", "1"}, {"delta_y", ""}},
     {},
     {{"x", "10"}, {"y", "20"}},
     false},
    {"position inc, missing target",
     "Set position inc",
     "nothing",
     {{"delta_x", "1"}, {"delta_y", "1"}},
     {},
     {},
     false},
    {"width and height",
     "Set width and height",
     "rect_a",
     {{"set_new_width", "50"}, {"set_new_height", "60"}},
     {},
     {{"width", "50"}, {"height", "60"}},
     true},
    {"width and height, negative width kept",
     "Set width and height",
     "rect_a",
     {{"set_new_width", "-1"}, {"set_new_height", "60"}},
     {},
     {{"width", "30"}, {"height", "60"}},
     true},
    {"W/H inc",
     "Set W/H inc",
     "rect_a",
     {{"delta_w", "4"}, {"delta_h", "-40"}},
     {},
     {{"width", "34"}, {"height", "-10"}},
     true},
    {"W/H inc, no height",
     "Set W/H inc",
     "rect_a",
     {{"delta_w", "4"}, {"delta_h", "4"}},
     {{"height", ""}},
     {{"width", "30"}, {"height", ""}},
     false},
    {"dynamic container",
     "Set dynamic container",
     "dyn_box",
     {{"set_dyn_widget", "sub_b"}},
     {},
     {{"widget_index", "1"}},
     true},
    {"dynamic container, not a child",
     "Set dynamic container",
     "dyn_box",
     {{"set_dyn_widget", "txt_a"}},
     {},
     {{"widget_index", "0"}},
     false},
    {"dynamic container, static",
     "Set dynamic container",
     "dyn_box",
     {{"set_dyn_widget", "sub_b"}},
     {{"static_mode", "true"}},
     {{"widget_index", "0"}},
     false},
    {"dynamic container inc", "Set dynamic container inc", "dyn_box", {}, {}, {{"widget_index", "0"}}, true},
    {"page on",
     "Set page on/off",
     "page_alt",
     {{"set_screen_on_off", "true"}},
     {},
     {},
     true,
     0,
     {"page_alt"},
     "grp_alt_on"},
    {"page on, capitals", "Set page on/off", "page_alt", {{"set_screen_on_off", "TRUE"}}, {}, {}, true},
    {"page off, not shown", "Set page on/off", "page_alt", {{"set_screen_on_off", "false"}}, {}, {}, true},
    {"page on/off, not a page", "Set page on/off", "txt_a", {{"set_screen_on_off", "true"}}, {}, {}, false},
    {"page on, priority 255 refused",
     "Set page on/off",
     "page_alt",
     {{"set_screen_on_off", "true"}},
     {{"priority", "255"}},
     {},
     true},
    {"text", "Set text", "txt_a", {{"set_text_buffer", "Bye & <b>"}}, {}, {{"teststring", "Bye & <b>"}}, true},
    {"text, empty", "Set text", "txt_a", {{"set_text_buffer", ""}}, {}, {{"teststring", ""}}, true},
    {"text, target without teststring",
     "Set text",
     "rect_a",
     {{"set_text_buffer", "Bye"}},
     {},
     {{"drawColor", "255,0,0"}},
     true},
    {"text scroll on/off", "Set text_scroll on/off", "txt_a", {}, {}, {}, true},
    {"foreground color",
     "Set foreground color",
     "rect_a",
     {{"set_for_color", "0,255,0"}},
     {},
     {{"drawColor", "0,255,0"}},
     true},
    {"foreground color, static",
     "Set foreground color",
     "rect_a",
     {{"set_for_color", "0,255,0"}},
     {{"static_mode", "true"}},
     {{"drawColor", "255,0,0"}},
     true},
    {"foreground color, not a fill",
     "Set foreground color",
     "txt_a",
     {{"set_for_color", "0,255,0"}},
     {},
     {{"teststring", "Hello"}},
     true},
    {"background color", "Set background color", "rect_a", {}, {}, {{"drawColor", "255,0,0"}}, true},
    {"button status", "Set button status", "rect_a", {}, {}, {}, true},
    {"scroll step",
     "Set text scroll step",
     "txt_a",
     {{"set_text_scroll_step", "2"}},
     {{"textscroll_offset", "-3"}},
     {{"textscroll_offset", "5"}},
     true},
    {"scroll step clamps at 0",
     "Set text scroll step",
     "txt_a",
     {{"set_text_scroll_step", "-4"}},
     {},
     {{"textscroll_offset", "0"}},
     true},
    {"scroll step, scrolling off",
     "Set text scroll step",
     "txt_a",
     {{"set_text_scroll_step", "2"}},
     {{"textscrollmode", "false"}},
     {{"textscroll_offset", "0"}},
     true},
    {"scroll step, static text",
     "Set text scroll step",
     "txt_a",
     {{"set_text_scroll_step", "2"}},
     {{"static_mode", "true"}},
     {{"textscroll_offset", "0"}},
     true},
    {"call function", "Call Function", "", {{"call_function", "hmi_user_fn"}}, {}, {}, true, 1},
    {"send event", "Send event", "", {{"send_event", "ev_custom"}}, {}, {}, false, 0, {}, "grp_late"},
    {"send event, a group", "Send event", "", {{"send_event", "grp_main"}}, {}, {}, false},
};

// Each row gets its own sink and document.
TEST(SetActions, EveryKind)
{
    for (const SetActionCase& c : kCases) {
        // Failures carry the row's label, since all rows share one test.
        SCOPED_TRACE(c.label);
        CRecordingMessageSink sink;
        // Cleared again at the end of the loop body, before this stack-local sink is destroyed.
        SetMessageSink(&sink);
        CMoxDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(kFixture));
        CActionManager* am = doc.GetActionManager();
        // Looked up once, so the presets and expectations below can address the target whatever
        // its type.
        const QString targetType = doc.GetElementType(c.target);

        // Writes the value field of one key on the probe set action sa_probe.
        auto setProbe = [&](const QString& key, const QString& value) {
            ASSERT_TRUE(doc.SetElementProperty("set_action", "sa_probe", key, "value", value)) << qPrintable(key);
        };
        const QString kind = c.kind;
        // "#n" stores n as written, so positions outside the option list can be tried. Any other
        // text stores its index in SetActionKindOptions().
        setProbe("elem_type",
                 kind.startsWith('#') ? kind.mid(1) : QString::number(SetActionKindOptions().indexOf(kind)));
        setProbe("set_elem", c.target);
        // Keys are written in row order, after the kind and target.
        for (const auto& [key, value] : c.keys)
            setProbe(key, value);
        // Presets go onto the target itself, after the probe is configured.
        for (const auto& [key, value] : c.presets)
            ASSERT_TRUE(doc.SetElementProperty(targetType, c.target, key, "value", value)) << key;
        // Snapshot taken after all setup, so only the execution's own writes can differ from it.
        const QString before = doc.GetProjectXml().GetDocumentText();

        // Expected to return true for every row, refused ones included; refusal shows only in the
        // document and in HasChanged.
        EXPECT_TRUE(am->ExecuteSetAction("sa_probe"));

        // Only the listed properties are checked; others may differ.
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(doc.GetElementProperty(targetType, c.target, key, "value"), value) << key;
        // Rows that start a group are left out of the whole-text comparison.
        if (c.expected.empty() && c.startedGroup == nullptr) {
            EXPECT_EQ(doc.GetProjectXml().GetDocumentText(), before);
        }
        EXPECT_EQ(am->HasChanged(), c.changed);
        EXPECT_EQ(sink.beeps, c.beeps);
        // No row may produce a message, refused ones included.
        EXPECT_TRUE(sink.messages.isEmpty());
        QStringList shown;
        am->GetShownPages(shown);
        EXPECT_EQ(shown, c.shownPages);
        // Every slot is scanned, so a second group or a wrongly named one fails.
        for (int i = 0; i < MAX_ACTION_GROUP_SLOTS; ++i) {
            const QString running = am->GroupSlot(i).m_name;
            EXPECT_TRUE(running.isEmpty() || running == c.startedGroup) << qPrintable(running);
        }
        // An empty slot scan alone would also pass if nothing ran.
        if (c.startedGroup) {
            EXPECT_TRUE(am->IsGroupRunning(c.startedGroup));
        }
        SetMessageSink(nullptr);
    }
}

// A kind that names none of the options (a position past them, a sign, a word, an option's own
// text, nothing) is refused by Generate: the run reads it the same way, changes nothing where
// the readers would take it for the first kind or another, and says so in Generate's words, once
// for each action until the run is reset. A kind not there at all is told as missing.
TEST(SetActions, AKindNamingNoOptionRunsNothingAndIsToldOnceARun)
{
    // nullptr stands for a probe whose elem_type property is removed from the XML.
    const char* const kinds[] = {"15", "-1", "+1", "Diagonal", "Set text", "", nullptr};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind ? kind : "missing");
        CRecordingMessageSink sink;
        SetMessageSink(&sink);
        CMoxDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(kFixture));
        // Position and text keys are both filled, so reading the kind as either option would
        // change the document and fail the check after the runs.
        for (const auto& [key, value] : Pairs{{"set_new_x", "7"}, {"set_new_y", "9"}, {"set_text_buffer", "Bye"}})
            ASSERT_TRUE(doc.SetElementProperty("set_action", "sa_probe", key, "value", value)) << key;
        QString told;
        if (kind) {
            ASSERT_TRUE(doc.SetElementProperty("set_action", "sa_probe", "elem_type", "value", kind));
            told = QStringLiteral("set_action sa_probe elem_type \"%1\" is none of its options!").arg(kind);
        } else {
            // The search starts at the first "<sa_probe>", so only the probe's elem_type is cut
            // out.
            QString text = doc.GetProjectXml().GetDocumentText();
            const qsizetype start = text.indexOf("<elem_type>", text.indexOf("<sa_probe>"));
            ASSERT_GE(start, 0);
            // 12 is the length of "</elem_type>", so the span runs from the opening tag through
            // the closing one.
            text.remove(start, text.indexOf("</elem_type>", start) + 12 - start);
            ASSERT_TRUE(doc.GetProjectXml().SetDocumentText(text));
            told = QStringLiteral("set_action sa_probe has no elem_type property!");
        }
        // Snapshot after the probe is set up, so both executions must leave the text exactly as it
        // is here.
        const QString before = doc.GetProjectXml().GetDocumentText();
        CActionManager* am = doc.GetActionManager();

        EXPECT_TRUE(am->ExecuteSetAction("sa_probe"));
        // The second execution must add no second message.
        EXPECT_TRUE(am->ExecuteSetAction("sa_probe"));
        EXPECT_EQ(doc.GetProjectXml().GetDocumentText(), before);
        EXPECT_FALSE(am->HasChanged());
        EXPECT_EQ(sink.messages, QStringList{told});
        // Reset clears what the run has already reported, so the next execution reports again.
        am->Reset();
        am->ExecuteSetAction("sa_probe");
        EXPECT_EQ(sink.messages, (QStringList{told, told}));
        SetMessageSink(nullptr);
    }
}

} // namespace
