// New, Open, Save, the modified flag and path, and the run mode with its backup.
#include "test_doc_fixture.h"

#include "AnsiPageScope.h"
#include "FileSizeLimit.h"
#include "model/PropertyErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class DocLifecycleTest : public MoxDocFixtureTest
{};

TEST_F(DocLifecycleTest, OpenSetsPathFontsAndTemplates)
{
    EXPECT_EQ(doc.GetPathName(), ModelFixture("project.xml"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetMode(), MODE_EDIT);
    EXPECT_EQ(doc.GetTabMode(), TAB_CONFIGURE);
    EXPECT_NE(doc.GetActionManager(), nullptr);
    EXPECT_EQ(doc.GetFontCount(), 2);
    // Started with a project file: templates are loaded so that elements can be added.
    EXPECT_TRUE(doc.IsTemplatesLoaded());
    EXPECT_FALSE(doc.GetElementTemplate("text", "t", false).isEmpty());
}

// A file that cannot be opened says why: the system's reason when it cannot be reached or read,
// else that it is no project; the open project stays as it was.
TEST_F(DocLifecycleTest, FailedOpenSaysWhyAndChangesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Waiting on a pipe that nobody writes would hang the open.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.xml")).constData(), 0600), 0);
    struct Case
    {
        QString path, why;
    };
    std::vector<Case> cases = {
        {ModelFixture("malformed.xml"), "is not a readable project file"},
        {ModelFixture("not_a_project.xml"), "is not a readable project file"},
        {ModelFixture("does_not_exist.xml"), "does not exist"},
        {ModelFixture("no_such_folder/project.xml"), "does not exist"},
        {ModelFixture("templates"), "is a folder"},
        {dir.filePath("pipe.xml"), "is not a regular file"},
    };
    // Root passes every permission.
    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::copy(ModelFixture("project.xml"), dir.filePath("locked.xml")));
        ASSERT_TRUE(QFile::setPermissions(dir.filePath("locked.xml"), QFileDevice::WriteOwner));
        ASSERT_TRUE(QDir(dir.path()).mkdir("shut"));
        ASSERT_TRUE(QFile::setPermissions(dir.filePath("shut"), QFileDevice::ReadOwner));
        cases.push_back({dir.filePath("locked.xml"), "cannot be read"});
        cases.push_back({dir.filePath("shut/project.xml"),
                         "cannot be reached: permission to enter a folder on its path is denied"});
    }
    doc.SetTabMode(TAB_APPLICATION);
    doc.SetAppSelection({"proj", "proj", "pages", "pages", "page", "page1"}, false);
    doc.SetModifiedFlag(true);
    const QString text = Project().GetDocumentText();
    const QString templates = doc.GetTemplatesXml().GetDocumentText();
    for (const Case& c : cases) {
        const std::string file = c.path.toStdString();
        sink.messages.clear();
        EXPECT_FALSE(doc.OnOpenDocument(c.path)) << file;
        EXPECT_EQ(sink.messages, QStringList{"Cannot open \"" + c.path + "\": it " + c.why + "."}) << file;
        EXPECT_EQ(Project().GetDocumentText(), text);
        EXPECT_EQ(doc.GetTemplatesXml().GetDocumentText(), templates);
        EXPECT_EQ(doc.GetPathName(), ModelFixture("project.xml"));
        EXPECT_EQ(doc.GetAppSelName(), "page1");
        EXPECT_EQ(doc.GetTabMode(), TAB_APPLICATION);
        EXPECT_EQ(doc.GetFontCount(), 2);
        EXPECT_TRUE(doc.IsModified());
    }
    // The folder opens again so that the temporary folder can be removed.
    QFile::setPermissions(dir.filePath("shut"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(DocTemplatesMissing, OpenSucceedsAndNamesTheMissingFile)
{
    CRecordingMessageSink sink;
    SetMessageSink(&sink);
    CMoxDoc doc;
    doc.SetTemplateFolder(ModelFixture("no_such_folder"));
    EXPECT_TRUE(doc.OnOpenDocument(ModelFixture("project.xml")));
    EXPECT_FALSE(doc.IsTemplatesLoaded());
    EXPECT_EQ(sink.messages, QStringList{"Cannot load the element templates \"xmlBaseElement.xml\"."});
    EXPECT_EQ(doc.GetPathName(), ModelFixture("project.xml"));
    SetMessageSink(nullptr);
}

TEST_F(DocLifecycleTest, NewLoadsStandardProjectWithoutWritingBesideIt)
{
    doc.SetTabMode(TAB_RESOURCE);
    doc.SetResSelection({"resource", "resource", "fonts", "fonts"});
    observer.hints.clear();
    const QDir folder(ModelFixture("templates"));
    const QStringList filesBefore = folder.entryList(QDir::Files);

    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_FALSE(observer.hints.isEmpty());
    EXPECT_EQ(observer.hints[0].hint, HINT_DOCUMENT_RESET);
    EXPECT_EQ(observer.hints[0].payload, QStringList());
    EXPECT_TRUE(doc.EntityTypeExists("text", false));
    EXPECT_FALSE(doc.EntityExists("text", "text1"));
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetFontCount(), 0);
    EXPECT_EQ(doc.GetTabMode(), TAB_CONFIGURE);
    EXPECT_EQ(doc.GetResSelName(), "");
    EXPECT_EQ(folder.entryList(QDir::Files), filesBefore);
}

TEST_F(DocLifecycleTest, FailedNewChangesNothing)
{
    doc.SetTabMode(TAB_APPLICATION);
    doc.SetAppSelection({"proj", "proj", "pages", "pages"}, false);
    const QString text = Project().GetDocumentText();
    const QString templates = doc.GetTemplatesXml().GetDocumentText();
    observer.hints.clear();
    for (const char* folder : {"bad_templates", "no_such_folder"}) {
        doc.SetTemplateFolder(ModelFixture(folder));
        EXPECT_FALSE(doc.OnNewDocument()) << folder;
        EXPECT_EQ(Project().GetDocumentText(), text);
        EXPECT_EQ(doc.GetTemplatesXml().GetDocumentText(), templates);
        EXPECT_EQ(doc.GetPathName(), ModelFixture("project.xml"));
        EXPECT_EQ(doc.GetAppSelBranchName(), "pages");
        EXPECT_EQ(doc.GetFontCount(), 2);
        EXPECT_TRUE(doc.IsTemplatesLoaded());
    }
    // The views keep showing the open project.
    EXPECT_TRUE(observer.hints.isEmpty());
}

TEST_F(DocLifecycleTest, SaveWritesAndClearsTheFlag)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("saved.xml");
    doc.SetElementProperty("text", "text1", "teststring", "value", "saved text");
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);

    CMoxDoc other;
    other.SetTemplateFolder(ModelFixture("templates"));
    ASSERT_TRUE(other.OnOpenDocument(path));
    EXPECT_EQ(other.GetElementValue("text", "text1", "teststring"), "saved text");
    EXPECT_EQ(other.GetProjectXml().GetDocumentText(), Project().GetDocumentText());
}

TEST_F(DocLifecycleTest, FailedSaveKeepsFlagAndOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnSaveDocument(dir.filePath("missing_folder/saved.xml")));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), ModelFixture("project.xml"));
    EXPECT_EQ(sink.messages.size(), 1);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST_F(DocLifecycleTest, SaveThatRunsOutOfRoomKeepsTheOldFileAndSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("saved.xml");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const QByteArray old = ReadAll(path);
    doc.SetElementProperty("text", "text1", "teststring", "value", QString(6000, u'x'));
    doc.SetModifiedFlag();
    {
        // The grown project no longer fits: as on a disk with only the old file's room.
        CFileSizeLimit limit(rlim_t(old.size()));
        ASSERT_TRUE(limit.IsSet());
        EXPECT_FALSE(doc.OnSaveDocument(path));
    }
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(sink.messages, QStringList{"Cannot save the project to \"" + path + "\": File too large."});
}

// The fixture project declared in another encoding, with extra bytes before its end tag.
QString WriteProjectIn(const QTemporaryDir& dir, const QByteArray& encoding, const QByteArray& extra = {})
{
    QByteArray bytes = ReadAll(ModelFixture("project.xml"));
    bytes.replace("encoding=\"UTF-8\"", "encoding=\"" + encoding + '"');
    bytes.replace("</HMI_TOOL_PRJ>", extra + "</HMI_TOOL_PRJ>");
    const QString path = dir.filePath(encoding + ".xml");
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

// A project stored in an 8-bit encoding keeps it: typed characters the encoding lacks are
// written as character references and read back as typed.
TEST_F(DocLifecycleTest, CharactersTheEncodingLacksSurviveASave)
{
    QTemporaryDir dir;
    const QString path = WriteProjectIn(dir, "ISO-8859-1");
    ASSERT_TRUE(doc.OnOpenDocument(path));
    const QString typed =
        QString::fromUtf16(u"\u4E2D\u6587 \u03A9\u03BC\u03AD\u03B3\u03B1 \u2713 \U0001F600 caf\u00E9");
    doc.SetElementProperty("text", "text1", "teststring", "value", typed);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_TRUE(sink.messages.isEmpty());
    const QByteArray saved = ReadAll(path);
    EXPECT_TRUE(saved.contains("&#x2713; &#x1F600; caf\xE9")) << saved.toStdString();

    CMoxDoc reopened;
    reopened.SetTemplateFolder(ModelFixture("templates"));
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(reopened.GetElementValue("text", "text1", "teststring"), typed);
}

// A project declaring Shift_JIS, with Japanese in a comment: a typed character the page writes as
// a look-alike (the wave dash) becomes a reference, the Japanese beside it keeps its bytes, and the
// save says nothing.
TEST_F(DocLifecycleTest, LookAlikeTypedIntoAShiftJisProjectSavesAsAReference)
{
    QTemporaryDir dir;
    const QString path = WriteProjectIn(dir, "shift_jis", "<!-- \x89\xB7\x93\x78 -->");
    ASSERT_TRUE(doc.OnOpenDocument(path));
    const QString typed = QString::fromUtf16(u"\u6E29\u5EA6\u301C");
    ASSERT_TRUE(doc.SetElementProperty("text", "text1", "teststring", "value", typed));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join('\n').toStdString();
    const QByteArray saved = ReadAll(path);
    EXPECT_TRUE(saved.contains("<!-- \x89\xB7\x93\x78 -->")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\x89\xB7\x93\x78&#x301C;")) << saved.toStdString();

    CMoxDoc reopened;
    reopened.SetTemplateFolder(ModelFixture("templates"));
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(reopened.GetElementValue("text", "text1", "teststring"), typed);
}

QString WriteBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

// A project without declaration whose bytes are no UTF-8 is read through the ANSI page. An edit
// may leave text whose bytes in that page would pass for UTF-8: the save writes it so that the
// project reopens as it was saved.
TEST_F(DocLifecycleTest, ProjectReadThroughTheAnsiPageReopensAsItWasSaved)
{
    QTemporaryDir dir;
    QByteArray bytes = ReadAll(ModelFixture("project.xml"));
    bytes.replace("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "");
    bytes.replace("a &lt;b&gt; &amp; c", "na\xEFve");
    bytes.replace("<value>5</value><type>comboFontID</type></fontID>\n",
                  "<value>5</value><type>comboFontID</type></fontID>\n"
                  "<teststring><title>Text</title><value>Caf\xC3\xA9</value><type>edit</type></teststring>\n");
    const QString path = WriteBytes(dir, "ansi.xml", bytes);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_EQ(doc.GetElementValue("text", "text2", "teststring"), QString::fromUtf16(u"Caf\u00C3\u00A9"));
    ASSERT_EQ(doc.ApplyPropertyEdit("text", "text1", "teststring", "edit", "naive", QString::fromUtf16(u"na\u00EFve")),
              PROP_ERR_NONE);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_TRUE(sink.messages.isEmpty());

    CMoxDoc reopened;
    reopened.SetTemplateFolder(ModelFixture("templates"));
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(reopened.GetElementValue("text", "text2", "teststring"), QString::fromUtf16(u"Caf\u00C3\u00A9"));
    EXPECT_EQ(reopened.GetElementValue("text", "text1", "teststring"), "naive");
    EXPECT_TRUE(reopened.GetProjectXml().SameElementsAs(Project()));
}

// A project read through a page whose converter writes look-alikes: what the page holds keeps the
// file in its page, what it would write as a look-alike makes the save UTF-8, and either reopens
// as typed.
TEST_F(DocLifecycleTest, ProjectReadThroughTheAnsiPageReopensAsTyped)
{
    const struct
    {
        unsigned page;
        const char* pageBytes; // the project's own text in the page
        const char16_t* pageText;
        const char16_t* typed;
        bool keepsPage;
    } cases[] = {
        {932, "\x83\x41\x83\x43\x83\x45", u"\u30A2\u30A4\u30A6", u"\u30AB\u30CA", true},
        {932, "\x83\x41\x83\x43\x83\x45", u"\u30A2\u30A4\u30A6",
         u"\u00A5"
         "100 x\u203Ey \u00AC",
         false},
        {1258, "ngu\xD2 ngon", u"ng\u1EE7 ngon", u"ng\u1EE7 ngon", true},
        {1258, "ngu\xD2 ngon", u"ng\u1EE7 ngon", u"a\u0340 a\u0300", false},
    };
    CAnsiPageScope page;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        page.Set(c.page);
        QTemporaryDir dir;
        QByteArray bytes = ReadAll(ModelFixture("project.xml"));
        bytes.replace("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "");
        bytes.replace("<value>5</value><type>comboFontID</type></fontID>\n",
                      QByteArray("<value>5</value><type>comboFontID</type></fontID>\n"
                                 "<teststring><title>Text</title><value>")
                          + c.pageBytes + "</value><type>edit</type></teststring>\n");
        const QString path = WriteBytes(dir, "ansi.xml", bytes);
        CMoxDoc opened;
        opened.SetTemplateFolder(ModelFixture("templates"));
        ASSERT_TRUE(opened.OnOpenDocument(path));
        const QString typed = QString::fromUtf16(c.typed);
        ASSERT_EQ(opened.GetElementValue("text", "text2", "teststring"), QString::fromUtf16(c.pageText));
        ASSERT_EQ(opened.ApplyPropertyEdit("text", "text1", "teststring", "edit", typed, "a <b> & c"), PROP_ERR_NONE);
        ASSERT_TRUE(opened.OnSaveDocument(path));
        EXPECT_TRUE(sink.messages.isEmpty());
        EXPECT_EQ(ReadAll(path).contains(c.pageBytes), c.keepsPage);

        CMoxDoc reopened;
        reopened.SetTemplateFolder(ModelFixture("templates"));
        ASSERT_TRUE(reopened.OnOpenDocument(path));
        EXPECT_EQ(reopened.GetElementValue("text", "text2", "teststring"), QString::fromUtf16(c.pageText));
        EXPECT_EQ(reopened.GetElementValue("text", "text1", "teststring"), typed);
        EXPECT_TRUE(reopened.GetProjectXml().SameElementsAs(opened.GetProjectXml()));
    }
}

// An open that cannot read some of a project's bytes (a windows-1252 file under page 932, a
// stray byte in UTF-8) says so, naming the encoding, how many bytes and where the first lies (CR,
// CR LF and LF each end a line), and opens the project all the same. It says what a save does
// then, as the save does it: write U+FFFD there (a declared page that lacks it writes a reference
// in text), or, where that character lies in markup that takes no reference in an encoding that
// lacks it, refuse, naming the markup and its line as the refusal does. A file read whole opens
// without a word.
TEST_F(DocLifecycleTest, OpenSaysWhatItCouldNotRead)
{
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const QByteArray value = "a &lt;b&gt; &amp; c";
    const QByteArray end = "</HMI_TOOL_PRJ>";
    const char* page932 = "the ANSI code page 932 (AnsiCodePage in the profile)";
    const char* bogus932 = "the ANSI code page 932 (AnsiCodePage in the profile), which stands for the declared "
                           "encoding \"bogus\" it does not know,";
    const struct
    {
        const char* what;
        unsigned page;
        QByteArray head; // in place of the fixture's declaration
        QByteArray from, to;
        const char* encoding; // as the message names it; none when the file is read whole
        int count = 0;
        int firstInTo = 0;
        const char* refusal = nullptr; // the save's, "%1" its line; none when the save writes
        QByteArray lineEnd = "\n";
    } cases[] = {
        {"windows-1252 under 932", 932, "", value, "caf\xE9", page932, 1, 3},
        {"utf-8 with stray bytes", 1252, declaration, value, "caf\xE9 \xE3\x81 ok \xFF", "the encoding UTF-8", 4, 3},
        {"a zero byte before counts in the offset", 932, "", value, QByteArray("\0caf\xE9", 5), page932, 1, 4},
        {"the mark counts in the offset", 1252, "\xEF\xBB\xBF", value, "\xC3\xA9\xC0", "the encoding UTF-8", 1, 2},
        {"a declared encoding it does not know", 932, "<?xml version=\"1.0\" encoding=\"bogus\"?>\n", value, "caf\xE9",
         bogus932, 1, 3},
        {"cr line ends", 932, "", value, "caf\xE9", page932, 1, 3, nullptr, "\r"},
        {"cr lf line ends", 932, "", value, "caf\xE9", page932, 1, 3, nullptr, "\r\n"},
        {"text of a declared page that lacks U+FFFD", 1252, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n", value,
         "caf\xE9", "the encoding Shift_JIS", 1, 3},
        {"a comment of a declared page that lacks U+FFFD", 1252, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n",
         end, "<!-- caf\xE9 -->\n" + end, "the encoding Shift_JIS", 1, 8,
         ": a comment at line %1 holds a character that the encoding Shift_JIS cannot hold, and no character "
         "reference can stand there."},
        {"a processing instruction under the ANSI page", 932, "<?xml version=\"1.0\" encoding=\"bogus\"?>\n", end,
         "<?pi caf\xE9?>" + end, bogus932, 1, 8,
         ": a processing instruction at line %1 holds a character that the ANSI code page 932 (AnsiCodePage in the "
         "profile), which stands for the declared encoding \"bogus\" it does not know, cannot hold, and no "
         "character reference can stand there."},
        {"a CDATA section of a declared page", 1252, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n", value,
         "<![CDATA[caf\xE9 ]]>", "the encoding Shift_JIS", 1, 12,
         ": a CDATA section at line %1 holds a character that the encoding Shift_JIS cannot hold, and no character "
         "reference can stand there.",
         "\r"},
        {"932 read whole", 932, "", value, "\x83\x41\x83\x43", nullptr},
        {"1252 reads every byte", 1252, "", value, "caf\xE9 \x81", nullptr},
    };
    CAnsiPageScope page;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page.Set(c.page);
        QTemporaryDir dir;
        QByteArray bytes = ReadAll(ModelFixture("project.xml"));
        bytes.replace(declaration, c.head);
        bytes.replace(c.from, c.to);
        bytes.replace("\n", c.lineEnd);
        const QString path = WriteBytes(dir, "read.xml", bytes);
        sink.messages.clear();
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_EQ(doc.GetPathName(), path);
        if (!c.encoding) {
            EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join('\n').toStdString();
            continue;
        }
        const qsizetype offset = bytes.indexOf(QByteArray(c.to).replace("\n", c.lineEnd)) + c.firstInTo;
        const QByteArray before = bytes.left(offset);
        const qsizetype line = before.count('\n') + before.count('\r') - before.count("\r\n") + 1;
        const QString where = c.count == 1 ? QStringLiteral("1 of its bytes, at")
                                           : QStringLiteral("%1 of its bytes, the first at").arg(c.count);
        const QString refusal = c.refusal ? QString::fromUtf8(c.refusal).arg(line) : QString();
        const QString then = c.refusal ? "there, but a save will be refused" + refusal
                                       : QStringLiteral("there, and a save writes that character in place of those "
                                                        "bytes.");
        EXPECT_EQ(sink.messages,
                  QStringList{QStringLiteral("The project \"%1\" opened, but %2 cannot read %3 byte "
                                             "offset %4 (line %5). The project shows the replacement "
                                             "character \uFFFD %6")
                                  .arg(path, c.encoding, where)
                                  .arg(offset)
                                  .arg(line)
                                  .arg(then)});
        EXPECT_TRUE(Project().GetDocumentText().contains(u'\uFFFD'));
        sink.messages.clear();
        if (c.refusal) {
            EXPECT_FALSE(doc.OnSaveDocument(path));
            EXPECT_EQ(ReadAll(path), bytes);
            EXPECT_EQ(sink.messages, QStringList{"Cannot save the project to \"" + path + "\"" + refusal});
            continue;
        }
        ASSERT_TRUE(doc.OnSaveDocument(path));
        EXPECT_TRUE(sink.messages.isEmpty());
        CMoxDoc reopened;
        reopened.SetTemplateFolder(ModelFixture("templates"));
        ASSERT_TRUE(reopened.OnOpenDocument(path));
        EXPECT_TRUE(reopened.GetProjectXml().SameElementsAs(Project()));
        EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join('\n').toStdString();
    }
}

// The last bytes of a 16- or 32-bit file that make no whole unit are bytes the encoding cannot
// read too: the open says so, and the project, which ends before them, opens as it is; a save
// leaves them out.
TEST_F(DocLifecycleTest, OpenSaysWhatItCouldNotReadOfAUnitCutByTheEnd)
{
    const struct
    {
        const char* what;
        const char* encoding; // written with its mark
        QByteArray value;     // in the fixture's text1 value, already in the encoding's units
        QByteArray tail;
        const char* said;
    } cases[] = {
        {"an odd byte of UTF-16",
         "UTF-16LE",
         {},
         "Z",
         "1 of its bytes, at byte offset %1 (line %2). The last byte makes no whole 16-bit unit: the project ends "
         "before it, and a save leaves it out."},
        {"three bytes of UTF-32 after a unit past U+10FFFF", "UTF-32BE", QByteArray("\0\x11\0\0", 4),
         QByteArray("ab\0", 3),
         "7 of its bytes, the first at byte offset %1 (line %2). The last 3 bytes make no whole 32-bit unit: the "
         "project ends before them, and a save leaves them out. The project shows the replacement character \uFFFD "
         "in place of the others, and a save writes that character there."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString text = QString::fromUtf8(ReadAll(ModelFixture("project.xml")));
        QStringEncoder encoder(c.encoding, QStringEncoder::Flag::WriteBom);
        QByteArray bytes = encoder(text);
        const QByteArray anchor = QStringEncoder(c.encoding)(QStringLiteral("a &lt;b&gt; &amp; c"));
        const qsizetype valueAt = bytes.indexOf(anchor);
        bytes.insert(valueAt, c.value);
        const qsizetype first = c.value.isEmpty() ? bytes.size() : valueAt;
        const QByteArray read = bytes;
        bytes += c.tail;
        const QString path = WriteBytes(dir, "units.xml", bytes);
        sink.messages.clear();
        ASSERT_TRUE(doc.OnOpenDocument(path));
        const qsizetype line =
            c.value.isEmpty() ? text.count(u'\n') + 1 : text.left(text.indexOf("a &lt;")).count(u'\n') + 1;
        const QString said =
            QStringLiteral("The project \"%1\" opened, but the encoding %2 cannot read ").arg(path, c.encoding)
            + QString::fromUtf8(c.said).arg(first).arg(line);
        EXPECT_EQ(sink.messages.join('\n').toStdString(), said.toStdString());
        sink.messages.clear();
        ASSERT_TRUE(doc.OnSaveDocument(path));
        EXPECT_TRUE(sink.messages.isEmpty());
        EXPECT_EQ(ReadAll(path),
                  c.value.isEmpty() ? read : QByteArray(read).replace(c.value, QByteArray("\0\0\xFF\xFD", 4)));
    }
}

// A character the project's encoding lacks, where the encoding cannot write its reference either
// (T.61 reads no '#' from ASCII): the save is refused, naming the element and the property.
TEST_F(DocLifecycleTest, CharacterWithoutAWritableReferenceRefusesTheSaveNamingTheProperty)
{
    QTemporaryDir dir;
    QByteArray bytes = ReadAll(ModelFixture("project.xml"));
    bytes.replace("encoding=\"UTF-8\"", "encoding=\"x-cp20261\"");
    bytes.replace("..\\out\\src", "../out/src"); // T.61 has no backslash either
    const QString path = WriteBytes(dir, "t61.xml", bytes);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_TRUE(doc.SetElementProperty("text", "text1", "teststring", "value", QString::fromUtf16(u"5 \u20AC")));
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadAll(path), bytes);
    EXPECT_EQ(sink.messages,
              QStringList{"Cannot save the project to \"" + path
                          + "\": the property \"Text\" of the text \"text1\" holds a character that "
                            "the encoding x-cp20261 cannot hold, not even as a character reference."});
    sink.messages.clear();
    ASSERT_TRUE(doc.SetElementProperty("text", "text1", "teststring", "value", "5 EUR"));
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_TRUE(sink.messages.isEmpty());
}

// A name holds no character reference: a save that would need one is refused, naming the element
// and the line, and the old file stays; the open said so. An encoding the system does not know is
// the ANSI page's.
TEST_F(DocLifecycleTest, NameTheEncodingCannotHoldRefusesTheSave)
{
    const struct
    {
        QByteArray encoding;
        QString named;
    } cases[] = {
        {"windows-1251", "the encoding windows-1251"},
        {"bogus",
         "the ANSI code page 1251 (AnsiCodePage in the profile), which stands for the declared encoding "
         "\"bogus\" it does not know,"},
    };
    CAnsiPageScope page(1251);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding.toStdString());
        QTemporaryDir dir;
        // 0x98 is no character of windows-1251: the name reads as "note\uFFFD".
        const QString path = WriteProjectIn(dir, c.encoding, "<note\x98/>");
        sink.messages.clear();
        ASSERT_TRUE(doc.OnOpenDocument(path));
        const QByteArray old = ReadAll(path);
        const QString refusal =
            QStringLiteral(": the name of the element \"note\uFFFD\" at line %1 holds a character that %2 cannot hold, "
                           "and no character reference can stand there.")
                .arg(old.left(old.indexOf("<note")).count('\n') + 1)
                .arg(c.named);
        ASSERT_EQ(sink.messages.size(), 1);
        EXPECT_TRUE(sink.messages[0].endsWith("there, but a save will be refused" + refusal))
            << sink.messages[0].toStdString();
        sink.messages.clear();
        doc.SetModifiedFlag();
        EXPECT_FALSE(doc.OnSaveDocument(path));
        EXPECT_EQ(ReadAll(path), old);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(sink.messages, QStringList{"Cannot save the project to \"" + path + "\"" + refusal});
    }
}

// Half a surrogate pair (pasted broken text) has no form in the file: the save is refused,
// naming the element and property that hold it (the element of the markup, outside the
// elements' properties; the property's key where its title is the broken text), and the old
// file stays.
TEST_F(DocLifecycleTest, BrokenCharacterRefusesTheSaveNamingTheElementAndProperty)
{
    const QString broken(QChar(0xD800));
    const struct
    {
        const char* type;
        const char* name;
        const char* key; // null: the character goes into the note outside the elements
        const char* field;
        const char* place;
    } cases[] = {
        {"text", "text1", "teststring", "value", "the property \"Text\" of the text \"text1\""},
        {"proj", "proj", "layer1_en", "value", "the property \"layer1_en\" of the proj \"proj\""},
        {"text", "text1", "teststring", "title", "the property \"teststring\" of the text \"text1\""},
        {nullptr, nullptr, nullptr, nullptr, "the element \"note\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        QTemporaryDir dir;
        const QString path = WriteProjectIn(dir, "windows-1252", "<note/>");
        ASSERT_TRUE(doc.OnOpenDocument(path));
        const QByteArray old = ReadAll(path);
        if (c.key) {
            ASSERT_TRUE(doc.SetElementProperty(c.type, c.name, c.key, c.field, "ab" + broken));
        } else {
            const QString text = Project().GetDocumentText();
            ASSERT_TRUE(Project().SetDocumentText(QString(text).replace("<note/>", "<note>" + broken + "</note>")));
        }
        sink.messages.clear();
        EXPECT_FALSE(doc.OnSaveDocument(path));
        EXPECT_EQ(ReadAll(path), old);
        EXPECT_EQ(sink.messages,
                  QStringList{"Cannot save the project to \"" + path + "\": " + c.place
                              + " holds a broken character (half of a surrogate pair, as pasted broken text leaves), "
                                "which the file's encoding cannot hold. Retype that text."});
    }
}

TEST_F(DocLifecycleTest, RunBackupRestoresTheProjectExactly)
{
    const QString text = Project().GetDocumentText();
    doc.SetMode(MODE_RUNNING);
    EXPECT_TRUE(doc.SetElementProperty("text", "text1", "teststring", "value", "changed by the run"));
    EXPECT_TRUE(doc.DeleteEntity("text", "text2"));
    doc.SetMode(MODE_PAUSED);
    doc.SetMode(MODE_RUNNING); // Continue takes no new backup
    EXPECT_TRUE(doc.LinkChild("page", "page2", "text", "text1"));
    doc.SetMode(MODE_EDIT);
    EXPECT_EQ(Project().GetDocumentText(), text);
    EXPECT_EQ(doc.GetElementValue("text", "text2", "alignment"), "7");
}

TEST_F(DocLifecycleTest, EditToEditKeepsTheEdits)
{
    doc.SetMode(MODE_RUNNING);
    doc.SetMode(MODE_EDIT);
    EXPECT_TRUE(doc.SetElementProperty("text", "text1", "teststring", "value", "edited"));
    doc.SetMode(MODE_EDIT); // no run to leave: the backup must not come back
    EXPECT_EQ(doc.GetElementValue("text", "text1", "teststring"), "edited");
    doc.SetMode(7);
    EXPECT_EQ(doc.GetMode(), MODE_EDIT);
}

TEST_F(DocLifecycleTest, PauseStraightFromEditStillRestoresThisProject)
{
    const QString text = Project().GetDocumentText();
    doc.SetMode(MODE_PAUSED);
    EXPECT_TRUE(doc.DeleteEntity("text", "text1"));
    doc.SetMode(MODE_EDIT);
    EXPECT_EQ(Project().GetDocumentText(), text);
}

TEST_F(DocLifecycleTest, SaveIsRefusedDuringARun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("run.xml");
    doc.SetMode(MODE_RUNNING);
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnSaveDocument(path));
    doc.SetMode(MODE_PAUSED);
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(sink.messages.size(), 2);
    doc.SetMode(MODE_EDIT);
    EXPECT_TRUE(doc.OnSaveDocument(path));
}

TEST_F(DocLifecycleTest, OpenResetsTheRunAndNavigation)
{
    doc.SetMode(MODE_RUNNING);
    doc.SetTabMode(TAB_EVENT_ACTION);
    doc.SetEventSelection({"action_list", "action_list", "stand_events", "stand_events"});
    doc.SetCopiedElement("stand_event", "ev_run");
    ASSERT_TRUE(doc.OnOpenDocument(ModelFixture("project.xml")));
    EXPECT_EQ(doc.GetMode(), MODE_EDIT);
    EXPECT_EQ(doc.GetTabMode(), TAB_CONFIGURE);
    EXPECT_EQ(doc.GetEventSelName(), "");
    doc.SetTabMode(TAB_EVENT_ACTION);
    EXPECT_EQ(doc.GetCopiedElementName(), "");
    EXPECT_NE(doc.GetActionManager(), nullptr);
}

TEST(DocTemplates, FoundBesideTheProgramOrInTheDataFolder)
{
    CMoxDoc doc;
    const QString beside = doc.FindTemplateFile("xmlBaseElement.xml");
    // The build copies the templates beside the test programs.
    EXPECT_EQ(beside, QDir(QCoreApplication::applicationDirPath()).filePath("xmlBaseElement.xml"));
    EXPECT_EQ(doc.FindTemplateFile("no_such_template.xml"), "");
    doc.SetTemplateFolder(ModelFixture("templates"));
    EXPECT_EQ(doc.FindTemplateFile("hmi_prj_stand.xml"), QDir(ModelFixture("templates")).filePath("hmi_prj_stand.xml"));
}

} // namespace

namespace {

TEST(DocTemplates, NewFromTheProgramsOwnTemplates)
{
    CRecordingMessageSink sink;
    SetMessageSink(&sink);
    CMoxDoc doc;
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_TRUE(doc.IsTemplatesLoaded());
    EXPECT_TRUE(doc.EntityExists("proj", "proj"));
    EXPECT_TRUE(doc.RelationNodeExists("proj", "proj"));
    EXPECT_TRUE(doc.RelationNodeExists("resource", "resource"));
    EXPECT_TRUE(doc.RelationNodeExists("action_list", "action_list"));
    for (const char* type : {"page", "container", "text", "image", "fill_rect", "font", "stand_event", "custom_event",
                             "action_group", "timer_action", "set_action"})
        EXPECT_FALSE(doc.GetElementTemplate(type, "x", false).isEmpty()) << type;
    SetMessageSink(nullptr);
}

} // namespace
