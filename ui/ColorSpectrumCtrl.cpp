/*
 * Draws and edits a colour as a hue-by-saturation spectrum at mid luminosity, beside a luminosity
 * strip for the current hue and saturation. A ring marks the choice and an arrow marks its
 * luminosity. The choice is kept as HSL bytes plus the colour itself: SetRGB sets it from outside,
 * and Choose sets it from the mouse and keys. Drags and arrow keys emit SelChange on each change
 * and SelEndOk on release. Both images are rebuilt on resize and painted with the marker and arrow
 * in paintEvent.
 */
#include "ui/ColorSpectrumCtrl.h"

#include "ui/ColorHsl.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int kBorder = 2;       // room for the frame round each area
constexpr int kGap = 12;         // between the spectrum and the strip
constexpr int kStripWidth = 16;  // the luminosity strip
constexpr int kArrowWidth = 10;  // the strip's arrow, right of it
constexpr int kMarkerRadius = 5; // the spectrum's marker
constexpr int kSpectrumLuminosity = kHslMax / 2;

// i of 0..span-1 onto 0..top, and back.
int Scale(int i, int span, int top) { return span <= 1 ? 0 : (i * top + (span - 1) / 2) / (span - 1); }
// Both functions round to the nearest value: on a spectrum 254 pixels wide, column 127 scales to
// hue (127*239 + 126) / 253 = 120, and hue 120 unscales to (120*253 + 119) / 239 = 127, back to
// the same column.
int Unscale(int value, int span, int top) { return (value * (span - 1) + top / 2) / top; }

// Gives two upper-case hex digits: 10 becomes "0A".
QString Hex2(int value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

QRgb ToQRgb(uint32_t colour) { return qRgb(ColorrefRed(colour), ColorrefGreen(colour), ColorrefBlue(colour)); }

} // namespace

CColorSpectrumCtrl::CColorSpectrumCtrl(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Starting on black makes the HSL bytes and the strip valid before Create sets the real
    // colour.
    SetRGB(0);
}

void CColorSpectrumCtrl::Create(const QRect& rect, QWidget* parent, int id, uint32_t colour, int tooltipFormat)
{
    // setParent is skipped when the parent is unchanged, since reparenting hides a widget; show()
    // at the end makes it visible either way.
    if (parent != parentWidget())
        setParent(parent);
    m_id = id;
    m_tooltipFormat = tooltipFormat;
    SetRGB(colour);
    setGeometry(rect);
    show();
}

// At this size the spectrum is 300 - 8 - 12 - 16 - 10 = 254 by 196 pixels, the strip spans x 272
// to 287, and the arrow ends at x 299.
QSize CColorSpectrumCtrl::sizeHint() const { return QSize(300, 200); }

void CColorSpectrumCtrl::SetRGB(uint32_t colour)
{
    uint8_t h = 0;
    uint8_t s = 0;
    uint8_t l = 0;
    RGBtoHSLBytes(colour, h, s, l);
    m_hue = h;
    m_sat = s;
    m_lum = l;
    // The colour as given: its HSL bytes may not lead back to it exactly.
    m_color = colour;
    RenderLuminosity();
    update();
}

QRect CColorSpectrumCtrl::SpectrumRect() const
{
    const int w = width() - 4 * kBorder - kGap - kStripWidth - kArrowWidth;
    // Width and height are held at 1 or more, so a tiny widget still gives the scale functions a
    // usable span.
    return QRect(kBorder, kBorder, std::max(1, w), std::max(1, height() - 2 * kBorder));
}

QRect CColorSpectrumCtrl::LuminosityRect() const
{
    const QRect spectrum = SpectrumRect();
    return QRect(spectrum.right() + 1 + kBorder + kGap + kBorder, spectrum.top(), kStripWidth, spectrum.height());
}

int CColorSpectrumCtrl::HueAt(int x) const
{
    const QRect area = SpectrumRect();
    // Positions outside the area clamp to its edges, so a drag beyond the spectrum pins the marker
    // to the border.
    return Scale(std::clamp(x - area.left(), 0, area.width() - 1), area.width(), kHueByteMax);
}

int CColorSpectrumCtrl::SaturationAt(int y) const
{
    const QRect area = SpectrumRect();
    // Saturation runs from 240 at the top row down to 0 at the bottom.
    return kHslMax - Scale(std::clamp(y - area.top(), 0, area.height() - 1), area.height(), kHslMax);
}

int CColorSpectrumCtrl::LuminosityAt(int y) const
{
    const QRect area = LuminosityRect();
    return kHslMax - Scale(std::clamp(y - area.top(), 0, area.height() - 1), area.height(), kHslMax);
}

QPoint CColorSpectrumCtrl::MarkerPos() const
{
    const QRect area = SpectrumRect();
    return QPoint(area.left() + Unscale(m_hue, area.width(), kHueByteMax),
                  area.top() + Unscale(kHslMax - m_sat, area.height(), kHslMax));
}

int CColorSpectrumCtrl::LuminosityPos() const
{
    const QRect area = LuminosityRect();
    return area.top() + Unscale(kHslMax - m_lum, area.height(), kHslMax);
}

bool CColorSpectrumCtrl::Choose(int hue, int sat, int lum)
{
    hue = std::clamp(hue, 0, kHueByteMax);
    sat = std::clamp(sat, 0, kHslMax);
    lum = std::clamp(lum, 0, kHslMax);
    const uint32_t colour = HSLtoRGB(hue, sat, lum);
    // The colour is compared as well because SetRGB may store a colour its bytes do not lead back
    // to; choosing the same bytes then still replaces it with the derived colour. Returning false
    // lets callers skip SelChange when nothing changed.
    if (hue == m_hue && sat == m_sat && lum == m_lum && colour == m_color)
        return false;
    // The strip shows every luminosity of the current hue and saturation, so only a change to
    // those needs it redrawn.
    const bool stripChanged = hue != m_hue || sat != m_sat;
    m_hue = hue;
    m_sat = sat;
    m_lum = lum;
    m_color = colour;
    if (stripChanged)
        RenderLuminosity();
    update();
    return true;
}

bool CColorSpectrumCtrl::TrackTo(const QPoint& pos)
{
    if (m_drag == Drag::Spectrum)
        return Choose(HueAt(pos.x()), SaturationAt(pos.y()), m_lum);
    if (m_drag == Drag::Luminosity)
        return Choose(m_hue, m_sat, LuminosityAt(pos.y()));
    return false;
}

void CColorSpectrumCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    // Both hit areas reach over the frame, and the strip's area also covers the arrow; a press
    // anywhere else starts no drag.
    const QRect strip = LuminosityRect().adjusted(-kBorder, -kBorder, kBorder + kArrowWidth, kBorder);
    if (SpectrumRect().adjusted(-kBorder, -kBorder, kBorder, kBorder).contains(pos))
        m_drag = Drag::Spectrum;
    else if (strip.contains(pos))
        m_drag = Drag::Luminosity;
    else
        return;
    // A press on the spot already chosen is still a choice.
    TrackTo(pos);
    emit SelChange(m_color, m_id);
}

void CColorSpectrumCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag == Drag::None)
        return QWidget::mouseMoveEvent(event);
    if (TrackTo(event->position().toPoint()))
        emit SelChange(m_color, m_id);
}

void CColorSpectrumCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag == Drag::None || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (TrackTo(event->position().toPoint()))
        emit SelChange(m_color, m_id);
    m_drag = Drag::None;
    // The drag ends with SelEndOk even when the release moved nothing.
    emit SelEndOk(m_color, m_id);
}

void CColorSpectrumCtrl::keyPressEvent(QKeyEvent* event)
{
    int hue = m_hue;
    int sat = m_sat;
    switch (event->key()) {
    case Qt::Key_Left: --hue; break;
    case Qt::Key_Right: ++hue; break;
    // Up raises saturation because saturation grows toward the top. At an edge Choose clamps,
    // finds no change, and nothing is emitted.
    case Qt::Key_Up: ++sat; break;
    case Qt::Key_Down: --sat; break;
    default: return QWidget::keyPressEvent(event);
    }
    if (Choose(hue, sat, m_lum)) {
        // m_keyMoved makes the key release report SelEndOk only after a key actually moved the
        // marker.
        m_keyMoved = true;
        emit SelChange(m_color, m_id);
    }
}

void CColorSpectrumCtrl::keyReleaseEvent(QKeyEvent* event)
{
    // The marker stops when the key comes up, not between repeats.
    if (!event->isAutoRepeat() && m_keyMoved) {
        m_keyMoved = false;
        emit SelEndOk(m_color, m_id);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

QString CColorSpectrumCtrl::FormatColour(uint32_t colour, int format)
{
    const int r = ColorrefRed(colour);
    const int g = ColorrefGreen(colour);
    const int b = ColorrefBlue(colour);
    switch (format) {
    case TooltipRgb: return QStringLiteral("RGB(%1,%2,%3)").arg(r).arg(g).arg(b);
    case TooltipHtml: return QStringLiteral("#%1%2%3").arg(Hex2(r), Hex2(g), Hex2(b));
    // VB order is blue, green, red: red 0x0000FF gives "#FF0000" in HTML and "&H000000FF&" here.
    case TooltipVb: return QStringLiteral("&H00%1%2%3&").arg(Hex2(b), Hex2(g), Hex2(r));
    case TooltipHsl: {
        uint8_t h = 0;
        uint8_t s = 0;
        uint8_t l = 0;
        RGBtoHSLBytes(colour, h, s, l);
        return QStringLiteral("HSL(%1,%2,%3)").arg(h).arg(s).arg(l);
    }
    // Any other format gives an empty text, which event turns into no tooltip.
    default: return QString();
    }
}

QString CColorSpectrumCtrl::TooltipText(const QPoint& pos) const
{
    uint32_t colour = 0;
    if (SpectrumRect().contains(pos))
        colour = HSLtoRGB(HueAt(pos.x()), SaturationAt(pos.y()), m_lum);
    else if (LuminosityRect().contains(pos))
        colour = HSLtoRGB(m_hue, m_sat, LuminosityAt(pos.y()));
    else
        return QString();
    return FormatColour(colour, m_tooltipFormat);
}

bool CColorSpectrumCtrl::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = TooltipText(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // The tooltip event is consumed either way, so QWidget shows no tooltip of its own.
        return true;
    }
    return QWidget::event(event);
}

void CColorSpectrumCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both images are sized to areas that depend on the widget's size; the spectrum image depends
    // on nothing else and is rendered only here.
    RenderSpectrum();
    RenderLuminosity();
}

void CColorSpectrumCtrl::RenderSpectrum()
{
    const QRect area = SpectrumRect();
    m_spectrum = QImage(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_spectrum.scanLine(y));
        const int sat = SaturationAt(area.top() + y);
        for (int x = 0; x < area.width(); ++x)
            line[x] = ToQRgb(HSLtoRGB(HueAt(area.left() + x), sat, kSpectrumLuminosity));
    }
}

void CColorSpectrumCtrl::RenderLuminosity()
{
    const QRect area = LuminosityRect();
    m_luminosity = QImage(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        const QRgb colour = ToQRgb(HSLtoRGB(m_hue, m_sat, LuminosityAt(area.top() + y)));
        auto* line = reinterpret_cast<QRgb*>(m_luminosity.scanLine(y));
        // Every pixel of a row has the same colour, so each row is filled in one go.
        std::fill(line, line + area.width(), colour);
    }
}

void CColorSpectrumCtrl::PaintMarker(QPainter& painter) const
{
    const QPoint centre = MarkerPos();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    // A black ring outside a white one keeps the marker visible on both light and dark colours.
    painter.drawEllipse(centre, kMarkerRadius + 1, kMarkerRadius + 1);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawEllipse(centre, kMarkerRadius, kMarkerRadius);
}

void CColorSpectrumCtrl::PaintArrow(QPainter& painter) const
{
    const int x = LuminosityRect().right() + 1 + kBorder;
    const int y = LuminosityPos();
    // The tip sits just right of the strip on the row of the current luminosity, and the base,
    // kArrowWidth high, lies to its right.
    const QPolygon arrow({QPoint(x, y), QPoint(x + kArrowWidth - 1, y - kArrowWidth / 2),
                          QPoint(x + kArrowWidth - 1, y + kArrowWidth / 2)});
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.drawPolygon(arrow);
}

void CColorSpectrumCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect spectrum = SpectrumRect();
    const QRect strip = LuminosityRect();
    painter.drawImage(spectrum.topLeft(), m_spectrum);
    painter.drawImage(strip.topLeft(), m_luminosity);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(palette().color(QPalette::Dark));
    // The frames lie one pixel outside each image, in the border room the layout rectangles leave.
    painter.drawRect(spectrum.adjusted(-1, -1, 0, 0));
    painter.drawRect(strip.adjusted(-1, -1, 0, 0));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(spectrum.adjusted(-2, -2, 1, 1));
    }
    // The clip keeps the marker, which can reach kMarkerRadius + 1 pixels past an edge, inside the
    // spectrum. It is lifted before the arrow, which lies outside the spectrum.
    painter.setClipRect(spectrum);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintMarker(painter);
    painter.setClipping(false);
    PaintArrow(painter);
}
