#pragma once
// The recent-file list of the File menu, kept in the program's settings.

#include <QString>
#include <QStringList>

class CRecentFileList
{
public:
    explicit CRecentFileList(int size);

    void ReadList();
    void WriteList() const;
    // Puts path first, dropping an older entry of the same file and the oldest beyond size.
    void Add(const QString& path);
    void Remove(int index);
    const QStringList& Files() const { return m_files; }
    int Size() const { return m_size; }
    // The menu text of entry index: "&1 " and the path.
    QString MenuText(int index) const;

private:
    int m_size;
    QStringList m_files;
};
