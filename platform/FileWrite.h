#pragma once
// Whole-file writes of every file the program makes (projects, generated code): through a
// temporary file that replaces the old one only once every byte is on the disk, so a failed
// write, a full disk included, leaves the old file as it was.

#include <QByteArray>
#include <QFileDevice>
#include <QList>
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

// One file of a set that is written together.
struct CWholeFile
{
    QString path;
    QByteArray bytes;
};

// Writes every file of the set to a temporary beside it and puts them in place, in order, only
// once all of them are on the disk: a write that fails (a full disk included) leaves every old
// file as it was. False, with the index of the file that failed in failedIndex and the reason in
// failure (each when given), when a file could not be written; a file that then could not be put
// in place leaves the ones before it replaced.
bool WriteWholeFiles(const QList<CWholeFile>& files, CWriteFailure* failure = nullptr,
                     qsizetype* failedIndex = nullptr);
