/*
 * Checks that WriteWholeFile replaces a file's contents whole and leaves no other file in its
 * folder. On failure it must keep the old contents and fill CWriteFailure with the error number
 * and the system's message.
 */
#include "platform/FileWrite.h"

#include "FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    // An unreadable file yields a marker no test writes, so a comparison fails visibly instead of
    // matching empty contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(FileWrite, ReplacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    Write(path, QByteArray(50000, 'o'));
    CWriteFailure failure;
    ASSERT_TRUE(WriteWholeFile(path, "new", &failure));
    EXPECT_EQ(Read(path), "new");
    EXPECT_TRUE(failure.message.isEmpty());
    ASSERT_TRUE(WriteWholeFile(path, QByteArray()));
    EXPECT_EQ(Read(path), "");
    // Only a.xml remains, hidden entries included, so nothing written on the way is left beside
    // the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.xml"});
}

// A file system that runs out of room: the data that waits in the device's buffer (up to
// 16 KB) fails only when it is flushed, and such a failure must not replace the old file.
TEST(FileWrite, WriteThatRunsOutOfRoomKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("project.xml");
    const QByteArray old = "<a>old</a>";
    // All three sizes exceed 4096 bytes and lie below, at and above 16 KB, so the failure may come
    // while writing or only when the buffer is flushed.
    for (const qsizetype size : {qsizetype(10901), qsizetype(16384), qsizetype(40000)}) {
        Write(path, old);
        CWriteFailure failure;
        bool written = true;
        {
            CFileSizeLimit limit(4096);
            ASSERT_TRUE(limit.IsSet());
            written = WriteWholeFile(path, QByteArray(size, 'n'), &failure);
        }
        EXPECT_FALSE(written) << size;
        EXPECT_EQ(Read(path), old) << size;
        EXPECT_EQ(failure.code, EFBIG) << size;
        EXPECT_EQ(failure.message, "File too large") << size;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"project.xml"}) << size;
    }
}

TEST(FileWrite, MissingFolderIsReported)
{
    QTemporaryDir dir;
    CWriteFailure failure;
    EXPECT_FALSE(WriteWholeFile(dir.filePath("no/such/a.xml"), "x", &failure));
    EXPECT_FALSE(failure.message.isEmpty());
    EXPECT_NE(failure.code, 0);
}

} // namespace
