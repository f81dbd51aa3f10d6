#include "platform/FileAccess.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The system's text for an error number, to follow a colon.
QString SystemErrorText(int error)
{
    QString text = QString::fromLocal8Bit(std::strerror(error)).trimmed();
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}
} // namespace

QString UnreadableFileReason(const QString& file)
{
    const QByteArray encoded = QFile::encodeName(file);
    struct stat info = {};
    if (::stat(encoded.constData(), &info) != 0) {
        const int error = errno;
        switch (error) {
        case ENOENT:
        case ENOTDIR: return QStringLiteral("does not exist");
        case EACCES: return QStringLiteral("cannot be reached: permission to enter a folder on its path is denied");
        case ELOOP: return QStringLiteral("cannot be reached: its path is a loop of symbolic links");
        default: return QStringLiteral("cannot be reached: ") + SystemErrorText(error);
        }
    }
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("is a folder");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("is not a regular file");
    // Non-blocking, in case a pipe took the file's place since the stat.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return error == EACCES || error == EPERM ? QStringLiteral("cannot be read")
                                                 : QStringLiteral("cannot be read: ") + SystemErrorText(error);
    }
    ::close(fd);
    return QString();
}
