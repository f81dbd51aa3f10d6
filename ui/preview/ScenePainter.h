#pragma once
// Paints a scene of element images onto a QImage as the device shows it: fills, pictures and
// texts in layer order (a parent below its children, later children on top), texts drawn
// through the project's fonts. Knows no widget.

#include <QImage>
#include <QRgb>

#include <cstdint>

class CElementImage;
class CMoxDoc;

// 0x00RRGGBB as stored to the colour Qt paints with.
inline QRgb ToQRgb(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

class CScenePainter
{
public:
    // Reads the project's fonts; writes nothing to the project.
    CScenePainter(const CMoxDoc& doc, QImage& target) : m_doc(doc), m_target(target) {}

    void PaintElement(const CElementImage* image);
    void DrawTrackers(const CElementImage* image);

    void DrawTextElement(const CElementImage& image);
    void DrawFillRect(const CElementImage& image);
    void DrawImageElement(const CElementImage& image);

private:
    const CMoxDoc& m_doc;
    QImage& m_target;
};
