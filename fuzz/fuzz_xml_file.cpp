// Loads arbitrary bytes as a file (byte-order marks, declarations, code-page conversion,
// indexing), saves what loaded and loads the saved file again. Every store must be consistent
// and free of zero units; a file with a byte-order mark must come back as it was, unless the
// save reported a loss or the text holds a lone surrogate, which 8- and 32-bit forms cannot keep.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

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

bool HasLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

void RequireSound(const CIndexedXml& doc)
{
    Require(doc.CheckStructure());
    Require(!doc.GetDocumentText().contains(QChar(0)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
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
    if (!doc.SaveFile(out))
        return 0;
    const bool lost = doc.GetResultText().contains(QLatin1String("<conversion_loss"));

    CIndexedXml again;
    again.LoadFile(out);
    RequireSound(again);
    const uint32_t flags = doc.GetFlags();
    const QString& text = doc.GetDocumentText();
    if (flags & (XDOC_UTF16LE | XDOC_UTF16BE))
        Require(again.GetDocumentText() == text);
    else if ((flags & (XDOC_UTF8_BOM | XDOC_UTF32LE | XDOC_UTF32BE)) && !lost && !HasLoneSurrogate(text))
        Require(again.GetDocumentText() == text);
    return 0;
}
