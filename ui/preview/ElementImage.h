#pragma once
// An element image: a picture of the image kit widened with what the preview knows of one
// project element (name, type, geometry, selection tracker and the properties its painter
// needs). Its layers are the element's children, so a page's image is a tree that mirrors the
// page's relations; the painting order is the layer order.
//
// Also the walks over such a tree that the canvas and the run use; they know no widget.

#include "platform/ImageKit.h"
#include "ui/preview/RectTracker.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

// Colours are 0x00RRGGBB.
struct ELEMENT_TEXT_PROPS
{
    QString m_alignment; // "Left", "Center", "Right"
    uint32_t m_foreColor = 0;
    QString m_drawMode; // "Normal", "Transparent", "Reverse"
    QString m_fontName; // the font-list entry the text uses; "" without one
    uint8_t m_numberOfLines = 0;
    int m_numberChars = 0;
    QString m_orientation;
    bool m_static = false;
    QString m_text;
    bool m_scroll = false;
    uint32_t m_backColor = 0;
    int m_scrollOffset = 0;
    QString m_fillMode;
};

struct ELEMENT_FILL_PROPS
{
    bool m_dynAlpha = false;
    uint8_t m_globalAlpha = 0;
    uint32_t m_color = 0;
    QString m_fillMode;
};

struct ELEMENT_IMAGE_PROPS
{
    CTrackRect m_clip;
    bool m_dynamicXY = false;
    uint8_t m_globalAlpha = 0;
    QString m_compression;
    uint8_t m_index = 0;
    QString m_mode;
    QString m_imageType;
    QString m_path; // as stored; the picture held is the one loaded from it
};

struct ELEMENT_CONTAINER_PROPS
{
    uint8_t m_widgetIndex = 0;
    QString m_widgetAlignment;
    int m_interElementSpace = 0;
};

// The block the painter reads is chosen by the image's type; the others stay as initialised.
struct ELEMENT_PROPS
{
    ELEMENT_TEXT_PROPS text;
    ELEMENT_FILL_PROPS fill;
    ELEMENT_IMAGE_PROPS image;
    ELEMENT_CONTAINER_PROPS container;
};

class CElementImage : public CKitImage
{
public:
    CElementImage() { InitElementFields(); }
    ~CElementImage() override;

    // Every element field back to its initial state, the tracker removed.
    void InitElementFields();
    // The picture and every layer freed, and the tracker.
    void Destroy();

    // The kit's layer operations, typed: every layer of an element image is one.
    CElementImage* GetElementLayer(int index) const { return static_cast<CElementImage*>(GetLayer(index)); }
    CElementImage* AppendElementLayer() { return static_cast<CElementImage*>(AppendLayer()); }
    CElementImage* GetElementParent() const { return static_cast<CElementImage*>(GetParent()); }

    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    QString m_name;
    QString m_type; // "text", "fill_rect", "image", "container", "page", "prio_screens"
    std::unique_ptr<CRectTracker> m_tracker;
    CTrackRect m_rect; // in canvas pixels; painting and hit tests use it
    ELEMENT_PROPS m_props;

protected:
    std::unique_ptr<CKitImage> CreateLayer() const override { return std::make_unique<CElementImage>(); }
};

// Style bits of a tracker: those cleared on every tracker of a scene, and those the selected
// element's tracker gains (a dotted frame with handles outside it).
constexpr unsigned kTrackerClearedStyles = CRectTracker::solidLine | CRectTracker::dottedLine
    | CRectTracker::resizeInside | CRectTracker::resizeOutside | CRectTracker::hatchInside;
constexpr unsigned kTrackerSelectedStyles = CRectTracker::dottedLine | CRectTracker::resizeOutside;

// A scene path of this many images or more is not taken.
constexpr int kMaxScenePathImages = 400;
// Levels of layers a built scene holds below the element it starts from: with the run scene's
// root above a page, every path of a scene stays shorter than kMaxScenePathImages.
constexpr int kMaxSceneDepth = kMaxScenePathImages - 3;

// The topmost image whose tracker is hit at point: layers from the last to the first, each
// recursively, before the image itself. Null when none.
CElementImage* HitTestScene(CElementImage* image, QPoint point);
// Marks selected (its tracker gains the selected styles) and clears every other tracker of
// the scene; nothing when selected is null.
void SetTrackerStyles(CElementImage* scene, const CElementImage* selected);
// The image reached from root by the (type, name) pairs of path, the first pair being the
// root's own; null when a pair is not found.
CElementImage* FindByPath(CElementImage* root, const QStringList& path);
// (type, name) pairs from the scene's root down to image; empty for a chain of
// kMaxScenePathImages images or more.
QStringList GetImagePath(const CElementImage* image);
// The image and its layers, recursively, whose type and name are these, in that order.
void CollectMatching(CElementImage* image, const QString& type, const QString& name, QList<CElementImage*>& found);
