// New, Open, Save, the save prompt, the recent files and the commands that commit a pending
// grid edit first.

#include "ui/UiFixture.h"

#include "platform/CodePage.h"
#include "ui/Commands.h"
#include "ui/GridEdits.h"
#include "ui/NaviViewLeft.h"
#include "ui/TreePage.h"

#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Marks the project changed by a real edit: the text txt_a gets a new x.
void EditProject(const QString& x)
{
    // The flag is set explicitly, so the document counts as changed whatever the property call
    // does to it.
    CUiTest::Doc()->SetElementProperty("text", "txt_a", "x", "value", x);
    CUiTest::Doc()->SetModifiedFlag();
}

class CFakeGenerator : public ICodeGenerator
{
public:
    bool OnGenerateCode(CMoxDoc& doc) override
    {
        // Reads the document at the moment the command runs, which shows whether a pending grid
        // edit had been stored before the generator started.
        seenX = doc.GetElementProperty("text", "txt_a", "x", "value");
        ++runs;
        return true;
    }
    int runs = 0;
    QString seenX;
};

} // namespace

TEST_F(CUiTest, TitleNamesTheProjectFileOrNewProj)
{
    // The title carries the file name alone, without its folder. After New the path is empty and
    // the title names the new project.
    EXPECT_EQ(Frame()->windowTitle(), "sample.xml - Zorvane LCD");
    Trigger(ID_FILE_NEW);
    EXPECT_EQ(Frame()->windowTitle(), "New Proj - Zorvane LCD");
    EXPECT_TRUE(Doc()->GetPathName().isEmpty());
}

// One answer to the save prompt and its expected outcome: whether New replaced the project and
// whether the file on disk changed.
struct CPromptCase
{
    MessageAnswer answer;
    bool newProjectMade;
    bool fileChanged;
};

class CSavePromptTest : public CUiTest, public ::testing::WithParamInterface<CPromptCase>
{};

TEST_P(CSavePromptTest, AnswerDecides)
{
    const CPromptCase& c = GetParam();
    const QByteArray before = ReadFile(m_projectPath);
    EditProject("123");
    // The single scripted answer is used up by the prompt New raises because of the edit.
    Messages().answers = {c.answer};
    Trigger(ID_FILE_NEW);
    ASSERT_EQ(Messages().messages.size(), 1);
    EXPECT_EQ(Messages().messages[0], "Save changes to sample.xml?");
    EXPECT_EQ(Doc()->GetPathName().isEmpty(), c.newProjectMade);
    // Only Yes writes the file. No drops the edit, and Cancel keeps it in memory only, so in both
    // cases the file keeps its earlier bytes.
    EXPECT_EQ(ReadFile(m_projectPath) != before, c.fileChanged);
    if (c.fileChanged) {
        // The file holds the edited x, so Yes saved the document's current state and not the state
        // it was opened with.
        EXPECT_TRUE(ReadFile(m_projectPath).contains("<value>123</value>"));
    }
    if (c.answer == MessageAnswer::Cancel) {
        // Cancel keeps everything: the project, its edit and its modified flag.
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_EQ(Doc()->GetElementProperty("text", "txt_a", "x", "value"), "123");
        EXPECT_EQ(Frame()->windowTitle(), "sample.xml - Zorvane LCD");
    }
}

// Cancel keeps the path. No and Yes both end in a new project with an empty path, and Yes alone
// writes the file.
INSTANTIATE_TEST_SUITE_P(Answers, CSavePromptTest,
                         ::testing::Values(CPromptCase{MessageAnswer::Cancel, false, false},
                                           CPromptCase{MessageAnswer::No, true, false},
                                           CPromptCase{MessageAnswer::Yes, true, true}));

TEST_F(CUiTest, SaveAsWritesTheChosenFileAndCancelWritesNothing)
{
    const QString target = m_dir.filePath("copy.xml");
    // With no file scripted, the save chooser gives no answer, so this first Save As writes
    // nothing and keeps the current path.
    Trigger(ID_FILE_SAVE_AS);
    EXPECT_FALSE(QFile::exists(target));
    Scripted().saveFiles = {target};
    Trigger(ID_FILE_SAVE_AS);
    EXPECT_TRUE(QFile::exists(target));
    // After a Save As, the document's path and title follow the new file.
    EXPECT_EQ(Doc()->GetPathName(), target);
    EXPECT_EQ(Frame()->windowTitle(), "copy.xml - Zorvane LCD");
}

TEST_F(CUiTest, FailedOpenNamesTheFileAndKeepsTheProject)
{
    const QString broken = m_dir.filePath("broken.xml");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An unclosed document, so parsing it fails.
    file.write("<HMI_TOOL_PRJ><entity>");
    file.close();
    EditProject("77");
    Scripted().openFiles = {broken};
    // No answers the save prompt raised by the edit. The open then goes ahead, and only its
    // failure keeps the edited project in place.
    Messages().answers = {MessageAnswer::No};
    Trigger(ID_FILE_OPEN);
    ASSERT_FALSE(Messages().messages.isEmpty());
    EXPECT_TRUE(Messages().messages.last().contains(broken)) << Messages().messages.last().toStdString();
    EXPECT_EQ(Doc()->GetPathName(), m_projectPath);
    EXPECT_EQ(Doc()->GetElementProperty("text", "txt_a", "x", "value"), "77");

    // Saving now writes the loaded project, never an empty one.
    Trigger(ID_FILE_SAVE);
    // The save writes the project still loaded, edit included, and not an empty one left behind by
    // the failed open.
    EXPECT_TRUE(ReadFile(m_projectPath).contains("txt_a"));
}

TEST_F(CUiTest, RecentFileList)
{
    CRecentFileList& recent = App()->RecentFiles();
    // Opening files puts each first; a fifth pushes out the oldest.
    QStringList paths;
    // Five copies are opened in turn. The list holds four, newest first, so p0 is dropped.
    for (int i = 0; i < 5; ++i) {
        paths << m_dir.filePath(QStringLiteral("p%1.xml").arg(i));
        ASSERT_TRUE(QFile::copy(m_projectPath, paths.last()));
        ASSERT_TRUE(App()->OpenDocumentFile(paths.last()));
    }
    EXPECT_EQ(recent.Files(), QStringList({paths[4], paths[3], paths[2], paths[1]}));
    QSettings settings;
    // The list is mirrored into the settings: File1 is the newest and File4 the oldest.
    EXPECT_EQ(settings.value("Recent File List/File1").toString(), paths[4]);
    EXPECT_EQ(settings.value("Recent File List/File4").toString(), paths[1]);

    // Reopening an entry moves it to the front.
    const QList<QAction*> entries = Frame()->RecentFileActions();
    ASSERT_EQ(entries.size(), 4);
    // Each entry's data is ID_FILE_MRU_FILE1 plus its index, and its text numbers it from &1, so
    // index 2 shows as &3.
    EXPECT_EQ(entries[2]->data().toInt(), ID_FILE_MRU_FILE1 + 2);
    EXPECT_EQ(entries[2]->text(), "&3 " + paths[2]);
    entries[2]->trigger();
    EXPECT_EQ(Doc()->GetPathName(), paths[2]);
    EXPECT_EQ(recent.Files(), QStringList({paths[2], paths[4], paths[3], paths[1]}));
    // While entries exist, the placeholder action under the first id is hidden.
    EXPECT_FALSE(Action(ID_FILE_MRU_FILE1)->isVisible());

    // An entry that no longer opens is removed.
    ASSERT_TRUE(QFile::remove(paths[3]));
    // After the reopen, index 2 holds paths[3], whose file is gone. The open fails with a message
    // naming it, paths[2] stays open, and the entry leaves both the list and the settings, so only
    // three keys remain.
    Frame()->RecentFileActions()[2]->trigger();
    EXPECT_TRUE(Messages().messages.last().contains(paths[3]));
    EXPECT_EQ(Doc()->GetPathName(), paths[2]);
    EXPECT_EQ(recent.Files(), QStringList({paths[2], paths[4], paths[1]}));
    EXPECT_EQ(Frame()->RecentFileActions().size(), 3);
    EXPECT_FALSE(QSettings().contains("Recent File List/File4"));

    // Empty: the grayed placeholder.
    while (!recent.Files().isEmpty())
        recent.Remove(0);
    // Removing entries directly does not touch the menu, so it is rebuilt here before it is
    // checked.
    Frame()->UpdateRecentFileMenu(recent);
    EXPECT_TRUE(Frame()->RecentFileActions().isEmpty());
    EXPECT_TRUE(Action(ID_FILE_MRU_FILE1)->isVisible());
    EXPECT_FALSE(Action(ID_FILE_MRU_FILE1)->isEnabled());
    // With no entries the placeholder shows again, disabled, with its fixed text.
    EXPECT_EQ(Action(ID_FILE_MRU_FILE1)->text(), "最近文件");
}

// A stand-in property grid: a one-cell table that stores its edits in the project.
class CStandInGrid : public QTableWidget
{
public:
    // CEditTrackingDelegate keeps track of an open editor so commands can commit it first. Each
    // committed text becomes txt_a's x through EditProject, which also marks the document
    // modified.
    explicit CStandInGrid(QWidget* parent) : QTableWidget(1, 1, parent)
    {
        setItemDelegate(new CEditTrackingDelegate(this));
        setItem(0, 0, new QTableWidgetItem("0"));
        connect(this, &QTableWidget::itemChanged, this, [](QTableWidgetItem* item) { EditProject(item->text()); });
    }
};

TEST_F(CUiTest, PendingGridEditIsCommittedBeforeTheCommands)
{
    CFakeGenerator generator;
    App()->SetCodeGenerator(&generator);
    Frame()->LeftView()->Tabs()->setCurrentIndex(TAB_APPLICATION);
    auto* grid = new CStandInGrid(Frame()->LeftView()->TreePage(TAB_APPLICATION));
    grid->show();
    // Leaves an editor open with typed text that has not been committed. The commands below must
    // commit it before they act.
    auto typeIntoCell = [&](const QString& text) {
        grid->editItem(grid->item(0, 0));
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(0, 0)));
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
    };

    typeIntoCell("4242");
    // Save commits the pending 4242 before writing: the file holds it and the document is
    // unmodified afterwards.
    Trigger(ID_FILE_SAVE);
    EXPECT_TRUE(ReadFile(m_projectPath).contains("<value>4242</value>"));
    EXPECT_FALSE(Doc()->IsModified());

    typeIntoCell("515");
    // The generator sees 515 only if the edit was committed before it ran.
    Trigger(ID_GENERATE_CODE);
    EXPECT_EQ(generator.runs, 1);
    EXPECT_EQ(generator.seenX, "515");

    // The generator lives on the stack, so it is unset before it goes out of scope. The grid is
    // deleted here so it does not stay on the shared window's page for later tests.
    App()->SetCodeGenerator(nullptr);
    delete grid;
}

TEST_F(CUiTest, GenerateCommandsRunTheDocumentsGeneratorAndCtrlGIsBound)
{
    CFakeGenerator generator;
    App()->SetCodeGenerator(&generator);
    // ID_GENERATE_C runs the same installed generator.
    Trigger(ID_GENERATE_C);
    EXPECT_EQ(generator.runs, 1);
    EXPECT_TRUE(Action(ID_GENERATE_CODE)->shortcuts().contains(QKeySequence("Ctrl+G")));
    // Ctrl+G belongs to code generation alone. Save As has no shortcut.
    EXPECT_TRUE(Action(ID_FILE_SAVE_AS)->shortcuts().isEmpty());
    App()->SetCodeGenerator(nullptr);
}

TEST_F(CUiTest, AnsiCodePageComesFromTheProfile)
{
    // The profile gives 1252 at the start. Removing the key and reloading also gives 1252 without
    // any message.
    EXPECT_EQ(AnsiCodePage(), 1252u);
    QSettings().remove("AnsiCodePage");
    CMoxApp::LoadAnsiCodePage();
    EXPECT_EQ(AnsiCodePage(), 1252u);
    EXPECT_TRUE(Messages().messages.isEmpty());

    // A value names a page by its digits alone, blanks around them allowed. A page whose bytes
    // are all ASCII, or no page at all, leaves 1252 and says so once, quoting what was written.
    // A value with commas is a list to the profile, as QSettings reads "1252, 932".
    const struct
    {
        QVariant value;
        unsigned page; // 0: refused
        const char* quoted = "";
    } cases[] = {
        {936, 936},
        {"932", 932},
        {" 932\t", 932},
        {"0932", 932},
        {"65000", 0, "65000"},
        {"50220", 0, "50220"},
        {"20106", 0, "20106"},
        {"0", 0, "0"},
        {"", 0, ""},
        {"abc", 0, "abc"},
        {"4294968228", 0, "4294968228"}, // 932 modulo 2^32
        {"66468", 0, "66468"},           // 932 modulo 2^16
        {"99999999999999999999932", 0, "99999999999999999999932"},
        {"+932", 0, "+932"},
        {"-932", 0, "-932"},
        {-932, 0, "-932"},
        {"9 32", 0, "9 32"},
        {"932;", 0, "932;"},
        {QString::fromUtf16(u"\uFF19\uFF13\uFF12"), 0, "\xEF\xBC\x99\xEF\xBC\x93\xEF\xBC\x92"},
        {QStringList{"1252", "932"}, 0, "1252, 932"},
        {"%1 %2", 0, "%1 %2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        Messages().messages.clear();
        // Each row starts from 949, so a refused value has to put 1252 back and not just leave an
        // earlier page in place.
        ASSERT_TRUE(SetAnsiCodePage(949));
        // The QVariant is written as given, so the int rows and the list row reach the loader with
        // their own types, not as text.
        QSettings().setValue("AnsiCodePage", c.value);
        CMoxApp::LoadAnsiCodePage();
        // A page of 0 marks a refused value, which leaves 1252.
        EXPECT_EQ(AnsiCodePage(), c.page ? c.page : 1252u);
        if (c.page) {
            EXPECT_TRUE(Messages().messages.isEmpty());
            continue;
        }
        // A refused value gives exactly one message, quoting the profile text. For the list row
        // the quote is the entries joined with ", ".
        ASSERT_EQ(Messages().messages.size(), 1);
        EXPECT_TRUE(Messages().messages[0].startsWith(
            QStringLiteral("The ANSI code page \"%1\" in the profile (AnsiCodePage) cannot be used: ")
                .arg(QString::fromUtf8(c.quoted))))
            << Messages().messages[0].toStdString();
        EXPECT_TRUE(Messages().messages[0].endsWith(QStringLiteral("Code page 1252 is used instead.")))
            << Messages().messages[0].toStdString();
    }
    // Removes the key and reloads, so later tests start from 1252 with no message left behind.
    QSettings().remove("AnsiCodePage");
    Messages().messages.clear();
    CMoxApp::LoadAnsiCodePage();
}
