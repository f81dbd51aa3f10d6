#pragma once
// Whole-file writes of every file the program makes (projects, generated code): through a
// temporary file that replaces the old one only once every byte is on the disk, so a failed
// write, a full disk included, leaves the old file as it was.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Why a write failed: the first line of the system's text and its error number, or the
// file device's error code when the system gave none.
struct CWriteFailure
{
    QString message;
    int code = 0;
};

// The failure of an operation on file; savedErrno is errno as the operation left it (cleared
// before it), which counts only when the device's message is the system's text for it.
CWriteFailure DescribeFileError(const QFileDevice& file, int savedErrno);

// True when all of bytes replaced the file at path; otherwise the old file is untouched and
// failure (when given) says why.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, CWriteFailure* failure = nullptr);
