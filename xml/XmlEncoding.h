#pragma once
// The file object and the converter behind CIndexedXml::LoadFile and SaveFile.

#include "xml/IndexedXml.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <cstdint>
#include <cstring>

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

    QString m_targetEncoding;
    QString m_sourceEncoding;
    const void* m_source = nullptr;
    int64_t m_sourceLength = 0;
    int64_t m_resultLength = 0;
    bool m_lost = false;

private:
    static int32_t ByteOrderedPage(const QString& encoding);
};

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

    const QString& Log() const { return m_log; }

    // Files whose text would pass this size are refused.
    static constexpr int64_t kMaxFileSize = int64_t(1) << 30;

    // Whether a save through the ANSI page checks that the loader reads it back; benchmarks
    // turn the check off to measure what it costs.
    static inline bool s_checkAnsiReadBack = true;

private:
    struct CByteSpan
    {
        char* bytes;
        int64_t length;
        bool StartsWith(const char* prefix, int n) const
        {
            return length >= n && std::memcmp(bytes, prefix, size_t(n)) == 0;
        }
    };

    bool DecodeUnits(CByteSpan data, bool bigEndian, int unitSize, QString& buffer, QString& text);
    bool DecodeBytes(CByteSpan data, QString& buffer, QString& text, uint32_t& flags);
    bool EncodeText(const QString& text, uint32_t flags, QByteArray& bytes);
    bool EncodeWithReferences(const QString& text, CEncodingProbe& probe, bool asciiForm, QByteArray& bytes);
    // A save refused for what the file's form cannot hold, at offset of the text, in the markup
    // of element; entry names the log entry that tells which ("unencodable_markup",
    // "unencodable_character", "broken_character").
    bool RefuseUnencodable(const char* entry, const QString& element, int64_t offset, const QString& message);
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
