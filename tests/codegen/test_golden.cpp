// Every folder under fixtures/codegen is one case: project.xml (and its pictures) is generated
// into a temporary copy of the folder and each file of expected/ must come out byte for byte.
// expected/messages.txt, when present, lists the messages the run must show ("{folder}" stands
// for the output folder); without it the run must succeed. The files of earlier/, when present,
// are what an earlier run left in the output folder (a font header, for a case whose fonts are
// off): they lie there before the run. What the folder holds after a successful run is compiled
// as C99 against the stand-in engine header; after a refused run it holds what it held before.
// A new case is a new folder.
// With ZL_GOLDEN_KEEP set to a folder, each case's generated files are also copied to
// <folder>/<case>/, to be read before they become expected files.

#include "CodegenFixture.h"
#include "CompileCheck.h"
#include "GeneratedFilesCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>

#include <string>
#include <vector>

namespace {
const QString kExpected = QStringLiteral("expected");
const QString kEarlier = QStringLiteral("earlier");
const QString kMessagesFile = QStringLiteral("messages.txt");

std::vector<std::string> GoldenCases()
{
    std::vector<std::string> cases;
    const QDir root(QStringLiteral(ZL_FIXTURES_DIR "/codegen"));
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (QFileInfo::exists(root.filePath(name + QStringLiteral("/project.xml"))))
            cases.push_back(name.toStdString());
    }
    return cases;
}

// Copies the case's folder, without its expected files, so that generating writes nothing
// into the source tree; the files of earlier/ go to the folder itself.
bool CopyCase(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString relative = QDir(from).relativeFilePath(path);
        if (relative == kExpected || relative.startsWith(kExpected + QLatin1Char('/')) || relative == kEarlier)
            continue;
        if (relative.startsWith(kEarlier + QLatin1Char('/')))
            relative = relative.mid(kEarlier.size() + 1);
        const QString target = QDir(to).filePath(relative);
        const bool copied = it.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(path, target);
        if (!copied)
            return false;
    }
    return true;
}

QList<QByteArray> Lines(const QByteArray& bytes) { return bytes.split('\n'); }

// Empty when equal; else the first differing line of both, counted from 1.
std::string FirstDifference(const QByteArray& expected, const QByteArray& actual)
{
    if (expected == actual)
        return {};
    const QList<QByteArray> want = Lines(expected);
    const QList<QByteArray> got = Lines(actual);
    for (qsizetype i = 0; i < qMax(want.size(), got.size()); ++i) {
        const QByteArray w = i < want.size() ? want[i] : QByteArray("<end of file>");
        const QByteArray g = i < got.size() ? got[i] : QByteArray("<end of file>");
        if (w != g)
            return "line " + std::to_string(i + 1) + "\n  expected: " + w.toStdString()
                + "\n  actual:   " + g.toStdString();
    }
    return "same lines, different bytes";
}

void KeepGenerated(const QString& from, const QString& caseName)
{
    const QString keep = qEnvironmentVariable("ZL_GOLDEN_KEEP");
    if (keep.isEmpty())
        return;
    const QDir target(keep + QLatin1Char('/') + caseName);
    target.mkpath(QStringLiteral("."));
    for (const QString& file : QDir(from).entryList({QStringLiteral("hmi_*")}, QDir::Files)) {
        QFile::remove(target.filePath(file));
        QFile::copy(QDir(from).filePath(file), target.filePath(file));
    }
}

// The generated files a folder holds, with their bytes.
QHash<QString, QByteArray> GeneratedFiles(const QString& folder)
{
    QHash<QString, QByteArray> files;
    for (const QString& file :
         QDir(folder).entryList({QStringLiteral("hmi_*.h"), QStringLiteral("hmi_*.dac")}, QDir::Files))
        files.insert(file, ReadBytes(QDir(folder).filePath(file)));
    return files;
}

// One case: generates into a fresh copy and compares every expected file.
void CheckCase(const QString& caseName)
{
    CRecordingMessageSink sink;
    SetMessageSink(&sink);
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = temp.path() + QLatin1Char('/');
    const QString source = CodegenFixture(caseName);
    ASSERT_TRUE(CopyCase(source, temp.path()));
    const QHash<QString, QByteArray> before = GeneratedFiles(temp.path());
    CMoxDoc doc;
    doc.SetTemplateFolder(QStringLiteral(ZL_DATA_DIR));
    ASSERT_TRUE(doc.OnOpenDocument(temp.filePath(QStringLiteral("project.xml"))));
    CCodeGenerator generator;
    const bool ok = generator.OnGenerateCode(doc);
    SetMessageSink(nullptr);
    KeepGenerated(temp.path(), caseName);
    // Every file a successful run leaves must build, not only those the case compares; a refused
    // run writes nothing at all.
    if (ok) {
        EXPECT_EQ(CompileErrors(temp.path()).toStdString(), "");
        // What an engine reads must agree with itself: groups, counts, sums and table rows.
        EXPECT_EQ(GeneratedFileFaults(temp.path()).join(QLatin1Char('\n')).toStdString(), "");
    } else {
        EXPECT_EQ(GeneratedFiles(temp.path()), before);
    }

    const QDir expected(source + QLatin1Char('/') + kExpected);
    const QString messagesPath = expected.filePath(kMessagesFile);
    if (QFileInfo::exists(messagesPath)) {
        QString want = QString::fromUtf8(ReadBytes(messagesPath)).trimmed();
        want.replace(QStringLiteral("{folder}"), folder);
        EXPECT_EQ(sink.messages.join(QLatin1Char('\n')).toStdString(), want.toStdString());
    } else {
        EXPECT_TRUE(ok) << sink.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sink.messages, QStringList{QStringLiteral("Generate C Code at ") + folder});
    }

    for (const QString& file : expected.entryList(QDir::Files, QDir::Name)) {
        if (file == kMessagesFile)
            continue;
        const QString generated = temp.filePath(file);
        EXPECT_TRUE(QFileInfo::exists(generated)) << file.toStdString() << " was not written";
        EXPECT_EQ(FirstDifference(ReadBytes(expected.filePath(file)), ReadBytes(generated)), "")
            << "in " << file.toStdString();
    }
}
} // namespace

// One test over all case folders, so that a new folder needs no rebuild to be run.
TEST(Golden, GeneratedFilesMatchExpected)
{
    SetAnsiCodePage(1252);
    const std::vector<std::string> cases = GoldenCases();
    EXPECT_FALSE(cases.empty());
    for (const std::string& caseName : cases) {
        SCOPED_TRACE("case " + caseName);
        CheckCase(QString::fromStdString(caseName));
    }
}
