// The rectangle tracker: what a point hits, the handles of a selected tracker, and moving
// and resizing by press, moves and release.

#include "ui/preview/ElementImage.h"
#include "ui/preview/RectTracker.h"

#include <gtest/gtest.h>

namespace {

CRectTracker Selected(const CTrackRect& rect) { return CRectTracker(rect, kTrackerSelectedStyles); }

TEST(RectTrackerTest, WithoutStylesOnlyTheRectangleIsHitRightAndBottomExcluded)
{
    const CRectTracker tracker({10, 10, 60, 40}, 0);
    EXPECT_EQ(tracker.HitTest({10, 10}), CRectTracker::hitMiddle);
    EXPECT_EQ(tracker.HitTest({59, 39}), CRectTracker::hitMiddle);
    EXPECT_EQ(tracker.HitTest({60, 39}), CRectTracker::hitNothing);
    EXPECT_EQ(tracker.HitTest({9, 20}), CRectTracker::hitNothing);
}

TEST(RectTrackerTest, SelectedTrackerHasHandlesOutsideItsFrame)
{
    const CRectTracker tracker = Selected({10, 10, 60, 40});
    struct Case
    {
        QPoint point;
        int hit;
    };
    const Case cases[] = {
        {{5, 5}, CRectTracker::hitTopLeft},       {{62, 5}, CRectTracker::hitTopRight},
        {{62, 42}, CRectTracker::hitBottomRight}, {{5, 42}, CRectTracker::hitBottomLeft},
        {{33, 5}, CRectTracker::hitTop},          {{62, 24}, CRectTracker::hitRight},
        {{33, 42}, CRectTracker::hitBottom},      {{5, 24}, CRectTracker::hitLeft},
        {{30, 25}, CRectTracker::hitMiddle},      {{20, 5}, CRectTracker::hitNothing},
        {{100, 100}, CRectTracker::hitNothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tracker.HitTest(c.point), c.hit) << c.point.x() << "," << c.point.y();
    Qt::CursorShape shape = Qt::ArrowCursor;
    ASSERT_TRUE(tracker.GetCursorShape({5, 5}, shape));
    EXPECT_EQ(shape, Qt::SizeFDiagCursor);
    ASSERT_TRUE(tracker.GetCursorShape({62, 24}, shape));
    EXPECT_EQ(shape, Qt::SizeHorCursor);
    EXPECT_FALSE(tracker.GetCursorShape({100, 100}, shape));

    // A rectangle too small for side handles has corners only.
    EXPECT_EQ(Selected({10, 10, 20, 20}).HitTest({13, 5}), CRectTracker::hitNothing);
}

TEST(RectTrackerTest, DraggingMovesOrResizesAndEscPutsTheRectangleBack)
{
    CRectTracker tracker = Selected({10, 10, 60, 40});
    ASSERT_TRUE(tracker.BeginTrack({30, 25}));
    tracker.ContinueTrack({35, 30});
    EXPECT_EQ(tracker.m_rect, (CTrackRect{15, 15, 65, 45}));
    EXPECT_TRUE(tracker.EndTrack({40, 45}));
    EXPECT_EQ(tracker.m_rect, (CTrackRect{20, 30, 70, 60}));

    // The bottom-right handle dragged past the top-left corner: the result is normalised.
    ASSERT_TRUE(tracker.BeginTrack({72, 62}));
    EXPECT_TRUE(tracker.EndTrack({2, 2}));
    EXPECT_EQ(tracker.m_rect, (CTrackRect{0, 0, 20, 30}));

    ASSERT_TRUE(tracker.BeginTrack({10, 10}));
    tracker.ContinueTrack({50, 50});
    tracker.CancelTrack();
    EXPECT_FALSE(tracker.IsTracking());
    EXPECT_EQ(tracker.m_rect, (CTrackRect{0, 0, 20, 30}));

    // A press and release on the spot changes nothing; a press beside it does not track.
    ASSERT_TRUE(tracker.BeginTrack({10, 10}));
    EXPECT_FALSE(tracker.EndTrack({10, 10}));
    EXPECT_FALSE(tracker.BeginTrack({200, 200}));
    EXPECT_FALSE(tracker.EndTrack({210, 210}));
}

// Limits as an element's value rules give them: left and top in 0..1000, sizes up to 500. Rows
// whose press and release meet leave the rectangle as it was, also out of range.
TEST(RectTrackerTest, LimitsStopTheFrameWhileItIsDragged)
{
    const CTrackAxisLimits axis{0, 1000, 500};
    struct Case
    {
        const char* what;
        CTrackRect start;
        QPoint press;
        QPoint to;
        CTrackRect expected;
    };
    const Case cases[] = {
        {"move past the top left keeps the size", {10, 10, 60, 40}, {30, 25}, {-20, -40}, {0, 0, 50, 30}},
        {"move past the largest start", {990, 10, 1040, 40}, {1000, 25}, {1100, 25}, {1000, 10, 1050, 40}},
        {"left edge past 0 stops there", {10, 10, 60, 40}, {7, 25}, {-30, 25}, {0, 10, 60, 40}},
        {"top edge past 0 stops there", {10, 10, 60, 40}, {35, 7}, {35, -30}, {10, 0, 60, 40}},
        {"right edge crossing the left and past 0", {10, 10, 60, 40}, {62, 25}, {-30, 25}, {0, 10, 10, 40}},
        {"top left corner crossing the bottom right", {10, 10, 60, 40}, {7, 7}, {100, 90}, {60, 40, 103, 93}},
        {"right edge past the largest size", {10, 10, 60, 40}, {62, 25}, {800, 25}, {10, 10, 510, 40}},
        {"left edge past the largest size", {600, 10, 700, 40}, {597, 25}, {-30, 25}, {200, 10, 700, 40}},
        {"left edge short of a far right edge", {990, 10, 1040, 40}, {987, 25}, {1020, 25}, {1000, 10, 1040, 40}},
        {"left edge across a far right edge", {990, 10, 1040, 40}, {987, 25}, {1100, 25}, {1000, 10, 1040, 40}},
        {"top edge across a far bottom edge", {10, 990, 60, 1040}, {35, 987}, {35, 1100}, {10, 1000, 60, 1040}},
        {"click inside a frame left of 0", {-25, 10, 25, 40}, {0, 25}, {0, 25}, {-25, 10, 25, 40}},
        {"click on the left handle left of 0", {-25, 10, 25, 40}, {-28, 25}, {-28, 25}, {-25, 10, 25, 40}},
        {"click on the top left corner above 0", {10, -25, 60, 5}, {7, -28}, {7, -28}, {10, -25, 60, 5}},
        {"click on the left handle of a frame too wide", {10, 10, 610, 40}, {7, 25}, {7, 25}, {10, 10, 610, 40}},
        {"real move of a frame left of 0 pulls it in", {-25, 10, 25, 40}, {0, 25}, {0, 35}, {0, 20, 50, 50}},
        {"left edge of a frame left of 0 stops at 0", {-25, 10, 25, 40}, {-28, 25}, {-20, 25}, {0, 10, 25, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRectTracker tracker = Selected(c.start);
        tracker.m_limits = {axis, axis};
        ASSERT_TRUE(tracker.BeginTrack(c.press));
        tracker.ContinueTrack(c.to);
        // The frame the user sees stops already, before the release.
        EXPECT_EQ(tracker.m_rect.Normalized(), c.expected);
        EXPECT_EQ(tracker.EndTrack(c.to), !(c.expected == c.start));
        EXPECT_EQ(tracker.m_rect, c.expected);
    }

    // Held at the edge, a further drag changes nothing.
    CRectTracker tracker = Selected({0, 0, 50, 30});
    tracker.m_limits = {axis, axis};
    ASSERT_TRUE(tracker.BeginTrack({20, 15}));
    EXPECT_FALSE(tracker.EndTrack({-40, -40}));

    // A frame out of range, dragged and brought back to where the drag began: the frame stops in
    // range while it is away and comes back with the pointer.
    tracker = Selected({-25, 10, 25, 40});
    tracker.m_limits = {axis, axis};
    ASSERT_TRUE(tracker.BeginTrack({0, 25}));
    tracker.ContinueTrack({-10, 25});
    EXPECT_EQ(tracker.m_rect, (CTrackRect{0, 10, 50, 40}));
    EXPECT_FALSE(tracker.EndTrack({0, 25}));
    EXPECT_EQ(tracker.m_rect, (CTrackRect{-25, 10, 25, 40}));
    // A rectangle stored inside out stays so at a click.
    tracker = Selected({60, 10, 10, 40});
    ASSERT_TRUE(tracker.BeginTrack({30, 25}));
    EXPECT_FALSE(tracker.EndTrack({30, 25}));
    EXPECT_EQ(tracker.m_rect, (CTrackRect{60, 10, 10, 40}));
}

TEST(RectTrackerTest, SceneWalksFindTheTopmostAndMarkOnlyTheSelected)
{
    CElementImage root;
    root.m_type = "page";
    root.m_name = "p";
    const auto add = [](CElementImage* parent, const QString& name, const CTrackRect& rect) {
        CElementImage* layer = parent->AppendElementLayer();
        layer->m_type = "fill_rect";
        layer->m_name = name;
        layer->m_rect = rect;
        layer->m_tracker = std::make_unique<CRectTracker>(rect, 0);
        return layer;
    };
    CElementImage* below = add(&root, "below", {0, 0, 50, 50});
    CElementImage* above = add(&root, "above", {10, 10, 30, 30});
    EXPECT_EQ(HitTestScene(&root, {15, 15}), above);
    EXPECT_EQ(HitTestScene(&root, {40, 40}), below);
    EXPECT_EQ(HitTestScene(&root, {60, 60}), nullptr);

    below->m_tracker->m_style = CRectTracker::solidLine;
    SetTrackerStyles(&root, above);
    EXPECT_EQ(above->m_tracker->m_style, kTrackerSelectedStyles);
    EXPECT_EQ(below->m_tracker->m_style, 0u);

    EXPECT_EQ(FindByPath(&root, {"page", "p", "fill_rect", "above"}), above);
    EXPECT_EQ(FindByPath(&root, {"page", "p"}), &root);
    EXPECT_EQ(FindByPath(&root, {"page", "q", "fill_rect", "above"}), nullptr);
    EXPECT_EQ(FindByPath(&root, {"page"}), nullptr);

    // A chain too deep for a path gives none.
    CElementImage* deep = &root;
    for (int i = 0; i < kMaxScenePathImages; ++i)
        deep = deep->AppendElementLayer();
    EXPECT_TRUE(GetImagePath(deep).isEmpty());
    EXPECT_EQ(GetImagePath(above), (QStringList{"page", "p", "fill_rect", "above"}));
}

} // namespace
