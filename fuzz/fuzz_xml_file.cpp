// Loads arbitrary bytes as a file (byte-order marks, declarations, code-page conversion,
// indexing), saves what loaded and loads the saved file again. Every store must be consistent
// and free of zero units, and every save that reports no loss must load back as the same
// elements, whatever the encoding: each tag exactly, each text once references are read; and,
// where the save wrote no character references, as the same text unit for unit. Bytes the load
// could not read lie in the file and stand in the text as U+FFFD, but for a part of a unit that
// ends a file of 16- or 32-bit units, which the text leaves out. Checking the save finds what the
// save does.
//
// The input's first byte chooses the ANSI code page among those the program takes
// (AnsiCapablePages, by its value modulo their count: 0 is 1252); the rest is the file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

#include "platform/CodePage.h"
#include "xml/IndexedXml.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        abort();
}

// Saving syncs the file to disk; a folder in memory, where there is one, keeps runs fast.
const QTemporaryDir& Folder()
{
    static const QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                          ? QStringLiteral("/dev/shm/fuzz_xml_file-XXXXXX")
                                          : QDir::tempPath() + QStringLiteral("/fuzz_xml_file-XXXXXX"));
    return folder;
}

void RequireSound(const CIndexedXml& doc)
{
    Require(doc.CheckStructure());
    Require(!doc.GetDocumentText().contains(QChar(0)));
}

} // namespace

// The pages' tables are built before the first input, outside its time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    AnsiCapablePages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<unsigned>& pages = AnsiCapablePages();
    Require(SetAnsiCodePage(pages[data[0] % pages.size()]));
    ++data;
    --size;
    const QString in = Folder().filePath(QStringLiteral("in.xml"));
    const QString out = Folder().filePath(QStringLiteral("out.xml"));
    {
        QFile file(in);
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Require(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    CIndexedXml doc;
    doc.LoadFile(in);
    RequireSound(doc);
    Require(size == 0 || doc.GetFileReading());
    if (const std::optional<CFileReading>& reading = doc.GetFileReading()) {
        const CFileReading::CUnread& unread = reading->unread;
        Require(unread.partialUnit == (int64_t(size) - reading->markLength) % reading->unitSize);
        if (unread.bytes > 0) {
            Require(unread.offset >= 0 && unread.offset + unread.bytes <= int64_t(size) && unread.line >= 1);
            Require(unread.bytes == unread.partialUnit || doc.GetDocumentText().contains(QChar(0xFFFD)));
        }
    }
    QString checked;
    const bool saves = doc.CheckSave(checked);
    Require(doc.SaveFile(out) == saves);
    if (!saves)
        return 0;
    const QString& log = doc.GetResultText();
    if (log.contains(QLatin1String("<conversion_loss")))
        return 0;
    const bool referenced = log.contains(QLatin1String("<character_references"));

    CIndexedXml again;
    again.LoadFile(out);
    RequireSound(again);
    Require(again.SameElementsAs(doc));
    if (!referenced)
        Require(again.GetDocumentText() == doc.GetDocumentText());
    return 0;
}
