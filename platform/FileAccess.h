#pragma once
// Why a file cannot be reached or read, in the system's terms, for messages that name the file.

#include <QString>

// Why the system cannot reach or read file, from its own error number, phrased to follow the
// file's name or "it" ("does not exist", "is a folder", "cannot be read", ...); "" when it can
// read it. Never blocks: a pipe or device is refused as not a regular file without being read.
QString UnreadableFileReason(const QString& file);
