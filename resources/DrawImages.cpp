// Draws the program's own images at build time: the toolbar bitmap (five 24 x 24 images
// side by side on a mask colour) and the application icon.
// Usage: zl_draw_images <output folder>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Every toolbar image is a 24 x 24 cell, and the drawing functions use coordinates inside one
// cell.
constexpr int kSize = 24;
// Fills whatever no drawing covers in the toolbar strip.
const QColor kMask(255, 0, 255);
const QColor kOutline(40, 40, 40);

// The page outline cuts its top-right corner from (14, 2) to (19, 7); the grey triangle then
// shades that folded corner.
void DrawNew(QPainter& p)
{
    QPainterPath page;
    page.moveTo(5, 2);
    page.lineTo(14, 2);
    page.lineTo(19, 7);
    page.lineTo(19, 21);
    page.lineTo(5, 21);
    page.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setBrush(QColor(210, 210, 210));
    p.drawPolygon(QPolygon({QPoint(14, 2), QPoint(14, 7), QPoint(19, 7)}));
}

// The darker back of the folder with its tab is drawn first, so the lighter front flap, slanting
// from 5..22 at y 10 to 2..19 at y 19, covers its lower part.
void DrawOpen(QPainter& p)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(230, 180, 40));
    p.drawPolygon(QPolygon({QPoint(2, 5), QPoint(9, 5), QPoint(11, 7), QPoint(19, 7), QPoint(19, 19), QPoint(2, 19)}));
    p.setBrush(QColor(250, 215, 90));
    p.drawPolygon(QPolygon({QPoint(5, 10), QPoint(22, 10), QPoint(19, 19), QPoint(2, 19)}));
}

// fillRect ignores the pen, so the shutter slot at x 14..15, y 4..8 is painted in the case colour
// inside the white label without an outline.
void DrawSave(QPainter& p)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(40, 80, 170));
    p.drawRect(3, 3, 18, 18);
    p.setBrush(Qt::white);
    p.drawRect(6, 3, 12, 7);
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(7, 14, 10, 7);
    p.fillRect(14, 4, 2, 5, QColor(40, 80, 170));
}

void DrawGenerate(QPainter& p)
{
    // A source page with a bold "C" arc on it.
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(235, 245, 235));
    p.drawRect(3, 2, 17, 19);
    p.setPen(QPen(QColor(20, 120, 40), 3, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc starts at 50 degrees and runs 260 degrees
    // anticlockwise to 310, leaving a 100-degree gap around the right-hand side that makes the C.
    p.drawArc(QRect(6, 6, 11, 11), 50 * 16, 260 * 16);
}

void DrawAbout(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(20, 60, 140), 1));
    p.setBrush(QColor(50, 110, 210));
    p.drawEllipse(2, 2, 19, 19);
    // The two white rectangles form an "i": a 3 x 3 dot above a 3 x 8 stem, in columns 11..13 near
    // the centre of the circle that spans 2..21.
    p.fillRect(11, 6, 3, 3, Qt::white);
    p.fillRect(11, 10, 3, 8, Qt::white);
}

QImage DrawToolbar()
{
    // A function's place in this array is its slot in the strip: index i is drawn at x = i * 24,
    // so DrawSave fills x 48..71.
    void (*const draws[])(QPainter&) = {DrawNew, DrawOpen, DrawSave, DrawGenerate, DrawAbout};
    // RGB32 has no alpha channel; the 120 x 24 strip shows the mask colour wherever no image
    // draws.
    QImage image(kSize * 5, kSize, QImage::Format_RGB32);
    image.fill(kMask);
    QPainter p(&image);
    for (int i = 0; i < 5; ++i) {
        // save and restore undo the translation and each function's pen, brush and render hints
        // before the next cell is drawn.
        p.save();
        p.translate(i * kSize, 0);
        draws[i](p);
        p.restore();
    }
    return image;
}

QImage DrawIcon(int size)
{
    // A small LCD device: a dark case round a green screen with a few shapes on it.
    QImage image(size, size, QImage::Format_ARGB32);
    // The icon has a real alpha channel, so its background starts fully transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 32-unit grid, so size 32 draws at scale 1 and size 64 at scale
    // 2.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(70, 75, 85));
    // Half-unit coordinates put the 1-pixel antialiased outline on pixel centres, so at size 32 it
    // covers single pixel rows and columns instead of blurring over two.
    p.drawRoundedRect(QRectF(1.5, 4.5, 29, 23), 3, 3);
    p.setBrush(QColor(150, 215, 120));
    p.drawRect(QRectF(4.5, 7.5, 23, 15));
    p.fillRect(QRectF(7, 10, 8, 4), QColor(40, 90, 40));
    p.fillRect(QRectF(7, 16, 18, 2), QColor(40, 90, 40));
    p.fillRect(QRectF(18, 10, 7, 4), QColor(210, 90, 40));
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QPointF(16, 25), 1.2, 1.2);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zl_draw_images <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(out.path()))
        return 1;
    // The && chain stops at the first save that fails, so the images after it are not written.
    const bool ok = DrawToolbar().save(out.filePath("toolbar.bmp"), "BMP")
        && DrawIcon(32).save(out.filePath("app_icon.png"), "PNG")
        && DrawIcon(64).save(out.filePath("app_icon_64.png"), "PNG");
    if (!ok)
        std::fprintf(stderr, "zl_draw_images: cannot write the images to %s\n", argv[1]);
    // Exit codes: 0 when all three images are written, 1 when the folder or an image cannot be
    // written, 2 for a wrong argument count.
    return ok ? 0 : 1;
}
