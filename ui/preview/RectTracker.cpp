#include "ui/preview/RectTracker.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Which edges a handle moves: left, top, right, bottom.
struct CHandleEdges
{
    bool left, top, right, bottom;
};

constexpr std::array<CHandleEdges, 9> kHandleEdges = {{
    {true, true, false, false},  // top left
    {false, true, true, false},  // top right
    {false, false, true, true},  // bottom right
    {true, false, false, true},  // bottom left
    {false, true, false, false}, // top
    {false, false, true, false}, // right
    {false, false, false, true}, // bottom
    {true, false, false, false}, // left
    {true, true, true, true},    // middle: the whole rectangle moves
}};

constexpr std::array<Qt::CursorShape, 9> kHandleCursors = {
    Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
    Qt::SizeHorCursor,   Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeAllCursor,
};

QRect ToQRect(const CTrackRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// One axis of a tracked rectangle, start and end as the drag left them (end may have crossed
// start), kept within limits. In 64 bits: the unbounded limits are the ends of int.
void LimitAxis(int& start, int& end, bool startMoves, bool endMoves, const CTrackAxisLimits& limits)
{
    if (!startMoves && !endMoves)
        return;
    if (startMoves && endMoves) {
        const int64_t low = std::min(start, end);
        const int64_t shift = std::clamp<int64_t>(low, limits.minStart, limits.maxStart) - low;
        start = int(start + shift);
        end = int(end + shift);
        return;
    }
    int& moving = startMoves ? start : end;
    const int64_t fixed = startMoves ? end : start;
    // Whichever side of the fixed edge the moving one ends on, the rectangle's start stays in
    // range and its length within bounds. A fixed edge already out of range is left to the
    // value rules.
    int64_t value = std::max<int64_t>(moving, std::max<int64_t>(limits.minStart, fixed - limits.maxLength));
    value = std::min<int64_t>(value, fixed + limits.maxLength);
    // The lower edge is the rectangle's start: the moving edge stops at the largest start while
    // it is the lower one, and so does a start edge dragged across an end lying past the largest
    // start, which would otherwise become a start out of range.
    if (value < fixed || (startMoves && fixed > limits.maxStart))
        value = std::min<int64_t>(value, limits.maxStart);
    moving = int(value);
}

} // namespace

CTrackRect CTrackRect::Normalized() const
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

CTrackRect CRectTracker::GetTrueRect() const
{
    CTrackRect rect = m_rect.Normalized();
    if (m_style & resizeOutside)
        rect = rect.Inflated(m_handleSize, m_handleSize);
    if (m_style & (solidLine | dottedLine | hatchedBorder))
        rect = rect.Inflated(1, 1);
    return rect;
}

unsigned CRectTracker::GetHandleMask() const
{
    unsigned mask = 0x0F; // the corners always
    const int size = m_handleSize * 3;
    if (std::abs(m_rect.Width()) - size > 4)
        mask |= 0x50; // top and bottom
    if (std::abs(m_rect.Height()) - size > 4)
        mask |= 0xA0; // right and left
    return mask;
}

CTrackRect CRectTracker::GetHandleRect(int hit) const
{
    const CTrackRect r = m_rect.Normalized();
    const int h = m_handleSize;
    const bool outside = (m_style & resizeOutside) != 0;
    // Start corner of a handle hugging each edge: outside the frame or inside it.
    const int xLeft = outside ? r.left - h : r.left;
    const int xRight = outside ? r.right : r.right - h;
    const int yTop = outside ? r.top - h : r.top;
    const int yBottom = outside ? r.bottom : r.bottom - h;
    const int xMid = (r.left + r.right - h) / 2;
    const int yMid = (r.top + r.bottom - h) / 2;
    static constexpr std::array<std::array<int, 2>, 8> kPlace = {{
        {0, 0},
        {2, 0},
        {2, 2},
        {0, 2},
        {1, 0},
        {2, 1},
        {1, 2},
        {0, 1},
    }};
    const int xs[3] = {xLeft, xMid, xRight};
    const int ys[3] = {yTop, yMid, yBottom};
    const auto& place = kPlace[static_cast<size_t>(hit)];
    const int x = xs[place[0]];
    const int y = ys[place[1]];
    return {x, y, x + h, y + h};
}

int CRectTracker::HitTest(QPoint point) const
{
    if (!GetTrueRect().Contains(point))
        return hitNothing;
    if (HasHandles()) {
        const unsigned mask = GetHandleMask();
        for (int i = 0; i < 8; ++i) {
            if ((mask & (1u << i)) && GetHandleRect(i).Contains(point))
                return i;
        }
    }
    // Between the handles outside the frame is no hit, unless the border is hatched.
    if ((m_style & hatchedBorder) == 0) {
        CTrackRect inner = m_rect.Normalized();
        if (m_style & (solidLine | dottedLine))
            inner = inner.Inflated(1, 1);
        if (!inner.Contains(point))
            return hitNothing;
    }
    return hitMiddle;
}

bool CRectTracker::GetCursorShape(QPoint point, Qt::CursorShape& shape) const
{
    const int hit = HitTest(point);
    if (hit == hitNothing)
        return false;
    shape = kHandleCursors[static_cast<size_t>(hit)];
    return true;
}

void CRectTracker::Draw(QPainter& painter) const
{
    const CTrackRect r = m_rect.Normalized();
    painter.save();
    painter.setBrush(Qt::NoBrush);
    if (m_style & (solidLine | dottedLine)) {
        painter.setPen(QPen(Qt::black, 1, (m_style & dottedLine) ? Qt::DotLine : Qt::SolidLine));
        painter.drawRect(QRect(r.left - 1, r.top - 1, r.Width() + 1, r.Height() + 1));
    }
    if (m_style & (hatchInside | hatchedBorder)) {
        const QBrush hatch(Qt::black, Qt::BDiagPattern);
        if (m_style & hatchInside)
            painter.fillRect(ToQRect(r), hatch);
        if (m_style & hatchedBorder) {
            const CTrackRect outer = r.Inflated(m_handleSize, m_handleSize);
            QRegion border(ToQRect(outer));
            border -= QRegion(ToQRect(r));
            painter.setClipRegion(border);
            painter.fillRect(ToQRect(outer), hatch);
            painter.setClipping(false);
        }
    }
    if (HasHandles()) {
        const unsigned mask = GetHandleMask();
        for (int i = 0; i < 8; ++i) {
            if (mask & (1u << i))
                painter.fillRect(ToQRect(GetHandleRect(i)), Qt::black);
        }
    }
    painter.restore();
}

bool CRectTracker::BeginTrack(QPoint point)
{
    const int hit = HitTest(point);
    if (hit == hitNothing)
        return false;
    m_hitTracked = hit;
    m_trackStart = point;
    m_rectAtStart = m_rect;
    return true;
}

void CRectTracker::ContinueTrack(QPoint point)
{
    if (!IsTracking())
        return;
    const CHandleEdges& edges = kHandleEdges[static_cast<size_t>(m_hitTracked)];
    const int dx = point.x() - m_trackStart.x();
    const int dy = point.y() - m_trackStart.y();
    m_rect = m_rectAtStart;
    if (edges.left)
        m_rect.left += dx;
    if (edges.right)
        m_rect.right += dx;
    if (edges.top)
        m_rect.top += dy;
    if (edges.bottom)
        m_rect.bottom += dy;
    // Where the pointer leaves the rectangle as the user had it, there is no drag: a click, or
    // a drag back to its start, must not pull an element stored out of range into it.
    if (m_rect == m_rectAtStart)
        return;
    LimitAxis(m_rect.left, m_rect.right, edges.left, edges.right, m_limits.horizontal);
    LimitAxis(m_rect.top, m_rect.bottom, edges.top, edges.bottom, m_limits.vertical);
}

bool CRectTracker::EndTrack(QPoint point)
{
    if (!IsTracking())
        return false;
    ContinueTrack(point);
    m_hitTracked = hitNothing;
    // A click leaves the rectangle exactly as it was, even one stored with a negative width.
    if (m_rect == m_rectAtStart)
        return false;
    m_rect = m_rect.Normalized();
    return !(m_rect == m_rectAtStart);
}

void CRectTracker::CancelTrack()
{
    if (!IsTracking())
        return;
    m_rect = m_rectAtStart;
    m_hitTracked = hitNothing;
}
