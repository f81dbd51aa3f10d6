#pragma once
// The colour spectrum: hue across and saturation down (drawn at luminosity 120), with a
// luminosity strip beside it for the chosen hue and saturation. A marker shows the chosen
// colour; dragging it or the strip's arrow, or the arrow keys, move it. While it moves the
// control sends SelChange, when it stops SelEndOk, each with the colour under the marker.
// Setting a colour sends nothing.

#include <QImage>
#include <QWidget>

#include <cstdint>

class CColorSpectrumCtrl : public QWidget
{
    Q_OBJECT
public:
    enum TooltipFormat
    {
        TooltipNone = 0,
        TooltipRgb = 1,
        TooltipHtml = 2,
        TooltipVb = 3,
        TooltipHsl = 4,
    };

    explicit CColorSpectrumCtrl(QWidget* parent = nullptr);

    // Places the control on rect (parent coordinates) with its id, colour (0x00BBGGRR) and
    // tooltip format.
    void Create(const QRect& rect, QWidget* parent, int id, uint32_t colour, int tooltipFormat);
    int GetId() const { return m_id; }

    uint32_t GetRGB() const { return m_color; }
    void SetRGB(uint32_t colour);
    int GetHue() const { return m_hue; }
    int GetSaturation() const { return m_sat; }
    int GetLuminosity() const { return m_lum; }

    // Formats outside 0-4 show no tooltip.
    void SetTooltipFormat(int format) { m_tooltipFormat = format; }
    int GetTooltipFormat() const { return m_tooltipFormat; }
    // The tooltip for a point of the control: the colour a click there would choose; "" over
    // neither area or with no format.
    QString TooltipText(const QPoint& pos) const;
    static QString FormatColour(uint32_t colour, int format);

    QRect SpectrumRect() const;
    QRect LuminosityRect() const;
    // Where the marker and the strip's arrow stand.
    QPoint MarkerPos() const;
    int LuminosityPos() const;

    QSize sizeHint() const override;

signals:
    void SelChange(uint32_t colour, int id);
    void SelEndOk(uint32_t colour, int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Drag
    {
        None,
        Spectrum,
        Luminosity,
    };

    int HueAt(int x) const;
    int SaturationAt(int y) const;
    int LuminosityAt(int y) const;
    // Chooses what lies under pos for the area being dragged; false when nothing changed.
    bool TrackTo(const QPoint& pos);
    // Makes (hue, sat, lum) the choice; false when nothing changed.
    bool Choose(int hue, int sat, int lum);
    void RenderSpectrum();
    void RenderLuminosity();
    void PaintMarker(QPainter& painter) const;
    void PaintArrow(QPainter& painter) const;

    int m_id = 0;
    int m_tooltipFormat = TooltipHtml;
    uint32_t m_color = 0;
    int m_hue = 0;
    int m_sat = 0;
    int m_lum = 0;
    Drag m_drag = Drag::None;
    bool m_keyMoved = false;
    QImage m_spectrum;
    QImage m_luminosity;
};
