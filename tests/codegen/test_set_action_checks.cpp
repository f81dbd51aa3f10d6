// Whether the engine can apply a set action to its target, and the exact refusal texts.

#include "ProjectFixture.h"
#include "codegen/ActionDataKinds.h"
#include "codegen/SetActionChecks.h"
#include "platform/MessageSink.h"

#include <gtest/gtest.h>

namespace {

// Adds one element for each shape of target the checks tell apart: texts that move, are fixed, are
// static or scroll; dynamic and fixed images; changeable and static fills; a dynamic container
// with a static one used as its child; a page; two events and a timer.
class SetActionCheckTest : public ProjectFixture
{
protected:
    void SetUp() override
    {
        // b and doc are set up by ProjectFixture::SetUp, so it must run before the elements are
        // added.
        ProjectFixture::SetUp();
        b.Add("text", "t_move", {{"static_mode", "false"}, {"dynamic_xy", "true"}});
        b.Add("text", "t_fixed", {{"static_mode", "false"}, {"dynamic_xy", "false"}});
        // Static although its dynamic_xy and textscrollmode are on: the cases expect the static
        // mode to win, so it is refused for position, text and scroll step.
        b.Add("text", "t_static", {{"static_mode", "true"}, {"dynamic_xy", "true"}, {"textscrollmode", "true"}});
        b.Add("text", "t_scroll", {{"static_mode", "false"}, {"textscrollmode", "true"}});
        // Static, yet accepted for Set position: for an image only dynamic_xy decides.
        b.Add("image", "im_dyn", {{"static_mode", "true"}, {"dynamic_xy", "true"}});
        b.Add("image", "im_fixed", {{"static_mode", "false"}, {"dynamic_xy", "false"}});
        b.Add("fill_rect", "f_dyn", {{"static_mode", "false"}});
        b.Add("fill_rect", "f_static", {{"static_mode", "true"}});
        b.Add("container", "c_dyn", {{"static_mode", "false"}});
        // Serves both as the valid child value of c_dyn's case and as a target refused for not
        // being dynamic.
        b.Add("container", "c_child", {{"static_mode", "true"}});
        b.Add("page", "p1");
        // ce1 and se1 are accepted as Send event values, while the timer tm1 is refused as an
        // invalid event.
        b.Add("custom_event", "ce1");
        b.Add("stand_event", "se1");
        b.Add("timer_action", "tm1");
    }
};

// One call to CheckSetAction and the text it must return.
struct CheckCase
{
    // An int rather than an enum, so numbers of no kind, such as 13 and -1, can be passed.
    int kind;
    const char* target;
    const char* value1;
    // Matched byte for byte, missing spaces and misspellings included, since these texts are what
    // the user sees.
    const char* expected; // "" = accepted
};

// An unknown target has no type to print, so its message starts with a space. Call Function and
// Send event get sa as target and are judged only by value1.
const CheckCase kCases[] = {
    // Positions move only movable texts, changeable fills and dynamic-xy images.
    {SET_ACTION_POS, "t_move", "", ""},
    {SET_ACTION_DELTA_POS, "t_move", "", ""},
    // An editable text is not static: what it lacks is its "Dynamic x,y".
    {SET_ACTION_POS, "t_fixed", "",
     "text t_fixed has \"Dynamic x,y\" off! Can't execute Set position or Set position inc action until it is "
     "ticked.Please check sa action."},
    {SET_ACTION_POS, "t_static", "",
     "text t_static is static text! Can't execute Set position or Set position inc action.Please check sa action."},
    {SET_ACTION_DELTA_POS, "f_dyn", "", ""},
    {SET_ACTION_POS, "f_static", "",
     "fill_rect f_static is static Fill rect! Can't execute Set position or Set position inc action.Please check sa "
     "action."},
    {SET_ACTION_POS, "im_dyn", "", ""},
    {SET_ACTION_DELTA_POS, "im_fixed", "",
     "image im_fixed is not dynamic xy image!Can't execute Set position or Set position inc action.Please check sa "
     "action."},
    {SET_ACTION_POS, "c_dyn", "", "container c_dyn Can't modify position. Please check sa action."},
    {SET_ACTION_POS, "p1", "", "page p1 Can't modify position. Please check sa action."},
    {SET_ACTION_POS, "", "", "Set action sa has no Set element! Choose the element it changes."},
    {SET_ACTION_EDIT_TEXT, "", "", "Set action sa has no Set element! Choose the element it changes."},
    {SET_ACTION_POS, "nowhere", "", " nowhere Can't modify position. Please check sa action."},
    // Sizes change only changeable fills.
    {SET_ACTION_W_H, "f_dyn", "", ""},
    {SET_ACTION_DELTA_W_H, "f_static", "",
     "fill_rect f_static is static Fill rect! Can't execute Set width and height or Set W/H inc action.Please check "
     "sa action."},
    {SET_ACTION_W_H, "t_move", "", "text t_move Can't modify width and height. Please check sa action."},
    {SET_ACTION_DELTA_W_H, "im_dyn", "", "image im_dyn Can't modify width and height. Please check sa action."},
    // Dynamic containers show one of their container children.
    {SET_ACTION_DYN_CONTAINER, "c_dyn", "c_child", ""},
    {SET_ACTION_DYN_CONTAINER, "c_dyn", "t_move",
     "container c_dyn child t_moveis not container Can't execute Set dynamic container action.Please check sa "
     "action."},
    {SET_ACTION_DYN_CONTAINER, "c_child", "c_dyn",
     "container c_child is not dynamic container! Can't execute Set dynamic container action.Please check sa "
     "action."},
    {SET_ACTION_DYN_CONTAINER, "p1", "c_child",
     "page p1 is not container! Can't execute Set dynamic container action.Please check sa action."},
    {SET_ACTION_PAGE_ON_OFF, "p1", "", ""},
    {SET_ACTION_PAGE_ON_OFF, "c_dyn", "",
     "container c_dyn is not screen! Can't execute Set page on/off action.Please check sa action."},
    {SET_ACTION_EDIT_TEXT, "t_fixed", "", ""},
    {SET_ACTION_EDIT_TEXT, "t_static", "",
     "text t_static is static text! Can't execute Set text action.Please check sa action."},
    {SET_ACTION_EDIT_TEXT, "f_dyn", "",
     "fill_rect f_dyn is not a text! Can't execute Set text action.Please check sa action."},
    {SET_ACTION_TEXT_SCROLL_STEP, "t_scroll", "", ""},
    {SET_ACTION_TEXT_SCROLL_STEP, "t_move", "",
     "text t_move is not scroll text ! Can't execute Set text_scroll on/off action.Please check sa action."},
    {SET_ACTION_TEXT_SCROLL_STEP, "t_static", "",
     "text t_static is not scroll text ! Can't execute Set text_scroll on/off action.Please check sa action."},
    {SET_ACTION_TEXT_SCROLL_STEP, "im_dyn", "",
     "image im_dyn is not a text! Can't execute Set text_scroll on/off action.Please check sa action."},
    {SET_ACTION_FOR_COLOR, "f_dyn", "", ""},
    {SET_ACTION_FOR_COLOR, "f_static", "",
     "fill_rect f_static is not a Fill ! Can't execute set_for_color action.Please check sa action."},
    {SET_ACTION_FOR_COLOR, "t_move", "",
     "text t_move is not a Fill! Can't execute set_for_color action.Please check sa action."},
    // Send event and Call Function look only at their value.
    {SET_ACTION_SEND_EVENT, "sa", "ce1", ""},
    {SET_ACTION_SEND_EVENT, "sa", "se1", ""},
    {SET_ACTION_SEND_EVENT, "sa", "", "sasend empty event! Can't execute Send event action.Please check sa action."},
    {SET_ACTION_SEND_EVENT, "sa", "tm1",
     "send invalide event! Can't execute Send event action.Please check sa action."},
    {SET_ACTION_CALL_FUNC, "sa", "anything at all", ""},
    {SET_ACTION_CALL_FUNC, "sa", "",
     "sacall  empty function! Can't execute Call Function action.Please check sa action."},
    // Kinds without a table, and numbers of no kind, are never refused.
    {SET_ACTION_BCK_COLOR, "p1", "", ""},
    {SET_ACTION_BTN_STATUS, "", "", ""},
    {13, "", "", ""},
    {-1, "", "", ""},
};

// The action name sa is substituted into each message, so every expected text ends with "check sa
// action."
TEST_F(SetActionCheckTest, EveryKindAcceptsOrRefusesWithItsMessage)
{
    for (const CheckCase& c : kCases) {
        // Streams kind and target so that a failing row can be found in the table.
        EXPECT_EQ(CheckSetAction(doc, c.kind, "sa", c.target, c.value1, QString()), QString::fromUtf8(c.expected))
            << "kind " << c.kind << " target " << c.target;
    }
    // The checks only compose and return text; a non-empty sink would mean they also posted the
    // message.
    EXPECT_TRUE(sink.messages.isEmpty()); // the checks only compose; the writer shows
}

// A target and an action name that look like placeholders must come out literally, so text put
// into the message is not substituted a second time.
TEST_F(SetActionCheckTest, NamesHoldingPlaceholdersAreNotExpandedTwice)
{
    // The message keeps {N} and {P} unchanged, with the type page in front as usual.
    EXPECT_EQ(CheckSetActionTarget(doc, SET_ACTION_POS, "{P}", "page", "{N}", "", ""),
              "page {N} Can't modify position. Please check {P} action.");
}

} // namespace
