/*
 * Keeps the recent-file list as absolute paths, newest first and at most m_size long, and loads
 * and saves it under one settings group with one key per slot.
 */
#include "ui/RecentFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kSection = QStringLiteral("Recent File List");

// Keys count from 1: index 0 gives File1, index 3 gives File4.
QString KeyOf(int index) { return QStringLiteral("File%1").arg(index + 1); }

} // namespace

CRecentFileList::CRecentFileList(int size) : m_size(size) {}

void CRecentFileList::ReadList()
{
    m_files.clear();
    QSettings settings;
    settings.beginGroup(kSection);
    for (int i = 0; i < m_size; ++i) {
        const QString path = settings.value(KeyOf(i)).toString();
        // Empty or missing slots are skipped, so entries after a gap move up and positions in
        // m_files need not match key numbers.
        if (!path.isEmpty())
            m_files << path;
    }
}

void CRecentFileList::WriteList() const
{
    QSettings settings;
    settings.beginGroup(kSection);
    for (int i = 0; i < m_size; ++i) {
        // Slots past the list's end are removed, so a shorter list leaves no stale keys from a
        // longer one.
        if (i < m_files.size())
            settings.setValue(KeyOf(i), m_files[i]);
        else
            settings.remove(KeyOf(i));
    }
}

void CRecentFileList::Add(const QString& path)
{
    const QString full = QFileInfo(path).absoluteFilePath();
    m_files.removeAll(full);
    m_files.prepend(full);
    while (m_files.size() > m_size)
        m_files.removeLast();
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_files.size())
        m_files.removeAt(index);
}

QString CRecentFileList::MenuText(int index) const
{
    QString path = QDir::toNativeSeparators(m_files.value(index));
    // A path's ampersands are doubled so the menu shows them; the leading &1 makes the digit the
    // entry's mnemonic.
    path.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(path);
}
