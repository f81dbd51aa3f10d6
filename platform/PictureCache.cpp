#include "platform/PictureCache.h"

#include <QFile>
#include <QMutexLocker>

#include <sys/stat.h>

#include <algorithm>

CPictureCache::CPictureCache(qsizetype maxBytes) : m_entries(maxBytes) {}

CPictureCache& CPictureCache::Shared()
{
    static CPictureCache cache;
    return cache;
}

bool CPictureCache::Load(const QString& path, CKitImage& image)
{
    // One stat call, with no time-zone work: a scene asks this for every picture it shows.
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        image.SetPicture(QImage());
        return false;
    }
    const qint64 fileSize = info.st_size;
    const qint64 modified = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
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
