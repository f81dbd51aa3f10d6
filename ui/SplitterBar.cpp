/*
 * Draws a splitter bar as a raised frame and runs its drag: a press starts tracking at the bar's
 * centre line, each move clamps the tracked position into the range set by SetRangeAroundCenter
 * and shows it as a track line on the parent, and the release moves the bar and emits Moved with
 * the distance. The static ChangeWidth and ChangeHeight let the owner shift one edge of a
 * neighbouring widget by that distance. All positions are parent coordinates, along x for a
 * vertical bar and y for a horizontal one.
 */
#include "ui/SplitterBar.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kLineColour(200, 200, 200);
const QColor kFillColour(200, 220, 220);

// The double line shown while dragging: drawn on the parent above its children.
class CTrackLine : public QWidget
{
public:
    // The line ignores the mouse, so events at its place reach the widgets beneath it.
    CTrackLine(QWidget* parent, bool vertical) : QWidget(parent), m_vertical(vertical)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Qt::darkGray, 1));
        if (m_vertical) {
            // Two 1-pixel lines at offsets 0 and 2 inside the 3-pixel-thick widget that
            // DrawTrackLine sizes.
            painter.drawLine(0, 0, 0, height());
            painter.drawLine(2, 0, 2, height());
        } else {
            painter.drawLine(0, 0, width(), 0);
            painter.drawLine(0, 2, width(), 2);
        }
    }

private:
    bool m_vertical;
};

} // namespace

CSplitterBar::CSplitterBar(QWidget* parent) : QWidget(parent) {}

void CSplitterBar::Create(const QRect& rect, QWidget* parent, int id)
{
    setParent(parent);
    m_id = id;
    QRect r = rect;
    // A square rect counts as horizontal. The bar keeps rect's position and length but takes
    // kThickness across: a 10x300 rect becomes a 5x300 vertical bar.
    m_orientation = r.width() < r.height() ? Vertical : Horizontal;
    if (m_orientation == Vertical)
        r.setWidth(kThickness);
    else
        r.setHeight(kThickness);
    setGeometry(r);
    setCursor(m_orientation == Vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    // A zero-width range at the centre: every tracked move clamps back to the centre line until
    // the owner widens it.
    SetRangeAroundCenter(0, 0);
    show();
}

int CSplitterBar::CentreLine() const
{
    const QRect r = geometry();
    return m_orientation == Vertical ? r.x() + r.width() / 2 : r.y() + r.height() / 2;
}

void CSplitterBar::SetRangeAroundCenter(int before, int after, int centre)
{
    if (centre < 0)
        centre = CentreLine();
    // Centre 102, before 50 and after 80 give the range 52 to 182.
    m_rangeMin = centre - before;
    m_rangeMax = centre + after;
}

void CSplitterBar::MoveEdge(QWidget* window, int delta, int edge)
{
    if (window == nullptr || window->parentWidget() == nullptr)
        return;
    QRect r = window->geometry();
    // Left and top move by -delta, so a positive delta grows the widget whichever edge moves: left
    // 20 with delta 10 becomes left 10.
    switch (edge) {
    case EdgeRight: r.setRight(r.right() + delta); break;
    case EdgeLeft: r.setLeft(r.left() - delta); break;
    case EdgeBottom: r.setBottom(r.bottom() + delta); break;
    case EdgeTop: r.setTop(r.top() - delta); break;
    default: break;
    }
    window->setGeometry(r);
    window->update();
}

void CSplitterBar::ChangeWidth(QWidget* window, int delta, int edge)
{
    // An edge that is not a width edge becomes 0, which the switch in MoveEdge passes over.
    MoveEdge(window, delta, edge == EdgeRight || edge == EdgeLeft ? edge : 0);
}

void CSplitterBar::ChangeHeight(QWidget* window, int delta, int edge)
{
    MoveEdge(window, delta, edge == EdgeBottom || edge == EdgeTop ? edge : 0);
}

void CSplitterBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    // A raised 3-D frame, then the bar's own face inside it.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setPen(kLineColour);
    painter.setBrush(kFillColour);
    painter.drawRect(r.adjusted(1, 1, -2, -2));
}

void CSplitterBar::DrawTrackLine(int position)
{
    QWidget* parent = parentWidget();
    if (parent == nullptr)
        return;
    // Created once on the parent at first use, then hidden and shown again for later drags.
    if (m_trackLine == nullptr)
        m_trackLine = new CTrackLine(parent, m_orientation == Vertical);
    const QRect r = geometry();
    // Three pixels thick, centred on position: position 102 covers 101 to 103.
    if (m_orientation == Vertical)
        m_trackLine->setGeometry(position - 1, r.top(), 3, r.height());
    else
        m_trackLine->setGeometry(r.left(), position - 1, r.width(), 3);
    // raise puts the line above the parent's other children, the bar included.
    m_trackLine->raise();
    m_trackLine->show();
}

void CSplitterBar::MoveBarTo(int position)
{
    QRect r = geometry();
    // Centres the bar on position with the same halving as CentreLine: width 5 and position 150
    // give left 148, whose centre line is 150 again.
    if (m_orientation == Vertical)
        r.moveLeft(position - r.width() / 2);
    else
        r.moveTop(position - r.height() / 2);
    setGeometry(r);
    update();
}

void CSplitterBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_track = CentreLine();
    m_dragStart = m_track;
    DrawTrackLine(m_track);
}

void CSplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    // The event position is in bar coordinates; mapping it to the parent puts it on the range's
    // axis.
    const QPoint p = mapToParent(event->position().toPoint());
    const int wanted = m_orientation == Vertical ? p.x() : p.y();
    // Taking min and max keeps the clamp valid even when the range was set with a negative before
    // or after, since std::clamp needs its low bound not above its high one.
    m_track = std::clamp(wanted, std::min(m_rangeMin, m_rangeMax), std::max(m_rangeMin, m_rangeMax));
    DrawTrackLine(m_track);
}

void CSplitterBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    if (m_trackLine)
        m_trackLine->hide();
    // The distance runs from the centre at the press: a press at 102 and a release tracked at 160
    // emit 58.
    MoveBarTo(m_track);
    emit Moved(m_id, m_track - m_dragStart);
}
