/*
 * Tests the code generator's command from the output-folder rules down to the bytes that land on
 * disk. The CodegenTest fixture supplies a document, a generator and a sink that collects every
 * message. Each run either writes the three main files, plus the two font files when generate_font
 * is exactly "true", or reports every problem found, ends with "Generate failure!" and leaves the
 * output folder as it was. Projects are built through CProjectBuilder or by editing the project
 * text as a hand edit would, and generated output is also compiled and checked. The file writers
 * are further tested alone against failing devices, blocked paths and a file size limit.
 */
#include "CodegenFixture.h"
#include "CompileCheck.h"

#include "FileSizeLimit.h"
#include "GeneratedFilesCheck.h"

#include "codegen/GenContext.h"
#include "codegen/TextFormat.h"
#include "model/ValueHelpers.h"

#include "ProjectBuilder.h"

#include <QBuffer>
#include <QDateTime>
#include <QTimeZone>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {
// A device that refuses every write, as a full disk does.
class CFailingDevice : public QIODevice
{
public:
    // The device is opened write-only when constructed, so writes reach writeData and fail there,
    // not for a closed device.
    CFailingDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // -1 is the QIODevice error result, so every write through this device reports failure.
    qint64 writeData(const char*, qint64) override { return -1; }
};

// The set every successful run writes; tests loop over it to check that all were written or none
// was touched.
const QStringList kMainFiles{"hmi_element_id.h", "hmi_action_data.dac", "hmi_application_data.dac"};
// Written only when the generate_font setting is exactly "true".
const QStringList kFontFiles{"hmi_res_font.h", "hmi_res_font.dac"};
} // namespace

// --- Output folder

TEST_F(CodegenTest, OutputFolderRules)
{
    // A fresh document whose path name each case then replaces.
    ASSERT_TRUE(doc.OnNewDocument());
    struct Case
    {
        QString docPath, source, folder;
    };
    // The folder always ends with a slash and uses forward slashes: backslashes are turned round,
    // doubled slashes merged and ".." resolved, so "/p/sub/" with "..\gen" gives "/p/gen/". An
    // empty source means the project's own folder, a relative one is taken from it, and an
    // absolute one stands alone.
    const Case cases[] = {
        {"/p/proj.xml", "", "/p/"},
        {"/p/proj.xml", "out", "/p/out/"},
        {"/p/proj.xml", "/abs/", "/abs/"},
        {"/p/proj.xml", "/abs//x/", "/abs/x/"},
        {"/p/sub/proj.xml", "..\\gen", "/p/gen/"},
        {"/p/proj.xml", "a\\b\\", "/p/a/b/"},
        {"", "/abs", "/abs/"},
        // A relative or empty path has nothing to stand on without a saved project: never the
        // program's folder or the current one.
        {"", "out", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        doc.SetPathName(c.docPath);
        EXPECT_EQ(CCodeGenerator::GetOutputDirectory(doc, c.source), c.folder)
            << c.docPath.toStdString() << " + " << c.source.toStdString();
    }
}

// --- Writing a file

TEST_F(CodegenTest, TextIsWrittenInTheAnsiCodePageWithQuestionMarksForTheRest)
{
    // Text is written in the ANSI code page, here 1252: é and € have bytes there, 0xE9 and 0x80,
    // while the CJK character and the lone surrogate each become '?'. "\r\n" is written as given.
    const QString path = temp.filePath("out.h");
    const QString text = QString::fromUtf16(u"caf\u00e9 \u20ac \u4e2d ") + QChar(0xD800) + QStringLiteral("x\r\n");
    ASSERT_TRUE(WriteTextFile(path, text));
    EXPECT_EQ(ReadBytes(path), QByteArray("caf\xe9 \x80 ? ?x\r\n"));

    // Under code page 1251 the Cyrillic letter has a byte but é does not, so é becomes '?'.
    SetAnsiCodePage(1251);
    ASSERT_TRUE(WriteTextFile(path, QString::fromUtf16(u"\u0416\u00e9")));
    EXPECT_EQ(ReadBytes(path), QByteArray("\xc6?"));
    // Restored so that later tests run under the code page the first check expects.
    SetAnsiCodePage(1252);
}

TEST_F(CodegenTest, FailedWritesAreReportedAndKeepTheOldFile)
{
    // WriteTextToDevice reports the device's failed write; an empty text writes nothing and still
    // succeeds.
    CFailingDevice device;
    EXPECT_FALSE(WriteTextToDevice(device, "text\r\n"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteTextToDevice(buffer, ""));
    EXPECT_TRUE(buffer.data().isEmpty());

    // An empty path is refused.
    EXPECT_FALSE(WriteTextFile("", "x"));

    // A parent that is a regular file refuses even root.
    ASSERT_TRUE(WriteBytes(temp.filePath("plain"), "old"));
    // The existing file "plain" cannot serve as a folder, so the write fails and leaves its bytes
    // alone.
    EXPECT_FALSE(WriteTextFile(temp.filePath("plain/new.h"), "x"));
    EXPECT_EQ(ReadBytes(temp.filePath("plain")), "old");

    // A folder standing where the file should go stays a folder.
    ASSERT_TRUE(QDir(temp.path()).mkdir("taken.h"));
    // The write fails and does not replace the folder.
    EXPECT_FALSE(WriteTextFile(temp.filePath("taken.h"), "x"));
    EXPECT_TRUE(QFileInfo(temp.filePath("taken.h")).isDir());
}

// --- The command

TEST_F(CodegenTest, GenerateWritesTheMainFilesAndNamesTheFolder)
{
    // The project is saved in the temporary folder, and the relative source path is taken from
    // there; the folder is made beforehand because a run does not create it, as
    // MissingOrUncomposableFolderFailsBeforeWriting shows.
    NewProjectInTemp();
    SetProjectSetting("source_path", "out");
    ASSERT_TRUE(QDir(temp.path()).mkdir("out"));
    ASSERT_TRUE(generator.OnGenerateCode(doc));
    // A successful run's only message names the absolute output folder, trailing slash included.
    EXPECT_EQ(sink.messages, QStringList{"Generate C Code at " + TempFolder() + "out/"});
    for (const QString& file : kMainFiles)
        EXPECT_TRUE(QFileInfo::exists(temp.filePath("out/" + file))) << file.toStdString();
    // generate_font is not set here, so neither font file is written.
    for (const QString& file : kFontFiles)
        EXPECT_FALSE(QFileInfo::exists(temp.filePath("out/" + file))) << file.toStdString();

    // Files use "\r\n" line ends; the header opens with its own guard, a tab after the define,
    // then the HMI_ENGINE_C check, and closes by undefining EXTERN.
    const QByteArray header = ReadBytes(temp.filePath("out/hmi_element_id.h"));
    EXPECT_TRUE(
        header.startsWith("#ifndef HMI_ELEMENT_ID_H\r\n#define HMI_ELEMENT_ID_H\t\r\n\r\n#ifndef HMI_ENGINE_C"));
    EXPECT_TRUE(header.endsWith("#undef EXTERN\r\n#endif\r\n"));
    EXPECT_TRUE(ReadBytes(temp.filePath("out/hmi_action_data.dac")).startsWith("#ifndef HMI_ACTION_DATA\r\n"));
    EXPECT_TRUE(ReadBytes(temp.filePath("out/hmi_application_data.dac")).endsWith("#endif\r\n"));
}

// Only the exact lower-case "true" writes the font files. The values run in this order because the
// font files appear only in the last pass: were "true" first, its files would still stand for the
// passes after it.
TEST_F(CodegenTest, FontFilesOnlyForTheExactSwitch)
{
    // A fixture project with fonts, saved under the temporary folder so that its output lands
    // there.
    ASSERT_TRUE(doc.OnOpenDocument(CodegenFixture("fonts_dejavu/project.xml")));
    doc.SetPathName(temp.filePath("project.xml"));
    for (const QString& value : QStringList{"True", "1", "", "true"}) {
        SetProjectSetting("generate_font", value);
        ASSERT_TRUE(generator.OnGenerateCode(doc));
        for (const QString& file : kFontFiles)
            EXPECT_EQ(QFileInfo::exists(temp.filePath(file)), value == "true") << value.toStdString();
    }
}

// With the font files off, the texts name fonts only the font header declares: the one an
// earlier run left in the output folder must declare each, or the run is refused.
TEST_F(CodegenTest, FontsOffNeedTheFontHeaderOfAnEarlierRun)
{
    // Builds a font header in the shape the generator writes, with the given HMI_ font defines in
    // its middle.
    const auto header = [](const QByteArray& defines) {
        return "#ifndef HMI_RES_FONT_H\r\n#define HMI_RES_FONT_H\t\r\n\r\n" + defines
            + "\r\nextern HMI_FONT_STR const DISPLAY_SEGMENT_ROM hmi_font_table[2];\r\n\r\n#endif\r\n";
    };
    struct Case
    {
        const char* what;
        QByteArray earlierHeader; // empty: none
        QStringList messages;     // empty: generates
    };
    // The messages name every font missing: both when there is no header, only f1 when the header
    // lacks it. The third header spaces its second define with blanks and a tab and still counts
    // as declaring HMI_F1.
    const Case cases[] = {
        {"an empty folder",
         {},
         {"The texts use the fonts \"f0\", \"f1\", but the output folder has no hmi_res_font.h to declare them. "
          "Tick \"Generate font\" to write the font files."}},
        {"a header without the second font",
         header("#define HMI_F0 (0)\r\n"),
         {"The texts use the font \"f1\", which the output folder's hmi_res_font.h does not declare. Tick "
          "\"Generate font\" to write the font files anew."}},
        {"a header of both fonts", header("#define HMI_F0 (0)\r\n#  define\tHMI_F1 (1)\r\n"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own output folder, so one case's header cannot reach the next.
        QTemporaryDir out;
        CProjectBuilder b(doc);
        ASSERT_TRUE(b.NewProject());
        doc.SetPathName(QDir(out.path()).filePath("project.xml"));
        // Each font is loaded as it is added, as the font page does, so texts can take it: t1
        // keeps the first font, while t2 and t3 ask for fontID 1.
        for (const char* font : {"f0", "f1"}) {
            b.Add("font", font);
            doc.LoadFonts(font);
        }
        b.Add("page", "main");
        b.Add("text", "t1");
        b.Add("text", "t2", {{"fontID", "1"}});
        b.Add("text", "t3", {{"fontID", "1"}, {"static_mode", "false"}});
        for (const char* text : {"t1", "t2", "t3"})
            b.Link("page", "main", "text", text);
        ASSERT_EQ(b.Failures(), QStringList());
        if (!c.earlierHeader.isEmpty()) {
            ASSERT_TRUE(WriteBytes(QDir(out.path()).filePath("hmi_res_font.h"), c.earlierHeader));
        }
        sink.messages.clear();
        const bool generated = generator.OnGenerateCode(doc);
        if (c.messages.isEmpty()) {
            EXPECT_TRUE(generated) << sink.messages.join('\n').toStdString();
            // When the run succeeds on the earlier header, the written files must compile against
            // it.
            EXPECT_EQ(CompileErrors(out.path()), QString());
            continue;
        }
        EXPECT_FALSE(generated);
        EXPECT_EQ(sink.messages, c.messages + QStringList{"Generate failure!"});
        // A refused run writes nothing: the folder holds only the header the case placed, if any.
        EXPECT_EQ(QDir(out.path()).entryList({"hmi_*"}),
                  c.earlierHeader.isEmpty() ? QStringList() : QStringList{"hmi_res_font.h"});
    }
}

// A fault the checks before the build find and one the writers find are named in one run.
TEST_F(CodegenTest, OneRunNamesACheckedFaultAndAWritersFault)
{
    NewProjectInTemp();
    SetProjectSetting("generate_font", "true");
    CProjectBuilder b(doc);
    b.Add("font", "f0");
    doc.LoadFonts("f0");
    b.Add("page", "main");
    b.Add("text", "t1");
    b.Link("page", "main", "text", "t1");
    // "time" is a C library function, so it is refused as a name C reserves.
    b.Add("set_action", "clock", {{"elem_type", "Call Function"}, {"call_function", "time"}});
    // t1 is a static text, so moving it is refused.
    b.Add("set_action", "move", {{"elem_type", "Set position"}, {"set_elem", "t1"}});
    ASSERT_EQ(b.Failures(), QStringList());
    // Both problems are listed in one run before the final failure message, and no file is
    // written.
    EXPECT_FALSE(generator.OnGenerateCode(doc));
    EXPECT_EQ(sink.messages,
              QStringList({"set_action clock call_function \"time\" is a name C reserves!",
                           "text t1 is static text! Can't execute Set position or Set position inc action.Please "
                           "check move action.",
                           "Generate failure!"}));
    EXPECT_TRUE(QDir(temp.path()).entryList({"hmi_*"}).isEmpty());
}

TEST_F(CodegenTest, MissingOrUncomposableFolderFailsBeforeWriting)
{
    NewProjectInTemp();
    SetProjectSetting("source_path", "missing");
    // The missing folder is reported and not created.
    EXPECT_FALSE(generator.OnGenerateCode(doc));
    EXPECT_EQ(sink.messages,
              QStringList({"The output folder \"" + TempFolder() + "missing/\" does not exist.", "Generate failure!"}));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("missing")));

    sink.messages.clear();
    // With no saved project a relative path has nothing to resolve against, so the run is refused
    // and its message quotes the path.
    doc.SetPathName("");
    SetProjectSetting("source_path", "rel");
    EXPECT_FALSE(generator.OnGenerateCode(doc));
    ASSERT_EQ(sink.messages.size(), 2);
    EXPECT_TRUE(sink.messages[0].contains("\"rel\""));
    EXPECT_EQ(sink.messages[1], "Generate failure!");

    // A new project, never saved and with no source path.
    sink.messages.clear();
    SetProjectSetting("source_path", "");
    EXPECT_FALSE(generator.OnGenerateCode(doc));
    EXPECT_EQ(sink.messages,
              QStringList({"The project has no source path and is not saved, so its output folder "
                           "cannot be found: save the project first or give a full source path.",
                           "Generate failure!"}));
    // Nothing was written beside the program either.
    EXPECT_TRUE(QDir(GetExeDirectory()).entryList({"hmi_*.h", "hmi_*.dac"}).isEmpty());
}

// A folder named hmi_action_data.dac blocks that file. The run then puts none of the set in place:
// hmi_element_id.h never appears, the old application data stays "old", and the font files are
// missing too.
TEST_F(CodegenTest, AFileThatCannotBeWrittenLeavesEveryOldFile)
{
    NewProjectInTemp();
    ASSERT_TRUE(WriteBytes(temp.filePath("hmi_application_data.dac"), "old"));
    ASSERT_TRUE(QDir(temp.path()).mkdir("hmi_action_data.dac"));
    SetProjectSetting("generate_font", "true");
    CProjectBuilder(doc).Add("font", "f0");
    doc.LoadFonts("f0");

    EXPECT_FALSE(generator.OnGenerateCode(doc));
    // The system's reason follows the path, as when a save fails.
    ASSERT_EQ(sink.messages.size(), 2);
    // The message is the path in quotes, a colon and the system's reason ending in a full stop;
    // the folder is escaped because it may hold characters a regular expression treats specially.
    EXPECT_TRUE(QRegularExpression("^Cannot write the file \"" + QRegularExpression::escape(TempFolder())
                                   + "hmi_action_data\\.dac\": .+\\.$")
                    .match(sink.messages[0])
                    .hasMatch())
        << sink.messages[0].toStdString();
    EXPECT_EQ(sink.messages[1], "Generate failure!");
    // The files before it in the set are not put in place either.
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("hmi_element_id.h")));
    EXPECT_EQ(ReadBytes(temp.filePath("hmi_application_data.dac")), "old");
    for (const QString& file : kFontFiles)
        EXPECT_FALSE(QFileInfo::exists(temp.filePath(file)));
}

// The old header must keep its bytes when the new one cannot be written, and no later file of the
// set may appear.
TEST_F(CodegenTest, FileThatRunsOutOfRoomKeepsItsOldTextAndIsNamed)
{
    NewProjectInTemp();
    ASSERT_TRUE(WriteBytes(temp.filePath("hmi_element_id.h"), "old"));
    bool generated = true;
    {
        // As on a disk with a few bytes free: the header waits in the write buffer until the end.
        CFileSizeLimit limit(16);
        ASSERT_TRUE(limit.IsSet());
        // The run happens inside the block, so the limit ends with it before the files are read
        // back below.
        generated = generator.OnGenerateCode(doc);
    }
    EXPECT_FALSE(generated);
    EXPECT_EQ(sink.messages,
              QStringList({"Cannot write the file \"" + TempFolder() + "hmi_element_id.h\": File too large.",
                           "Generate failure!"}));
    EXPECT_EQ(ReadBytes(temp.filePath("hmi_element_id.h")), "old");
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("hmi_action_data.dac")));
}

// Disk room for the header but not for the data files: the files that fit are not put in
// place either, so the folder keeps its older set whole.
TEST_F(CodegenTest, RunningOutOfRoomMidwayKeepsTheOlderSetWhole)
{
    // 200 linked fill rectangles make the application data larger than the header, so a limit of
    // the header's size lets the header through and stops the data file.
    NewProjectInTemp();
    CProjectBuilder b(doc);
    b.Add("page", "main");
    for (int i = 0; i < 200; ++i) {
        b.Add("fill_rect", QStringLiteral("f%1").arg(i));
        b.Link("page", "main", "fill_rect", QStringLiteral("f%1").arg(i));
    }
    // A first unlimited run measures the header size the limit uses.
    ASSERT_TRUE(generator.OnGenerateCode(doc));
    const qint64 headerSize = QFileInfo(temp.filePath("hmi_element_id.h")).size();
    ASSERT_GT(QFileInfo(temp.filePath("hmi_application_data.dac")).size(), headerSize);
    // Each main file is given distinct old bytes, so any replaced file shows.
    for (const QString& file : kMainFiles)
        ASSERT_TRUE(WriteBytes(temp.filePath(file), "old " + file.toUtf8()));
    sink.messages.clear();
    bool generated = true;
    {
        CFileSizeLimit limit(headerSize);
        ASSERT_TRUE(limit.IsSet());
        generated = generator.OnGenerateCode(doc);
    }
    EXPECT_FALSE(generated);
    EXPECT_EQ(sink.messages,
              QStringList({"Cannot write the file \"" + TempFolder() + "hmi_application_data.dac\": File too large.",
                           "Generate failure!"}));
    for (const QString& file : kMainFiles)
        EXPECT_EQ(ReadBytes(temp.filePath(file)), "old " + file.toUtf8()) << file.toStdString();
    // Counting hidden files too shows that no extra file is left beside the three.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden).size(), kMainFiles.size());
}

// The problems found while the files' bodies are built: each is refused, every instance named,
// and the folder's earlier output stays as it was, not one file rewritten.
TEST_F(CodegenTest, ARefusedRunLeavesAnEarlierOutputUntouched)
{
    using Build = std::function<void(CProjectBuilder&)>;
    // twice runs a builder step two times, so one element helper adds two elements of one kind,
    // each under a new serial.
    const auto twice = [](const Build& once) {
        return [=](CProjectBuilder& b) {
            once(b);
            once(b);
        };
    };
    struct Case
    {
        const char* what;
        Build build;
        QStringList messages;
    };
    int serial = 0;
    // element names each new element by its type's first letter and the shared serial, such as f1
    // and f2 for fill_rect, and links texts, images and fill rectangles under the page "main".
    const auto element = [&](const char* type, std::vector<std::pair<const char*, const char*>> properties) {
        return [=, &serial](CProjectBuilder& b) {
            const QString name = QStringLiteral("%1%2").arg(QLatin1String(type).left(1)).arg(++serial);
            b.Add(type, name, {});
            for (const auto& [key, value] : properties)
                b.Set(type, name, key, value);
            if (QStringList{"text", "image", "fill_rect"}.contains(type))
                b.Link("page", "main", type, name);
        };
    };
    // Two unlinked elements of a type, named after it.
    const auto twoOf = [](const char* type, std::vector<std::pair<const char*, const char*>> properties) {
        // Names are the type followed by 1 or 2, such as set_action1; none is linked anywhere.
        return [=](CProjectBuilder& b) {
            for (const char* serial : {"1", "2"}) {
                const QString name = QLatin1String(type) + QLatin1String(serial);
                b.Add(type, name);
                for (const auto& [key, value] : properties)
                    b.Set(type, name, key, value);
            }
        };
    };
    // Every case makes two faulty elements and expects both named. The font case adds one text
    // only, t1, because the baseline text t0 loses its font too.
    const Case cases[] = {
        {"Set position of elements that cannot move",
         twoOf("set_action", {{"elem_type", "Set position"}, {"set_elem", "t0"}}),
         {"text t0 is static text! Can't execute Set position or Set position inc action.Please check set_action1 "
          "action.",
          "text t0 is static text! Can't execute Set position or Set position inc action.Please check set_action2 "
          "action."}},
        {"Set text of a static text",
         twoOf("set_action", {{"elem_type", "Set text"}, {"set_elem", "t0"}}),
         {"text t0 is static text! Can't execute Set text action.Please check set_action1 action.",
          "text t0 is static text! Can't execute Set text action.Please check set_action2 action."}},
        {"stand events with no element",
         twoOf("stand_event", {{"event", "Button Press"}}),
         {"Stand event stand_event1 Select element is empty!", "Stand event stand_event2 Select element is empty!"}},
        {"texts without a font",
         [&](CProjectBuilder& b) {
             // A font index reads as the first font: only a project without fonts has none.
             SetProjectSetting("generate_font", "false");
             doc.ClearFonts();
             element("text", {})(b);
         },
         {"Text t0 has no font! Please check its fontID.", "Text t1 has no font! Please check its fontID."}},
        {"negative positions",
         twice(element("fill_rect", {{"x", "-4"}})),
         {"fill_rect f1 x \"-4\" is outside 0 to 65535!", "fill_rect f2 x \"-4\" is outside 0 to 65535!"}},
        {"unreadable pictures",
         [&](CProjectBuilder& b) {
             element("image", {{"image_path", "gone1.bmp"}})(b);
             element("image", {{"image_path", "gone2.bmp"}})(b);
         },
         {"Image i1 cannot be opened. Its file \"{folder}/gone1.bmp\" does not exist. Choose its picture file.",
          "Image i2 cannot be opened. Its file \"{folder}/gone2.bmp\" does not exist. Choose its picture file."}},
        {"empty NumberChars",
         twice(element("text", {{"static_mode", "false"}, {"NumberChars", ""}})),
         {"Text t1 NumberChar invalid!", "Text t2 NumberChar invalid!",
          "Please check text t1 NumberChars or Width value!", "Please check text t2 NumberChars or Width value!"}},
    };
    // Each case starts from a project that generates all five files, then adds its faults and
    // expects a refusal that leaves those files as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset so each case's names start again at 1, as its messages expect.
        serial = 0;
        QTemporaryDir out;
        CProjectBuilder b(doc);
        ASSERT_TRUE(b.NewProject());
        doc.SetPathName(QDir(out.path()).filePath("project.xml"));
        // Font files on, so the baseline writes all five files.
        SetProjectSetting("generate_font", "true");
        b.Add("font", "f0");
        doc.LoadFonts("f0");
        b.Add("page", "main");
        b.Add("text", "t0", {{"teststring", "Hi"}});
        b.Link("page", "main", "text", "t0");
        ASSERT_TRUE(generator.OnGenerateCode(doc)) << sink.messages.join('\n').toStdString();

        // The earlier output, dated in the past so that any rewrite shows.
        const QDateTime past =
            QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 3 * 86400, QTimeZone::utc());
        QHash<QString, QByteArray> earlier;
        for (const QString& name : QDir(out.path()).entryList(QDir::Files)) {
            QFile file(QDir(out.path()).filePath(name));
            earlier.insert(name, ReadBytes(file.fileName()));
            // The file must be open before setFileTime can set its time; opening it read-write
            // keeps its bytes.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(past, QFileDevice::FileModificationTime));
        }
        // Three main files and two font files.
        ASSERT_EQ(earlier.size(), kMainFiles.size() + kFontFiles.size());

        c.build(b);
        ASSERT_EQ(b.Failures(), QStringList());
        sink.messages.clear();
        EXPECT_FALSE(generator.OnGenerateCode(doc));
        // {folder} stands for the project's folder.
        QStringList expected = c.messages + QStringList{"Generate failure!"};
        // Image messages quote the project's folder, which differs on each run.
        expected.replaceInStrings(QStringLiteral("{folder}"), out.path());
        EXPECT_EQ(sink.messages, expected);
        // The same count, hidden files included, shows that the refused run left no file behind.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), earlier.size());
        for (auto file = earlier.cbegin(); file != earlier.cend(); ++file) {
            const QString path = QDir(out.path()).filePath(file.key());
            EXPECT_EQ(ReadBytes(path), file.value()) << file.key().toStdString();
            // An unchanged time shows that no file was rewritten, not even with the same bytes.
            EXPECT_EQ(QFileInfo(path).lastModified().toUTC(), past) << file.key().toStdString();
        }
    }
}

TEST(CodeGeneratorEntry, DocumentHandsTheCommandToTheInstalledGenerator)
{
    CMoxDoc doc;
    // Without an installed generator the command fails.
    EXPECT_FALSE(doc.OnGenerateCode());
    struct CCountingGenerator : ICodeGenerator
    {
        // calls is raised before the comparison, so each call returns true and counts itself.
        bool OnGenerateCode(CMoxDoc&) override { return ++calls > 0; }
        int calls = 0;
    } counting;
    doc.SetCodeGenerator(&counting);
    EXPECT_TRUE(doc.OnGenerateCode());
    // The document hands the command on exactly once.
    EXPECT_EQ(counting.calls, 1);
}

// --- The run's kept view of the project

TEST_F(CodegenTest, KeptElementsAnswerAsTheDocument)
{
    // The richest fixture: every type, links, events and actions; and a name no element has.
    ASSERT_TRUE(doc.OnOpenDocument(CodegenFixture("actions/project.xml")));
    // direct answers from the document on each call; kept holds element records once
    // KeepElementRecords is called and must give the same answers.
    const CGenContext direct(doc, TempFolder());
    CGenContext kept(doc, TempFolder());
    kept.KeepElementRecords();
    QStringList types;
    ASSERT_TRUE(doc.GetEntityTypes(types));
    // A name no element has and the empty name are checked alongside every real name.
    QStringList names{"no_such_element", ""};
    for (int pass = 0; pass < 2; ++pass) { // the second pass answers from what the first kept
        for (const QString& type : types) {
            QStringList expected, actual;
            direct.SelectElements(type, {"name", "layer", "event"}, {}, expected);
            kept.SelectElements(type, {"name", "layer", "event"}, {}, actual);
            EXPECT_EQ(actual, expected) << type.toStdString();
            QStringList typeNames;
            doc.GetEntityNames(type, typeNames);
            // names grows on each pass, so the second pass checks each real name twice.
            names += typeNames;
        }
        for (const QString& name : names) {
            EXPECT_EQ(kept.ElementType(name), direct.ElementType(name)) << name.toStdString();
            const QString type = doc.GetElementType(name);
            // Both lists start with "kept", so the comparison also shows that RelationChildren
            // treats what a list already holds in the same way from both sources.
            QStringList expected{"kept"}, actual{"kept"};
            EXPECT_EQ(kept.RelationChildren(type, name, actual), direct.RelationChildren(type, name, expected));
            EXPECT_EQ(actual, expected) << name.toStdString();
        }
    }
    QStringList values;
    // A select filtered by property and value must also match the document's answer and find at
    // least one stand event.
    kept.SelectElements("stand_event", {"name"}, {"event", "Button Press"}, values);
    EXPECT_FALSE(values.isEmpty());
    QStringList filtered;
    direct.SelectElements("stand_event", {"name"}, {"event", "Button Press"}, filtered);
    EXPECT_EQ(values, filtered);
}

// --- Odd and hostile projects

namespace {

// Replaces text in the project as a hand edit of its file would.
bool EditProjectText(CMoxDoc& doc, const QString& from, const QString& to)
{
    // Works on the whole project text, so every occurrence changes, tags and links included. It
    // returns false when the text is absent, and otherwise what SetDocumentText returns.
    QString text = doc.GetProjectXml().GetDocumentText();
    if (!text.contains(from))
        return false;
    text.replace(from, to);
    return doc.GetProjectXml().SetDocumentText(text);
}

// One odd project: what it adds to a page "main" holding a static text "t1", and either the
// messages of its refusal or a text the application data or action data must hold.
struct CHostileCase
{
    const char* what;
    // build gets the document for edits of the project text and the builder for ordinary
    // additions.
    std::function<void(CMoxDoc&, CProjectBuilder&)> build;
    QStringList refusal;       // the messages before "Generate failure!"; empty: must generate
    const char* expected = ""; // in the generated data files when it generates
};

// A picture of one pixel, in the output folder of every hostile case.
const QString kPicture = QStringLiteral("pic.ppm");

// A NumberChars value that, written into a table as it stands, would close the initializer and
// define a function; the run must refuse it as not a number.
const QString kInjection = QStringLiteral("5,0}};int injected_by_project(void){return 42;}static int hmi_zz[]={{0");

// The cases are built anew on each call; each setup runs after the harness has made its baseline
// project.
std::vector<CHostileCase> HostileCases()
{
    const auto set = [](const char* type, const char* name, const char* key, QString value) {
        return [=](CMoxDoc&, CProjectBuilder& b) { b.Set(type, name, key, value); };
    };
    using Properties = std::vector<std::pair<const char*, const char*>>;
    // An image shows the harness's picture unless the case gives it another path.
    const auto add = [](const char* type, const char* name, Properties properties = {}) {
        // Only texts, images, fill rectangles and containers are linked under "main"; other types
        // stay unlinked.
        return [=](CMoxDoc&, CProjectBuilder& b) {
            b.Add(type, name);
            if (QLatin1String(type) == "image")
                b.Set(type, name, "image_path", kPicture);
            for (const auto& [key, value] : properties)
                b.Set(type, name, key, value);
            if (QStringList{"text", "image", "fill_rect", "container"}.contains(type))
                b.Link("page", "main", type, name);
        };
    };
    // An element a hand edit renamed: its tag, its links and its name property.
    const auto renamed = [](const char* type, QString name) {
        // The element is added as zz_old, then every occurrence of that name in the project text
        // is replaced with the new name escaped for XML, so tag, links and name property change
        // together.
        return [=](CMoxDoc& doc, CProjectBuilder& b) {
            b.Add(type, "zz_old");
            if (QLatin1String(type) == "image")
                b.Set(type, "zz_old", "image_path", kPicture);
            EditProjectText(doc, "zz_old", name.toHtmlEscaped());
        };
    };
    // An element whose name property alone a hand edit changed; its tag stays.
    const auto nameChanged = [](const char* type, const char* tag, QString name) {
        // Each <value> equal to the tag is replaced, so the tag stays and the name property
        // differs from it; the element is added first when it does not exist.
        return [=](CMoxDoc& doc, CProjectBuilder& b) {
            if (!doc.EntityExists(type, tag))
                b.Add(type, tag);
            EditProjectText(doc, "<value>" + QString(tag) + "</value>", "<value>" + name.toHtmlEscaped() + "</value>");
        };
    };
    // Properties a hand edit removed, each of an element: {element, key}.
    const auto removed = [](std::vector<std::pair<const char*, const char*>> properties) {
        return [=](CMoxDoc& doc, CProjectBuilder&) {
            QString text = doc.GetProjectXml().GetDocumentText();
            for (const auto& [name, key] : properties) {
                // For each pair the key's opening tag is searched from the element's first opening
                // tag and cut through its closing tag, so the first such key after the element is
                // the one removed.
                const qsizetype start = text.indexOf(QString("<%1>").arg(key), text.indexOf(QString("<%1>").arg(name)));
                const QString end = QString("</%1>").arg(key);
                text.remove(start, text.indexOf(end, start) + end.size() - start);
            }
            doc.GetProjectXml().SetDocumentText(text);
        };
    };
    // Adds a Call Function set action. Its name is checked against C keywords, reserved library
    // names, engine types and generated tables, while names C99 leaves free, like logger or fork,
    // are written as extern declarations.
    const auto function = [](const char* name) {
        return [=](CMoxDoc&, CProjectBuilder& b) {
            b.Add("set_action", "fn", {{"elem_type", "Call Function"}, {"call_function", name}});
        };
    };
    // clash and engineClash build the refusal for a name whose identifier meets one the generated
    // files or the engine's header already define.
    const auto clash = [](const char* type, const char* name, const char* identifier) {
        return QStringLiteral("The name \"%1\" (%2) gives the identifier %3, which the generated files already use. "
                              "Rename the element.")
            .arg(name, type, identifier);
    };
    const auto engineClash = [](const char* type, const char* name, const char* identifier) {
        return QStringLiteral("The name \"%1\" (%2) gives the identifier %3, a name the engine's header hmi_engine.h "
                              "defines. Rename the element.")
            .arg(name, type, identifier);
    };
    // Numbers are read strictly: a lone minus is not a number, twenty digits are outside a 16-bit
    // field, priorities stop at 254, and switches take only lower-case true or false.
    return {
        {"NumberChars carrying code",
         set("text", "t1", "NumberChars", kInjection),
         {"text t1 NumberChars \"" + kInjection + "\" is not a number!"}},
        {"a lone minus", set("text", "t1", "width", "-"), {"text t1 width \"-\" is not a number!"}},
        {"a number beyond its field",
         set("text", "t1", "width", "99999999999999999999"),
         {"text t1 width \"99999999999999999999\" is outside 0 to 65535!"}},
        {"a right-aligned text of no width at 0",
         [](CMoxDoc&, CProjectBuilder& b) {
             // Right alignment with width 0 puts the anchor at 0 + 0 - 1 = -1, which the run
             // refuses; GetTextAnchorXY alone wraps it to 0xFFFFFFFF.
             b.Set("text", "t1", "alignment", "Right");
             b.Set("text", "t1", "width", "0");
         },
         {"text t1 x \"0\" with its width and alignment puts the text's anchor at -1, outside 0 to 65535!"}},
        // The run shows no page at 255 or more; the device keeps the priority in 8 bits.
        {"a priority beyond its field",
         set("page", "main", "priority", "40000"),
         {"page main priority \"40000\" is outside 0 to 254!"}},
        {"a negative priority",
         set("page", "main", "priority", "-1"),
         {"page main priority \"-1\" is outside 0 to 254!"}},
        {"a priority the run never shows",
         set("page", "main", "priority", "255"),
         {"page main priority \"255\" is outside 0 to 254!"}},
        // Switches and choices the writers select by.
        {"a switch in capitals",
         set("text", "t1", "static_mode", "TRUE"),
         {"text t1 static_mode \"TRUE\" is not true or false!"}},
        {"an empty switch",
         add("image", "i1", {{"dynamic_xy", ""}}),
         {"image i1 dynamic_xy \"\" is not true or false!"}},
        {"a choice beyond its options",
         add("fill_rect", "f1", {{"fill_mode", "5"}}),
         {"fill_rect f1 fill_mode \"5\" is none of its options!"}},
        {"a set action of no kind",
         add("set_action", "s9", {{"elem_type", "99"}}),
         {"set_action s9 elem_type \"99\" is none of its options!"}},
        {"an empty page switch",
         add("set_action", "sp", {{"elem_type", "Set page on/off"}, {"set_elem", "main"}, {"set_screen_on_off", ""}}),
         {"set_action sp set_screen_on_off \"\" is not true or false!"}},
        // Links the tree never makes.
        {"a link to the project settings",
         [](CMoxDoc& doc, CProjectBuilder&) { doc.LinkChild("page", "main", "proj", "proj"); },
         {"The page \"main\" cannot hold the proj \"proj\" it links. Remove the link."}},
        {"a page under a container",
         [](CMoxDoc& doc, CProjectBuilder& b) {
             b.Add("container", "c1");
             b.Link("page", "main", "container", "c1");
             // Only the link from c1 to the page is named; the page's link to c1 is sound.
             doc.LinkChild("container", "c1", "page", "main");
         },
         {"The container \"c1\" cannot hold the page \"main\" it links. Remove the link."}},
        {"a text under an action group",
         [](CMoxDoc& doc, CProjectBuilder& b) {
             b.Add("action_group", "g");
             doc.LinkChild("action_group", "g", "text", "t1");
         },
         {"The action_group \"g\" cannot hold the text \"t1\" it links. Remove the link."}},
        {"a text in a dynamic container",
         [](CMoxDoc& doc, CProjectBuilder& b) {
             b.Add("container", "cd");
             b.Link("page", "main", "container", "cd");
             b.Link("container", "cd", "text", "t1");
             // The container is made dynamic after the text is linked, so the link is in place
             // when the rule is checked.
             doc.SetElementProperty("container", "cd", "static_mode", "value", "false");
         },
         {"The dynamic container \"cd\" links the text \"t1\": a dynamic container holds only containers. Remove the "
          "link."}},
        {"a container inside itself",
         [](CMoxDoc&, CProjectBuilder& b) {
             b.Add("container", "c1");
             b.Link("page", "main", "container", "c1");
             b.Link("container", "c1", "container", "c1");
         },
         {"The container \"c1\" is linked inside itself. Remove the link that closes the loop."}},
        {"two containers inside each other",
         [](CMoxDoc&, CProjectBuilder& b) {
             b.Add("container", "c1");
             b.Add("container", "c2");
             b.Link("page", "main", "container", "c1");
             b.Link("container", "c1", "container", "c2");
             // A loop of two is named as c1 inside itself, like a container linked to itself; c2
             // gets no message of its own.
             b.Link("container", "c2", "container", "c1");
         },
         {"The container \"c1\" is linked inside itself. Remove the link that closes the loop."}},
        {"a timer inside itself",
         [](CMoxDoc&, CProjectBuilder& b) {
             b.Add("timer_action", "tm", {{"duration", "1"}});
             b.Link("timer_action", "tm", "timer_action", "tm");
         },
         {"The timer_action \"tm\" is linked inside itself. Remove the link that closes the loop."}},
        {"a stand event on a page missing from its collection",
         [](CMoxDoc& doc, CProjectBuilder& b) {
             // The page exists but is missing from the "pages" collection, which the refusal
             // names.
             doc.CreateEntity("page", "p_gone", true);
             b.Add("stand_event", "on", {{"event", "Page On"}, {"execute_elem", "p_gone"}});
         },
         {"The stand_event \"on\" names the page \"p_gone\", which is missing from the \"pages\" collection."}},
        {"a stand event on a font",
         add("stand_event", "press", {{"event", "Button Press"}, {"execute_elem", "f0"}}),
         {"The stand_event \"press\" names the font \"f0\", which has no identifier in the generated files."}},
        {"a set action on a text missing from its collection",
         [](CMoxDoc& doc, CProjectBuilder& b) {
             doc.CreateEntity("text", "t_gone", true);
             b.Add("set_action", "st", {{"elem_type", "Set text"}, {"set_elem", "t_gone"}, {"set_text_buffer", "a"}});
         },
         {"The set_action \"st\" names the text \"t_gone\", which is missing from the \"texts\" collection."}},
        // A set text is copied into the slot of its text.
        {"a set text longer than its slot",
         [](CMoxDoc&, CProjectBuilder& b) {
             // With NumberChars 2, "abcdefgh" needs 8 places and is refused; "ab" in a later case
             // fills the slot exactly and generates.
             b.Add("text", "t2", {{"static_mode", "false"}, {"NumberChars", "2"}});
             b.Link("page", "main", "text", "t2");
             b.Add("set_action", "st",
                   {{"elem_type", "Set text"}, {"set_elem", "t2"}, {"set_text_buffer", "abcdefgh"}});
         },
         {"The set_action \"st\" sets \"abcdefgh\", 8 characters, into the text \"t2\", whose Number of characters is "
          "2. "
          "Shorten the set_action's Text or raise the text's Number of characters."}},
        // What the user sees is one character; the slot needs two places for it.
        {"a set text of one emoji into a slot of one",
         [](CMoxDoc&, CProjectBuilder& b) {
             b.Add("text", "t2", {{"static_mode", "false"}, {"NumberChars", "1"}});
             b.Link("page", "main", "text", "t2");
             // These UTF-8 bytes make one character the user sees but two UTF-16 units, so a slot
             // of 1 is too short.
             b.Add("set_action", "st",
                   {{"elem_type", "Set text"}, {"set_elem", "t2"}, {"set_text_buffer", "\xF0\x9F\x98\x80"}});
         },
         {QString::fromUtf16(
             u"The set_action \"st\" sets \"\U0001F600\", 1 character, into the text \"t2\", whose Number of "
             u"characters is 1; it needs 2, as an emoji or any other character beyond U+FFFF takes two. "
             u"Shorten the set_action's Text or raise the text's Number of characters.")}},
        {"a set action left as it was added",
         add("set_action", "s1", {{"elem_type", "Set position"}}),
         {"Set action s1 has no Set element! Choose the element it changes."}},
        {"a name with a minus",
         renamed("text", "f-stat"),
         {"The name \"f-stat\" (text) is not a C identifier. Rename the element."}},
        {"a name with a point",
         renamed("image", "t.stat"),
         {"The name \"t.stat\" (image) is not a C identifier. Rename the element."}},
        // A tag holds no blank: only the name property can.
        {"a name with a blank",
         nameChanged("fill_rect", "zz_old", "f vert"),
         {"The name \"f vert\" (fill_rect) is not a C identifier. Rename the element.",
          "The tag of the fill_rect \"zz_old\" differs from its name \"f vert\": make them the same."}},
        {"a name with an accent",
         renamed("container", QString::fromUtf8("c\xc3\xa9")),
         {QString::fromUtf8("The name \"c\xc3\xa9\" (container) is not a C identifier. Rename the element.")}},
        {"a name outside the code page",
         renamed("text", QString::fromUtf8("f_\xe7\xb8\xa6")),
         {QString::fromUtf8("The name \"f_\xe7\xb8\xa6\" (text) is not a C identifier. Rename the element.")}},
        {"a keyword as function", function("int"), {"set_action fn call_function \"int\" is a C keyword!"}},
        {"a library function as function",
         function("log"),
         {"set_action fn call_function \"log\" is a name C reserves!"}},
        {"a name C keeps as function",
         function("__func__"),
         {"set_action fn call_function \"__func__\" is a name C reserves!"}},
        {"an engine type as function",
         function("INT16"),
         {"set_action fn call_function \"INT16\" is a name the engine defines!"}},
        {"a function named near a library one", function("logger"), {}, "extern void logger();"},
        {"a generated table as function",
         function("hmi_page_table"),
         {"set_action fn call_function \"hmi_page_table\" is a name the generated files define!"}},
        {"a text named after a font macro",
         add("text", "char_search_mode"),
         {clash("text", "char_search_mode", "HMI_CHAR_SEARCH_MODE")}},
        {"a text named after the font guard",
         add("text", "res_font_h"),
         {clash("text", "res_font_h", "HMI_RES_FONT_H")}},
        {"a text named after an engine type",
         add("text", "font_str"),
         {engineClash("text", "font_str", "HMI_FONT_STR")}},
        {"a text named after an engine flag",
         add("text", "text_prop_scrolable"),
         {engineClash("text", "text_prop_scrolable", "HMI_TEXT_PROP_SCROLABLE")}},
        {"a font named after a font constant",
         add("font", "font_search_mode_tlup"),
         {clash("font", "font_search_mode_tlup", "HMI_FONT_SEARCH_MODE_TLUP")}},
        {"an image named after a table", add("image", "page_table"), {clash("image", "page_table", "hmi_page_table")}},
        {"an image named after a page's child list",
         add("image", "main_container"),
         {"The names \"main\" (page) and \"main_container\" (image) both give the identifier hmi_main_container in "
          "the generated files. Rename one of them."}},
        {"a link to an element missing from its collection",
         [](CMoxDoc& doc, CProjectBuilder& b) {
             // The page's link is sound, but the fill rectangle is missing from the fill_rects
             // collection.
             doc.CreateEntity("fill_rect", "f_stat", true);
             b.Link("page", "main", "fill_rect", "f_stat");
         },
         {"The page \"main\" links the fill_rect \"f_stat\", which is missing from the \"fill_rects\" collection."}},
        {"an element twice in its collection",
         [](CMoxDoc& doc, CProjectBuilder& b) {
             b.Add("fill_rect", "f_dyn", {{"static_mode", "false"}});
             // A second link in the collection lists f_dyn twice.
             doc.LinkChild("fill_rects", "fill_rects", "fill_rect", "f_dyn");
         },
         {"The fill_rect \"f_dyn\" is listed 2 times in the \"fill_rects\" collection. Remove the extra entries."}},
        {"a stand event on no element",
         add("stand_event", "press", {{"event", "Button Press"}, {"execute_elem", "gone"}}),
         {"The stand_event \"press\" names \"gone\", which is no element of the project."}},
        // The engine's header defines these; a C99 build refuses them twice.
        {"a text named after the engine's element ID type",
         add("text", "element_id"),
         {engineClash("text", "element_id", "HMI_ELEMENT_ID")}},
        {"a text named after the engine's guard",
         add("text", "engine_h"),
         {engineClash("text", "engine_h", "HMI_ENGINE_H")}},
        {"an image named after the engine's pair type",
         add("image", "set_pair_str"),
         {engineClash("image", "set_pair_str", "HMI_SET_PAIR_STR")}},
        // Counts and sizes the device keeps in 16 bits.
        {"a child linked 70,000 times under a page and under an action group",
         [](CMoxDoc& doc, CProjectBuilder& b) {
             b.Add("action_group", "g");
             b.Add("set_action", "sp", {{"elem_type", "Set page on/off"}, {"set_elem", "main"}});
             // The set action is linked once under the group; both links are then repeated by
             // editing the text.
             b.Link("action_group", "g", "set_action", "sp");
             // As a hand edit repeats a link in the parent's relation node.
             QString text = doc.GetProjectXml().GetDocumentText();
             const qsizetype relation = text.indexOf("<relation>");
             const char* const links[][3] = {{"page", "main", "t1"}, {"action_group", "g", "sp"}};
             for (const auto& [type, parent, child] : links) {
                 // The search runs from the relation node to the parent type's node and then to
                 // the parent's node under it.
                 const qsizetype node =
                     text.indexOf(QString("<%1>").arg(parent), text.indexOf(QString("<%1>").arg(type), relation));
                 // The 9 skips the "<element>" tag itself so the copies go inside it; 69,999
                 // copies plus the original link make 70,000, over the 65,535 a child list holds.
                 text.insert(text.indexOf("<element>", node) + 9, QString("<%1/>").arg(child).repeated(69999));
             }
             doc.GetProjectXml().SetDocumentText(text);
         },
         {"The page \"main\" links 70000 elements; the device's child lists hold at most 65535. Remove links.",
          "The action_group \"g\" links 70000 elements; the device's child lists hold at most 65535. Remove links."}},
        {"a layer wider and a hidden one higher than 16 bits",
         [](CMoxDoc&, CProjectBuilder& b) {
             // 65536 is one past the 16-bit range, and the eleven-digit height lies far past it.
             b.Set("proj", "proj", "layer1_width", "65536");
             b.Set("proj", "proj", "layer3_height", "99999999999");
         },
         {"Layer 1 width \"65536\" is outside 0 to 65535!", "Layer 3 height \"99999999999\" is outside 0 to 65535!"}},
        // A property a hand edit removed is named as missing.
        {"a switch, a choice and a page switch removed",
         [=](CMoxDoc& doc, CProjectBuilder& b) {
             b.Add("container", "c1");
             b.Link("page", "main", "container", "c1");
             b.Add("fill_rect", "f1");
             b.Link("page", "main", "fill_rect", "f1");
             b.Add("set_action", "sp", {{"elem_type", "Set page on/off"}, {"set_elem", "main"}});
             // removed runs after the builder steps, so each property exists when it is cut.
             removed({{"c1", "static_mode"}, {"f1", "fill_mode"}, {"sp", "set_screen_on_off"}})(doc, b);
         },
         {"container c1 has no static_mode property!", "fill_rect f1 has no fill_mode property!",
          "set_action sp has no set_screen_on_off property!"}},
        // The header would name the layer "HMI_LAYER_", the page table a priority of 0.
        {"a page's layer and priority removed",
         removed({{"main", "layer"}, {"main", "priority"}}),
         {"page main has no layer property!", "page main has no priority property!"}},
        {"a page when no layer is enabled",
         [](CMoxDoc&, CProjectBuilder& b) {
             // With all six layers disabled there is no layer for the page, whose layer reads as
             // 0.
             for (int layer = 1; layer <= 6; ++layer)
                 b.Set("proj", "proj", QStringLiteral("layer%1_en").arg(layer), "false");
         },
         {"page main layer \"0\" is none of the enabled layers: no layer is enabled!"}},
        {"a property of every kind of value removed",
         [=](CMoxDoc& doc, CProjectBuilder& b) {
             add("timer_action", "tm", {{"duration", "2"}})(doc, b);
             add("image", "im")(doc, b);
             // The refusal lists image, then text, then timer, not the order of this list.
             removed({{"t1", "NumberChars"}, {"t1", "fontID"}, {"tm", "duration"}, {"im", "image_path"}, {"im", "x"}})(
                 doc, b);
         },
         {"image im has no x property!", "image im has no image_path property!", "text t1 has no NumberChars property!",
          "text t1 has no fontID property!", "timer_action tm has no duration property!"}},
        {"a page's element removed, its link kept",
         [](CMoxDoc& doc, CProjectBuilder& b) {
             b.Add("page", "p2");
             // Deleting the page leaves its link in the pages collection, which the run names.
             doc.DeleteEntity("page", "p2");
         },
         {"The \"pages\" collection links \"p2\", which is no element of the project. Remove the link."}},
        {"a stand event link to no element, with its Run group",
         [](CMoxDoc& doc, CProjectBuilder& b) {
             b.Add("action_group", "g");
             b.Add("stand_event", "run", {{"event", "Run"}});
             b.Link("stand_event", "run", "action_group", "g");
             // The edit adds a second link beside the one to run; after nosuch_12 is added and
             // deleted, the collection still links a name no element has.
             EditProjectText(doc, "<run/>", "<run/><nosuch_12/>");
             b.Add("stand_event", "nosuch_12");
             doc.DeleteEntity("stand_event", "nosuch_12");
         },
         {"The \"stand_events\" collection links \"nosuch_12\", which is no element of the project. Remove the "
          "link."}},
        {"a text linked as a page",
         [](CMoxDoc& doc, CProjectBuilder&) { doc.LinkToCollection("page", "t1"); },
         {"The names \"t1\" (page) and \"t1\" (text) both give the identifier HMI_T1 in the generated files. Rename "
          "one of them.",
          "The \"pages\" collection cannot hold the text \"t1\" it links. Remove the link."}},
        {"a page named apart from its tag",
         nameChanged("page", "main", "other"),
         {"The tag of the page \"main\" differs from its name \"other\": make them the same."}},
        {"a stand event named apart from its tag",
         [=](CMoxDoc& doc, CProjectBuilder& b) {
             b.Add("stand_event", "press", {{"event", "Button Press"}, {"execute_elem", "t1"}});
             // The tag press stays while the name property becomes push.
             nameChanged("stand_event", "press", "push")(doc, b);
         },
         {"The tag of the stand_event \"press\" differs from its name \"push\": make them the same."}},
        {"a stand event whose name property was removed",
         [=](CMoxDoc& doc, CProjectBuilder& b) {
             b.Add("stand_event", "run", {{"event", "Run"}});
             removed({{"run", "name"}})(doc, b);
         },
         {"stand_event run has no name property!"}},
        {"a layer of width -1 and one of no height",
         [](CMoxDoc&, CProjectBuilder& b) {
             // -1 is out of range, while an empty height is not a number at all.
             b.Set("proj", "proj", "layer1_width", "-1");
             b.Set("proj", "proj", "layer2_height", "");
         },
         {"Layer 1 width \"-1\" is outside 0 to 65535!", "Layer 2 height \"\" is not a number!"}},
        // Two elements of one name: the clash is named, and the link to the one that fits is sound.
        {"a set action of the font's name in an action group",
         [](CMoxDoc& doc, CProjectBuilder& b) {
             b.Add("action_group", "g");
             b.Add("set_action", "zz_old", {{"elem_type", "Set page on/off"}, {"set_elem", "main"}});
             b.Link("action_group", "g", "set_action", "zz_old");
             // Every zz_old becomes f0, so the set action shares the font's name and identifier.
             EditProjectText(doc, "zz_old", "f0");
         },
         {"The names \"f0\" (set_action) and \"f0\" (font) both give the identifier HMI_F0 in the generated files. "
          "Rename one of them."}},
        // Written, meaning what the designer shows.
        {"a position with a leading zero",
         add("fill_rect", "f_z", {{"x", "010"}, {"y", "09"}, {"width", "007"}}),
         {},
         "{10,9}"},
        {"a priority with a leading zero", set("page", "main", "priority", "010"), {}, "{10,HMI_LAYER_LAYER1,"},
        {"the highest priority the run shows", set("page", "main", "priority", "254"), {}, "{254,HMI_LAYER_LAYER1,"},
        {"a set text that fills its slot",
         [](CMoxDoc&, CProjectBuilder& b) {
             b.Add("text", "t2", {{"static_mode", "false"}, {"NumberChars", "2"}});
             b.Link("page", "main", "text", "t2");
             // Two characters into a slot of 2 fit, and the set text gets an array of its own.
             b.Add("set_action", "st", {{"elem_type", "Set text"}, {"set_elem", "t2"}, {"set_text_buffer", "ab"}});
         },
         {},
         "stset_text_string[]=\r\n{\r\n\t /*a*/0x61,/*b*/0x62,'\\0'"},
        {"a timer start with a leading zero",
         add("timer_action", "tm", {{"start", "010"}, {"duration", "0"}}),
         {},
         "(float)10"},
        // Past 2^53 the digits are written as a double constant, which C turns into the float
        // the run reads (and no integer type holds 2^63 or more).
        {"a timer start of 2^53 and one past it",
         add("timer_action", "tm", {{"start", "9007199254740992"}, {"duration", "9007199254740993"}}),
         {},
         "(float)9007199254740992,\r\n\t\t(float)9007199254740993.0"},
        {"a timer start of twenty digits",
         add("timer_action", "tm", {{"start", "99999999999999999999"}, {"duration", "0"}}),
         {},
         "(float)99999999999999999999.0"},
        {"a repeat timer starting at minus twenty digits",
         add("timer_action", "tm", {{"start", "-099999999999999999999"}, {"duration", "-1"}}),
         {},
         "(float)-99999999999999999999.0"},
        {"a timer duration of 2^63",
         add("timer_action", "tm", {{"start", "9223372036854775807"}, {"duration", "9223372036854775808"}}),
         {},
         "(float)9223372036854775807.0,\r\n\t\t(float)9223372036854775808.0"},
        {"a line feed in a text", set("text", "t1", "teststring", "a\nb\x7f"), {}, "/* */0x0a,/*b*/0x62,/* */0x7f"},
        // Names C99 leaves to the user, though gcc's extensions or POSIX know them.
        {"a hook named index", function("index"), {}, "extern void index();"},
        {"a hook named y0", function("y0"), {}, "extern void y0();"},
        {"a hook named linux", function("linux"), {}, "extern void linux();"},
        {"a hook named alloca", function("alloca"), {}, "extern void alloca();"},
        {"a hook named fork", function("fork"), {}, "extern void fork();"},
        // Every fill has its row; only a Normal one has a rectangle to draw.
        {"a vertical static fill alone",
         add("fill_rect", "f_v", {{"fill_mode", "Vertical"}}),
         {},
         "#if HMI_STATIC_FILL_PAGES_NUMBER>0"},
        {"a horizontal dynamic fill beside a normal one",
         [](CMoxDoc&, CProjectBuilder& b) {
             for (const char* name : {"f_h", "f_n"}) {
                 b.Add("fill_rect", name, {{"static_mode", "false"}});
                 b.Link("page", "main", "fill_rect", name);
             }
             // Both fills are dynamic; the Normal f_n keeps its size 100 by 20, while the
             // Horizontal f_h's row holds zeros.
             b.Set("fill_rect", "f_h", "fill_mode", "Horizontal");
         },
         {},
         "hmi_fills_dyn_prop_table[HMI_DYN_FILL_PAGES_NUMBER]=\r\n{\r\n\t/* hmi_f_h */\r\n\t {0,0,255}\r\n"
         "\t/* hmi_f_n */\r\n\t,{100,20,255}\r\n};"},
    };
}

} // namespace

TEST_F(CodegenTest, HostileProjectsAreRefusedOrMeanWhatTheDesignerShows)
{
    // Each case starts from a fresh project in its own folder: the font f0, the page main with the
    // static text t1, and a one-pixel picture for images. A refused case must give exactly its
    // messages and write no hmi_ file; a generated one must hold its expected text, end every line
    // with "\r\n", compile and pass the generated-file checks.
    for (const CHostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.what);
        QTemporaryDir out;
        CProjectBuilder b(doc);
        ASSERT_TRUE(b.NewProject());
        doc.SetPathName(QDir(out.path()).filePath("project.xml"));
        SetProjectSetting("generate_font", "true");
        b.Add("font", "f0");
        doc.LoadFonts("f0"); // as the font page does for a new font: texts take it
        b.Add("page", "main");
        b.Add("text", "t1", {{"teststring", "Hi"}});
        b.Link("page", "main", "text", "t1");
        // The size 14 keeps the three zero pixel bytes, which a C string would stop before.
        ASSERT_TRUE(WriteBytes(QDir(out.path()).filePath(kPicture), QByteArray("P6\n1 1\n255\n\0\0\0", 14)));
        c.build(doc, b);
        // A builder failure would mean the case's setup broke, not the generator.
        ASSERT_EQ(b.Failures(), QStringList());
        sink.messages.clear();
        const bool generated = generator.OnGenerateCode(doc);
        if (!c.refusal.isEmpty()) {
            EXPECT_FALSE(generated);
            EXPECT_EQ(sink.messages, c.refusal + QStringList{"Generate failure!"});
            EXPECT_TRUE(QDir(out.path()).entryList({"hmi_*"}).isEmpty());
            continue;
        }
        ASSERT_TRUE(generated) << sink.messages.join('\n').toStdString();
        // The expected text may lie in either data file, so both are searched together.
        const QByteArray data = ReadBytes(QDir(out.path()).filePath("hmi_application_data.dac"))
            + ReadBytes(QDir(out.path()).filePath("hmi_action_data.dac"));
        EXPECT_TRUE(data.contains(c.expected)) << c.expected;
        for (const QString& file : kMainFiles) {
            const QByteArray bytes = ReadBytes(QDir(out.path()).filePath(file));
            // Equal counts mean no bare "\n" line end slipped in, as the line feed in a text could
            // bring.
            EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << file.toStdString();
        }
        // An empty result means no compile errors were reported.
        EXPECT_EQ(CompileErrors(out.path()), QString());
        EXPECT_EQ(GeneratedFileFaults(out.path()), QStringList());
    }
}

// A chain of links as deep as a hand-made file may hold: the generator walks it without
// recursion, and in time linear in its depth.
TEST_F(CodegenTest, DeepChainOfContainersGenerates)
{
    // 50,000 containers, each linked inside the previous one under a page.
    constexpr int kDepth = 50000;
    ASSERT_TRUE(BuildContainerChain(doc, kDepth));
    doc.SetPathName(temp.filePath("project.xml"));
    ASSERT_TRUE(generator.OnGenerateCode(doc)) << sink.messages.join('\n').toStdString();
    const QByteArray data = ReadBytes(temp.filePath("hmi_application_data.dac"));
    // The last container, c49999, holds nothing, so it gets no child list but appears in c49998's.
    EXPECT_TRUE(data.contains("hmi_c49998_container")) << data.left(2000).toStdString();
    EXPECT_TRUE(data.contains("{HMI_C49999}"));
    EXPECT_FALSE(data.contains("hmi_c49999_container"));
}

// The element identifiers are 16-bit on the device: a project that needs more is refused
// before anything is written, with the count.
TEST_F(CodegenTest, MoreElementsThanSixteenBitIdsAreRefused)
{
    // The page and 65,535 containers: one identifier too many.
    ASSERT_TRUE(BuildContainerChain(doc, 65535));
    // Saved in the temporary folder, so any file a run did write would show there.
    doc.SetPathName(temp.filePath("project.xml"));
    EXPECT_FALSE(generator.OnGenerateCode(doc));
    EXPECT_EQ(sink.messages,
              QStringList({"The project has 65536 element identifiers; the device's 16-bit element IDs "
                           "hold at most 65535. Remove elements.",
                           "Generate failure!"}));
    // The refusal comes before writing: no hmi_ file exists.
    EXPECT_TRUE(QDir(temp.path()).entryList({"hmi_*"}).isEmpty());
}

// A damaged project can hold thousands of faults: the first few are shown, then their count,
// so that the user is not left with thousands of message boxes.
TEST_F(CodegenTest, ThousandsOfFaultsShowAFewMessagesAndTheCount)
{
    // 3000 is well over kShownReports, so the count line appears.
    constexpr int kFaults = 3000;
    ASSERT_TRUE(BuildContainerChain(doc, kFaults));
    doc.SetPathName(temp.filePath("project.xml"));
    // Every container's switch as a hand edit in capitals would leave it.
    QString text = doc.GetProjectXml().GetDocumentText();
    // The first static_mode block stands for all: the count check proves each of the 3000
    // containers holds the same text, so one replace changes every one.
    const qsizetype start = text.indexOf("<static_mode>");
    const QString block = text.mid(start, text.indexOf("</static_mode>", start) - start);
    ASSERT_TRUE(block.contains("<value>true</value>"));
    ASSERT_EQ(text.count(block), kFaults);
    text.replace(block, QString(block).replace("<value>true</value>", "<value>TRUE</value>"));
    ASSERT_TRUE(doc.GetProjectXml().SetDocumentText(text));

    EXPECT_FALSE(generator.OnGenerateCode(doc));
    // The shown messages, then the count line and the final failure message.
    ASSERT_EQ(sink.messages.size(), CGenContext::kShownReports + 2);
    EXPECT_EQ(sink.messages[0], "container c0 static_mode \"TRUE\" is not true or false!");
    // The count line names the faults not shown: 3000 minus kShownReports.
    EXPECT_EQ(
        sink.messages.mid(CGenContext::kShownReports),
        QStringList(
            {QStringLiteral("%1 more problems were found and are not shown.").arg(kFaults - CGenContext::kShownReports),
             "Generate failure!"}));
}
