#pragma once
// A thin bar the user drags to resize the controls on either side of it inside a page.
// While the mouse is held a double track line follows it within a fixed range; on release
// the bar moves there and reports how many pixels it moved.

#include <QWidget>

class CSplitterBar : public QWidget
{
    Q_OBJECT
public:
    enum Orientation
    {
        Vertical = 1,   // moves left and right
        Horizontal = 2, // moves up and down
    };
    enum Edge
    {
        EdgeRight = 1,
        EdgeLeft = 2,
        EdgeBottom = 3,
        EdgeTop = 4,
    };
    static constexpr int kThickness = 5;

    explicit CSplitterBar(QWidget* parent = nullptr);

    // Places the bar on rect (parent coordinates); narrower than high makes a vertical bar.
    // The bar cannot move until its owner widens the range.
    void Create(const QRect& rect, QWidget* parent, int id);
    // centre < 0: the bar's current centre line.
    void SetRangeAroundCenter(int before, int after, int centre = -1);
    static void ChangeWidth(QWidget* window, int delta, int edge);
    static void ChangeHeight(QWidget* window, int delta, int edge);

    int GetOrientation() const { return m_orientation; }
    int GetId() const { return m_id; }
    int RangeMin() const { return m_rangeMin; }
    int RangeMax() const { return m_rangeMax; }

signals:
    // distance: positive to the right (vertical bar) or downwards (horizontal bar).
    void Moved(int id, int distance);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static void MoveEdge(QWidget* window, int delta, int edge);
    int CentreLine() const;
    void DrawTrackLine(int position);
    void MoveBarTo(int position);

    bool m_dragging = false;
    int m_orientation = Vertical;
    int m_id = 0;
    int m_track = 0; // parent coordinate of the tracked centre line
    int m_rangeMin = -1;
    int m_rangeMax = -1;
    int m_dragStart = 0;
    QWidget* m_trackLine = nullptr;
};
