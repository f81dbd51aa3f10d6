#include "ui/PathRules.h"

#include "model/MoxDoc.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct COutsideMessage
{
    PickedPathKind kind;
    const char* text;
};

constexpr COutsideMessage kOutsideMessages[] = {
    {PickedPathKind::File, "Please keep the image at subdirectory with project directory."},
    {PickedPathKind::Folder, "Please keep the direction at subdirectory with project directory."},
};

// "/a/b/" style: the folder with exactly one trailing separator, so that a prefix test
// compares whole components ("/a/proj/" is not a prefix of "/a/proj2/x").
QString FolderWithSeparator(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

} // namespace

CProjectPath MakeProjectRelativePath(const QString& projectFile, const QString& picked)
{
    if (projectFile.isEmpty())
        return {picked, false};
    const QString folder = QFileInfo(QDir::fromNativeSeparators(projectFile)).absolutePath();
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(picked));
    if (path == folder)
        return {picked, false};
    const QString prefix = FolderWithSeparator(folder);
    if (!path.startsWith(prefix, Qt::CaseSensitive))
        return {picked, true};
    return {path.mid(prefix.size()), false};
}

QString PickerStartFolder(const CMoxDoc& doc, const QString& stored, PickedPathKind kind)
{
    const auto existing = [](const QString& folder) { return !folder.isEmpty() && QFileInfo(folder).isDir(); };
    const QString path = stored.isEmpty() ? QString() : doc.ResolveProjectPath(stored);
    if (kind == PickedPathKind::Folder) {
        if (existing(path))
            return path;
    } else if (!path.isEmpty() && !stored.endsWith(u'/') && !stored.endsWith(u'\\') && !QFileInfo(path).isDir()) {
        // A file row naming a folder names no file yet: a new image starts with the program's
        // folder there, which is no place to look for the project's pictures.
        const QString folder = QFileInfo(path).path();
        if (existing(folder))
            return folder;
    }
    const QString& projectFile = doc.GetPathName();
    const QString projectFolder = projectFile.isEmpty() ? QString() : QFileInfo(projectFile).absolutePath();
    return existing(projectFolder) ? projectFolder : QDir::homePath();
}

QString OutsideProjectMessage(PickedPathKind kind)
{
    for (const COutsideMessage& message : kOutsideMessages) {
        if (message.kind == kind)
            return QString::fromLatin1(message.text);
    }
    return {};
}
