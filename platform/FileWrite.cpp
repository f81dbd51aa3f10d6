#include "platform/FileWrite.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>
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

namespace {

// One file of a set on its way to the disk; errors are read with errno cleared before each
// step, so that a failure's number is its own.
class CStagedFile
{
public:
    explicit CStagedFile(const QString& path) : m_file(path) {}

    // Every byte in the temporary and on the disk, nothing yet in place.
    bool Stage(const QByteArray& bytes)
    {
        return Step([&] { return m_file.open(QIODevice::WriteOnly); })
            && Step([&] { return m_file.write(bytes) == bytes.size(); })
            // The tail of the data waits in the device's buffer, and commit() renames the file
            // even when writing that tail fails: a full disk would leave a truncated file.
            && Step([&] { return m_file.flush(); })
            // Some file systems report a lack of space only when the data goes to the disk.
            && Step([&] { return ::fsync(m_file.handle()) == 0; }, true);
    }
    bool PutInPlace()
    {
        return Step([&] { return m_file.commit(); });
    }
    void Cancel() { m_file.cancelWriting(); }
    const CWriteFailure& Failure() const { return m_failure; }

private:
    template <typename Action> bool Step(Action&& action, bool systemCall = false)
    {
        errno = 0;
        if (action())
            return true;
        m_failure = systemCall ? SystemFailure(errno) : DescribeFileError(m_file, errno);
        return false;
    }

    QSaveFile m_file;
    CWriteFailure m_failure;
};

} // namespace

bool WriteWholeFile(const QString& path, const QByteArray& bytes, CWriteFailure* failure)
{
    return WriteWholeFiles({{path, bytes}}, failure);
}

bool WriteWholeFiles(const QList<CWholeFile>& files, CWriteFailure* failure, qsizetype* failedIndex)
{
    std::vector<std::unique_ptr<CStagedFile>> staged;
    staged.reserve(size_t(files.size()));
    const auto fail = [&](qsizetype index) {
        if (failure)
            *failure = staged[size_t(index)]->Failure();
        if (failedIndex)
            *failedIndex = index;
        for (const auto& file : staged)
            file->Cancel();
        return false;
    };
    for (qsizetype i = 0; i < files.size(); ++i) {
        staged.push_back(std::make_unique<CStagedFile>(files[i].path));
        if (!staged.back()->Stage(files[i].bytes))
            return fail(i);
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!staged[size_t(i)]->PutInPlace())
            return fail(i);
    }
    return true;
}
