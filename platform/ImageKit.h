#pragma once
// A picture read from a file, as the generator and the preview need it: its size, the colour
// of each pixel (rows counted from the top) and a QImage to paint. An image also holds layers,
// child images it owns, which the preview uses as the children of a scene.
//
// Pictures are decoded by GraphicsMagick (BMP, JPEG, TIFF, TGA, PNG, ICO, PCX, WMF, Sun raster,
// MNG, GIF, PNM) and OpenJPEG (JPEG 2000). The file is read here and handed over as bytes, so
// its name never selects a decoder: the format comes from the content, or, for the formats
// that have no signature (TGA, ICO), from the file's extension. Anything else is refused. The
// size a picture declares is read from its header before any pixel is decoded: a picture larger
// than the limits below is refused at once, since a file of a few hundred bytes can declare one
// that takes seconds and gigabytes to decode.

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Limits of a picture that loads: pictures are shown on small displays, so these are far
// above any real one and keep a load within a second and a few hundred megabytes.
constexpr int32_t kMaxImageSide = 8192;
constexpr int64_t kMaxImagePixels = int64_t(2048) * 2048;
constexpr int64_t kMaxImageMemory = int64_t(128) << 20;  // decoder working memory, bytes
constexpr int64_t kMaxImageFileSize = int64_t(64) << 20; // bytes read from one file

class CKitImage
{
public:
    CKitImage() = default;
    virtual ~CKitImage();
    CKitImage(const CKitImage&) = delete;
    CKitImage& operator=(const CKitImage&) = delete;

    // Reads the picture in path (its first frame for animations and multi-page files),
    // replacing the one held; false, with no picture held, when it cannot be read.
    bool Load(const QString& path);
    // The same from bytes already in memory; fileName only serves formats without a signature
    // and the error text.
    bool LoadFromMemory(const QByteArray& data, const QString& fileName);
    // Why the last load failed, for the user, naming the file: set when the file or the
    // picture it declares is over the limits; empty otherwise.
    const QString& GetLoadError() const { return m_loadError; }
    // Holds pixels (of any format) as if loaded; the layers stay.
    void SetPicture(const QImage& pixels, const QString& loadError = QString());

    bool IsValid() const { return !m_pixels.isNull(); }
    int32_t GetWidth() const { return m_pixels.width(); }
    int32_t GetHeight() const { return m_pixels.height(); }
    // The stored colour of pixel (x, y), rows counted from the top, without alpha and not
    // premultiplied (alpha reads 255); 0 outside the picture.
    QRgb GetPixelColor(int32_t x, int32_t y) const;
    // The picture with its alpha channel, for painting; a null image when none is held.
    QImage ToQImage() const { return m_pixels; }
    // Frees the picture and every layer.
    void Destroy();

    // Layers: child images owned by this one, in order.
    int32_t GetNumLayers() const { return static_cast<int32_t>(m_layers.size()); }
    // nullptr for an index out of range.
    CKitImage* GetLayer(int32_t index) const;
    CKitImage* GetLastLayer() const { return m_layers.empty() ? nullptr : m_layers.back().get(); }
    // Appends a new empty layer (of the kind CreateLayer makes) and returns it.
    CKitImage* AppendLayer();
    void DeleteAllLayers() { m_layers.clear(); }
    // The image this one is a layer of; nullptr for a root image.
    CKitImage* GetParent() const { return m_parent; }

protected:
    // Makes the object a new layer is; classes that widen the image make their own kind.
    virtual std::unique_ptr<CKitImage> CreateLayer() const { return std::make_unique<CKitImage>(); }

private:
    QImage m_pixels; // ARGB32, not premultiplied
    QString m_loadError;
    std::vector<std::unique_ptr<CKitImage>> m_layers;
    CKitImage* m_parent = nullptr;
};
