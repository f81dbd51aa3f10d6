// Element images painted onto an image as the device shows them, checked by their pixels.

#include "PreviewFixture.h"
#include "ui/preview/ScenePainter.h"

#include <QPainter>
#include <QThread>

#include <memory>

namespace {

const QRgb kBackground = qRgb(1, 2, 3);

class ScenePaintTest : public PreviewDocTest
{
protected:
    // Paints element type/name (with its children) onto a fresh 320 x 240 image.
    QImage Paint(const QString& type, const QString& name)
    {
        QImage target(320, 240, QImage::Format_RGB32);
        target.fill(kBackground);
        const auto image = Build(type, name);
        CScenePainter painter(doc, target);
        painter.PaintElement(image.get());
        painter.DrawTrackers(image.get());
        return target;
    }
    // Columns of row y, from x0 to x1 excluded, whose colour is colour.
    static int CountColour(const QImage& image, int y, int x0, int x1, QRgb colour)
    {
        int count = 0;
        for (int x = x0; x < x1; ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
        return count;
    }
    // The rightmost column in rows top..bottom that is not the background; -1 when none.
    static int RightmostInk(const QImage& image, int top, int bottom, QRgb background)
    {
        int right = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background)
                    right = std::max(right, x);
        return right;
    }
};

TEST_F(ScenePaintTest, FillCoversItsRectangleWithoutRightAndBottomEdges)
{
    const QImage out = Paint("fill_rect", "f_back");
    const QRgb red = qRgb(200, 40, 40);
    EXPECT_EQ(out.pixel(10, 10), red);
    EXPECT_EQ(out.pixel(59, 39), red);
    EXPECT_EQ(out.pixel(60, 39), kBackground);
    EXPECT_EQ(out.pixel(59, 40), kBackground);
    EXPECT_EQ(out.pixel(9, 10), kBackground);

    Set("fill_rect", "f_back", "width", "-5");
    EXPECT_EQ(Paint("fill_rect", "f_back").pixel(8, 12), kBackground);
}

TEST_F(ScenePaintTest, PageIsPaintedInLinkOrderWithThePictureAndOnlyTheShownChild)
{
    const QImage out = Paint("page", "p1");
    // The text lies over the fill: its opaque box wins.
    EXPECT_EQ(out.pixel(22, 21), qRgb(0, 0, 128));
    EXPECT_EQ(out.pixel(12, 12), qRgb(200, 40, 40));
    EXPECT_EQ(out.pixel(260, 160), qRgb(230, 200, 40));
    EXPECT_EQ(out.pixel(200, 20), qRgb(255, 128, 0));
    EXPECT_EQ(out.pixel(223, 35), qRgb(0, 128, 128));
    EXPECT_EQ(out.pixel(224, 35), kBackground);
    // Of the dynamic container's three fills at the same place only the third shows.
    EXPECT_EQ(out.pixel(130, 130), qRgb(0, 0, 255));
    // Trackers of a fresh scene draw nothing.
    EXPECT_EQ(out.pixel(9, 9), kBackground);
}

TEST_F(ScenePaintTest, NormalTextFillsItsClipBoxAndDrawsInItsColour)
{
    const QImage out = Paint("text", "t_top");
    const QRgb navy = qRgb(0, 0, 128);
    const QRgb white = qRgb(255, 255, 255);
    // The clip box runs from one row above the rectangle to one below it.
    EXPECT_EQ(out.pixel(20, 19), navy);
    EXPECT_EQ(out.pixel(20, 36), navy);
    EXPECT_EQ(out.pixel(20, 37), kBackground);
    EXPECT_EQ(out.pixel(19, 25), kBackground);
    int ink = 0;
    for (int y = 20; y < 36; ++y)
        ink += CountColour(out, y, 20, 120, white);
    EXPECT_GT(ink, 20);
    // "Hello" is narrower than the rectangle: the box ends with the text.
    const int right = RightmostInk(out, 20, 36, kBackground);
    EXPECT_GT(right, 40);
    EXPECT_LT(right, 119);
}

TEST_F(ScenePaintTest, TextWithoutAFontKeepsToItsZeroHeightClipBox)
{
    Set("text", "t_top", "fontID", "5");
    const QImage out = Paint("text", "t_top");
    EXPECT_EQ(out.pixel(20, 19), qRgb(0, 0, 128));
    EXPECT_EQ(out.pixel(20, 20), qRgb(0, 0, 128));
    EXPECT_EQ(RightmostInk(out, 21, 240, kBackground), -1);
}

TEST_F(ScenePaintTest, ReverseExchangesTheColours)
{
    Set("text", "t_top", "drawMode", "2");
    const QImage out = Paint("text", "t_top");
    EXPECT_EQ(out.pixel(20, 19), qRgb(255, 255, 255));
    int ink = 0;
    for (int y = 20; y < 36; ++y)
        ink += CountColour(out, y, 20, 120, qRgb(0, 0, 128));
    EXPECT_GT(ink, 20);
}

TEST_F(ScenePaintTest, DynamicTextShowsAtMostItsNumberOfCharacters)
{
    Set("text", "t_top", "static_mode", "false");
    Set("text", "t_top", "NumberChars", "3");
    const int three = RightmostInk(Paint("text", "t_top"), 19, 37, kBackground);
    Set("text", "t_top", "teststring", "Hel");
    EXPECT_EQ(RightmostInk(Paint("text", "t_top"), 19, 37, kBackground), three);
    Set("text", "t_top", "NumberChars", "-1");
    Set("text", "t_top", "teststring", "Hello");
    EXPECT_GT(RightmostInk(Paint("text", "t_top"), 19, 37, kBackground), three);
}

TEST_F(ScenePaintTest, TextsOfAHundredCharactersAndMoreAreDrawn)
{
    Set("text", "t_top", "teststring", QString(120, QLatin1Char('W')));
    const QImage out = Paint("text", "t_top");
    EXPECT_GT(CountColour(out, 28, 20, 120, qRgb(255, 255, 255)), 5);
    // Cut at the rectangle's right edge.
    EXPECT_EQ(RightmostInk(out, 19, 37, kBackground), 119);
}

TEST_F(ScenePaintTest, ScrollPastTheTextsEndStartsItOverAndLeavesTheProjectAlone)
{
    Set("text", "t_top", "textscroll_offset", "-500");
    const QString before = doc.GetProjectXml().GetDocumentText();
    const QImage scrolled = Paint("text", "t_top");
    EXPECT_EQ(doc.GetProjectXml().GetDocumentText(), before);
    Set("text", "t_top", "textscroll_offset", "0");
    EXPECT_EQ(Paint("text", "t_top"), scrolled);
    // The lowest number an offset reads as is past the end too.
    Set("text", "t_top", "textscroll_offset", "-2147483648");
    EXPECT_EQ(Paint("text", "t_top"), scrolled);
    EXPECT_EQ(doc.GetElementValue("text", "t_top", "textscroll_offset"), "-2147483648");
}

TEST_F(ScenePaintTest, AlignmentPlacesTheText)
{
    Set("text", "t_top", "drawMode", "1"); // transparent: only the letters touch the image
    const int left = RightmostInk(Paint("text", "t_top"), 19, 37, kBackground);
    Set("text", "t_top", "alignment", "2");
    const int right = RightmostInk(Paint("text", "t_top"), 19, 37, kBackground);
    EXPECT_GE(right, 115);
    EXPECT_LE(right, 119);
    Set("text", "t_top", "alignment", "1");
    const int centre = RightmostInk(Paint("text", "t_top"), 19, 37, kBackground);
    EXPECT_GT(centre, left);
    EXPECT_LT(centre, right);
    // An alignment that is none of the three draws at the left edge.
    Set("text", "t_top", "alignment", "9");
    EXPECT_EQ(RightmostInk(Paint("text", "t_top"), 19, 37, kBackground), left);
}

TEST_F(ScenePaintTest, SelectedTrackerDrawsItsFrameAndHandles)
{
    QImage target(320, 240, QImage::Format_RGB32);
    target.fill(kBackground);
    const auto fill = Build("fill_rect", "f_in");
    SetTrackerStyles(fill.get(), fill.get());
    CScenePainter(doc, target).DrawTrackers(fill.get());
    // A handle outside the top-left corner.
    EXPECT_EQ(target.pixel(246, 146), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(270, 170), kBackground);
}

} // namespace

namespace {

TEST_F(ScenePaintTest, ASceneNestedDeeperThanTheStackAllowsRecursionIsPainted)
{
    // Painted on a thread with a small stack, which a recursion once per level would exhaust.
    constexpr int kDepth = 20000;
    CElementImage root;
    CElementImage* deepest = &root;
    for (int level = 0; level < kDepth; ++level)
        deepest = deepest->AppendElementLayer();
    deepest->m_type = "fill_rect";
    deepest->m_rect = {10, 10, 20, 20};
    deepest->m_props.fill.m_color = 0xFF0000;
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(kBackground);
    std::unique_ptr<QThread> thread(QThread::create([&] {
        CScenePainter painter(doc, target);
        painter.PaintElement(&root);
        painter.DrawTrackers(&root);
    }));
    thread->setStackSize(256 * 1024);
    thread->start();
    thread->wait();
    EXPECT_EQ(target.pixel(15, 15), qRgb(255, 0, 0));
}

} // namespace
