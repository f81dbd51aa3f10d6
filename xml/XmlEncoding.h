#pragma once
// The file object and the converter behind CIndexedXml::LoadFile and SaveFile.

#include "xml/IndexedXml.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <cstdint>

// Code pages of the engine beyond Windows' own: UTF-32 named "UTF-32..." (case-sensitive).
constexpr int32_t XCP_UTF32 = 65005;

// One conversion between UTF-16 text and an encoding. Source and result lengths count the
// encoding's units: bytes for 8-bit encodings, 16-bit units for UTF-16, 32-bit for UTF-32.
// Encoded output is laid out in the encoding's byte order; UTF-16 output is native char16_t.
class CXmlConverter
{
public:
    CXmlConverter(const QString& target, const QString& source, const void* data, int64_t length);

    // Writes the result to output (room for the counted length) and returns its length in
    // target units; with a null output only counts. A target given here replaces the stored one.
    int64_t Convert(void* output, const QString& target = QString());

    // Converts the whole source into text, for a UTF-16 target.
    bool ConvertToText(QString& text);

    // Windows code page of an encoding name: unknown and empty names give 0 (the ANSI page).
    static int32_t CodePageOf(const QString& encoding);
    // Bytes per unit of the encoding.
    static int UnitSize(const QString& encoding);
    // The code page the converter uses: UTF-32 of the engine's own code gets its byte order from
    // the name.
    static int32_t ByteOrderedPage(const QString& encoding);

    QString m_targetEncoding;
    QString m_sourceEncoding;
    const void* m_source = nullptr;
    int64_t m_sourceLength = 0;
    int64_t m_resultLength = 0;
    bool m_lost = false;
};

// How the loader reads a file, decided from its bytes alone. The loader follows it, and a save
// asks it how the loader will read the bytes the save writes, so that the two never differ.
struct CFileReading
{
    // The encoding the text is read in: the mark's, the declared one, that of 16- or 32-bit units
    // without mark, or UTF-8 for 8-bit text without either that is valid UTF-8; empty for the
    // ANSI page.
    QString encoding;
    // Bytes of the byte-order mark before the text.
    int markLength = 0;
    // 2 or 4 for 16- or 32-bit units, otherwise 1.
    int unitSize = 1;
    bool bigEndian = false;
    // 8-bit text without mark and 8-bit encoding declared: its bytes tell UTF-8 from the ANSI page.
    bool detected = false;
    // The document flags the load sets: the mark's, XDOC_8BIT_DECLARED_WIDE, and for detected
    // text XDOC_UTF8_DETECTED or XDOC_ANSI_DETECTED.
    uint32_t flags = 0;
};

CFileReading ReadingOfFile(QByteArrayView bytes);

// True when the loader reads bytes, text written through the ANSI page without mark, back as the
// text: it takes them for the ANSI page's (or for ASCII), drops no zero byte, and the page reads
// back what it wrote. The check of a save through the ANSI page, a function of its own so that a
// benchmark can time it apart from the save.
bool ReadsBackThroughAnsiPage(QByteArrayView bytes, const QString& text);

class CEncodingProbe;

// The file of one LoadFile or SaveFile, with the log it writes on the way.
class CXmlFile
{
public:
    explicit CXmlFile(const QString& path) : m_path(path) {}

    // Reads the whole file as text. Sets the byte-order-mark flag found in flags (the caller
    // has cleared them). False when the file cannot be opened or read.
    bool ReadText(QString& text, uint32_t& flags);

    // Converts the document's text first and then writes it through a temporary file that
    // replaces the old one only when everything was written: a failed save keeps the old file.
    bool WriteText(const CIndexedXml& doc);

    // The bytes WriteText would write for doc, checks included, without touching the file.
    bool EncodeDocument(const CIndexedXml& doc, QByteArray& bytes);

    const QString& Log() const { return m_log; }

    // Files whose text would pass this size are refused.
    static constexpr int64_t kMaxFileSize = int64_t(1) << 30;

private:
    struct CByteSpan
    {
        char* bytes;
        int64_t length;
    };

    bool DecodeUnits(CByteSpan data, bool bigEndian, int unitSize, QString& buffer, QString& text);
    bool DecodeBytes(CByteSpan data, bool detected, QString& buffer, QString& text);

    // How writing the text in one encoding ended: written, refused (logged), or declined because
    // the loader would not read the bytes back in that encoding (or the ANSI page lacks a
    // character), so that the save tries the next one.
    enum class CEncodeResult
    {
        Written,
        Refused,
        Declined
    };

    bool EncodeText(const QString& text, uint32_t flags, QByteArray& bytes);
    // Writes the text in m_encoding after what bytes holds (a mark, where marked).
    CEncodeResult EncodeIn(const QString& text, bool marked, QByteArray& bytes);
    CEncodeResult EncodeWithReferences(const QString& text, CEncodingProbe& probe, bool asciiForm, QByteArray& bytes);
    // True when the loader, reading a file without mark this way, reads it in m_encoding.
    bool IsReadInEncoding(const CFileReading& reading) const;
    // True when the loader reads bytes, a whole file without mark, back as text: in m_encoding,
    // or, 8-bit, in an encoding that decodes them as text all the same (bytes all ASCII read as
    // UTF-8, a page read as the ANSI page that is that page). Read in m_encoding, the bytes are
    // decoded only where decode is set: this system's own converters read back all they write, and
    // the save checks other pages' writing where it converts.
    bool LoaderReadsBack(QByteArrayView bytes, const QString& text, bool decode) const;
    // A save refused for what the file's form cannot hold, at offset of the text, in the markup
    // of element; entry names the log entry that tells which ("unencodable_markup",
    // "unencodable_character", "broken_character"), with the encoding tried.
    void RefuseUnencodable(const char* entry, const QString& element, int64_t offset, const QString& message);
    void LogFileError(const QString& message, int code);
    void LogFileError(const QFileDevice& file, int savedErrno);
    void LogEntry(const char* name, const QString& text, uint32_t logFlags, int64_t number = -1);

    QString m_path;
    // The document being written: its index tells how the loader reads each text.
    const CIndexedXml* m_doc = nullptr;
    QString m_encoding;
    int m_unitSize = 1;
    int64_t m_fileSize = 0;
    int64_t m_position = 0;
    int64_t m_writeLength = 0;
    // References the save wrote before the text, outside the character referencer, and how
    // many units they added to it.
    int64_t m_leadingReferences = 0;
    qsizetype m_leadingGrowth = 0;
    QString m_log;
};
