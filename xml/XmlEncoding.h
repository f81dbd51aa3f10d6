#pragma once
// The file object and the converter behind CIndexedXml::LoadFile and SaveFile.

#include "xml/IndexedXml.h"

#include "platform/CodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <cstdint>
#include <optional>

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

    // Converts the whole source into text, for a UTF-16 target; m_unread learns what it could not read.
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
    CUnreadBytes m_unread;
};

// How the loader reads a file, decided from its bytes alone (CFileReading::unread stays empty:
// the load learns it as it decodes). The loader follows it, and a save asks it how the loader will
// read the bytes the save writes, so that the two never differ.
CFileReading ReadingOfFile(QByteArrayView bytes);

// How the loader reads back bytes that a save wrote in writtenIn (empty for the ANSI page), a
// whole file: as the text, as other text in that encoding, or in another encoding. converted tells
// that the bytes are the encoding's own writing of the text (not text in ASCII form with
// references), so that the page's tables can tell without decoding them. reading, where given,
// gets the loader's reading of the bytes. The one check of every save without mark, a function
// of its own so that a benchmark can time it apart from the save.
enum class CReadBack
{
    AsTheText,
    AsOtherText,
    InAnotherEncoding
};
CReadBack ReadBack(QByteArrayView bytes, const QString& text, const QString& writtenIn, bool converted,
                   CFileReading* reading = nullptr);

class CEncodingProbe;

// The file of one LoadFile or SaveFile, with the log it writes on the way.
class CXmlFile
{
public:
    explicit CXmlFile(const QString& path) : m_path(path) {}

    // Reads the whole file as text. Sets the flags of its reading in flags (the caller has cleared
    // them). False when the file cannot be opened or read.
    bool ReadText(QString& text, uint32_t& flags);
    // How ReadText read the file: none when it read no bytes.
    const std::optional<CFileReading>& Reading() const { return m_reading; }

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

    // Keeps in the reading the bytes the decoder could not read, the first of them at fileOffset of
    // the file; its line is counted in text as decoded.
    void NoteUnread(const CUnreadBytes& unread, const QString& text, int64_t fileOffset);
    // Keeps in the reading the bytes of a unit that the end of the file cuts, from fileOffset: the
    // text, which leaves them out, ends where they lie.
    void NotePartialUnit(int64_t bytes, const QString& text, int64_t fileOffset);
    bool EncodeText(const QString& text, const CFileReading& reading, QByteArray& bytes);
    // Writes the text in m_encoding after what bytes holds (a mark, where marked).
    CEncodeResult EncodeIn(const QString& text, bool marked, QByteArray& bytes);
    CEncodeResult EncodeWithReferences(const QString& text, CEncodingProbe& probe, bool asciiForm, QByteArray& bytes);
    // ReadBack for bytes written in m_encoding; where the loader would read them in another
    // encoding, m_declinedReading keeps how.
    CReadBack ReadBackOf(QByteArrayView bytes, const QString& text, bool converted);
    // A save refused for what the file's form cannot hold, at offset of the text, in the markup
    // of element, in the kind of text or markup there (CCharacterReferencer::RefusedIn); entry
    // names the log entry that tells which ("unencodable_markup", "unencodable_character",
    // "broken_character"), with the encoding tried.
    void RefuseUnencodable(const char* entry, const QString& element, const char* kind, int64_t offset,
                           const QString& message);
    void LogFileError(const QString& message, int code);
    void LogFileError(const QFileDevice& file, int savedErrno);
    void LogEntry(const char* name, const QString& text, uint32_t logFlags, int64_t number = -1);

    QString m_path;
    std::optional<CFileReading> m_reading;
    // The loader's reading of the bytes of the last try the save declined.
    std::optional<CFileReading> m_declinedReading;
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
