#include "platform/FileWrite.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString FirstLine(const QString& message)
{
    const qsizetype end = message.indexOf(QLatin1Char('\n'));
    return (end < 0 ? message : message.left(end)).trimmed();
}

CWriteFailure SystemFailure(int savedErrno)
{
    return {FirstLine(QString::fromLocal8Bit(std::strerror(savedErrno))), savedErrno};
}

} // namespace

// errno may be left over from elsewhere: it counts only when the message is its text.
CWriteFailure DescribeFileError(const QFileDevice& file, int savedErrno)
{
    const QString message = FirstLine(file.errorString());
    const QString systemText = savedErrno != 0 ? QString::fromLocal8Bit(std::strerror(savedErrno)) : QString();
    if (message == systemText)
        return {message, savedErrno};
    // A write cut short leaves the device with no text of its own; the system's tells why.
    if (!systemText.isEmpty() && (message.isEmpty() || message == QLatin1String("Unknown error")))
        return SystemFailure(savedErrno);
    return {message, int(file.error())};
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, CWriteFailure* failure)
{
    QSaveFile file(path);
    CWriteFailure why;
    // Each step runs with errno cleared, so that a failure's number is its own.
    const auto step = [&](auto&& action, bool systemCall = false) {
        errno = 0;
        if (action())
            return true;
        why = systemCall ? SystemFailure(errno) : DescribeFileError(file, errno);
        return false;
    };
    const bool ok = step([&] { return file.open(QIODevice::WriteOnly); })
        && step([&] { return file.write(bytes) == bytes.size(); })
        // The tail of the data waits in the device's buffer, and commit() renames the file
        // even when writing that tail fails: a full disk would leave a truncated file.
        && step([&] { return file.flush(); })
        // Some file systems report a lack of space only when the data goes to the disk.
        && step([&] { return ::fsync(file.handle()) == 0; }, true) && step([&] { return file.commit(); });
    if (!ok) {
        file.cancelWriting();
        if (failure)
            *failure = why;
    }
    return ok;
}
