/*
 * Draws the tree's icons and drag cursors at run time with QPainter on transparent 32-pixel
 * pixmaps. kImages maps each image index to a glyph, a colour, an optional letter and whether a
 * folder goes behind it. DrawImage lays the folder down first and fits the glyph into a small
 * rectangle on its body, or draws the glyph alone in a larger one. A drag cursor is an arrow with
 * a badge picked by its TreeDragCursor number, plus a plus sign for the Ctrl variants. Every call
 * paints afresh; nothing is cached.
 */
#include "ui/TreeIcons.h"

#include "ui/TreeDrag.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <array>
#include <cmath>

namespace {

// The shape DrawGlyph draws; several image indexes share one and differ by colour, letter or the
// folder behind it.
enum class Glyph
{
    Plain,
    Box,
    Letter,
    Project,
    Fill,
    Page,
    Picture,
    Bolt,
    Clock,
    Group,
    Star,
    Setter,
};

struct ImageSpec
{
    // Picks the case in DrawGlyph.
    Glyph glyph;
    // When set, DrawImage shrinks the glyph rectangle from 26 by 26 to 14 by 13 so that it fits on
    // the folder.
    bool folder; // a collection: the glyph sits on a folder
    // ARGB; every entry uses full alpha.
    QRgb colour;
    // Read only by Glyph::Letter; the other glyphs carry 0.
    char letter;
};

// By image index; indexes the kinds do not use keep the plain picture.
constexpr std::array<ImageSpec, kTreeImageCount> kImages = {{
    {Glyph::Plain, false, 0xff8a8a8a, 0},    // 0 any other kind
    {Glyph::Box, false, 0xff2f6fc0, 0},      // 1 container
    {Glyph::Box, true, 0xff2f6fc0, 0},       // 2 containers
    {Glyph::Letter, false, 0xff7a3fb0, 'A'}, // 3 font
    {Glyph::Project, false, 0xff1f4f8f, 0},  // 4 tree roots
    {Glyph::Fill, false, 0xffe07a1f, 0},     // 5 fill_rect
    {Glyph::Fill, true, 0xffe07a1f, 0},      // 6 fill_rects
    {Glyph::Page, false, 0xff3a7f3a, 0},     // 7 page
    {Glyph::Letter, true, 0xff202020, 'T'},  // 8 texts
    {Glyph::Letter, true, 0xff7a3fb0, 'A'},  // 9 fonts
    {Glyph::Letter, false, 0xff202020, 'T'}, // 10 text
    {Glyph::Plain, false, 0xff8a8a8a, 0},    // 11
    {Glyph::Picture, false, 0xff2f8fb0, 0},  // 12 image
    {Glyph::Page, true, 0xff3a7f3a, 0},      // 13 pages
    {Glyph::Plain, false, 0xff8a8a8a, 0},    // 14
    {Glyph::Plain, false, 0xff8a8a8a, 0},    // 15
    {Glyph::Bolt, true, 0xffd0a000, 0},      // 16 events
    {Glyph::Bolt, false, 0xffd0a000, 0},     // 17 stand_event
    {Glyph::Clock, true, 0xff2f6fc0, 0},     // 18 timer_actions
    {Glyph::Clock, false, 0xff2f6fc0, 0},    // 19 timer_action
    {Glyph::Group, false, 0xffb03f3f, 0},    // 20 action_group
    {Glyph::Star, false, 0xffd06000, 0},     // 21 custom_event
    {Glyph::Setter, false, 0xff3a7f3a, 0},   // 22 set_action
    {Glyph::Setter, true, 0xff3a7f3a, 0},    // 23 set_actions
    {Glyph::Plain, false, 0xff8a8a8a, 0},    // 24
    {Glyph::Plain, false, 0xff8a8a8a, 0},    // 25
    {Glyph::Plain, false, 0xff8a8a8a, 0},    // 26
}};

// The folder spans x 2 to 30 and y 8 to 28, with its tab on the top left; the body starts at y 11,
// so the glyph rectangle (11, 13, 14, 13) sits inside it.
void DrawFolder(QPainter& p)
{
    p.setPen(QPen(QColor(0x9a, 0x74, 0x10), 1.5));
    p.setBrush(QColor(0xf4, 0xc8, 0x4a));
    p.drawPolygon(QPolygonF{{2, 8}, {12, 8}, {15, 11}, {30, 11}, {30, 28}, {2, 28}});
}

void DrawGlyph(QPainter& p, const ImageSpec& spec, const QRectF& r)
{
    const QColor colour = QColor::fromRgba(spec.colour);
    // These are the defaults that each case builds on: an outline in the darker colour, with its
    // width scaled to the rectangle. A 26-pixel glyph gets a pen of about 2.2 pixels, and a
    // 14-pixel glyph on a folder gets about 1.2.
    p.setPen(QPen(colour.darker(130), r.width() / 12.0));
    p.setBrush(Qt::NoBrush);
    switch (spec.glyph) {
    case Glyph::Plain:
        p.setBrush(colour.lighter(150));
        // Inset by a fifth on each side: in a 26-pixel rectangle this gives a square of about 15.6
        // pixels.
        p.drawRect(r.adjusted(r.width() / 5, r.height() / 5, -r.width() / 5, -r.height() / 5));
        break;
    case Glyph::Box:
        p.drawRect(r);
        p.setBrush(colour.lighter(160));
        // An outer frame with a lighter square inset by a quarter.
        p.drawRect(r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4));
        break;
    case Glyph::Letter: {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        // The letter is as tall as the rectangle: 26 pixels alone, 13 on a folder.
        font.setPixelSize(static_cast<int>(r.height()));
        p.setFont(font);
        // Text is drawn with the pen, so the letter takes the full colour rather than the darker
        // outline.
        p.setPen(colour);
        p.drawText(r, Qt::AlignCenter, QString(QChar(spec.letter)));
        break;
    }
    case Glyph::Project:
        p.setBrush(colour.lighter(170));
        // A rounded box over the top three quarters, then a short post from its bottom centre and
        // a base line inset by a quarter on each side.
        p.drawRoundedRect(r.adjusted(0, 0, 0, -r.height() / 4), 3, 3);
        p.drawLine(QPointF(r.center().x(), r.bottom() - r.height() / 4), QPointF(r.center().x(), r.bottom()));
        p.drawLine(QPointF(r.left() + r.width() / 4, r.bottom()), QPointF(r.right() - r.width() / 4, r.bottom()));
        break;
    case Glyph::Fill:
        p.setBrush(colour);
        // A solid bar inset by a sixth at the top and bottom.
        p.drawRect(r.adjusted(0, r.height() / 6, 0, -r.height() / 6));
        break;
    case Glyph::Page: {
        p.setBrush(Qt::white);
        // The cut corner at the top right is a third of the width wide.
        const qreal fold = r.width() / 3;
        QPainterPath page;
        page.moveTo(r.left() + r.width() / 8, r.top());
        page.lineTo(r.right() - fold, r.top());
        page.lineTo(r.right() - r.width() / 8, r.top() + fold);
        page.lineTo(r.right() - r.width() / 8, r.bottom());
        page.lineTo(r.left() + r.width() / 8, r.bottom());
        page.closeSubpath();
        p.drawPath(page);
        p.setPen(QPen(colour, r.width() / 16.0));
        for (int line = 1; line <= 3; ++line) {
            // The three lines fall at 52, 69 and 86 percent of the height; in the rectangle (3, 3,
            // 26, 26) they land at y 16.52, 20.94 and 25.36.
            const qreal y = r.top() + r.height() * (0.35 + 0.17 * line);
            p.drawLine(QPointF(r.left() + r.width() / 4, y), QPointF(r.right() - r.width() / 4, y));
        }
        break;
    }
    case Glyph::Picture: {
        p.setBrush(QColor(0xdd, 0xee, 0xff));
        // The sky band is inset by an eighth at the top and bottom, and the hills start and end on
        // its bottom edge.
        p.drawRect(r.adjusted(0, r.height() / 8, 0, -r.height() / 8));
        QPainterPath hills;
        hills.moveTo(r.left(), r.bottom() - r.height() / 8);
        hills.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.45);
        hills.lineTo(r.left() + r.width() * 0.6, r.top() + r.height() * 0.7);
        hills.lineTo(r.left() + r.width() * 0.75, r.top() + r.height() * 0.55);
        hills.lineTo(r.right(), r.bottom() - r.height() / 8);
        hills.closeSubpath();
        // The hills and the sun are filled without an outline.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(hills);
        p.setBrush(QColor(0xf0, 0xb0, 0x20));
        // The sun's radius is a tenth of the width, and it is centred a quarter in from the right
        // and a third down.
        p.drawEllipse(QPointF(r.right() - r.width() / 4, r.top() + r.height() / 3), r.width() / 10, r.width() / 10);
        break;
    }
    case Glyph::Bolt: {
        QPainterPath bolt;
        // Six points zigzag from the top toward the lower left and back. The path is closed, so it
        // forms one filled bolt.
        bolt.moveTo(r.left() + r.width() * 0.6, r.top());
        bolt.lineTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.55);
        bolt.lineTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.55);
        bolt.lineTo(r.left() + r.width() * 0.35, r.bottom());
        bolt.lineTo(r.left() + r.width() * 0.8, r.top() + r.height() * 0.4);
        bolt.lineTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.4);
        bolt.closeSubpath();
        p.setBrush(colour);
        p.drawPath(bolt);
        break;
    }
    case Glyph::Clock:
        p.setBrush(Qt::white);
        p.drawEllipse(r);
        // Two hands from the centre: one to a fifth below the top, one to a quarter in from the
        // right.
        p.drawLine(r.center(), QPointF(r.center().x(), r.top() + r.height() / 5));
        p.drawLine(r.center(), QPointF(r.right() - r.width() / 4, r.center().y()));
        break;
    case Glyph::Group:
        p.setBrush(colour.lighter(140));
        for (int row = 0; row < 3; ++row)
            p.drawRect(QRectF(r.left(), r.top() + row * r.height() / 3 + 1, r.width(), r.height() / 3 - 3));
        break;
    case Glyph::Star: {
        QPainterPath star;
        for (int point = 0; point < 10; ++point) {
            // Even points are outer tips at half the width and odd points are inner corners at
            // 0.22 of it. For a width of 26 these are 13 and 5.72 pixels from the centre.
            const qreal radius = (point % 2 == 0 ? 0.5 : 0.22) * r.width();
            // The angles start at -90 degrees, straight up, and step by 36 degrees, so the five
            // tips lie 72 degrees apart.
            const qreal angle = -M_PI / 2 + point * M_PI / 5;
            const QPointF at(r.center().x() + radius * std::cos(angle), r.center().y() + radius * std::sin(angle));
            point == 0 ? star.moveTo(at) : star.lineTo(at);
        }
        star.closeSubpath();
        p.setBrush(colour.lighter(130));
        p.drawPath(star);
        break;
    }
    case Glyph::Setter:
        p.setBrush(colour.lighter(160));
        // A lighter rounded box with two thick bars at the centre plus and minus a tenth of the
        // height.
        p.drawRoundedRect(r.adjusted(0, r.height() / 6, 0, -r.height() / 6), 3, 3);
        p.setPen(QPen(colour.darker(140), r.width() / 10.0));
        p.drawLine(QPointF(r.left() + r.width() / 4, r.center().y() - r.height() / 10),
                   QPointF(r.right() - r.width() / 4, r.center().y() - r.height() / 10));
        p.drawLine(QPointF(r.left() + r.width() / 4, r.center().y() + r.height() / 10),
                   QPointF(r.right() - r.width() / 4, r.center().y() + r.height() / 10));
        break;
    }
}

QPixmap DrawImage(const ImageSpec& spec)
{
    // The pixmap's own size, before any device pixel ratio; every glyph coordinate assumes a
    // 32-pixel square.
    QPixmap pixmap(kTreeImageSize, kTreeImageSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (spec.folder) {
        DrawFolder(p);
        DrawGlyph(p, spec, QRectF(11, 13, 14, 13));
    } else {
        DrawGlyph(p, spec, QRectF(3, 3, 26, 26));
    }
    return pixmap;
}

// The arrow every drag cursor starts from, its tip at (1, 1).
void DrawArrow(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF{{1, 1}, {1, 17}, {5, 13}, {8, 20}, {11, 19}, {8, 12}, {13, 12}});
}

// The badge fills the lower-right 16-pixel square of the cursor, clear of the arrow in the upper
// left.
void DrawCursorBadge(QPainter& p, int cursor)
{
    const QRectF badge(14, 14, 16, 16);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    switch (cursor) {
    case DRAG_CURSOR_BEFORE:
    case DRAG_CURSOR_BEFORE_CTRL:
        p.drawRect(badge);
        p.setPen(QPen(QColor(0x20, 0x50, 0xc0), 2.5));
        // The blue line stands for the drop position; the grey lines below it stand for the rows
        // that follow.
        p.drawLine(QPointF(16, 18), QPointF(28, 18)); // the insertion line above the item
        p.setPen(QPen(Qt::gray, 1.5));
        p.drawLine(QPointF(16, 23), QPointF(28, 23));
        p.drawLine(QPointF(16, 27), QPointF(28, 27));
        break;
    case DRAG_CURSOR_CHILD:
    case DRAG_CURSOR_CHILD_CTRL:
        p.drawRect(badge);
        p.setPen(QPen(QColor(0x20, 0x50, 0xc0), 2.5));
        p.drawLine(QPointF(17, 17), QPointF(17, 24)); // an indented arrow: into the item
        p.drawLine(QPointF(17, 24), QPointF(27, 24));
        p.drawLine(QPointF(24, 21), QPointF(27, 24));
        p.drawLine(QPointF(24, 27), QPointF(27, 24));
        break;
    case DRAG_CURSOR_NO_DROP:
    case DRAG_CURSOR_NO_DROP_CTRL:
        p.drawRect(badge);
        p.setPen(QPen(Qt::darkGray, 3));
        p.drawLine(QPointF(19, 18), QPointF(19, 27));
        p.drawLine(QPointF(25, 18), QPointF(25, 27));
        break;
    // DRAG_CURSOR_FORBIDDEN and any other number: a red circle with a slash. It returns early, so
    // no Ctrl plus sign is ever added to it.
    default:
        p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 2.5));
        p.drawEllipse(badge.adjusted(1, 1, -1, -1));
        p.drawLine(QPointF(17.5, 26.5), QPointF(26.5, 17.5));
        return;
    }
    // The Ctrl plus sign goes in the lower-left corner, below the arrow.
    if (cursor == DRAG_CURSOR_BEFORE_CTRL || cursor == DRAG_CURSOR_CHILD_CTRL || cursor == DRAG_CURSOR_NO_DROP_CTRL) {
        // Ctrl: the plus sign of a copy
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2, 22, 9, 9));
        p.drawLine(QPointF(4, 26.5), QPointF(9, 26.5));
        p.drawLine(QPointF(6.5, 24), QPointF(6.5, 29));
    }
}

} // namespace

// An index out of range falls back to index 0, the plain grey picture.
QIcon TreeImage(int index)
{
    if (index < 0 || index >= kTreeImageCount)
        index = 0;
    return QIcon(DrawImage(kImages[index]));
}

QCursor TreeDragCursorShape(int cursor)
{
    // Only 137 to 143 get a drawn cursor. Every number in that range has a case in
    // DrawCursorBadge, and DRAG_CURSOR_NONE falls outside it.
    if (cursor < DRAG_CURSOR_BEFORE_CTRL || cursor > DRAG_CURSOR_FORBIDDEN)
        return QCursor(Qt::ArrowCursor);
    QPixmap pixmap(kTreeImageSize, kTreeImageSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawArrow(p);
    DrawCursorBadge(p, cursor);
    // Painting ends before the pixmap goes into the cursor.
    p.end();
    // The hotspot (1, 1) is the arrow's tip.
    return QCursor(pixmap, 1, 1);
}
