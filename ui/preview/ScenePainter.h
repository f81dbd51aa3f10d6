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
    // doc may be null: texts then use the fallback font and nothing is written back. A scene
    // that no longer shows the project (the one a finished run left) writes nothing back either.
    CScenePainter(CMoxDoc* doc, QImage& target, bool sceneIsCurrent = true)
        : m_doc(doc), m_target(target), m_sceneIsCurrent(sceneIsCurrent)
    {}

    void PaintElement(const CElementImage* image);
    void DrawTrackers(const CElementImage* image);

    void DrawTextElement(const CElementImage& image);
    void DrawFillRect(const CElementImage& image);
    void DrawImageElement(const CElementImage& image);

private:
    CMoxDoc* m_doc;
    QImage& m_target;
    bool m_sceneIsCurrent;
};
