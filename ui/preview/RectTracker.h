#pragma once
// A rectangle tracker: draws a selection frame with resize handles around an element of the
// preview, answers which part of it a point hits, and moves or resizes the rectangle while the
// mouse drags. Tracking is a state machine fed by the canvas's mouse and key events (press
// begins, moves follow, release commits, Esc cancels); it never runs an event loop of its own.
//
// Rectangles are (left, top, right, bottom) with right and bottom excluded.

#include <QPoint>
#include <Qt>

#include <limits>

class QPainter;

struct CTrackRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(QPoint p) const { return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom; }
    // Left above right and top above bottom.
    CTrackRect Normalized() const;
    CTrackRect Inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    bool operator==(const CTrackRect&) const = default;
};

// Where tracking may take one axis of the rectangle: the range its start edge (left or top)
// keeps to and the length it may grow to. A move keeps the length and stops the start edge at
// its range; a resize stops the moving edge where the rectangle would leave them. They apply
// only once the drag changes the rectangle: a click leaves it as it was, even out of range.
struct CTrackAxisLimits
{
    int minStart = std::numeric_limits<int>::min();
    int maxStart = std::numeric_limits<int>::max();
    int maxLength = std::numeric_limits<int>::max();
};

struct CTrackLimits
{
    CTrackAxisLimits horizontal;
    CTrackAxisLimits vertical;
};

class CRectTracker
{
public:
    enum StyleFlags
    {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };
    enum TrackerHit
    {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    CRectTracker() = default;
    CRectTracker(const CTrackRect& rect, unsigned style) : m_rect(rect), m_style(style) {}

    // The part of the tracker under point. Handles count only while a resize style is set.
    int HitTest(QPoint point) const;
    // The cursor for the part under point; false when the point hits nothing.
    bool GetCursorShape(QPoint point, Qt::CursorShape& shape) const;
    void Draw(QPainter& painter) const;

    // Tracking: begins at a press on the tracker (false when the press hits nothing), follows
    // the mouse, and ends at the release with true when the rectangle changed (a click changes
    // nothing). Cancel puts the rectangle back as it was at the press.
    bool BeginTrack(QPoint point);
    void ContinueTrack(QPoint point);
    bool EndTrack(QPoint point);
    void CancelTrack();
    bool IsTracking() const { return m_hitTracked != hitNothing; }

    CTrackRect m_rect;
    unsigned m_style = 0;
    int m_handleSize = 6;
    // Applied while tracking, so the frame the user drags stops where the element must.
    CTrackLimits m_limits;

private:
    bool HasHandles() const { return (m_style & (resizeInside | resizeOutside)) != 0; }
    // The bounding rectangle of frame and outside handles.
    CTrackRect GetTrueRect() const;
    // Which handles the rectangle is large enough to show: bit n for TrackerHit n.
    unsigned GetHandleMask() const;
    CTrackRect GetHandleRect(int hit) const;

    int m_hitTracked = hitNothing;
    QPoint m_trackStart;
    CTrackRect m_rectAtStart;
};
