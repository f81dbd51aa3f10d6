// The splitter bar of the tab pages: shape from its placeholder, clamped drags and the
// distance it reports, and the edge moves its owner makes.

#include "ui/SplitterBar.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Tests for CSplitterBar. Create takes the orientation from the placeholder's shape and widens its
// thin side to 5 pixels. Drags made of synthetic mouse events are clamped to a range set around
// the bar's centre, and the Moved signal reports the distance. The static ChangeWidth and
// ChangeHeight move one edge of a widget. Send builds a single event, and Drag wires Moved for a
// single press, move and release.
void Send(CSplitterBar& bar, QEvent::Type type, QPoint local)
{
    // A release carries no held button, while press and move hold the left one.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, bar.mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &event);
}

// Presses in the middle of the bar, moves by (dx, dy) and releases; the distance reported.
int Drag(CSplitterBar& bar, int dx, int dy)
{
    // The sentinel stays only if Moved is never emitted; a click without a move still reports 0.
    int reported = -9999;
    QObject::connect(&bar, &CSplitterBar::Moved, [&](int, int distance) { reported = distance; });
    const QPoint middle(bar.width() / 2, bar.height() / 2);
    Send(bar, QEvent::MouseButtonPress, middle);
    if (dx != 0 || dy != 0)
        Send(bar, QEvent::MouseMove, middle + QPoint(dx, dy));
    Send(bar, QEvent::MouseButtonRelease, middle + QPoint(dx, dy));
    // Removes every connection on the bar, so the lambda, which holds a reference to this local,
    // cannot fire after it goes out of scope.
    bar.disconnect();
    return reported;
}

} // namespace

TEST(SplitterBar, PlaceholderGivesDirectionAndThickness)
{
    QWidget page;
    CSplitterBar vertical(&page);
    vertical.Create(QRect(240, 14, 3, 307), &page, 1040);
    EXPECT_EQ(vertical.GetOrientation(), CSplitterBar::Vertical);
    // The 3-pixel placeholder width becomes 5, and the position and length are kept.
    EXPECT_EQ(vertical.geometry(), QRect(240, 14, 5, 307));
    CSplitterBar horizontal(&page);
    horizontal.Create(QRect(246, 548, 135, 3), &page, 1041);
    EXPECT_EQ(horizontal.GetOrientation(), CSplitterBar::Horizontal);
    EXPECT_EQ(horizontal.geometry(), QRect(246, 548, 135, 5));
}

TEST(SplitterBar, DragIsClampedToTheRangeAndReportsTheDistance)
{
    QWidget page;
    page.resize(800, 800);
    CSplitterBar bar(&page);
    bar.Create(QRect(240, 14, 3, 307), &page, 1040);
    // The centre is 240 + 5 / 2 = 242.
    const int centre = 242;
    // A fresh bar cannot move.
    EXPECT_EQ(Drag(bar, 50, 0), 0);
    EXPECT_EQ(bar.x(), 240);

    // The range is 242 − 30 = 212 to 242 + 60 = 302.
    bar.SetRangeAroundCenter(30, 60);
    EXPECT_EQ(bar.RangeMin(), centre - 30);
    EXPECT_EQ(bar.RangeMax(), centre + 60);
    EXPECT_EQ(Drag(bar, 25, 0), 25);
    EXPECT_EQ(bar.x() + bar.width() / 2, centre + 25);
    // The range stays around the centre it was set on.
    EXPECT_EQ(Drag(bar, 200, 0), 35);
    EXPECT_EQ(bar.x() + bar.width() / 2, centre + 60);
    // From 302 the bar is clamped at 212, so the distance is −90.
    EXPECT_EQ(Drag(bar, -500, 0), -90);
    // A click without a move reports 0.
    EXPECT_EQ(Drag(bar, 0, 0), 0);

    CSplitterBar horizontal(&page);
    horizontal.Create(QRect(10, 400, 135, 3), &page, 1041);
    horizontal.SetRangeAroundCenter(80, 80);
    EXPECT_EQ(Drag(horizontal, 0, 50), 50);
    // y 400 plus half of the 5-pixel height gives a centre of 402.
    EXPECT_EQ(horizontal.y() + horizontal.height() / 2, 402 + 50);
}

TEST(SplitterBar, ChangeWidthAndHeightMoveOneEdge)
{
    QWidget page;
    QWidget child(&page);
    child.setGeometry(10, 20, 100, 50);
    CSplitterBar::ChangeWidth(&child, 5, CSplitterBar::EdgeRight);
    EXPECT_EQ(child.geometry(), QRect(10, 20, 105, 50));
    // EdgeLeft moves x left by 5 and adds 5 to the width, so the right edge stays in place.
    CSplitterBar::ChangeWidth(&child, 5, CSplitterBar::EdgeLeft);
    EXPECT_EQ(child.geometry(), QRect(5, 20, 110, 50));
    // A vertical edge given to ChangeWidth leaves the geometry unchanged.
    CSplitterBar::ChangeWidth(&child, 5, CSplitterBar::EdgeBottom);
    EXPECT_EQ(child.geometry(), QRect(5, 20, 110, 50));
    CSplitterBar::ChangeHeight(&child, 7, CSplitterBar::EdgeBottom);
    EXPECT_EQ(child.geometry(), QRect(5, 20, 110, 57));
    // With −3 at the top edge, y moves from 20 to 23 and the height shrinks from 57 to 54; the
    // bottom edge stays put.
    CSplitterBar::ChangeHeight(&child, -3, CSplitterBar::EdgeTop);
    EXPECT_EQ(child.geometry(), QRect(5, 23, 110, 54));
    QWidget orphan;
    orphan.setGeometry(1, 1, 10, 10);
    // A widget without a parent is not changed.
    CSplitterBar::ChangeHeight(&orphan, 5, CSplitterBar::EdgeBottom);
    EXPECT_EQ(orphan.geometry().height(), 10);
}
