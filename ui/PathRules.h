#pragma once
// Paths the grid's file and folder pickers store: relative to the project's folder when the
// picked path lies below it, so that a project moves with its images and folders.

#include <QString>

class CMoxDoc;

enum class PickedPathKind
{
    File,
    Folder
};

struct CProjectPath
{
    QString path; // what the row stores
    bool outside; // the picked path lies outside the project's folder
};

// projectFile: the project file's full path, empty for a project never saved. A path below
// the project's folder (whole path components, compared case-sensitively) becomes relative,
// with '/' separators; the folder itself, any other path, and every path of an unsaved
// project stay absolute. Only a path outside the folder of a saved project is "outside".
CProjectPath MakeProjectRelativePath(const QString& projectFile, const QString& picked);

// The folder a picker opens in for a row that holds stored (as the project stores it: relative
// to the project's folder, or absolute): the folder of the file a file row names, or the folder
// a folder row names, when it exists; else the project's folder. A file row that names a folder
// names no file. A project never saved has no folder: then the user's home folder, never the
// program's folder or the working folder.
QString PickerStartFolder(const CMoxDoc& doc, const QString& stored, PickedPathKind kind);

// The message for a picked path outside the project's folder.
QString OutsideProjectMessage(PickedPathKind kind);
