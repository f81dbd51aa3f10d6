#include "platform/PictureCache.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

CPictureCache::CPictureCache(qsizetype maxBytes) : m_entries(maxBytes) {}

CPictureCache& CPictureCache::Shared()
{
    static CPictureCache cache;
    return cache;
}

bool CPictureCache::Load(const QString& path, CKitImage& image)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        image.SetPicture(QImage());
        return false;
    }
    const qint64 fileSize = info.size();
    const QDateTime modified = info.lastModified();
    QMutexLocker lock(&m_mutex);
    if (const CEntry* entry = m_entries.object(path);
        entry && entry->fileSize == fileSize && entry->modified == modified) {
        image.SetPicture(entry->pixels, entry->loadError);
        return image.IsValid();
    }
    ++m_decodes;
    const bool loaded = image.Load(path);
    auto entry = std::make_unique<CEntry>(CEntry{fileSize, modified, image.ToQImage(), image.GetLoadError()});
    // A picture larger than the whole cache is not kept; QCache deletes what it refuses.
    const qsizetype cost = std::max<qsizetype>(1, entry->pixels.sizeInBytes());
    m_entries.insert(path, entry.release(), cost);
    return loaded;
}

void CPictureCache::Clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}
