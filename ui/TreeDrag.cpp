/*
 * Tracks one drag in the project tree apart from the widget. Begin arms it, and Update turns each
 * pointer position into a cursor number, a scroll direction and whether the item there may take
 * the drop. End turns the last cursor into the drop action, so a release does what the cursor
 * showed; Cancel disarms without a drop. Before Begin, Update returns false and End returns None.
 */
#include "ui/TreeDrag.h"

void CTreeDrag::Begin()
{
    m_dragging = true;
    m_scroll = TreeScroll::None;
    m_lastHit = TreeDragHit::Nowhere;
    m_onDragged = true; // the pointer starts on the dragged item
    m_cursor = DRAG_CURSOR_FORBIDDEN;
}

bool CTreeDrag::Update(TreeDragHit hit, bool hitItem, bool onDragged, bool f3Held, bool ctrlDown)
{
    if (!m_dragging)
        return false;
    // Scroll changes only when the hit kind changes, so further positions above the rows leave it
    // as it is.
    if (hit != m_lastHit) {
        m_lastHit = hit;
        m_scroll = hit == TreeDragHit::Above ? TreeScroll::Up
            : hit == TreeDragHit::Below      ? TreeScroll::Down
                                             : TreeScroll::None;
    }
    // No item under the pointer counts as being on the dragged item, which gives the forbidden
    // cursor below.
    m_onDragged = !hitItem || onDragged;
    if (f3Held) {
        m_cursor = ctrlDown ? DRAG_CURSOR_NO_DROP_CTRL : DRAG_CURSOR_NO_DROP;
        return hitItem;
    }
    if (m_onDragged) {
        m_cursor = DRAG_CURSOR_FORBIDDEN;
        return false;
    }
    if (hit == TreeDragHit::OnItem)
        m_cursor = ctrlDown ? DRAG_CURSOR_BEFORE_CTRL : DRAG_CURSOR_BEFORE;
    else
        m_cursor = ctrlDown ? DRAG_CURSOR_CHILD_CTRL : DRAG_CURSOR_CHILD;
    return true;
}

TreeDropAction CTreeDrag::End()
{
    if (!m_dragging)
        return TreeDropAction::None;
    const int cursor = m_cursor;
    const bool onItem = m_lastHit == TreeDragHit::OnItem || m_lastHit == TreeDragHit::RightOfItem;
    // m_onDragged is also true over empty space, so an item hit is required: a release there
    // returns None, and only a release on the dragged item beeps.
    const bool onDragged = m_onDragged && onItem;
    Cancel();
    switch (cursor) {
    case DRAG_CURSOR_NO_DROP:
    case DRAG_CURSOR_NO_DROP_CTRL: return TreeDropAction::None;
    case DRAG_CURSOR_BEFORE:
    case DRAG_CURSOR_BEFORE_CTRL: return TreeDropAction::Before;
    case DRAG_CURSOR_CHILD:
    case DRAG_CURSOR_CHILD_CTRL: return TreeDropAction::AsChild;
    default:
        // Released on the dragged item or inside it: an element cannot go into itself.
        return onDragged ? TreeDropAction::Beep : TreeDropAction::None;
    }
}

void CTreeDrag::Cancel()
{
    m_dragging = false;
    m_cursor = DRAG_CURSOR_NONE;
    m_scroll = TreeScroll::None;
    m_lastHit = TreeDragHit::Nowhere;
    m_onDragged = false;
}
