// The drag state of the tree: cursors by pointer position and keys, scroll timers, and what
// a release does.
#include "ui/TreeDrag.h"

#include <gtest/gtest.h>

namespace {

TEST(TreeDragTest, CursorByPositionCtrlAndF3)
{
    struct Case
    {
        TreeDragHit hit;
        bool onDragged, f3, ctrl;
        int cursor;
        bool target;
        TreeDropAction drop;
    };
    const Case cases[] = {
        {TreeDragHit::OnItem, false, false, false, DRAG_CURSOR_BEFORE, true, TreeDropAction::Before},
        {TreeDragHit::OnItem, false, false, true, DRAG_CURSOR_BEFORE_CTRL, true, TreeDropAction::Before},
        {TreeDragHit::RightOfItem, false, false, false, DRAG_CURSOR_CHILD, true, TreeDropAction::AsChild},
        {TreeDragHit::RightOfItem, false, false, true, DRAG_CURSOR_CHILD_CTRL, true, TreeDropAction::AsChild},
        {TreeDragHit::OnItem, false, true, false, DRAG_CURSOR_NO_DROP, true, TreeDropAction::None},
        {TreeDragHit::RightOfItem, true, true, true, DRAG_CURSOR_NO_DROP_CTRL, true, TreeDropAction::None},
        {TreeDragHit::OnItem, true, false, false, DRAG_CURSOR_FORBIDDEN, false, TreeDropAction::Beep},
        {TreeDragHit::RightOfItem, true, false, true, DRAG_CURSOR_FORBIDDEN, false, TreeDropAction::Beep},
        {TreeDragHit::Nowhere, false, false, false, DRAG_CURSOR_FORBIDDEN, false, TreeDropAction::None},
    };
    for (const Case& c : cases) {
        // The trace shows only the cursor, and DRAG_CURSOR_FORBIDDEN appears in three rows, so a
        // failure there may need the row found by hand.
        SCOPED_TRACE(c.cursor);
        CTreeDrag drag;
        // Before Begin the drag is not running, so Update answers false even for a hit on an item.
        EXPECT_FALSE(drag.Update(c.hit, true, c.onDragged, c.f3, c.ctrl)); // not dragging yet
        drag.Begin();
        // Only the two item hits pass true as the second argument; Nowhere passes false, and every
        // such row expects no target.
        const bool hitItem = c.hit == TreeDragHit::OnItem || c.hit == TreeDragHit::RightOfItem;
        // Each row chooses the cursor from the flags. Ctrl picks the _CTRL variant, and F3 gives a
        // no-drop cursor that still answers true. A hit on the dragged item is forbidden and
        // answers false whatever Ctrl says.
        EXPECT_EQ(drag.Update(c.hit, hitItem, c.onDragged, c.f3, c.ctrl), c.target);
        EXPECT_EQ(drag.Cursor(), c.cursor);
        // End returns the drop for the state reached by the last Update. A forbidden hit on the
        // dragged item gives Beep, and F3 or Nowhere gives None. End also leaves the drag and
        // resets the cursor.
        EXPECT_EQ(drag.End(), c.drop);
        EXPECT_FALSE(drag.IsDragging());
        EXPECT_EQ(drag.Cursor(), DRAG_CURSOR_NONE);
    }
}

TEST(TreeDragTest, ScrollTimersRunWhileThePointerIsAboveOrBelow)
{
    CTreeDrag drag;
    drag.Begin();
    // Above runs the upward scroll and Below switches it to downward. A later hit on an item stops
    // it.
    drag.Update(TreeDragHit::Above, false, false, false, false);
    EXPECT_EQ(drag.Scroll(), TreeScroll::Up);
    drag.Update(TreeDragHit::Below, false, false, false, false);
    EXPECT_EQ(drag.Scroll(), TreeScroll::Down);
    drag.Update(TreeDragHit::OnItem, true, false, false, false);
    EXPECT_EQ(drag.Scroll(), TreeScroll::None);
    drag.Update(TreeDragHit::Below, false, false, false, false);
    // Cancel stops a running scroll as well as the drag. The End that follows then drops nothing.
    drag.Cancel();
    EXPECT_EQ(drag.Scroll(), TreeScroll::None);
    EXPECT_EQ(drag.End(), TreeDropAction::None); // Esc ended it: the release drops nothing
}

} // namespace
