#include "platform/FileAccess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool Touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

TEST(FileAccess, UnreadableFileReasonTakesTheSystemsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(Touch(dir.filePath("file.xml")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_TRUE(QFile::link(dir.filePath("loop"), dir.filePath("loop")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    struct Case
    {
        QString path, why;
    };
    std::vector<Case> cases = {
        {dir.filePath("file.xml"), ""},
        {dir.filePath("missing.xml"), "does not exist"},
        {dir.filePath("missing/file.xml"), "does not exist"},
        // A path that goes on through a file names nothing either.
        {dir.filePath("file.xml/file.xml"), "does not exist"},
        {dir.filePath("folder"), "is a folder"},
        {dir.filePath("loop"), "cannot be reached: its path is a loop of symbolic links"},
        // Neither is read: a pipe nobody writes would never end.
        {dir.filePath("pipe"), "is not a regular file"},
        {"/dev/null", "is not a regular file"},
    };
    // Root passes every permission.
    if (::geteuid() != 0) {
        ASSERT_TRUE(Touch(dir.filePath("locked.xml")));
        ASSERT_TRUE(QFile::setPermissions(dir.filePath("locked.xml"), QFileDevice::WriteOwner));
        ASSERT_TRUE(QDir(dir.path()).mkdir("shut"));
        ASSERT_TRUE(Touch(dir.filePath("shut/file.xml")));
        // The folder can be listed but not entered.
        ASSERT_TRUE(QFile::setPermissions(dir.filePath("shut"), QFileDevice::ReadOwner));
        cases.push_back({dir.filePath("locked.xml"), "cannot be read"});
        cases.push_back(
            {dir.filePath("shut/file.xml"), "cannot be reached: permission to enter a folder on its path is denied"});
    }
    for (const Case& c : cases)
        EXPECT_EQ(UnreadableFileReason(c.path), c.why) << c.path.toStdString();
    // The folder opens again so that the temporary folder can be removed.
    QFile::setPermissions(dir.filePath("shut"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Reasons without words of our own take the system's, lower-cased to follow the colon.
TEST(FileAccess, UnreadableFileReasonFallsBackOnTheSystemsWords)
{
    const QString why = UnreadableFileReason(QDir::tempPath() + '/' + QString(5000, 'n'));
    const QString prefix = QStringLiteral("cannot be reached: ");
    ASSERT_TRUE(why.startsWith(prefix)) << why.toStdString();
    const QString words = why.mid(prefix.size());
    ASSERT_FALSE(words.isEmpty());
    EXPECT_TRUE(words[0].isLower() || !words[0].isLetter()) << why.toStdString();
}

} // namespace
