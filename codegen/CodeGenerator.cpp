#include "codegen/CodeGenerator.h"

#include "codegen/ActionData.h"
#include "codegen/ApplicationData.h"
#include "codegen/ElementIdHeader.h"
#include "codegen/FontWriter.h"
#include "codegen/GenContext.h"
#include "codegen/GeneratedNames.h"
#include "codegen/LinkChecks.h"
#include "codegen/SetActionChecks.h"
#include "codegen/TextFormat.h"
#include "codegen/ValueSafety.h"
#include "model/ValueHelpers.h"
#include "platform/CodePage.h"
#include "platform/FileWrite.h"
#include "platform/MessageSink.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace {
QString ProjectSetting(CMoxDoc& doc, const QString& key)
{
    return doc.GetElementProperty(QStringLiteral("proj"), QStringLiteral("proj"), key, QStringLiteral("value"));
}

// One generated file: its name, its whole text and whether its body writer found no problem.
struct GeneratedFile
{
    QString fileName;
    QString text;
    bool bodyOk = false;
};

GeneratedFile BuildElementIdHeader(CElementIdWriter& writer)
{
    GeneratedFile file{QStringLiteral("hmi_element_id.h"), QString()};
    WriteHeaderGuard(QLatin1StringView(kElementIdGuard), file.text);
    WriteExternBlock(file.text);
    file.text += kCrlf;
    file.bodyOk = writer.WriteElementIdHeader(file.text);
    file.text += QStringLiteral("#undef ") + QLatin1StringView(kExternMacro) + kCrlf + QStringLiteral("#endif") + kCrlf;
    return file;
}

GeneratedFile BuildActionData(const CGenContext& context)
{
    GeneratedFile file{QStringLiteral("hmi_action_data.dac"), QString()};
    WriteHeaderGuard(QLatin1StringView(kActionDataGuard), file.text);
    file.bodyOk = CActionDataWriter(context).WriteActionData(file.text);
    file.text += QStringLiteral("#endif") + kCrlf;
    return file;
}

GeneratedFile BuildApplicationData(const CGenContext& context)
{
    GeneratedFile file{QStringLiteral("hmi_application_data.dac"), QString()};
    WriteHeaderGuard(QLatin1StringView(kApplicationDataGuard), file.text);
    file.text += kCrlf;
    file.bodyOk = CApplicationDataWriter(context).WriteApplicationData(file.text);
    file.text += QStringLiteral("#endif") + kCrlf;
    return file;
}

GeneratedFile BuildFontHeader(const CGenContext& context)
{
    GeneratedFile file{QStringLiteral("hmi_res_font.h"), QString()};
    file.bodyOk = CFontWriter(context).WriteFontHeader(file.text);
    file.text += kCrlf;
    return file;
}

GeneratedFile BuildFontData(const CGenContext& context)
{
    GeneratedFile file{QStringLiteral("hmi_res_font.dac"), QString()};
    file.bodyOk = CFontWriter(context).WriteFontData(file.text);
    file.text += kCrlf;
    return file;
}

// Every body, so that one run shows every problem the writers find; false when any has one.
// The font files come when the font switch is on, and only after their checks passed: their
// writers would name the same faults again.
bool BuildBodies(const CGenContext& context, GeneratedFile elementIdHeader, bool fontFiles, QList<GeneratedFile>& files)
{
    files = {std::move(elementIdHeader), BuildActionData(context), BuildApplicationData(context)};
    if (fontFiles)
        files << BuildFontHeader(context) << BuildFontData(context);
    return std::all_of(files.cbegin(), files.cend(), [](const GeneratedFile& file) { return file.bodyOk; });
}

// Writes the files as one set: each is on the disk before any replaces its old one, so a
// failed write leaves the folder's older set whole. The failure names the file and the
// system's reason.
bool CommitFiles(const CGenContext& context, const QList<GeneratedFile>& files)
{
    QList<CWholeFile> encoded;
    for (const GeneratedFile& file : files) {
        const QString path = context.OutputDirectory() + file.fileName;
        QByteArray bytes;
        if (!EncodeText(file.text, bytes)) {
            context.Report(QStringLiteral("Cannot write the file \"%1\".").arg(QDir::toNativeSeparators(path)));
            return false;
        }
        encoded.append({path, bytes});
    }
    CWriteFailure failure;
    qsizetype failed = 0;
    if (WriteWholeFiles(encoded, &failure, &failed))
        return true;
    const QString reason = failure.message.isEmpty() ? QString() : QStringLiteral(": ") + failure.message;
    context.Report(
        QStringLiteral("Cannot write the file \"%1\"%2.").arg(QDir::toNativeSeparators(encoded[failed].path), reason));
    return false;
}

// The output folder must be known and exist; it is never created.
bool CheckOutputFolder(const CGenContext& context)
{
    const QString& folder = context.OutputDirectory();
    if (folder.isEmpty()) {
        const QString source = ProjectSetting(context.Doc(), QStringLiteral("source_path"));
        if (source.isEmpty()) {
            context.Report(QStringLiteral("The project has no source path and is not saved, so its output folder "
                                          "cannot be found: save the project first or give a full source path."));
            return false;
        }
        context.Report(QStringLiteral("The output folder of the source path \"%1\" cannot be found: save the project "
                                      "first or give a full path.")
                           .arg(source));
        return false;
    }
    if (!QFileInfo(folder).isDir()) {
        context.Report(
            QStringLiteral("The output folder \"%1\" does not exist.").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    return true;
}

// The element identifiers are 16-bit on the device, "HMI_NB_ELEMENTS" included.
bool CheckElementCount(const CGenContext& context, uint32_t count)
{
    constexpr uint32_t kMaxElementIds = 65535;
    if (count <= kMaxElementIds)
        return true;
    context.Report(
        QStringLiteral("The project has %1 element identifiers; the device's 16-bit element IDs hold at most "
                       "%2. Remove elements.")
            .arg(count)
            .arg(kMaxElementIds));
    return false;
}

// The checks of the project as a whole, which must all pass before any file is written, and
// which note each fault of an element so that the writers, which run after them in the same run,
// do not name it again. Each runs, so that one run shows every message. The clash and link
// checks read the element-ID header already built. fontsChecked: the font files' own checks
// passed.
bool RunPreWriteChecks(const CGenContext& context, const CElementIdWriter& header, bool fontSwitch, bool& fontsChecked)
{
    bool ok = CheckOutputFolder(context);
    ok = CheckIdentifierClashes(context, header.GetIdentifiers()) && ok;
    ok = CheckLinkedElements(context, header.GetIdentifiers()) && ok;
    ok = CheckValueSafety(context) && ok;
    ok = CheckSetTextLengths(context) && ok;
    ok = CheckElementCount(context, header.GetElementCount()) && ok;
    // Without a folder there is no header to read; that fault is named already.
    fontsChecked = fontSwitch ? CFontWriter(context).CheckFontsToGenerate()
                              : context.OutputDirectory().isEmpty() || CFontWriter(context).CheckFontsDeclared();
    return ok && fontsChecked;
}
} // namespace

bool CCodeGenerator::OnGenerateCode(CMoxDoc& doc)
{
    const QString folder = GetOutputDirectory(doc, ProjectSetting(doc, QStringLiteral("source_path")));
    const bool fontSwitch = ProjectSetting(doc, QStringLiteral("generate_font")) == QLatin1String("true");
    CGenContext context(doc, folder);
    context.KeepElementRecords();

    // The header is built once: the clash check needs its identifiers, the file its text. Every
    // check, and every body, comes before any file is written: a refused run leaves the
    // output folder as it was.
    CElementIdWriter elementIdWriter(context);
    GeneratedFile elementIdHeader = BuildElementIdHeader(elementIdWriter);
    QList<GeneratedFile> files;
    bool fontsChecked = false;
    const bool checked = RunPreWriteChecks(context, elementIdWriter, fontSwitch, fontsChecked);
    // The bodies are built whatever the checks found: the writers' own checks then name their
    // faults in the same run. Nothing unsound reaches the disk, as a refused run writes nothing.
    const bool built = BuildBodies(context, std::move(elementIdHeader), fontSwitch && fontsChecked, files);
    const bool ok = checked && built && CommitFiles(context, files);
    context.ReportHidden();

    ShowMessage(ok ? QStringLiteral("Generate C Code at ") + QDir::toNativeSeparators(folder)
                   : QStringLiteral("Generate failure!"));
    return ok;
}

QString CCodeGenerator::GetOutputDirectory(const CMoxDoc& doc, const QString& sourcePath)
{
    const QString& docPath = doc.GetPathName();
    const QString projectFolder = docPath.isEmpty() ? QString() : QFileInfo(docPath).absolutePath();
    QString source = sourcePath;
    source.replace(QLatin1Char('\\'), QLatin1Char('/'));

    QString folder;
    if (!QDir::isRelativePath(source))
        folder = source;
    else if (!projectFolder.isEmpty())
        folder = source.isEmpty() ? projectFolder : projectFolder + QLatin1Char('/') + source;
    if (folder.isEmpty())
        return QString();
    folder = QDir::cleanPath(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool EncodeText(const QString& text, QByteArray& bytes)
{
    if (text.size() > INT_MAX)
        return false;
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    const int length = int(text.size());
    const int needed = WideCharToMultiByte(CP_ACP, units, length, nullptr, 0, nullptr);
    if (needed < 0 || (needed == 0 && length > 0))
        return false;
    bytes = QByteArray(needed, Qt::Uninitialized);
    return WideCharToMultiByte(CP_ACP, units, length, bytes.data(), needed, nullptr) == needed;
}

bool WriteTextToDevice(QIODevice& device, const QString& text)
{
    QByteArray bytes;
    return EncodeText(text, bytes) && device.write(bytes) == bytes.size();
}

bool WriteTextFile(const QString& path, const QString& text, CWriteFailure* failure)
{
    QByteArray bytes;
    return !path.isEmpty() && EncodeText(text, bytes) && WriteWholeFile(path, bytes, failure);
}
