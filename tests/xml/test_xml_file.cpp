#include <gtest/gtest.h>

#include "AnsiPageScope.h"
#include "xml/IndexedXml.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <unistd.h>

#include <string>

namespace {

constexpr uint32_t kBomFlags = XDOC_UTF8_BOM | XDOC_UTF16LE | XDOC_UTF16BE | XDOC_UTF32LE | XDOC_UTF32BE;

class XmlFile : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QString Write(const QString& name, const std::string& bytes) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qsizetype(bytes.size()));
        return file.fileName();
    }

    static std::string Read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<unreadable>";
        return file.readAll().toStdString();
    }

    QTemporaryDir m_dir;
};

std::string Utf16(const std::u16string& text, bool bigEndian)
{
    std::string bytes;
    for (char16_t u : text) {
        const char hi = char(u >> 8), lo = char(u & 0xFF);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

QString Decoded(const QString& text)
{
    return DecodeEntities(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

struct RoundTrip
{
    const char* what;
    std::string bytes;
    std::u16string text;
    uint32_t flags;
};

TEST_F(XmlFile, LoadThenSaveIsByteExact)
{
    const std::u16string utf16Doc = u"<?xml version=\"1.0\"?>\r\n<a>\u00E9\U0001F600</a>";
    const RoundTrip cases[] = {
        {"utf-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>",
         u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\u00E9\u20AC\U0001F600</a>", 0},
        {"utf-8 with mark", "\xEF\xBB\xBF<a>\xC3\xA9</a>", u"<a>\u00E9</a>", XDOC_UTF8_BOM},
        {"utf-16le with mark", "\xFF\xFE" + Utf16(utf16Doc, false), utf16Doc, XDOC_UTF16LE},
        {"utf-16be with mark", "\xFE\xFF" + Utf16(utf16Doc, true), utf16Doc, XDOC_UTF16BE},
        {"iso-8859-1 declared in small letters", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><a>caf\xE9 \xA4</a>",
         u"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><a>caf\u00E9 \u00A4</a>", 0},
        {"shift-jis declared", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a>\x82\xA0</a>",
         u"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a>\u3042</a>", 0},
        {"no mark, no declaration, valid utf-8", "<a>\xC3\xA9</a>", u"<a>\u00E9</a>", 0},
        {"1252 declared, the five undefined bytes",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x81\x8D\x8F\x90\x9D\x80</a>",
         u"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\u0081\u008D\u008F\u0090\u009D\u20AC</a>", 0},
        {"invalid utf-8 starting with '<' goes through the ANSI page", "<a>caf\xE9 \x81\x8D\x8F\x90\x9D</a>",
         u"<a>caf\u00E9 \u0081\u008D\u008F\u0090\u009D</a>", 0},
        {"overlong utf-8 is not utf-8", "<a>\xC0\xAF</a>", u"<a>\u00C0\u00AF</a>", 0},
        {"encoded surrogate is not utf-8", "<a>\xED\xA0\x80</a>", u"<a>\u00ED\u00A0\u20AC</a>", 0},
        {"utf-16 declared, no mark", Utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\u00E9</a>", false),
         u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\u00E9</a>", 0},
        {"utf-16be declared, no mark", Utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16BE\"?><a>\u00E9</a>", true),
         u"<?xml version=\"1.0\" encoding=\"UTF-16BE\"?><a>\u00E9</a>", 0},
        // Without mark, the loader takes 16-bit units by their leading '<' and sees no declaration.
        {"utf-16le, no mark, no declaration", Utf16(u"<a>\u00E9</a>", false), u"<a>\u00E9</a>", 0},
        {"utf-16be declaring utf-16, no mark", Utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", true),
         u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", 0},
        {"utf-16le declaring windows-1252, no mark",
         Utf16(u"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\u0416</a>", false),
         u"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\u0416</a>", 0},
        // 8-bit text that merely declares UTF-16 goes back in the 8-bit form it was found in.
        {"utf-16 declared in utf-8 text", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\xC3\xA9</a>",
         u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\u00E9</a>", 0},
        {"utf-16 declared in ANSI text", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\xE9</a>",
         u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\u00E9</a>", 0},
        {"utf-32 with mark", std::string("\xFF\xFE\0\0\x16\x04\0\0<\0\0\0a\0\0\0/\0\0\0>\0\0\0", 24), u"\u0416<a/>",
         XDOC_UTF32LE},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.what);
        const QString in = Write("in.xml", c.bytes);
        CIndexedXml xml;
        xml.SetFlags(XDOC_UTF16BE); // a mark of an earlier file must not stick
        EXPECT_TRUE(xml.LoadFile(in));
        EXPECT_EQ(xml.GetDocumentText(), QString::fromStdU16String(c.text));
        EXPECT_EQ(xml.GetFlags() & kBomFlags, c.flags);
        ASSERT_TRUE(xml.SaveFile(Path("out.xml")));
        EXPECT_EQ(Read(Path("out.xml")), c.bytes);
    }
}

TEST_F(XmlFile, DetectionWithoutMarkOrDeclaration)
{
    const struct
    {
        const char* what;
        std::string bytes;
        std::u16string text;
        bool wellFormed;
    } cases[] = {
        {"utf-16le without mark, ascii", Utf16(u"<a>b</a>", false), u"<a>b</a>", true},
        {"8-bit zero bytes removed", std::string("<a>\0b</a>", 9), u"<a>b</a>", true},
        // Zero bytes are dropped before the bytes are taken for UTF-8 or not; past 4 KiB, and
        // within a character where that boundary falls.
        {"utf-8 parted by zero bytes",
         "<a>" + std::string(4092, 'x') + std::string("\xC3\0\xA9\0\xF0\x9F\0\x98\x80</a>", 13),
         u"<a>" + std::u16string(4092, u'x') + u"\u00E9\U0001F600</a>", true},
        {"a lone utf-8 continuation byte among zero bytes: ANSI page",
         "<a>" + std::string(4092, 'x') + std::string("\0\xA9\0</a>", 7),
         u"<a>" + std::u16string(4092, u'x') + u"\u00A9</a>", true},
        {"not '<', not utf-8: ANSI page", "x\xE9", u"x\u00E9", false},
        {"not '<', utf-8", "x\xC3\xA9", u"x\u00E9", false},
        {"html meta charset",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
         "</head><body>\xC0</body></html>",
         u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></head>"
         u"<body>\u0410</body></html>",
         false},
        {"ill-formed loads all the same", "<a><b></a>", u"<a><b></a>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CIndexedXml xml;
        EXPECT_EQ(xml.LoadFile(Write("in.xml", c.bytes)), c.wellFormed);
        EXPECT_EQ(xml.GetDocumentText(), QString::fromStdU16String(c.text));
    }
}

TEST_F(XmlFile, FlagsOfAnEarlierFileAreCleared)
{
    CIndexedXml xml;
    ASSERT_TRUE(xml.LoadFile(Write("be.xml", "\xFE\xFF" + Utf16(u"<a/>", true))));
    EXPECT_EQ(xml.GetFlags() & kBomFlags, XDOC_UTF16BE);
    ASSERT_TRUE(xml.LoadFile(Write("plain.xml", "<a>\xC3\xA9</a>")));
    EXPECT_EQ(xml.GetFlags() & kBomFlags, 0u);
    ASSERT_TRUE(xml.SaveFile(Path("out.xml")));
    EXPECT_EQ(Read(Path("out.xml")), "<a>\xC3\xA9</a>");

    ASSERT_TRUE(xml.LoadFile(Write("bom.xml", "\xEF\xBB\xBF<a/>")));
    EXPECT_FALSE(xml.LoadFile(Path("missing.xml")));
    EXPECT_EQ(xml.GetFlags() & kBomFlags, 0u);
    ASSERT_TRUE(xml.LoadFile(Write("bom.xml", "\xEF\xBB\xBF<a/>")));
    EXPECT_FALSE(xml.LoadFile(Write("empty.xml", "")));
    EXPECT_EQ(xml.GetFlags() & kBomFlags, 0u);
}

TEST_F(XmlFile, EmptyMissingAndDirectoryLoadAsEmptyStore)
{
    const QString paths[] = {Write("empty.xml", ""), Path("missing.xml"), m_dir.path()};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        CIndexedXml xml(u"<old><x/></old>");
        ASSERT_TRUE(xml.NextElement());
        EXPECT_FALSE(xml.LoadFile(path));
        EXPECT_TRUE(xml.GetDocumentText().isEmpty());
        EXPECT_EQ(xml.GetRecordCount(), 1);
        EXPECT_EQ(xml.GetCurrentPos(), 0);
        EXPECT_FALSE(xml.NextElement());
    }
    CIndexedXml xml;
    xml.LoadFile(Path("missing.xml"));
    EXPECT_TRUE(xml.GetResultText().startsWith("<file_error msg=\"")) << xml.GetResultText().toStdString();
    EXPECT_TRUE(xml.GetResultText().contains("n=\"2\"")) << xml.GetResultText().toStdString();
    xml.LoadFile(Write("empty.xml", ""));
    EXPECT_EQ(xml.GetResultText(), "<read encoding=\"\" length=\"0\"/>");
}

TEST_F(XmlFile, FileAboveOneGibibyteIsRefused)
{
    QFile big(Path("big.xml"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("<a>");
    ASSERT_TRUE(big.resize((qint64(1) << 30) + 1)); // sparse: costs no disk
    big.close();
    CIndexedXml xml(u"<old/>");
    EXPECT_FALSE(xml.LoadFile(big.fileName()));
    EXPECT_TRUE(xml.GetDocumentText().isEmpty());
    EXPECT_TRUE(xml.GetResultText().contains("file_error"));
}

TEST_F(XmlFile, FailedSaveKeepsTheOldFile)
{
    CIndexedXml xml(u"<a>new</a>");
    EXPECT_FALSE(xml.SaveFile(m_dir.path()));
    EXPECT_TRUE(QFileInfo(m_dir.path()).isDir());
    EXPECT_TRUE(xml.GetResultText().contains("file_error"));
    EXPECT_FALSE(xml.SaveFile(Path("no/such/folder/a.xml")));

    // A name as long as the folder allows: the file exists, but the temporary file a save
    // writes first cannot be named beside it, whoever runs the test (permissions do not bind
    // root, and CI runs as root).
    const long nameMax = pathconf(QFile::encodeName(m_dir.path()).constData(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 4);
    const QString old = Path(QString(qsizetype(nameMax - 4), u'p') + ".xml");
    Write(QFileInfo(old).fileName(), "<a>old</a>\r\n\xE9");
    ASSERT_EQ(Read(old), "<a>old</a>\r\n\xE9");
    EXPECT_FALSE(xml.SaveFile(old));
    EXPECT_TRUE(xml.GetResultText().contains("file_error"));
    EXPECT_EQ(Read(old), "<a>old</a>\r\n\xE9");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(old).fileName()});
}

TEST_F(XmlFile, EndTagsMatchingNoOpenElementCostTheSameAtAnyDepth)
{
    // Each of these end tags once searched every open element: n squared comparisons.
    constexpr int n = 200000;
    std::string bytes;
    for (int i = 0; i < n; ++i)
        bytes += "<a>";
    for (int i = 0; i < n; ++i)
        bytes += "</b>";
    CIndexedXml xml;
    EXPECT_FALSE(xml.LoadFile(Write("unmatched.xml", bytes)));
    EXPECT_EQ(xml.GetRecordCount(), n + 1);
    EXPECT_TRUE(xml.CheckStructure());
    EXPECT_TRUE(xml.GetResultText().startsWith(
        "<utf8_detection/><converted_to encoding=\"UTF-16\" length=\"1400000\"/>"
        "<read encoding=\"UTF-8\" length=\"1400000\"/><lone_end_tag tagname=\"b\" offset=\"600000\"/>"
        "<lone_end_tag tagname=\"b\" offset=\"600004\"/>"));
    // Every a stays unended, so all of them are siblings at the top.
    EXPECT_EQ(xml.GetRecord(n).m_parent, 0);
    EXPECT_TRUE(xml.GetRecord(n).m_flags & XREC_UNENDED);
}

TEST_F(XmlFile, SaveChoosesTheDeclaredEncoding)
{
    const struct
    {
        const char* what;
        std::u16string text;
        std::string bytes;
        bool lossLogged;
    } cases[] = {
        {"no declaration: utf-8", u"<a>\u00E9</a>", "<a>\xC3\xA9</a>", false},
        {"unknown name: ANSI page", u"<?xml encoding=\"bogus\"?><a>\u00E9</a>", "<?xml encoding=\"bogus\"?><a>\xE9</a>",
         false},
        {"a character the encoding lacks becomes a reference", u"<?xml encoding=\"ISO-8859-1\"?><a>\u20AC</a>",
         "<?xml encoding=\"ISO-8859-1\"?><a>&#x20AC;</a>", false},
        {"utf-32 without mark, little-endian", u"<?xml encoding=\"UTF-32\"?>",
         std::string("<\0\0\0?\0\0\0x\0\0\0m\0\0\0l\0\0\0 \0\0\0e\0\0\0", 28), false},
        {"utf-16 without mark is never 0 bytes", u"<?xml encoding=\"utf-16\"?>",
         Utf16(u"<?xml encoding=\"utf-16\"?>", false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CIndexedXml xml;
        xml.SetDocumentText(CXmlTextRef(c.text.c_str()));
        ASSERT_TRUE(xml.SaveFile(Path("out.xml")));
        const std::string written = Read(Path("out.xml"));
        EXPECT_EQ(written.substr(0, c.bytes.size()), c.bytes);
        if (c.text.find(u"UTF-32") == std::u16string::npos)
            EXPECT_EQ(written.size(), c.bytes.size());
        else
            EXPECT_EQ(written.size(), c.text.size() * 4);
        EXPECT_EQ(xml.GetResultText().contains("conversion_loss"), c.lossLogged);
    }
}

TEST_F(XmlFile, Utf32WithoutMarkLoadsBack)
{
    CIndexedXml xml(u"<?xml version=\"1.0\" encoding=\"UTF-32BE\"?><a>\U0001F600\u00E9</a>");
    ASSERT_TRUE(xml.SaveFile(Path("u32.xml")));
    const std::string bytes = Read(Path("u32.xml"));
    EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\0<", 4));
    CIndexedXml loaded;
    EXPECT_TRUE(loaded.LoadFile(Path("u32.xml")));
    EXPECT_EQ(loaded.GetDocumentText(), xml.GetDocumentText());
    ASSERT_TRUE(loaded.SaveFile(Path("again.xml")));
    EXPECT_EQ(Read(Path("again.xml")), bytes);
}

TEST_F(XmlFile, WideTextNotStartingWithATagIsSavedWithAMark)
{
    const std::u16string page = u"\r\n<html><meta http-equiv=\"Content-Type\" content=\"text/html; charset=";
    const struct
    {
        std::u16string charset;
        std::string mark;
    } cases[] = {
        {u"utf-16", "\xFF\xFE"},
        {u"UTF-16BE", "\xFE\xFF"},
        {u"UTF-32", std::string("\xFF\xFE\0\0", 4)},
        {u"UTF-32BE", std::string("\0\0\xFE\xFF", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.charset).toStdString());
        const QString text = QString::fromStdU16String(page + c.charset + u"\">\u0416\U0001F600</html>");
        CIndexedXml xml{CXmlTextRef(text)};
        ASSERT_TRUE(xml.SaveFile(Path("wide.xml")));
        const std::string bytes = Read(Path("wide.xml"));
        EXPECT_EQ(bytes.substr(0, c.mark.size()), c.mark);
        CIndexedXml loaded;
        loaded.LoadFile(Path("wide.xml"));
        EXPECT_EQ(loaded.GetDocumentText(), text);
        ASSERT_TRUE(loaded.SaveFile(Path("again.xml")));
        EXPECT_EQ(Read(Path("again.xml")), bytes);
    }
}

TEST_F(XmlFile, DecodedZeroCharactersAreRemoved)
{
    // UTF-7 "+AAA-" decodes to U+0000, which would end the text before the element closes.
    CIndexedXml xml;
    EXPECT_TRUE(xml.LoadFile(Write("utf7.xml", "<?xml version=\"1.0\" encoding=\"utf-7\"?><a>x+AAA-y</a>")));
    EXPECT_EQ(xml.GetDocumentText(), "<?xml version=\"1.0\" encoding=\"utf-7\"?><a>xy</a>");
}

// The load keeps how it read the file, with the bytes its encoding could not read (the text holds
// U+FFFD for them, but for a part of a unit that ends the file, which it leaves out): how many,
// the first one's offset in the file, zero bytes and the mark included, and its line, where CR,
// CR LF and LF each end one.
TEST_F(XmlFile, LoadKeepsWhatItCouldNotRead)
{
    const struct
    {
        const char* what;
        unsigned page;
        std::string bytes;
        const char* encoding;
        int64_t unread, offset, line;
        int64_t partialUnit = 0;
    } cases[] = {
        {"read whole", 1252, "<a>caf\xE9</a>", "", 0, -1, 0},
        {"windows-1252 under 932", 932, "<a>\r\ncaf\xE9</a>", "", 1, 8, 2},
        {"a lead byte cut by the end", 932, "<a>\x83\x41</a>\n\x82", "", 1, 10, 2},
        {"a lone lead byte of a declared page", 1252, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<a>\x82</a>",
         "Shift_JIS", 1, 46, 2},
        {"utf-8 cut at the end", 1252, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>\xE3\x81", "UTF-8", 2, 42, 1},
        {"after zero bytes", 1252, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\0\0\xFF\xFF</a>", 48),
         "UTF-8", 2, 43, 1},
        {"utf-32 past U+10FFFF, after a zero unit", 1252,
         std::string("\xFF\xFE\0\0<\0\0\0a\0\0\0\0\0\0\0\0\0\x11\0/\0\0\0>\0\0\0", 28), "UTF-32LE", 4, 16, 1},
        {"after cr and cr lf line ends", 932, "<a>\r\r\nx\rcaf\xE9</a>", "", 1, 11, 4},
        {"a cr right before it", 932, "<a>\r\xE9\n</a>", "", 1, 4, 2},
        {"the odd byte of a 16-bit file", 1252, std::string("\xFF\xFE<\0a\0/\0>\0\r\0\n\0\r\0Z", 17), "UTF-16LE", 1, 16,
         3, 1},
        {"the odd byte of 16-bit units without mark", 1252, std::string("\0<\0a\0/\0>\0", 9), "UTF-16BE", 1, 8, 1, 1},
        {"a 32-bit unit cut, after one past U+10FFFF", 1252,
         std::string("\xFF\xFE\0\0<\0\0\0a\0\0\0\0\0\x11\0/\0\0\0>\0\0\0\n\0\0\0\x01\x02\x03", 31), "UTF-32LE", 7, 12,
         1, 3},
    };
    CAnsiPageScope page;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page.Set(c.page);
        CIndexedXml xml;
        xml.LoadFile(Write("in.xml", c.bytes));
        ASSERT_TRUE(xml.GetFileReading());
        const CFileReading& reading = *xml.GetFileReading();
        EXPECT_EQ(reading.encoding, c.encoding);
        EXPECT_EQ(reading.unread.bytes, c.unread);
        EXPECT_EQ(reading.unread.offset, c.offset);
        EXPECT_EQ(reading.unread.line, c.line);
        EXPECT_EQ(reading.unread.partialUnit, c.partialUnit);
        EXPECT_EQ(reading.ansiPage, reading.encoding.isEmpty() ? c.page : 0u);
        EXPECT_EQ(xml.GetDocumentText().contains(u'\uFFFD'), c.unread > c.partialUnit);
    }
    CIndexedXml xml;
    xml.LoadFile(Write("empty.xml", ""));
    EXPECT_FALSE(xml.GetFileReading());
}

TEST_F(XmlFile, TextReadThroughAnsiPageSavesAsUtf8OnlyWhenThePageLacksACharacter)
{
    CIndexedXml xml;
    ASSERT_TRUE(xml.LoadFile(Write("latin.xml", "<a>caf\xE9</a>")));
    ASSERT_TRUE(xml.SaveFile(Path("out.xml")));
    EXPECT_EQ(Read(Path("out.xml")), "<a>caf\xE9</a>");
    xml.SetDocumentText(u"<a>caf\u00E9 \u3042</a>");
    ASSERT_TRUE(xml.SaveFile(Path("out.xml")));
    EXPECT_EQ(Read(Path("out.xml")), "<a>caf\xC3\xA9 \xE3\x81\x82</a>");
    ASSERT_TRUE(xml.LoadFile(Write("utf8.xml", "<a>caf\xC3\xA9</a>")));
    xml.SetDocumentText(u"<a>\u00E9</a>");
    ASSERT_TRUE(xml.SaveFile(Path("out.xml")));
    EXPECT_EQ(Read(Path("out.xml")), "<a>\xC3\xA9</a>");
}

// The loader takes bytes without mark or declaration for UTF-8 whenever they are valid UTF-8:
// text read through the ANSI page whose bytes would pass for UTF-8 is saved as UTF-8, which
// reads back as it was, and so is text the page's converter writes as a look-alike; all other
// such text keeps the ANSI page and its bytes.
TEST_F(XmlFile, TextReadThroughAnsiPageIsSavedSoThatItReadsBackTheSame)
{
    const struct
    {
        const char* what;
        const char16_t* text;
        uint32_t flags;
        std::string bytes;
        unsigned page = 1252;
    } cases[] = {
        {"bytes that would read as utf-8", u"<a><title>Caf\u00C3\u00A9</title><clock>naive</clock></a>",
         XDOC_ANSI_DETECTED, "<a><title>Caf\xC3\x83\xC2\xA9</title><clock>naive</clock></a>"},
        {"in a comment", u"<a><!-- \u00C3\u00A9 --></a>", XDOC_ANSI_DETECTED, "<a><!-- \xC3\x83\xC2\xA9 --></a>"},
        {"in a value", u"<a t=\"\u00C2\u00A0\"/>", XDOC_ANSI_DETECTED, "<a t=\"\xC3\x82\xC2\xA0\"/>"},
        {"8-bit text declaring utf-16", u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\u00C3\u00A9</a>",
         XDOC_ANSI_DETECTED | XDOC_8BIT_DECLARED_WIDE,
         "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\xC3\x83\xC2\xA9</a>"},
        {"bytes that are no utf-8 stay", u"<a><title>Caf\u00C3\u00A9</title><clock>na\u00EFve</clock></a>",
         XDOC_ANSI_DETECTED, "<a><title>Caf\xC3\xA9</title><clock>na\xEFve</clock></a>"},
        {"ascii stays", u"<a>naive</a>", XDOC_ANSI_DETECTED, "<a>naive</a>"},
        {"led by the utf-8 mark's characters", u"\u00EF\u00BB\u00BF<a>\u00C3\u00A9</a>", XDOC_ANSI_DETECTED,
         "&#xEF;\xBB\xBF<a>\xC3\xA9</a>"},
        {"932 holds katakana", u"<a>\u30A2\u30A4\u30A6</a>", XDOC_ANSI_DETECTED, "<a>\x83\x41\x83\x43\x83\x45</a>",
         932},
        // 932 writes the yen sign as '\\', the overline as '~' and the not sign as its full-width form.
        {"932 best fit", u"<a>\u00A5100 x\u203Ey \u00AC</a>", XDOC_ANSI_DETECTED,
         "<a>\xC2\xA5"
         "100 x\xE2\x80\xBEy \xC2\xAC</a>",
         932},
        {"932 look-alike that leaves only ascii", u"<a>\u00A5100</a>", XDOC_ANSI_DETECTED,
         "<a>\xC2\xA5"
         "100</a>",
         932},
        {"932 best fit in a value", u"<a t=\"\u2014\u2016\u2212\"/>", XDOC_ANSI_DETECTED,
         "<a t=\"\xE2\x80\x94\xE2\x80\x96\xE2\x88\x92\"/>", 932},
        // 1258 writes a hook above as its own byte and reads it back joined to the letter.
        {"1258 holds a written accent", u"<a>ng\u1EE7 ngon</a>", XDOC_ANSI_DETECTED, "<a>ngu\xD2 ngon</a>", 1258},
        {"1258 joins a letter and its accent", u"<a>a\u0340 a\u0300</a>", XDOC_ANSI_DETECTED,
         "<a>a\xCD\x80 a\xCC\x80</a>", 1258},
        {"1255 holds a point after a space", u"<a>\u05D0 \u05B7</a>", XDOC_ANSI_DETECTED, "<a>\xE0 \xC7</a>", 1255},
        {"1255 joins a letter and a point", u"<a>\u05D0\u05B7</a>", XDOC_ANSI_DETECTED, "<a>\xD7\x90\xD6\xB7</a>",
         1255},
    };
    CAnsiPageScope page;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page.Set(c.page);
        CIndexedXml xml{CXmlTextRef(c.text)};
        xml.SetFlags(c.flags);
        ASSERT_TRUE(xml.SaveFile(Path("out.xml")));
        EXPECT_EQ(Read(Path("out.xml")), c.bytes);
        CIndexedXml back;
        back.LoadFile(Path("out.xml"));
        EXPECT_TRUE(back.SameElementsAs(xml));
        EXPECT_EQ(Decoded(back.GetDocumentText()), Decoded(xml.GetDocumentText()));
    }
}

// The loader looks for a declaration in the file's first 1,024 bytes only: a file whose
// declaration lies past them (an XML declaration with many blanks in it, an HTML charset after a
// long comment) is read as one without, as UTF-8 or through the ANSI page, and an unedited save
// writes the bytes it read, with the declaration kept. A text the page then lacks is saved as UTF-8.
// So does one whose head cuts the declaration inside its name: the loader reads the name it sees
// (here an unknown one, the ANSI page) and the save writes in that.
TEST_F(XmlFile, DeclarationPastTheHeadLeavesTheSaveAsTheLoaderReadTheFile)
{
    const std::string blanks(1020, ' ');
    // A quoted "?>" does not end the declaration; "wind" ends the head.
    const std::string cutHead = "<?xml version=\"1.0\" a=\"?>\"" + std::string(1024 - 26 - 13, ' ') + "encoding=wind";
    const std::string xmlHead = "<?xml version=\"1.0\"" + blanks;
    const std::string htmlHead =
        "<html><head><!--" + blanks + "--><meta http-equiv=\"Content-Type\" content=\"text/html; ";
    const struct
    {
        const char* what;
        unsigned page;
        std::string bytes;
        const char16_t* body; // the text after the head
        uint32_t flags;
        bool editedInUtf8 = true; // else with a reference for what the encoding lacks
    } cases[] = {
        {"1251 declared, cut inside its name, over 1252", 1252, cutHead + "ows-1251 ?><a>caf\xE9</a>",
         u"encoding=windows-1251 ?><a>caf\u00E9</a>", 0, false},
        {"1252 declared over utf-8", 932, xmlHead + "encoding=\"windows-1252\"?><a>caf\xC3\xA9</a>",
         u"encoding=\"windows-1252\"?><a>caf\u00E9</a>", XDOC_UTF8_DETECTED},
        {"1251 declared over 1251", 1251, xmlHead + "encoding=\"windows-1251\"?><a>\xCF\xF0\xE8\xE2\xE5\xF2</a>",
         u"encoding=\"windows-1251\"?><a>\u041F\u0440\u0438\u0432\u0435\u0442</a>", XDOC_ANSI_DETECTED},
        {"html charset over 1251", 1251, htmlHead + "charset=windows-1251\"/></head><body>\xCF\xF0\xE8</body></html>",
         u"charset=windows-1251\"/></head><body>\u041F\u0440\u0438</body></html>", XDOC_ANSI_DETECTED},
        {"html charset over utf-8", 932, htmlHead + "charset=iso-8859-1\"/></head><body>\xC3\xA9</body></html>",
         u"charset=iso-8859-1\"/></head><body>\u00E9</body></html>", XDOC_UTF8_DETECTED},
        {"utf-16 declared over utf-8", 1252, xmlHead + "encoding=\"UTF-16\"?><a>caf\xC3\xA9</a>",
         u"encoding=\"UTF-16\"?><a>caf\u00E9</a>", XDOC_UTF8_DETECTED},
        // Within the head in its own bytes, past it in UTF-8: the loader read UTF-8.
        {"latin-1 charset past the head in utf-8 only", 1252,
         "<html><head><title>" + std::string(250, 'x') +
             [] {
                 std::string e;
                 for (int i = 0; i < 400; ++i)
                     e += "\xC3\xA9";
                 return e;
             }()
             + "</title><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"/></head></html>",
         nullptr, XDOC_UTF8_DETECTED},
    };
    CAnsiPageScope page;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(page.Set(c.page));
        CIndexedXml xml;
        ASSERT_TRUE(xml.LoadFile(Write("in.xml", c.bytes)));
        EXPECT_EQ(xml.GetFlags() & (XDOC_UTF8_DETECTED | XDOC_ANSI_DETECTED), c.flags);
        if (c.body) {
            EXPECT_TRUE(xml.GetDocumentText().endsWith(QString::fromUtf16(c.body)));
        }
        ASSERT_TRUE(xml.SaveFile(Path("out.xml"))) << xml.GetResultText().toStdString();
        EXPECT_FALSE(xml.GetResultText().contains("conversion_loss"));
        EXPECT_EQ(Read(Path("out.xml")), c.bytes);

        // Edited with a character no 8-bit page holds, the text is saved as UTF-8 and reads back.
        const QString edited = QString(xml.GetDocumentText()).replace(QStringLiteral("</"), QStringLiteral("\u2603</"));
        ASSERT_TRUE(xml.SetDocumentText(edited));
        ASSERT_TRUE(xml.SaveFile(Path("out.xml"))) << xml.GetResultText().toStdString();
        if (c.editedInUtf8) {
            EXPECT_EQ(Read(Path("out.xml")), edited.toUtf8().toStdString());
        }
        CIndexedXml back;
        ASSERT_TRUE(back.LoadFile(Path("out.xml")));
        EXPECT_EQ(Decoded(back.GetDocumentText()), edited);
    }
}

// A declaration that the head shows in UTF-8 but not in the declared encoding's own, longer bytes
// (Latin-1 writes each Chinese character as a reference of eight bytes), before a letter that the
// ANSI page reads as another: no form reads back, so the save is refused, saying why, and the old
// file stays.
TEST_F(XmlFile, DeclarationThatOnlyUtf8BringsIntoTheHeadRefusesTheSave)
{
    const QString text = "<html><head><title>\u00E9" + QString(150, QChar(0x4E2D))
        + "</title><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\"/></head></html>";
    const std::string old = "<a>old</a>";
    CAnsiPageScope page(932);
    Write("old.xml", old);
    CIndexedXml xml{CXmlTextRef(text)};
    EXPECT_FALSE(xml.SaveFile(Path("old.xml")));
    EXPECT_EQ(Read(Path("old.xml")), old);
    EXPECT_EQ(ReadLogAttribute(xml.GetResultText(), u"file_error", u"msg"),
              "The declaration of the encoding ISO-8859-1 lies too near the end of the file's first 1,024 bytes, where "
              "the encoding is looked for: move it to the start of the file");
}

// The loader looks for a declaration in the head read as UTF-8, where a trail byte '\\' of the
// page parts "charset" from the character before it: such text is saved as UTF-8 instead.
TEST_F(XmlFile, TrailByteThatShowsADeclarationSavesAsUtf8)
{
    const struct
    {
        unsigned page;
        char16_t c;
    } cases[] = {{932, u'\u30BD'}, {936, u'\u4E57'}, {950, u'\u529F'}};
    CAnsiPageScope page;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(page.Set(c.page));
        char inPage[4];
        bool lost = false;
        ASSERT_EQ(WideCharToMultiByte(CP_ACP, &c.c, 1, inPage, 4, &lost), 2);
        ASSERT_EQ(inPage[1], '\\');
        const QString text = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                            "%1charset=utf-8\"/></head></html>")
                                 .arg(QChar(c.c));
        CIndexedXml xml{CXmlTextRef(text)};
        xml.SetFlags(XDOC_ANSI_DETECTED);
        ASSERT_TRUE(xml.SaveFile(Path("out.xml")));
        EXPECT_EQ(Read(Path("out.xml")), text.toUtf8().toStdString());
        CIndexedXml back;
        back.LoadFile(Path("out.xml"));
        EXPECT_EQ(back.GetDocumentText(), text);
    }
}

// An undeclared file in the ANSI page opens and saves byte for byte and reads back the same,
// whichever page the program takes; so does one whose head declares UTF-16 or UTF-32, which the
// loader disregards in 8-bit text. A page the program refuses leaves 1252.
TEST_F(XmlFile, UndeclaredFileSavedThroughTheAnsiPageReadsBackIdentical)
{
    const struct
    {
        unsigned page;
        const char16_t* sample;
        bool taken = true;
    } cases[] = {
        {874, u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"},
        {932, u"\u3053\u3093\u306B\u3061\u306F \uFF71\uFF72 \u6F22\u5B57 \u30BD\u8868"},
        {936, u"\u4F60\u597D \u4E16\u754C"},
        {949, u"\uC548\uB155\uD558\uC138\uC694"},
        {950, u"\u4F60\u597D \u4E16\u754C \u8A31\u529F"},
        {1250, u"\u0139\u00F3\u017E\u0148 \u0150"},
        {1251, u"\u041F\u0440\u0438\u0432\u0435\u0442"},
        {1252, u"caf\u00E9 \u20AC"},
        {1253, u"\u0393\u03B5\u03B9\u03AC"},
        {1254, u"\u011F\u0131\u015F"},
        {1255, u"\u05E9\u05DC\u05D5\u05DD \u05B7"},
        {1256, u"\u0645\u0631\u062D\u0628\u0627"},
        {1257, u"\u0101\u010D\u0117"},
        {1258, u"ng\u1EE7 \u0111\u01B0\u1EDDng \u0300"},
        {65000, u"caf\u00E9 +AOk-", false},
        {50220, u"caf\u00E9", false},
        {50225, u"caf\u00E9", false},
        {20106, u"caf\u00E9 [x]", false},
        {20127, u"caf\u00E9", false},
        {57002, u"caf\u00E9", false},
    };
    const char* const heads[] = {"", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n",
                                 "<?xml version=\"1.0\" encoding=\"utf-32be\"?>\r\n"};
    CAnsiPageScope page;
    for (const auto& c : cases) {
        for (const char* head : heads) {
            SCOPED_TRACE(std::to_string(c.page) + " " + head);
            EXPECT_EQ(page.Set(c.page), c.taken);
            EXPECT_EQ(AnsiCodePage(), c.taken ? c.page : 1252u);
            const QString sample = QString::fromUtf16(c.sample);
            const QString text = head + ("<a t=\"" + sample + "\">" + sample + "</a>");
            std::string bytes(size_t(text.size()) * 4, '\0');
            bool lost = false;
            bytes.resize(size_t(WideCharToMultiByte(CP_ACP, reinterpret_cast<const char16_t*>(text.utf16()),
                                                    int(text.size()), bytes.data(), int(bytes.size()), &lost)));
            ASSERT_FALSE(lost);
            const uint32_t flags = XDOC_ANSI_DETECTED | (*head ? XDOC_8BIT_DECLARED_WIDE : 0);
            CIndexedXml xml;
            ASSERT_TRUE(xml.LoadFile(Write("page.xml", bytes)));
            EXPECT_EQ(xml.GetFlags() & (XDOC_ANSI_DETECTED | XDOC_8BIT_DECLARED_WIDE), flags);
            ASSERT_EQ(xml.GetDocumentText(), text);
            ASSERT_TRUE(xml.SaveFile(Path("out.xml")));
            EXPECT_EQ(Read(Path("out.xml")), bytes);
            CIndexedXml back;
            ASSERT_TRUE(back.LoadFile(Path("out.xml")));
            EXPECT_EQ(back.GetFlags() & (XDOC_ANSI_DETECTED | XDOC_8BIT_DECLARED_WIDE), flags);
            EXPECT_EQ(back.GetDocumentText(), text);
            page.Set(1252);
        }
    }
}

TEST_F(XmlFile, LogEntriesTellWhatLoadingAndSavingDid)
{
    CIndexedXml xml;
    xml.LoadFile(Write("be.xml", std::string("\xFE\xFF\0<\0a\0\0\0/\0>", 12)));
    EXPECT_EQ(xml.GetResultText(),
              "<bom/><nulls_removed count=\"1\"/><endian_swap/><read encoding=\"UTF-16BE\" length=\"5\"/>");
    xml.LoadFile(Write("latin.xml", "<a>\xE9</a>"));
    EXPECT_EQ(xml.GetResultText(),
              "<utf8_detection/><converted_to encoding=\"UTF-16\" length=\"8\"/><read encoding=\"\" length=\"8\"/>");
    xml.SetDocumentText(u"<?xml encoding=\"latin1\"?><a>\u0100</a>");
    ASSERT_TRUE(xml.SaveFile(Path("out.xml")));
    EXPECT_EQ(xml.GetResultText(),
              "<converted_from encoding=\"UTF-16\" length=\"33\"/><character_references count=\"1\"/>"
              "<write encoding=\"latin1\" length=\"39\"/>");
    EXPECT_FALSE(xml.SaveFile(m_dir.path()));
    EXPECT_FALSE(xml.GetResultText().contains("<write")) << xml.GetResultText().toStdString();
}

TEST_F(XmlFile, EmptyTextSavesOnlyTheMark)
{
    CIndexedXml xml;
    xml.SetFlags(XDOC_UTF16LE);
    ASSERT_TRUE(xml.SaveFile(Path("a.xml")));
    EXPECT_EQ(Read(Path("a.xml")), "\xFF\xFE");
    xml.SetFlags(0);
    ASSERT_TRUE(xml.SaveFile(Path("a.xml")));
    EXPECT_EQ(Read(Path("a.xml")), "");
}

TEST_F(XmlFile, CharactersTheEncodingLacksAreWrittenAsReferences)
{
    const QString typed = QString::fromUtf16(u"\u4E2D\u6587 \u03A9\u03BC\u03AD\u03B3\u03B1 \u2713 \U0001F600");
    const struct
    {
        const char* encoding;
        const char* referenced; // characters of typed that must be written as references
        const char* kept;       // ... and that must not
    } cases[] = {
        {"ISO-8859-1", "&#x4E2D;&#x6587; &#x3A9;&#x3BC;&#x3AD;&#x3B3;&#x3B1; &#x2713; &#x1F600;", ""},
        {"windows-1252", "&#x4E2D;&#x6587; &#x3A9;&#x3BC;&#x3AD;&#x3B3;&#x3B1; &#x2713; &#x1F600;", ""},
        {"windows-1251", "&#x4E2D;&#x6587; &#x3A9;&#x3BC;&#x3AD;&#x3B3;&#x3B1; &#x2713; &#x1F600;", ""},
        {"Shift_JIS", "&#x3AD;", "&#x4E2D;"},
    };
    for (const auto& c : cases) {
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n<a t=\"%2\">%2 \u00E9</a>")
                                 .arg(QLatin1String(c.encoding), typed);
        CIndexedXml xml{CXmlTextRef(text)};
        ASSERT_TRUE(xml.SaveFile(Path("out.xml"))) << c.encoding;
        EXPECT_FALSE(xml.GetResultText().contains("conversion_loss")) << c.encoding;
        const std::string bytes = Read(Path("out.xml"));
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '?'), 2) << c.encoding << ": " << bytes;
        EXPECT_NE(bytes.find(c.referenced), std::string::npos) << c.encoding << ": " << bytes;
        if (*c.kept) {
            EXPECT_EQ(bytes.find(c.kept), std::string::npos) << c.encoding << ": " << bytes;
        }

        CIndexedXml back;
        ASSERT_TRUE(back.LoadFile(Path("out.xml"))) << c.encoding;
        EXPECT_EQ(Decoded(back.GetDocumentText()), text) << c.encoding;
    }
    // Exactly: references where the encoding lacks the character, its own bytes elsewhere.
    EXPECT_EQ(Read(Path("out.xml")).substr(0, 40), "<?xml version=\"1.0\" encoding=\"Shift_JIS\"");
    CIndexedXml latin(u"<?xml encoding=\"ISO-8859-1\"?><a t=\"\u00E9\u0100\">\u00E9\U0001F600;</a>");
    ASSERT_TRUE(latin.SaveFile(Path("latin.xml")));
    EXPECT_EQ(Read(Path("latin.xml")), "<?xml encoding=\"ISO-8859-1\"?><a t=\"\xE9&#x100;\">\xE9&#x1F600;;</a>");
}

// Shift_JIS writes a few characters as look-alikes it reads back as others (the wave dash as the
// full-width tilde, the em dash as the horizontal bar, the yen sign as '\', the overline as '~'),
// and windows-1258 and windows-1255 read a letter and a following mark back as one precomposed
// letter: such a character (the mark alone) is written as a reference, and the rest of the text
// keeps its bytes. In markup, where no reference can stand, it refuses the save, naming the element.
TEST_F(XmlFile, LookAlikeOfThePageIsWrittenAsAReferenceAndTheRestKeepsItsBytes)
{
    const struct
    {
        const char* encoding;
        unsigned page;
        const char16_t* sample; // the page's own script, kept as bytes
        const char16_t* typed;
        const char* written;
    } cases[] = {
        {"shift_jis", 932, u"\u6E29\u5EA6\u8868\u793A", u"\u301C", "&#x301C;"},
        {"shift_jis", 932, u"\u6E29\u5EA6\u8868\u793A", u"\u2014", "&#x2014;"},
        {"shift_jis", 932, u"\u6E29\u5EA6\u8868\u793A", u"\u00A5", "&#xA5;"},
        {"shift_jis", 932, u"\u6E29\u5EA6\u8868\u793A", u"\u203E", "&#x203E;"},
        {"windows-1258", 1258, u"Nhi\u1EC7t \u0111\u1ED9 Ti\u1EBFng Vi\u1EC7t", u"e\u0301", "e&#x301;"},
        {"windows-1255", 1255, u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", u"\u05E9\u05C1", "\u05E9&#x5C1;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const QString sample = QString::fromUtf16(c.sample);
        const QString typed = QString::fromUtf16(c.typed);
        const QString head =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n<a><!-- %2 -->").arg(c.encoding, sample);
        const QString rest = QStringLiteral("<b t=\"%1\">%1</b><c>%2</c></a>").arg(sample);
        CIndexedXml xml{CXmlTextRef(head + rest.arg(typed))};
        ASSERT_TRUE(xml.SaveFile(Path("out.xml"))) << xml.GetResultText().toStdString();
        EXPECT_FALSE(xml.GetResultText().contains("conversion_loss"));
        EXPECT_EQ(ReadLogAttribute(xml.GetResultText(), u"character_references", u"count"), "1");
        const QString written = head + rest.arg(QString::fromUtf8(c.written));
        std::string expected(size_t(written.size()) * 2, '\0');
        bool lost = false;
        expected.resize(size_t(WideCharToMultiByte(c.page, reinterpret_cast<const char16_t*>(written.utf16()),
                                                   int(written.size()), expected.data(), int(expected.size()), &lost)));
        ASSERT_FALSE(lost);
        EXPECT_EQ(Read(Path("out.xml")), expected);
        CIndexedXml back;
        ASSERT_TRUE(back.LoadFile(Path("out.xml")));
        EXPECT_EQ(Decoded(back.GetDocumentText()), xml.GetDocumentText());

        const QString inComment = QString(head).replace(QStringLiteral("-->"), typed + "-->") + rest.arg(u'x');
        CIndexedXml refused{CXmlTextRef(inComment)};
        EXPECT_FALSE(refused.SaveFile(Path("out.xml")));
        const QString& log = refused.GetResultText();
        EXPECT_EQ(ReadLogAttribute(log, u"unencodable_markup", u"tagname"), "a") << log.toStdString();
        EXPECT_EQ(ReadLogAttribute(log, u"unencodable_markup", u"encoding"), c.encoding) << log.toStdString();
        EXPECT_EQ(ReadLogAttribute(log, u"unencodable_markup", u"offset"),
                  QString::number(inComment.indexOf(typed.back())));
    }
}

// A name holds no reference, and T.61 reads no '#' or '$' (nor a backslash, braces and a few
// more) from the ASCII bytes the save writes it in, so that a character it lacks has no reference
// either: the save is refused, naming the element, the kind of text or markup that holds the
// character and where it is. Checking the save finds the same, without a file.
TEST_F(XmlFile, WhatTheEncodingCannotHoldRefusesTheSaveAndNamesTheElement)
{
    const struct
    {
        const char16_t* encoding;
        const char16_t* body;
        const char16_t* entry;
        const char16_t* element;
        const char16_t* kind;
        char16_t at; // the first unit the encoding cannot hold
    } cases[] = {
        {u"ISO-8859-1", u"<\u4E2D\u6587>x</\u4E2D\u6587>", u"unencodable_markup", u"\u4E2D\u6587", u"element_name",
         u'\u4E2D'},
        {u"ISO-8859-1", u"<a><b \u2713=\"1\"/></a>", u"unencodable_markup", u"b", u"start_tag", u'\u2713'},
        {u"ISO-8859-1", u"<a><b></b \u2713></a>", u"unencodable_markup", u"b", u"end_tag", u'\u2713'},
        {u"ISO-8859-1", u"<a><b><!-- \u2713 --></b></a>", u"unencodable_markup", u"b", u"comment", u'\u2713'},
        {u"ISO-8859-1", u"<a><![CDATA[\u2713]]></a>", u"unencodable_markup", u"a", u"cdata_section", u'\u2713'},
        {u"ISO-8859-1", u"<a><?pi \u2713?></a>", u"unencodable_markup", u"a", u"processing_instruction", u'\u2713'},
        {u"ISO-8859-1", u"<!DOCTYPE a [<!-- \u2713 -->]><a/>", u"unencodable_markup", u"", u"document_type", u'\u2713'},
        {u"x-cp20261", u"<a><b>5 \u20AC</b></a>", u"unencodable_character", u"b", u"text", u'\u20AC'},
        {u"x-cp20261", u"<a><b t=\"\u00E9\"/></a>", u"unencodable_character", u"b", u"attribute_value", u'\u00E9'},
        {u"x-cp20261", u"<a>&amp;<b/>$</a>", u"unencodable_character", u"a", u"text", u'$'},
    };
    const std::string old = "<a>old</a>";
    for (const auto& c : cases) {
        const QString text =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(c.encoding) + QString::fromUtf16(c.body);
        SCOPED_TRACE(text.toStdString());
        Write("old.xml", old);
        CIndexedXml xml{CXmlTextRef(text)};
        EXPECT_FALSE(xml.SaveFile(Path("old.xml")));
        EXPECT_EQ(Read(Path("old.xml")), old);
        const QString& log = xml.GetResultText();
        EXPECT_EQ(ReadLogAttribute(log, c.entry, u"tagname"), QString::fromUtf16(c.element)) << log.toStdString();
        EXPECT_EQ(ReadLogAttribute(log, c.entry, u"type"), QString::fromUtf16(c.kind)) << log.toStdString();
        EXPECT_EQ(ReadLogAttribute(log, c.entry, u"offset"), QString::number(text.indexOf(QChar(c.at))));
        EXPECT_FALSE(log.contains("<write")) << log.toStdString();
        QString checked;
        EXPECT_FALSE(xml.CheckSave(checked));
        EXPECT_EQ(checked, log);
    }
    // T.61 text it holds saves.
    CIndexedXml plain(u"<?xml version=\"1.0\" encoding=\"x-cp20261\"?><a><b>5 EUR &amp; more</b></a>");
    ASSERT_TRUE(plain.SaveFile(Path("plain.xml")));
    EXPECT_EQ(Read(Path("plain.xml")), "<?xml version=\"1.0\" encoding=\"x-cp20261\"?><a><b>5 EUR &amp; more</b></a>");
}

// A lone surrogate (pasted broken text) is no character: every form but 16-bit units would
// write something else in its place, so the save is refused, naming the element, and the old
// file stays. 16-bit units keep it as it is.
TEST_F(XmlFile, BrokenCharacterRefusesTheSaveUnlessUnitsKeepIt)
{
    const struct
    {
        const char16_t* declaration;
        uint32_t flags;
        const char16_t* body;
        const char16_t* element; // empty: the save keeps the text
    } cases[] = {
        {u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0, u"<a><b>x\xD800y</b></a>", u"b"},
        {u"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", 0, u"<a><b t=\"\xDC00\"/></a>", u"b"},
        {u"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", 0, u"<a>\xD800</a>", u"a"},
        {u"<?xml version=\"1.0\" encoding=\"UTF-7\"?>", 0, u"<a>\xDBFF</a>", u"a"},
        {u"", 0, u"<a><!-- \xD800 --></a>", u"a"},
        {u"", XDOC_UTF8_BOM, u"<a>\xD800</a>", u"a"},
        {u"<?xml version=\"1.0\" encoding=\"UTF-32\"?>", 0, u"<a>\xD800</a>", u"a"},
        {u"", XDOC_UTF16BE, u"<a>\xD800</a>", u""},
        {u"<?xml version=\"1.0\" encoding=\"UTF-16BE\"?>", 0, u"<a>\xDC00\xD800</a>", u""},
    };
    const std::string old = "<a>old</a>";
    for (const auto& c : cases) {
        const QString text =
            QString::fromUtf16(c.declaration) + CopyUnits(c.body, std::char_traits<char16_t>::length(c.body));
        SCOPED_TRACE(text.toStdString());
        Write("old.xml", old);
        CIndexedXml xml{CXmlTextRef(text)};
        xml.SetFlags(c.flags);
        if (*c.element == 0) {
            ASSERT_TRUE(xml.SaveFile(Path("old.xml")));
            CIndexedXml back;
            back.LoadFile(Path("old.xml"));
            EXPECT_EQ(back.GetDocumentText(), text);
            continue;
        }
        EXPECT_FALSE(xml.SaveFile(Path("old.xml"))) << Read(Path("old.xml"));
        EXPECT_EQ(Read(Path("old.xml")), old);
        EXPECT_EQ(ReadLogAttribute(xml.GetResultText(), u"broken_character", u"tagname"), QString::fromUtf16(c.element))
            << xml.GetResultText().toStdString();
        const qsizetype broken =
            std::find_if(text.begin(), text.end(), [](QChar u) { return u.isSurrogate(); }) - text.begin();
        EXPECT_EQ(ReadLogAttribute(xml.GetResultText(), u"broken_character", u"offset"), QString::number(broken));
    }
}

// Once a save writes a reference, every '&' that begins none is written as "&amp;": a reference
// or an escape it writes can then never complete an earlier '&'. A save that writes none keeps
// the text as it is.
TEST_F(XmlFile, LooseAmpersandsNearCharactersTheEncodingLacksReadBackTheSame)
{
    const struct
    {
        const char16_t* encoding;
        const char16_t* body;
        const char* saved; // the saved body, where it is fixed
    } cases[] = {
        {u"ISO-8859-1", u"<a>&#1&xxxxxxx\u20AC</a>", "<a>&amp;#1&amp;xxxxxxx&#x20AC;</a>"},
        {u"ISO-8859-1", u"<a t=\"&#1&x\u20AC\">&&&#65;&#1&#2\u20AC;</a>",
         "<a t=\"&amp;#1&amp;x&#x20AC;\">&amp;&amp;&#65;&amp;#1&amp;#2&#x20AC;;</a>"},
        {u"ISO-8859-1", u"<a>&#1&xxxxxxx;</a>", "<a>&#1&xxxxxxx;</a>"},
        {u"ISO-8859-1", u"<a>&#1&x>;\u20AC</a>", "<a>&#1&x>;&#x20AC;</a>"},
        // "&#1&&#x;" is a reference to U+0001: it stays as it is.
        {u"windows-1251", u"<a>&#1&&#x;&foo;\u00E9</a>", "<a>&#1&&#x;&amp;foo;&#xE9;</a>"},
        {u"windows-1252", u"<a><b>&#1</b><c>&x\u0100;</c></a>", "<a><b>&amp;#1</b><c>&amp;x&#x100;;</c></a>"},
        {u"Shift_JIS", u"<a>&#1&xxxxxxx\uFFFD</a>", nullptr},
        {u"UTF-7", u"<a>&#1&xxxxxxx\u00E9</a>", "<a>&amp;#1&amp;xxxxxxx&#xE9;</a>"},
        {u"UTF-7", u"<a t='&#1&+'>&#1&x+</a>", "<a t='&amp;#1&amp;&#x2B;'>&amp;#1&amp;x&#x2B;</a>"},
        // Text tokens end at a '>'. The loader reads an element's content in one piece only when it
        // holds no markup, and token by token beside a comment, CDATA, an instruction or a child:
        // what reads as a reference across a '>' is one only in the first case.
        {u"UTF-7", u"<a>&#6>+;<!----></a>", "<a>&amp;#6>&#x2B;;<!----></a>"},
        {u"UTF-7", u"<a>x<![CDATA[c]]>&#x41>+;</a>", "<a>x<![CDATA[c]]>&amp;#x41>&#x2B;;</a>"},
        {u"UTF-7", u"<a>&#6>+;<b/></a>", "<a>&amp;#6>&#x2B;;<b/></a>"},
        {u"UTF-7", u"<a>&#6>+;</a>", "<a>&#x6;</a>"},
        {u"UTF-7", u"<a t=\"&#6>+;\"><!----></a>", "<a t=\"&#x6;\"><!----></a>"},
        // Written as it is, it reads as it did either way.
        {u"windows-1252", u"<a>&#6>+;<!---->\u0100</a>", "<a>&#6>+;<!---->&#x100;</a>"},
    };
    for (const auto& c : cases) {
        const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(c.encoding);
        const QString text = declaration + QString::fromUtf16(c.body);
        SCOPED_TRACE(text.toStdString());
        CIndexedXml xml{CXmlTextRef(text)};
        ASSERT_TRUE(xml.SaveFile(Path("out.xml"))) << xml.GetResultText().toStdString();
        EXPECT_FALSE(xml.GetResultText().contains("conversion_loss"));
        const std::string saved = Read(Path("out.xml"));
        if (c.saved) {
            EXPECT_EQ(saved, declaration.toStdString() + c.saved);
        }
        CIndexedXml back;
        back.LoadFile(Path("out.xml"));
        EXPECT_TRUE(back.SameElementsAs(xml)) << saved;
    }
}

// A quote that opens no value (none follows '=') is a plain unit of the tag, as the scanner reads
// it: the tag ends at its '>', and what follows is read for what it is.
TEST_F(XmlFile, StrayQuoteInATagLeavesTheRestReadAsTheScannerReadsIt)
{
    const struct
    {
        const char16_t* encoding;
        const char16_t* body;
        const char16_t* refused; // the element named, or empty when the save reads back the same
    } cases[] = {
        {u"Shift_JIS", u"<r><a b\"x></a><c\uFFFD>t</c\uFFFD></r>", u"c\uFFFD"},
        {u"ISO-8859-1", u"<r><a b'x></a><c\u20AC>t</c\u20AC></r>", u"c\u20AC"},
        {u"UTF-7", u"<r><a b\"></a><c\u00E9/></r>", u"c\u00E9"},
        {u"ISO-8859-1", u"<r><a b\"x>\u20AC\"</a></r>", u""},
        {u"ISO-8859-1", u"<r><a b'x='\u20AC'>t</a><c d=\"'\">\u20AC'</c></r>", u""},
        {u"windows-1252", u"<r><a \"=\"\u0100\"'>\u0100</a></r>", u""},
        {u"ISO-8859-1", u"<r><a b=\u20AC>t</a></r>", u"a"},
    };
    const std::string old = "<a>old</a>";
    for (const auto& c : cases) {
        const QString text =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(c.encoding) + QString::fromUtf16(c.body);
        SCOPED_TRACE(text.toStdString());
        Write("out.xml", old);
        CIndexedXml xml{CXmlTextRef(text)};
        if (*c.refused) {
            EXPECT_FALSE(xml.SaveFile(Path("out.xml")));
            EXPECT_EQ(Read(Path("out.xml")), old);
            EXPECT_EQ(ReadLogAttribute(xml.GetResultText(), u"unencodable_markup", u"tagname"),
                      QString::fromUtf16(c.refused));
            continue;
        }
        ASSERT_TRUE(xml.SaveFile(Path("out.xml"))) << xml.GetResultText().toStdString();
        EXPECT_FALSE(xml.GetResultText().contains("conversion_loss"));
        CIndexedXml back;
        back.LoadFile(Path("out.xml"));
        EXPECT_TRUE(back.SameElementsAs(xml)) << Read(Path("out.xml"));
    }
}

// What the text reads as (its references read) comes back as it was, even where a reference
// the save writes meets text that a plain copy would join to it.
TEST_F(XmlFile, SaveWithReferencesReadsBackAsTheSameText)
{
    const struct
    {
        const char* what;
        const char16_t* text;
        uint32_t flags;
    } cases[] = {
        // "&#1" would take the reference to U+20AC as the end of its own and read as U+0001.
        {"an '&' before a reference", u"<?xml encoding=\"ISO-8859-1\"?><a t=\"&#1\u20AC;\">&#1\u20AC;&a\u3042</a>", 0},
        // UTF-7 writes '+' as a reference: "&#65+;" reads as 'A' and must still.
        {"a reference holding a character the encoding writes as a reference",
         u"<?xml encoding=\"UTF-7\"?><a>&#65+;&#xD83D+;&#xDE00;</a>", 0},
        // Written as they are, these would begin with EF BB BF, FF FE and FE FF.
        {"utf-8 text beginning with U+FEFF", u"\uFEFF<a/>", 0},
        {"ANSI text beginning as the utf-8 mark", u"\u00EF\u00BB\u00BF<a/>", XDOC_ANSI_DETECTED},
        {"ANSI text beginning as the utf-16le mark", u"\u00FF\u00FE<a/>", XDOC_ANSI_DETECTED},
        {"latin-1 text beginning as the utf-16be mark",
         u"\u00FE\u00FF<html><meta http-equiv=\"Content-Type\" content=\"text/html; charset=latin1\"></html>", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CIndexedXml xml{CXmlTextRef(c.text)};
        xml.SetFlags(c.flags);
        ASSERT_TRUE(xml.SaveFile(Path("out.xml")));
        EXPECT_FALSE(xml.GetResultText().contains("conversion_loss"));
        CIndexedXml back;
        back.LoadFile(Path("out.xml"));
        EXPECT_EQ(Decoded(back.GetDocumentText()).toStdU16String(), Decoded(xml.GetDocumentText()).toStdU16String())
            << Read(Path("out.xml"));
        EXPECT_EQ(back.GetFlags() & kBomFlags, 0u);
    }
}

// Encodings in which ASCII is not itself (UTF-7 writes '<' as "+ADw-", ISO-2022-KR writes an
// escape sequence first) save the text in the ASCII form it is read in, with references.
TEST_F(XmlFile, SaveInAnEncodingThatDoesNotKeepAsciiLoadsBackTheSame)
{
    const std::string cases[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-7\"?><a b=\"1+-2\">x+ZeVnLIqe- ~\\</a>",
        "<?xml version=\"1.0\" encoding=\"ISO-2022-KR\"?>\r\n<a>\x0E\x30\x21\x0F</a>",
        "\x1B$)C<?xml version=\"1.0\" encoding=\"ISO-2022-KR\"?>\r\n<a>\x0E\x30\x21\x0F</a>",
        "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><a>\x1B$B$\"\x1B(B</a>",
    };
    for (const std::string& bytes : cases) {
        CIndexedXml xml;
        ASSERT_TRUE(xml.LoadFile(Write("in.xml", bytes))) << bytes;
        const QString text = xml.GetDocumentText();
        ASSERT_TRUE(xml.SaveFile(Path("out.xml"))) << bytes;
        CIndexedXml back;
        ASSERT_TRUE(back.LoadFile(Path("out.xml"))) << bytes << " -> " << Read(Path("out.xml"));
        EXPECT_EQ(Decoded(back.GetDocumentText()), text) << bytes << " -> " << Read(Path("out.xml"));
        const std::string saved = Read(Path("out.xml"));
        ASSERT_TRUE(back.SaveFile(Path("again.xml")));
        EXPECT_EQ(Read(Path("again.xml")), saved);
    }
    // Text that holds an escape sequence as characters: written as they are, they would switch
    // the reader to another character set.
    CIndexedXml typed(u"<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><a>\x1B$B\u3042</a>");
    ASSERT_TRUE(typed.SaveFile(Path("typed.xml")));
    CIndexedXml back;
    ASSERT_TRUE(back.LoadFile(Path("typed.xml"))) << Read(Path("typed.xml"));
    EXPECT_EQ(Decoded(back.GetDocumentText()), typed.GetDocumentText()) << Read(Path("typed.xml"));
}

// Every stored file saves as it was read; the few whose reading is not reversible save in a
// form that reads back the same, or are refused. A file of the file target's corpus is read as
// the target reads it: its first byte chooses the ANSI page, the rest is the file.
TEST_F(XmlFile, LoadThenSaveOfEveryFixtureAndCorpusFile)
{
    // Loading removes zero bytes; UTF-7 "+AAA-" is a zero character; a save that writes a
    // reference escapes every loose '&'.
    const QSet<QString> notReversible = {
        "fuzz_xml_index/tolerant.xml",
        "fuzz_xml_index/fragments.xml",
        "fuzz_xml_index/doctype.xml",
        "fuzz_xml_index/project.xml",
        "fuzz_xml_index/utf16.xml",
        "fuzz_xml_index/prolog.xml",
        "fuzz_xml_file/utf7.xml",
        "fuzz_xml_file/shiftjis_loose_ampersands.xml",
        "fuzz_xml_file/utf7_loose_ampersands.xml",
        "fuzz_xml_file/utf7_reference_over_tag_end.xml",
        "fuzz_xml_file/utf7_reference_over_tag_end_cdata.xml",
    };
    // An element name Shift_JIS lacks (a byte it has no character for).
    const QSet<QString> refused = {"fuzz_xml_file/shiftjis_stray_quote.xml"};
    const std::vector<unsigned>& pages = AnsiCapablePages();
    CAnsiPageScope page;
    int files = 0;
    for (const QString& root :
         {QStringLiteral(ZL_FIXTURES_DIR), QStringLiteral(ZL_FIXTURES_DIR "/../../fuzz/corpus")}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const bool corpus = path.contains("/fuzz/corpus/");
            if (!corpus && !path.endsWith(".xml"))
                continue;
            ++files;
            const QString name = QDir(root).relativeFilePath(path);
            std::string bytes = Read(path);
            unsigned filePage = 1252;
            if (name.startsWith("fuzz_xml_file/") && !bytes.empty()) {
                filePage = pages[static_cast<unsigned char>(bytes[0]) % pages.size()];
                bytes.erase(0, 1);
            }
            SCOPED_TRACE(name.toStdString() + " under " + std::to_string(filePage));
            ASSERT_TRUE(page.Set(filePage));
            CIndexedXml xml;
            xml.LoadFile(Write("in.xml", bytes));
            ASSERT_EQ(xml.SaveFile(Path("out.xml")), !refused.contains(name));
            if (refused.contains(name))
                continue;
            const std::string saved = Read(Path("out.xml"));
            if (!notReversible.contains(name)) {
                EXPECT_EQ(saved, bytes);
                continue;
            }
            CIndexedXml back;
            back.LoadFile(Path("out.xml"));
            EXPECT_TRUE(back.SameElementsAs(xml)) << name.toStdString() << ": " << saved;
        }
    }
    EXPECT_GT(files, 40);
}

TEST(XmlEncodingDeclaration, ReadsXmlAndHtmlDeclarations)
{
    const struct
    {
        std::u16string text;
        QString encoding;
    } cases[] = {
        {u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", "ISO-8859-1"},
        {u"<?XML ENCODING='utf-8'?><a/>", "utf-8"},
        {u"<?xml version=\"1.0\"?><a/>", ""},
        {u" <?xml encoding=\"x\"?><a/>", ""},
        {u"<?other?><?xml encoding=\"x\"?><a/>", ""},
        {u"<a/><?xml encoding=\"x\"?>", ""},
        {u"<!-- c --><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></head>",
         "windows-1251"},
        {u"<HTML><META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html;CharSet=koi8-r\">", "koi8-r"},
        {u"<html><head></head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=x\">", ""},
        {u"<html><meta http-equiv=\"refresh\" content=\"charset=x\">", ""},
        {u"<html><meta content=\"charset = big5\" http-equiv=\"Content-Type\">", "big5"},
        // Names compare in ASCII only: the long s (U+017F) is no 's'.
        {u"<html><meta http-equiv=\"Content-Type\" content=\"text/html; char\u017Fet=koi8-r\">", ""},
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadEncodingDeclaration(CXmlTextRef(c.text.c_str())), c.encoding)
            << QString::fromStdU16String(c.text).toStdString();
}

TEST(XmlUtf8Validity, IsStrict)
{
    const std::string ascii40(40, 'a');
    const struct
    {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9", true},
        {"\xC0\xAF", false},
        {"\xC1\xBF", false},
        {"\xE0\x80\x80", false},
        {"\xE0\xA0\x80", true},
        {"\xED\xA0\x80", false},
        {"\xED\x9F\xBF", true},
        {"\xF0\x8F\xBF\xBF", false},
        {"\xF0\x90\x80\x80", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xF4\x90\x80\x80", false},
        {"\xF5\x80\x80\x80", false},
        {"\x80", false},
        {"\xE2\x82", false},
        {"\xC3\xA9\xC3", false},
        {std::string("a\0\xFF", 3), true},
        {ascii40 + "\xFF" + ascii40, false},
        {ascii40 + "\xE2\x82\xAC" + ascii40, true},
        {ascii40 + std::string(1, '\0') + "\xFF", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(reinterpret_cast<const unsigned char*>(c.bytes.data()), int32_t(c.bytes.size())), c.valid)
            << ::testing::PrintToString(c.bytes);
}

} // namespace
