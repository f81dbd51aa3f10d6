#pragma once
// Decoded pictures kept for reuse: the preview builds its scenes again on every edit and run
// step, and decoding each picture each time would cost far more than the rest of a scene.
// An entry is keyed by the file's path, size and modification time, so a file changed on disk
// is read again. Bounded by the bytes of the pictures held; the least recently used go first.

#include "platform/ImageKit.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>

class CPictureCache
{
public:
    explicit CPictureCache(qsizetype maxBytes = kDefaultMaxBytes);

    // The one cache the scenes of the program share.
    static CPictureCache& Shared();

    // Puts the picture of path into image as CKitImage::Load reads it, decoding the file only
    // when no picture of its present size and modification time is held. False, with no
    // picture in image, when it cannot be read; a failure is kept as well, so a bad file is
    // not decoded again until it changes.
    bool Load(const QString& path, CKitImage& image);
    void Clear();

    // Files decoded so far, for the callers that check the cache is used.
    int DecodeCount() const { return m_decodes; }

    static constexpr qsizetype kDefaultMaxBytes = qsizetype(256) << 20;

private:
    struct CEntry
    {
        qint64 fileSize = 0;
        qint64 modified = 0; // nanoseconds since the epoch
        QImage pixels;
        QString loadError;
    };

    QMutex m_mutex;
    QCache<QString, CEntry> m_entries;
    int m_decodes = 0;
};
