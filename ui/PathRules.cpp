#include "ui/PathRules.h"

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

QString OutsideProjectMessage(PickedPathKind kind)
{
    for (const COutsideMessage& message : kOutsideMessages) {
        if (message.kind == kind)
            return QString::fromLatin1(message.text);
    }
    return {};
}
