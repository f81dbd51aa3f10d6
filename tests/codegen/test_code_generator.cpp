#include "CodegenFixture.h"

#include "FileSizeLimit.h"

#include "codegen/GenContext.h"
#include "codegen/TextFormat.h"
#include "model/ValueHelpers.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace {
// A device that refuses every write, as a full disk does.
class CFailingDevice : public QIODevice
{
public:
    CFailingDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

const QStringList kMainFiles{"hmi_element_id.h", "hmi_action_data.dac", "hmi_application_data.dac"};
const QStringList kFontFiles{"hmi_res_font.h", "hmi_res_font.dac"};
} // namespace

// --- Output folder

TEST_F(CodegenTest, OutputFolderRules)
{
    ASSERT_TRUE(doc.OnNewDocument());
    struct Case
    {
        QString docPath, source, folder;
    };
    const Case cases[] = {
        {"/p/proj.xml", "", "/p/"},
        {"/p/proj.xml", "out", "/p/out/"},
        {"/p/proj.xml", "/abs/", "/abs/"},
        {"/p/proj.xml", "/abs//x/", "/abs/x/"},
        {"/p/sub/proj.xml", "..\\gen", "/p/gen/"},
        {"/p/proj.xml", "a\\b\\", "/p/a/b/"},
        {"", "", GetExeDirectory() + "/"},
        {"", "/abs", "/abs/"},
        // A relative path has nothing to stand on without a saved project.
        {"", "out", ""},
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
    const QString path = temp.filePath("out.h");
    const QString text = QString::fromUtf16(u"caf\u00e9 \u20ac \u4e2d ") + QChar(0xD800) + QStringLiteral("x\r\n");
    ASSERT_TRUE(WriteTextFile(path, text));
    EXPECT_EQ(ReadBytes(path), QByteArray("caf\xe9 \x80 ? ?x\r\n"));

    SetAnsiCodePage(1251);
    ASSERT_TRUE(WriteTextFile(path, QString::fromUtf16(u"\u0416\u00e9")));
    EXPECT_EQ(ReadBytes(path), QByteArray("\xc6?"));
    SetAnsiCodePage(1252);
}

TEST_F(CodegenTest, FailedWritesAreReportedAndKeepTheOldFile)
{
    CFailingDevice device;
    EXPECT_FALSE(WriteTextToDevice(device, "text\r\n"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteTextToDevice(buffer, ""));
    EXPECT_TRUE(buffer.data().isEmpty());

    EXPECT_FALSE(WriteTextFile("", "x"));

    // A parent that is a regular file refuses even root.
    ASSERT_TRUE(WriteBytes(temp.filePath("plain"), "old"));
    EXPECT_FALSE(WriteTextFile(temp.filePath("plain/new.h"), "x"));
    EXPECT_EQ(ReadBytes(temp.filePath("plain")), "old");

    // A folder standing where the file should go stays a folder.
    ASSERT_TRUE(QDir(temp.path()).mkdir("taken.h"));
    EXPECT_FALSE(WriteTextFile(temp.filePath("taken.h"), "x"));
    EXPECT_TRUE(QFileInfo(temp.filePath("taken.h")).isDir());
}

// --- The command

TEST_F(CodegenTest, GenerateWritesTheMainFilesAndNamesTheFolder)
{
    NewProjectInTemp();
    SetProjectSetting("source_path", "out");
    ASSERT_TRUE(QDir(temp.path()).mkdir("out"));
    ASSERT_TRUE(generator.OnGenerateCode(doc));
    EXPECT_EQ(sink.messages, QStringList{"Generate C Code at " + TempFolder() + "out/"});
    for (const QString& file : kMainFiles)
        EXPECT_TRUE(QFileInfo::exists(temp.filePath("out/" + file))) << file.toStdString();
    for (const QString& file : kFontFiles)
        EXPECT_FALSE(QFileInfo::exists(temp.filePath("out/" + file))) << file.toStdString();

    const QByteArray header = ReadBytes(temp.filePath("out/hmi_element_id.h"));
    EXPECT_TRUE(
        header.startsWith("#ifndef HMI_ELEMENT_ID_H\r\n#define HMI_ELEMENT_ID_H\t\r\n\r\n#ifndef HMI_ENGINE_C"));
    EXPECT_TRUE(header.endsWith("#undef EXTERN\r\n#endif\r\n"));
    EXPECT_TRUE(ReadBytes(temp.filePath("out/hmi_action_data.dac")).startsWith("#ifndef HMI_ACTION_DATA\r\n"));
    EXPECT_TRUE(ReadBytes(temp.filePath("out/hmi_application_data.dac")).endsWith("#endif\r\n"));
}

TEST_F(CodegenTest, FontFilesOnlyForTheExactSwitch)
{
    ASSERT_TRUE(doc.OnOpenDocument(CodegenFixture("fonts_dejavu/project.xml")));
    doc.SetPathName(temp.filePath("project.xml"));
    for (const QString& value : QStringList{"True", "1", "", "true"}) {
        SetProjectSetting("generate_font", value);
        ASSERT_TRUE(generator.OnGenerateCode(doc));
        for (const QString& file : kFontFiles)
            EXPECT_EQ(QFileInfo::exists(temp.filePath(file)), value == "true") << value.toStdString();
    }
}

TEST_F(CodegenTest, MissingOrUncomposableFolderFailsBeforeWriting)
{
    NewProjectInTemp();
    SetProjectSetting("source_path", "missing");
    EXPECT_FALSE(generator.OnGenerateCode(doc));
    EXPECT_EQ(sink.messages,
              QStringList({"The output folder \"" + TempFolder() + "missing/\" does not exist.", "Generate failure!"}));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("missing")));

    sink.messages.clear();
    doc.SetPathName("");
    SetProjectSetting("source_path", "rel");
    EXPECT_FALSE(generator.OnGenerateCode(doc));
    ASSERT_EQ(sink.messages.size(), 2);
    EXPECT_TRUE(sink.messages[0].contains("\"rel\""));
    EXPECT_EQ(sink.messages[1], "Generate failure!");
}

TEST_F(CodegenTest, FailedFileKeepsEarlierFilesAndLeavesLaterOnesUntouched)
{
    NewProjectInTemp();
    ASSERT_TRUE(WriteBytes(temp.filePath("hmi_application_data.dac"), "old"));
    ASSERT_TRUE(QDir(temp.path()).mkdir("hmi_action_data.dac"));
    SetProjectSetting("generate_font", "true");

    EXPECT_FALSE(generator.OnGenerateCode(doc));
    EXPECT_EQ(sink.messages,
              QStringList({"Cannot write the file \"" + TempFolder() + "hmi_action_data.dac\".", "Generate failure!"}));
    EXPECT_TRUE(ReadBytes(temp.filePath("hmi_element_id.h")).endsWith("#endif\r\n"));
    EXPECT_EQ(ReadBytes(temp.filePath("hmi_application_data.dac")), "old");
    for (const QString& file : kFontFiles)
        EXPECT_FALSE(QFileInfo::exists(temp.filePath(file)));
}

TEST_F(CodegenTest, FileThatRunsOutOfRoomKeepsItsOldTextAndIsNamed)
{
    NewProjectInTemp();
    ASSERT_TRUE(WriteBytes(temp.filePath("hmi_element_id.h"), "old"));
    bool generated = true;
    {
        // As on a disk with a few bytes free: the header waits in the write buffer until the end.
        CFileSizeLimit limit(16);
        ASSERT_TRUE(limit.IsSet());
        generated = generator.OnGenerateCode(doc);
    }
    EXPECT_FALSE(generated);
    EXPECT_EQ(sink.messages,
              QStringList({"Cannot write the file \"" + TempFolder() + "hmi_element_id.h\".", "Generate failure!"}));
    EXPECT_EQ(ReadBytes(temp.filePath("hmi_element_id.h")), "old");
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("hmi_action_data.dac")));
}

TEST(CodeGeneratorEntry, DocumentHandsTheCommandToTheInstalledGenerator)
{
    CMoxDoc doc;
    EXPECT_FALSE(doc.OnGenerateCode());
    struct CCountingGenerator : ICodeGenerator
    {
        bool OnGenerateCode(CMoxDoc&) override { return ++calls > 0; }
        int calls = 0;
    } counting;
    doc.SetCodeGenerator(&counting);
    EXPECT_TRUE(doc.OnGenerateCode());
    EXPECT_EQ(counting.calls, 1);
}

// --- The run's kept view of the project

TEST_F(CodegenTest, KeptElementsAnswerAsTheDocument)
{
    // The richest fixture: every type, links, events and actions; and a name no element has.
    ASSERT_TRUE(doc.OnOpenDocument(CodegenFixture("actions/project.xml")));
    const CGenContext direct(doc, TempFolder());
    CGenContext kept(doc, TempFolder());
    kept.KeepElementRecords();
    QStringList types;
    ASSERT_TRUE(doc.GetEntityTypes(types));
    QStringList names{"no_such_element", ""};
    for (int pass = 0; pass < 2; ++pass) { // the second pass answers from what the first kept
        for (const QString& type : types) {
            QStringList expected, actual;
            direct.SelectElements(type, {"name", "layer", "event"}, {}, expected);
            kept.SelectElements(type, {"name", "layer", "event"}, {}, actual);
            EXPECT_EQ(actual, expected) << type.toStdString();
            QStringList typeNames;
            doc.GetEntityNames(type, typeNames);
            names += typeNames;
        }
        for (const QString& name : names) {
            EXPECT_EQ(kept.ElementType(name), direct.ElementType(name)) << name.toStdString();
            const QString type = doc.GetElementType(name);
            QStringList expected{"kept"}, actual{"kept"};
            EXPECT_EQ(kept.RelationChildren(type, name, actual), direct.RelationChildren(type, name, expected));
            EXPECT_EQ(actual, expected) << name.toStdString();
        }
    }
    QStringList values;
    kept.SelectElements("stand_event", {"name"}, {"event", "Button Press"}, values);
    EXPECT_FALSE(values.isEmpty());
    QStringList filtered;
    direct.SelectElements("stand_event", {"name"}, {"event", "Button Press"}, filtered);
    EXPECT_EQ(values, filtered);
}
