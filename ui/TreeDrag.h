#pragma once
// The drag-and-drop state of the project tree, apart from the widget: which cursor a pointer
// position gives, which scroll timer runs, and what a release does.

// The drag cursors, by the numbers the design gives them.
enum TreeDragCursor
{
    DRAG_CURSOR_NONE = 0,
    DRAG_CURSOR_BEFORE_CTRL = 137,  // as DRAG_CURSOR_BEFORE, Ctrl down
    DRAG_CURSOR_NO_DROP_CTRL = 138, // F3 held, Ctrl down
    DRAG_CURSOR_CHILD_CTRL = 139,   // as DRAG_CURSOR_CHILD, Ctrl down
    DRAG_CURSOR_BEFORE = 140,       // on an item: link before it
    DRAG_CURSOR_NO_DROP = 141,      // F3 held
    DRAG_CURSOR_CHILD = 142,        // right of an item's label: link as its last child
    DRAG_CURSOR_FORBIDDEN = 143,    // no item, or the dragged item or one below it
};

// Where the pointer is, as the tree's hit test sees it.
enum class TreeDragHit
{
    Nowhere,
    OnItem,      // label, icon, indent or expand button
    RightOfItem, // the item's row right of its label
    Above,       // above the visible rows
    Below,       // below them
};

enum class TreeScroll
{
    None,
    Up,
    Down,
};

enum class TreeDropAction
{
    None,
    Beep,
    Before,
    AsChild,
};

class CTreeDrag
{
public:
    bool IsDragging() const { return m_dragging; }
    int Cursor() const { return m_cursor; }
    TreeScroll Scroll() const { return m_scroll; }

    void Begin();
    // A new pointer position. hitItem: an item is under the pointer; onDragged: that item is
    // the dragged one or lies below it. Returns whether the item may be the drop target.
    bool Update(TreeDragHit hit, bool hitItem, bool onDragged, bool f3Held, bool ctrlDown);
    // The button was released: the drag ends with what the cursor promised.
    TreeDropAction End();
    // Esc: the drag ends without a drop.
    void Cancel();

private:
    bool m_dragging = false;
    int m_cursor = DRAG_CURSOR_NONE;
    TreeDragHit m_lastHit = TreeDragHit::Nowhere;
    bool m_onDragged = false;
    TreeScroll m_scroll = TreeScroll::None;
};
