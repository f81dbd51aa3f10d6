/*
 * Paints a scene of element images onto the target QImage. PaintElement visits the scene parent
 * first and in layer order, and hands each element by its type to the fill, picture or text
 * drawer; elements of other types paint nothing. DrawTrackers walks the scene the same way and
 * draws only the trackers whose style is nonzero. The text drawer looks the font up in the
 * project, takes fill and colour swap from the draw mode, and places and clips the text from its
 * alignment and scroll offset. Each drawer opens its own QPainter on the target, so no painter
 * state carries from one element to the next.
 */
#include "ui/preview/ScenePainter.h"

#include "model/MoxDoc.h"
#include "model/NamedFont.h"
#include "model/ShownText.h"
#include "model/SchemaNames.h"
#include "platform/Fonts.h"
#include "ui/preview/ElementImage.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

QRect ToQRect(const CTrackRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// How a text's draw mode paints: whether the clip box is filled first, and whether the
// colours are exchanged.
struct CDrawMode
{
    bool opaque;
    bool reverse;
    bool cellBackground; // neither mode: the text's own cells get the background
};

// Any mode string other than the three named ones, the empty one included, fills only the cells
// the text itself covers.
CDrawMode DrawModeOf(const QString& mode)
{
    if (mode == QLatin1String("Normal"))
        return {true, false, false};
    if (mode == QLatin1String("Transparent"))
        return {false, false, false};
    if (mode == QLatin1String("Reverse"))
        return {true, true, false};
    return {false, false, true};
}

// Where a text starts and the columns it may touch, from its alignment.
struct CTextPlacement
{
    int x = 0; // left edge of the text
    int clipLeft = 0;
    int clipRight = 0; // excluded
};

CTextPlacement PlaceText(const QString& alignment, const CTrackRect& r, int cx, int s)
{
    const int width = r.Width();
    const int d = std::min(cx, width + 1);
    CTextPlacement p;
    if (alignment == QLatin1String("Left")) {
        p.x = r.left - s;
        p.clipLeft = r.left;
        p.clipRight = r.left + std::min(cx - s, width);
    } else if (alignment == QLatin1String("Center")) {
        const int f = (r.left + r.right) / 2 - s;
        p.x = f - cx / 2;
        p.clipRight = f + d - d / 2;
        if (f - d / 2 >= r.left) {
            p.clipLeft = f - d / 2;
        } else {
            p.clipLeft = r.left;
            // The left edge is clamped to the box, and the right edge is raised to meet it, so the
            // clip is never inverted.
            p.clipRight = std::max(p.clipRight, r.left);
        }
    } else if (alignment == QLatin1String("Right")) {
        p.x = r.right + s - cx;
        p.clipRight = r.right;
        p.clipLeft = r.right - std::max(0, std::min(cx - s, width));
    } else {
        p.x = r.left;
        p.clipLeft = r.left;
        p.clipRight = r.right;
    }
    return p;
}

} // namespace

namespace {

// Calls visit on image and its layers, a parent before its children, in layer order. Keeps its
// own stack: a scene may nest as deep as the project's containers do.
template <typename Visit> void VisitScene(const CElementImage* image, Visit visit)
{
    std::vector<const CElementImage*> pending;
    if (image != nullptr)
        pending.push_back(image);
    while (!pending.empty()) {
        const CElementImage* current = pending.back();
        pending.pop_back();
        visit(*current);
        // Layers are pushed last first, so the stack pops layer 0 first and keeps layer order.
        // Null layers are skipped.
        for (int i = current->GetNumLayers() - 1; i >= 0; --i)
            if (const CElementImage* layer = current->GetElementLayer(i))
                pending.push_back(layer);
    }
}

} // namespace

void CScenePainter::PaintElement(const CElementImage* image)
{
    VisitScene(image, [this](const CElementImage& element) {
        if (element.m_type == kTextType)
            DrawTextElement(element);
        else if (element.m_type == kFillRectType)
            DrawFillRect(element);
        else if (element.m_type == kImageType)
            DrawImageElement(element);
    });
}

void CScenePainter::DrawTrackers(const CElementImage* image)
{
    VisitScene(image, [this](const CElementImage& element) {
        // A tracker whose style is 0 is not drawn at all.
        if (element.m_tracker && element.m_tracker->m_style != 0) {
            QPainter painter(&m_target);
            element.m_tracker->Draw(painter);
        }
    });
}

void CScenePainter::DrawFillRect(const CElementImage& image)
{
    const CTrackRect& r = image.m_rect;
    if (r.right < r.left || r.bottom < r.top)
        return;
    QPainter painter(&m_target);
    painter.fillRect(ToQRect(r), QColor::fromRgb(ToQRgb(image.m_props.fill.m_color)));
}

void CScenePainter::DrawImageElement(const CElementImage& image)
{
    if (!image.IsValid())
        return;
    const QRect target = ToQRect(image.m_rect);
    QPainter painter(&m_target);
    // The picture is scaled to fill the element's rectangle with smooth filtering, and the clip
    // keeps all painting inside that rectangle.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(target);
    painter.drawImage(target, image.ToQImage());
}

void CScenePainter::DrawTextElement(const CElementImage& image)
{
    const CTrackRect& r = image.m_rect;
    if (r.right < r.left || r.bottom < r.top)
        return;
    const ELEMENT_TEXT_PROPS& props = image.m_props.text;
    const CPlatformFont& font = ShownTextFont(m_doc.FindFont(props.m_fontName));

    const CDrawMode mode = DrawModeOf(props.m_drawMode);
    QRgb fore = ToQRgb(props.m_foreColor);
    QRgb back = ToQRgb(props.m_backColor);
    if (mode.reverse)
        std::swap(fore, back);

    const QString text = ShownText(props.m_text, props.m_static, props.m_numberChars);

    const QSize extent = font.GetTextExtent(text);
    const int cx = extent.width();
    // Scrolled past its end: the text starts over (the run's step stores that).
    const int s = cx < props.m_scrollOffset ? 0 : props.m_scrollOffset;
    const CTextPlacement place = PlaceText(props.m_alignment, r, cx, s);
    // QRect built from two corners includes both of them. clipRight is exclusive, hence the -1,
    // and the clip begins one row above r.top.
    const QRect clip(QPoint(place.clipLeft, r.top - 1), QPoint(place.clipRight - 1, r.bottom));
    if (mode.opaque || mode.cellBackground) {
        // An opaque mode fills the whole clip. The cell mode fills only the part of the clip that
        // the text's own extent covers, starting at place.x.
        const QRect box = mode.opaque ? clip : clip & QRect(place.x, r.top, cx, extent.height());
        if (!box.isEmpty()) {
            QPainter painter(&m_target);
            painter.fillRect(box, QColor::fromRgb(back));
        }
    }
    font.DrawText(m_target, place.x, r.top, text, fore, clip);
}
