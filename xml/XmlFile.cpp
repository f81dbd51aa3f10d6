#include "xml/XmlEncoding.h"
#include "xml/XmlChars.h"

#include "platform/CodePage.h"
#include "platform/FileWrite.h"
#include "platform/TextUtil.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint32_t kBomFlags = XDOC_UTF8_BOM | XDOC_UTF16LE | XDOC_UTF16BE | XDOC_UTF32LE | XDOC_UTF32BE;
constexpr uint32_t kDetectedFlags = XDOC_ANSI_DETECTED | XDOC_UTF8_DETECTED | XDOC_8BIT_DECLARED_WIDE;
constexpr uint32_t kFileFlags = kBomFlags | kDetectedFlags;
constexpr int kHeadLength = 1024;

// Searched in this order on loading; on saving the first row whose flag is set is written.
struct CByteOrderMark
{
    const char* bytes;
    int length;
    const char* encoding;
    uint32_t flag;
    int unitSize;
    bool bigEndian;
};

// clang-format off
constexpr CByteOrderMark kByteOrderMarks[] = {
    {"\xEF\xBB\xBF", 3, "UTF-8", XDOC_UTF8_BOM, 1, false},
    {"\xFF\xFE\0\0", 4, "UTF-32LE", XDOC_UTF32LE, 4, false},
    {"\xFF\xFE", 2, "UTF-16LE", XDOC_UTF16LE, 2, false},
    {"\xFE\xFF", 2, "UTF-16BE", XDOC_UTF16BE, 2, true},
    {"\0\0\xFE\xFF", 4, "UTF-32BE", XDOC_UTF32BE, 4, true},
};
// clang-format on

// Documents without mark that start with '<' in 16- or 32-bit units: how the engine itself
// writes a text that declares UTF-16 or UTF-32, so that such a file loads back as it was.
struct CUnmarkedForm
{
    const char* bytes;
    int length;
    const char* encoding;
    int unitSize;
    bool bigEndian;
};

constexpr CUnmarkedForm kUnmarkedForms[] = {
    {"<\0\0\0", 4, "UTF-32LE", 4, false},
    {"\0\0\0<", 4, "UTF-32BE", 4, true},
    {"<\0", 2, "UTF-16LE", 2, false},
    {"\0<", 2, "UTF-16BE", 2, true},
};

const char16_t* Chars(const QString& s) { return reinterpret_cast<const char16_t*>(s.utf16()); }

QString FirstLine(const QString& message)
{
    const qsizetype end = message.indexOf(QLatin1Char('\n'));
    return (end < 0 ? message : message.left(end)).trimmed();
}

// Encodings a file without mark can only have declared by mistake: the declaration was
// read as 8-bit text, so the file is 8-bit text.
bool IsWideEncoding(const QString& encoding) { return CXmlConverter::UnitSize(encoding) > 1; }

bool IsBigEndianName(const QString& encoding) { return encoding.endsWith(QLatin1String("BE"), Qt::CaseInsensitive); }

uint32_t LoadUnit(const unsigned char* p, int unitSize, bool bigEndian)
{
    uint32_t v = 0;
    for (int k = 0; k < unitSize; ++k)
        v = v << 8 | p[bigEndian ? k : unitSize - 1 - k];
    return v;
}

} // namespace

// How an 8-bit encoding writes characters: whether it writes ASCII as itself, which ASCII
// bytes it reads back as themselves, and (asked one by one, remembered) which characters it holds.
class CEncodingProbe
{
public:
    explicit CEncodingProbe(const QString& encoding) : m_page(unsigned(CXmlConverter::CodePageOf(encoding)))
    {
        const unsigned page = m_page;
        // The others may write a look-alike of a character (932 writes the yen sign as a backslash).
        m_ownConverter = RoundTripsAllItWrites(page);
        QString ascii;
        for (char16_t c = 0; c < 0x80; ++c) {
            char16_t back[4] = {};
            const char byte = char(c);
            m_readsBack[c] = c != 0 && MultiByteToWideChar(page, &byte, 1, back, 4) == 1 && back[0] == c;
            m_readsAllAsciiBack = m_readsAllAsciiBack && (c == 0 || m_readsBack[c]);
            if (c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c < 0x7F))
                ascii += QChar(c);
        }
        const QByteArray expected = ascii.toLatin1();
        QByteArray written(expected.size() * 8, Qt::Uninitialized);
        bool lost = false;
        const int length =
            WideCharToMultiByte(page, Chars(ascii), int(ascii.size()), written.data(), int(written.size()), &lost);
        m_writesAsciiAsItself = !lost && written.left(length) == expected;
    }

    bool WritesAsciiAsItself() const { return m_writesAsciiAsItself; }
    bool HasOwnConverter() const { return m_ownConverter; }

    // True when some ASCII character of text would not be read back as itself.
    bool HasUnreadableAscii(const QString& text) const
    {
        if (m_readsAllAsciiBack)
            return false;
        for (const QChar c : text)
            if (c.unicode() < 0x80 && !m_readsBack[c.unicode()])
                return true;
        return false;
    }

    // True when the character goes into the file after previous (the unit written before it, 0 at
    // the start) and its bytes read back as itself, as the check of the whole text judges: a page
    // that writes a look-alike (Shift_JIS writes the wave dash as the full-width tilde) does not
    // hold the character, and a mark that 1258 or 1255 would read back joined to the letter before
    // it does not fit after that letter. In ASCII form only ASCII characters are written as they are.
    bool Fits(char32_t c, bool asciiForm, char16_t previous)
    {
        if (c < 0x80)
            return m_readsBack[c];
        if (asciiForm)
            return false;
        const uint8_t fit = FitAlone(c);
        if (!(fit & kJoins) || previous == 0)
            return fit & kHolds;
        const char16_t pair[2] = {previous, char16_t(c)};
        return RoundTrips(m_page, pair, 2);
    }

private:
    static constexpr uint8_t kHolds = 1;
    // Held alone, and joined by the page to some character before it.
    static constexpr uint8_t kJoins = 2;

    // What the page does with c alone, asked once.
    uint8_t FitAlone(char32_t c)
    {
        const auto known = m_fits.constFind(c);
        if (known != m_fits.cend())
            return *known;
        char16_t units[2];
        const int n = QChar::requiresSurrogates(c) ? 2 : 1;
        if (n == 2) {
            units[0] = QChar::highSurrogate(c);
            units[1] = QChar::lowSurrogate(c);
        } else {
            units[0] = char16_t(c);
        }
        uint8_t fit = RoundTrips(m_page, units, n) ? kHolds : 0;
        if (fit && n == 1 && JoinsWithPrevious(m_page, units[0]))
            fit |= kJoins;
        m_fits.insert(c, fit);
        return fit;
    }

    unsigned m_page;
    bool m_readsBack[0x80] = {};
    bool m_writesAsciiAsItself = false;
    bool m_readsAllAsciiBack = true;
    bool m_ownConverter = false;
    QHash<char32_t, uint8_t> m_fits;
};

namespace {

// True when text, written without mark in encoding (8-bit; empty for the ANSI page), would
// begin with the bytes of a byte-order mark. Marks are at most 4 bytes, so 4 units tell.
bool BeginsAsAMark(const QString& text, const QString& encoding)
{
    const QString head = text.left(4);
    CXmlConverter converter(encoding, QStringLiteral("UTF-16"), Chars(head), head.size());
    QByteArray bytes(qsizetype(converter.Convert(nullptr)), Qt::Uninitialized);
    converter.Convert(bytes.data());
    for (const CByteOrderMark& mark : kByteOrderMarks)
        if (bytes.startsWith(QByteArray::fromRawData(mark.bytes, mark.length)))
            return true;
    return false;
}

bool IsLoneSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// "&#x" and the character's code in upper-case hexadecimal, then ";".
QString CharacterReference(char32_t c) { return QStringLiteral("&#x") + QString::number(uint(c), 16).toUpper() + u';'; }

// The kind of markup of a token other than text and a start tag, as a refusal names it.
struct CMarkupKind
{
    int32_t type;
    const char* kind;
};

// clang-format off
constexpr CMarkupKind kMarkupKinds[] = {
    {XTOKEN_END_TAG, "end_tag"},
    {XNODE_COMMENT, "comment"},
    {XNODE_PI, "processing_instruction"},
    {XNODE_CDATA, "cdata_section"},
    {XNODE_DOCTYPE, "document_type"},
};
// clang-format on

const char* MarkupKind(int32_t type)
{
    for (const CMarkupKind& row : kMarkupKinds)
        if (row.type == type)
            return row.kind;
    return "markup";
}

// Copies text, writing each character the probe rejects as a character reference. The parts
// of the text are the scanner's tokens, so that the copy reads the markup as the loader will.
// XML has references only in text and quoted attribute values: a rejected character anywhere
// else (a tag's name, a comment, a processing instruction, a broken tag) makes the result
// false, with RefusedElement() the name of the element whose markup holds it, RefusedAt()
// where it is and RefusedIn() the kind of text or markup there ("text", "attribute_value",
// "element_name", "start_tag", or one of kMarkupKinds); so does a character of a text whose
// reference the encoding cannot write (RefusedInText()). A lone surrogate (broken text) makes
// it false wherever it is: no file but 16-bit units holds one, and a reference to it reads back
// as the reference's own characters. Without a probe only lone surrogates are rejected.
//
// The loader reads the content of an element without markup in it in one piece, and any other
// text token by token, where a token ends at a '>': a reference that runs over such a '>' counts
// as one only where the document's index (doc, whose text is the copied one less shift units
// at its start) shows the loader reads it whole.
class CCharacterReferencer
{
public:
    CCharacterReferencer(const QString& text, CEncodingProbe* probe, bool asciiForm, const CIndexedXml* doc = nullptr,
                         qsizetype shift = 0)
        : m_text(Chars(text)), m_length(text.size()), m_probe(probe), m_asciiForm(asciiForm), m_doc(doc), m_shift(shift)
    {}

    int64_t References() const { return m_references; }
    const QString& RefusedElement() const { return m_refused; }
    qsizetype RefusedAt() const { return m_refusedAt; }
    const char* RefusedIn() const { return m_refusedIn; }
    bool RefusedInText() const { return m_refusedInText; }

    bool Run(QString& out)
    {
        m_out.reserve(m_length + m_length / 8);
        CXmlScanner scanner(m_text, 0);
        CXmlToken token;
        // Text tokens follow each other up to the next '<': a run of them is copied at once.
        qsizetype textStart = 0;
        for (bool ok = true; ok;) {
            const qsizetype at = scanner.m_cursor;
            const int32_t type = at < m_length ? scanner.NextToken(token) : XTOKEN_END_OF_TEXT;
            if (type == XNODE_TEXT || type == XNODE_WHITESPACE) {
                m_tokenEnds.push_back(scanner.m_cursor);
                continue;
            }
            if (at > textStart)
                ok = CopyText(textStart, at);
            m_tokenEnds.clear();
            if (!ok || at >= m_length)
                break;
            if (type == XTOKEN_END_OF_TEXT) {
                // A zero unit, where the scanner stops: text to the copy, a token of its own.
                scanner.m_cursor = int32_t(at + 1);
                m_tokenEnds.push_back(at + 1);
                textStart = at;
                continue;
            }
            const qsizetype end = at + token.length;
            if (type == XNODE_ELEMENT)
                ok = CopyStartTag(at, end, scanner, (token.flags & XTOKEN_EMPTY_ELEMENT) != 0);
            else
                ok = CopyMarkup(at, end, type, type == XTOKEN_END_TAG ? scanner.GetToken() : QString());
            textStart = end;
        }
        if (m_refusedAt >= 0)
            return false;
        EscapeLooseAmpersands();
        out = std::move(m_out);
        return true;
    }

private:
    QString InnermostElement() const { return m_open.isEmpty() ? QString() : m_open.last(); }

    bool Refuse(qsizetype at, const QString& element, const char* kind)
    {
        m_refusedAt = at;
        m_refused = element;
        m_refusedIn = kind;
        return false;
    }

    bool CopyText(qsizetype from, qsizetype to)
    {
        const qsizetype failed = Copy(from, to, true);
        return failed < 0 || Refuse(failed, InnermostElement(), "text");
    }

    // True when the loader reads [from, to) of the text run being copied as one piece: within
    // one of its tokens, or as the whole content of an element.
    bool ReadAsOne(qsizetype from, qsizetype to)
    {
        const auto tokenEnd = std::upper_bound(m_tokenEnds.begin(), m_tokenEnds.end(), from);
        if (tokenEnd == m_tokenEnds.end() || *tokenEnd >= to || !m_doc)
            return true;
        if (!m_wholeTextsRead) {
            m_wholeTexts = m_doc->GetWholeTexts();
            m_wholeTextsRead = true;
        }
        const auto after = std::upper_bound(m_wholeTexts.begin(), m_wholeTexts.end(),
                                            std::pair<int32_t, int32_t>(int32_t(from - m_shift), INT32_MAX));
        return after != m_wholeTexts.begin() && std::prev(after)->second >= to - m_shift;
    }

    // Markup without references (a token of the type), named after the innermost open element; an
    // end tag closes it.
    bool CopyMarkup(qsizetype from, qsizetype to, int32_t type, const QString& endTagName)
    {
        const qsizetype failed = Copy(from, to, false);
        if (failed >= 0)
            return Refuse(failed, InnermostElement(), MarkupKind(type));
        if (!endTagName.isNull() && !m_open.isEmpty() && m_open.last() == endTagName)
            m_open.removeLast();
        return true;
    }

    // A start tag, read as the scanner reads it: its quoted attribute values take references,
    // the rest does not.
    bool CopyStartTag(qsizetype from, qsizetype to, const CXmlScanner& scanner, bool empty)
    {
        const QString name = scanner.GetToken();
        xmlchars::CStartTagReader reader;
        qsizetype part = from;
        for (qsizetype k = scanner.m_markedEnd + 1; k < to; ++k) {
            const bool quoted = reader.InQuotedValue();
            reader.Ends(m_text[k]);
            if (quoted == reader.InQuotedValue())
                continue;
            // A quote opens a value after itself and closes it before itself.
            const qsizetype valueEdge = quoted ? k : k + 1;
            const qsizetype failed = Copy(part, valueEdge, quoted);
            if (failed >= 0)
                return Refuse(failed, name, quoted ? "attribute_value" : StartTagPart(failed, scanner));
            part = valueEdge;
        }
        const qsizetype failed = Copy(part, to, false);
        if (failed >= 0)
            return Refuse(failed, name, StartTagPart(failed, scanner));
        if (!empty)
            m_open.append(name);
        return true;
    }

    // The name of the element, or the rest of its tag outside quoted values.
    static const char* StartTagPart(qsizetype at, const CXmlScanner& scanner)
    {
        return at >= scanner.m_mark && at <= scanner.m_markedEnd ? "element_name" : "start_tag";
    }

    // The character at k, a surrogate pair taken whole when both halves lie before to.
    char32_t CharAt(qsizetype k, qsizetype to, qsizetype& n) const
    {
        n = 1;
        if (QChar::isHighSurrogate(m_text[k]) && k + 1 < to && QChar::isLowSurrogate(m_text[k + 1])) {
            n = 2;
            return QChar::surrogateToUcs4(m_text[k], m_text[k + 1]);
        }
        return m_text[k];
    }

    // Whether c fits after what the copy has written so far.
    bool Fits(char32_t c) const
    {
        return !IsLoneSurrogate(c)
            && (!m_probe || m_probe->Fits(c, m_asciiForm, m_out.isEmpty() ? u'\0' : m_out.back().unicode()));
    }

    // True when the encoding writes every unit of text (ASCII) as itself.
    bool AsciiFits(QStringView text) const
    {
        return std::all_of(text.begin(), text.end(), [this](QChar u) { return Fits(u.unicode()); });
    }

    bool AllFit(qsizetype from, qsizetype to) const
    {
        for (qsizetype k = from, n = 1; k < to; k += n)
            if (!Fits(CharAt(k, to, n)))
                return false;
        return true;
    }

    // False when the encoding cannot write the reference either (T.61 reads no '#' from ASCII).
    bool PutReference(char32_t c)
    {
        const QString reference = CharacterReference(c);
        if (!AsciiFits(reference))
            return false;
        m_out += reference;
        ++m_references;
        return true;
    }

    // Copies [from, to); a character that does not fit becomes a reference where refer is set,
    // and stops the copy elsewhere or where the reference does not fit either. Returns where it
    // stopped, or -1.
    qsizetype Copy(qsizetype from, qsizetype to, bool refer)
    {
        for (qsizetype k = from; k < to;) {
            if (refer && m_text[k] == u'&') {
                const qsizetype next = CopyAmpersand(k, to);
                if (next < 0)
                    return k;
                k = next;
                continue;
            }
            qsizetype n = 1;
            const char32_t c = CharAt(k, to, n);
            if (Fits(c)) {
                m_out.append(reinterpret_cast<const QChar*>(m_text + k), n);
            } else if (!refer || IsLoneSurrogate(c)) {
                return k;
            } else if (!PutReference(c)) {
                m_refusedInText = true;
                return k;
            }
            k += n;
        }
        return -1;
    }

    // A reference is copied whole, or written as a hexadecimal reference to its character when
    // the encoding lacks a unit of it. Any other '&' is marked: once the copy writes a reference,
    // each such '&' becomes "&amp;", so that no reference or escape the copy writes can complete
    // it. What reads as a reference only across the end of a token is copied as it is where it
    // can be, and is no reference where the loader reads the tokens alone. Returns where the copy
    // goes on, or -1 when the encoding cannot write what it must.
    qsizetype CopyAmpersand(qsizetype k, qsizetype to)
    {
        int32_t end = 0;
        const int32_t value = ReadReferenceAt(m_text, int32_t(to), int32_t(k), end);
        if (value != 0 && AllFit(k, end)) {
            m_out.append(reinterpret_cast<const QChar*>(m_text + k), end - k);
            return end;
        }
        if (value != 0 && ReadAsOne(k, end)) {
            if (!PutReference(char32_t(value))) {
                m_refusedInText = true;
                return -1;
            }
            return end;
        }
        if (!Fits(u'&')) {
            m_refusedInText = true;
            return -1;
        }
        m_out += u'&';
        m_looseAmpersands.push_back(m_out.size());
        return k + 1;
    }

    // A copy without references is the text itself: its own '&' read as they did.
    void EscapeLooseAmpersands()
    {
        if (m_references == 0 || m_looseAmpersands.empty())
            return;
        static const QString kRest = QStringLiteral("amp;");
        QString escaped;
        escaped.reserve(m_out.size() + qsizetype(m_looseAmpersands.size()) * kRest.size());
        qsizetype from = 0;
        for (const qsizetype after : m_looseAmpersands) {
            escaped.append(QStringView(m_out).mid(from, after - from));
            escaped += kRest;
            from = after;
        }
        escaped.append(QStringView(m_out).mid(from));
        m_out = std::move(escaped);
    }

    const char16_t* m_text;
    qsizetype m_length;
    CEncodingProbe* m_probe;
    bool m_asciiForm;
    const CIndexedXml* m_doc;
    qsizetype m_shift;
    // Ends of the text tokens of the run being copied.
    std::vector<qsizetype> m_tokenEnds;
    std::vector<std::pair<int32_t, int32_t>> m_wholeTexts;
    bool m_wholeTextsRead = false;
    QString m_out;
    QStringList m_open;
    QString m_refused;
    qsizetype m_refusedAt = -1;
    const char* m_refusedIn = nullptr;
    bool m_refusedInText = false;
    std::vector<qsizetype> m_looseAmpersands;
    int64_t m_references = 0;
};

// True when bytes (8-bit, without zero bytes) decode in encoding (empty for the ANSI page) as text.
bool DecodesAs(QByteArrayView bytes, const QString& encoding, const QString& text)
{
    if (bytes.contains('\0'))
        return false;
    QString decoded;
    CXmlConverter converter(QStringLiteral("UTF-16"), encoding, bytes.data(), bytes.size());
    return converter.ConvertToText(decoded) && decoded == text;
}

CFileReading ReadingOfMark(const CByteOrderMark& mark)
{
    CFileReading reading;
    reading.encoding = QLatin1String(mark.encoding);
    reading.markLength = mark.length;
    reading.unitSize = mark.unitSize;
    reading.bigEndian = mark.bigEndian;
    reading.flags = mark.flag;
    return reading;
}

bool IsUtf8Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Whether the bytes are strictly valid UTF-8 once their zero bytes are dropped, as the loader
// drops them before it looks.
bool IsValidUtf8WithoutZeros(QByteArrayView bytes)
{
    if (!bytes.contains('\0') && bytes.size() <= INT32_MAX)
        return IsValidUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), int32_t(bytes.size()));
    // The kept bytes go through a buffer, checked in pieces cut before a byte that continues no
    // character: the cut then parts no character, valid or not. A character's bytes are at most
    // four, so such a byte lies among the last four, or they are not UTF-8.
    unsigned char piece[4096];
    int used = 0;
    for (const char b : bytes) {
        if (b == 0)
            continue;
        piece[used++] = static_cast<unsigned char>(b);
        if (used < int(sizeof(piece)))
            continue;
        int cut = used - 1;
        while (cut >= used - 4 && IsUtf8Continuation(piece[cut]))
            --cut;
        if (cut < used - 4 || !IsValidUtf8(piece, cut))
            return false;
        std::memmove(piece, piece + cut, size_t(used - cut));
        used -= cut;
    }
    return IsValidUtf8(piece, used);
}

} // namespace

// ---- How the loader reads a file ------------------------------------------------------

CFileReading ReadingOfFile(QByteArrayView bytes)
{
    for (const CByteOrderMark& mark : kByteOrderMarks)
        if (bytes.startsWith(QByteArrayView(mark.bytes, mark.length)))
            return ReadingOfMark(mark);
    CFileReading reading;
    // No mark: the declaration, read from the head taken as UTF-8.
    const int head = int(std::min<qsizetype>(bytes.size(), kHeadLength));
    QString headText(head, Qt::Uninitialized);
    headText.truncate(
        MultiByteToWideChar(CP_UTF8, bytes.data(), head, reinterpret_cast<char16_t*>(headText.data()), head));
    const QString declared = ReadEncodingDeclaration(CXmlTextRef(headText));
    if (declared.isEmpty()) {
        for (const CUnmarkedForm& form : kUnmarkedForms)
            if (bytes.startsWith(QByteArrayView(form.bytes, form.length))) {
                reading.encoding = QLatin1String(form.encoding);
                reading.unitSize = form.unitSize;
                reading.bigEndian = form.bigEndian;
                return reading;
            }
    } else if (IsWideEncoding(declared)) {
        reading.flags |= XDOC_8BIT_DECLARED_WIDE;
    } else {
        reading.encoding = declared;
        return reading;
    }
    // 8-bit text of no encoding of its own: UTF-8 when the bytes are strictly valid UTF-8,
    // otherwise the ANSI page, whose bytes all survive a save.
    reading.detected = true;
    if (IsValidUtf8WithoutZeros(bytes)) {
        reading.encoding = QStringLiteral("UTF-8");
        reading.flags |= XDOC_UTF8_DETECTED;
    } else {
        reading.flags |= XDOC_ANSI_DETECTED;
    }
    return reading;
}

CReadBack ReadBack(QByteArrayView bytes, const QString& text, const QString& writtenIn, bool converted,
                   CFileReading* reading)
{
    CFileReading read = ReadingOfFile(bytes);
    const int unitSize = CXmlConverter::UnitSize(writtenIn);
    const int32_t page = CXmlConverter::ByteOrderedPage(writtenIn);
    // 16- and 32-bit text that does not begin with '<' is written with a mark.
    const bool inWritten = (read.markLength == 0 || unitSize > 1) && read.unitSize == unitSize
        && CXmlConverter::ByteOrderedPage(read.encoding) == page;
    bool back = false;
    if (!inWritten) {
        // 8-bit text another encoding may decode as the text all the same (bytes all ASCII read
        // as UTF-8, a page read as the ANSI page that is that page).
        back = unitSize == 1 && read.unitSize == 1 && read.markLength == 0 && DecodesAs(bytes, read.encoding, text);
    } else if (!converted) {
        back = DecodesAs(bytes, writtenIn, text);
    } else if (unitSize > 1 || RoundTripsAllItWrites(unsigned(page))) {
        // This system's own converters read back all they write of sound text.
        back = true;
    } else {
        // Zero bytes are dropped; the page may have written a look-alike of a character (932
        // writes the yen sign as a backslash; 1258 reads a letter and a written accent back as one).
        back = !bytes.contains('\0') && text.size() <= INT_MAX
            && RoundTrips(unsigned(page), Chars(text), int(text.size()));
    }
    const CReadBack result = back ? CReadBack::AsTheText
        : inWritten               ? CReadBack::AsOtherText
                                  : CReadBack::InAnotherEncoding;
    if (reading)
        *reading = std::move(read);
    return result;
}

// ---- CXmlConverter --------------------------------------------------------------------

CXmlConverter::CXmlConverter(const QString& target, const QString& source, const void* data, int64_t length)
    : m_targetEncoding(target), m_sourceEncoding(source), m_source(data), m_sourceLength(length)
{}

int32_t CXmlConverter::CodePageOf(const QString& encoding)
{
    const int32_t page = EncodingToCodePage(CXmlTextRef(encoding));
    return page < 0 ? 0 : page;
}

int CXmlConverter::UnitSize(const QString& encoding)
{
    switch (CodePageOf(encoding)) {
    case 1200:
    case 1201: return 2;
    case 12000:
    case 12001:
    case XCP_UTF32: return 4;
    default: return 1;
    }
}

// The engine's own UTF-32 code carries no byte order; the name tells it.
int32_t CXmlConverter::ByteOrderedPage(const QString& encoding)
{
    const int32_t page = CodePageOf(encoding);
    if (page == XCP_UTF32)
        return IsBigEndianName(encoding) ? 12001 : 12000;
    return page;
}

int64_t CXmlConverter::Convert(void* output, const QString& target)
{
    if (!target.isEmpty())
        m_targetEncoding = target;
    m_resultLength = 0;
    m_lost = false;
    if (!m_source || m_sourceLength <= 0)
        return 0;
    const int32_t sourcePage = ByteOrderedPage(m_sourceEncoding);
    const int32_t targetPage = ByteOrderedPage(m_targetEncoding);
    const int64_t sourceBytes = m_sourceLength * UnitSize(m_sourceEncoding);
    if (sourcePage != 1200 && targetPage != 1200) {
        // Neither side is UTF-16: through UTF-16.
        QString text;
        if (!ConvertToText(text))
            return 0;
        CXmlConverter second(m_targetEncoding, QStringLiteral("UTF-16"), Chars(text), text.size());
        m_resultLength = second.Convert(output);
        m_lost = second.m_lost;
        return m_resultLength;
    }
    if (targetPage == 1200) {
        if (sourceBytes > INT_MAX)
            return 0;
        m_resultLength = MultiByteToWideChar(unsigned(sourcePage), static_cast<const char*>(m_source), int(sourceBytes),
                                             static_cast<char16_t*>(output), output ? INT_MAX : 0);
        return m_resultLength;
    }
    // UTF-16 to an encoding, counted in 16-bit units. A null output counts.
    if (m_sourceLength > INT_MAX)
        return 0;
    bool lost = false;
    const int bytes = WideCharToMultiByte(unsigned(targetPage), static_cast<const char16_t*>(m_source),
                                          int(m_sourceLength), static_cast<char*>(output), output ? INT_MAX : 0, &lost);
    m_lost = lost;
    m_resultLength = bytes / UnitSize(m_targetEncoding);
    return m_resultLength;
}

bool CXmlConverter::ConvertToText(QString& text)
{
    m_targetEncoding = QStringLiteral("UTF-16");
    const int32_t page = ByteOrderedPage(m_sourceEncoding);
    const int64_t sourceBytes = m_sourceLength * UnitSize(m_sourceEncoding);
    text.clear();
    if (!m_source || sourceBytes <= 0)
        return true;
    if (sourceBytes > INT_MAX)
        return false;
    // No encoding in use gives more UTF-16 units than bytes, so one pass into a buffer of
    // that size does; count first only should a converter ever need more.
    QString buffer(qsizetype(sourceBytes), Qt::Uninitialized);
    m_unread = CUnreadBytes();
    int produced = MultiByteToWideChar(unsigned(page), static_cast<const char*>(m_source), int(sourceBytes),
                                       reinterpret_cast<char16_t*>(buffer.data()), int(sourceBytes), &m_unread);
    if (produced == 0) {
        const int needed =
            MultiByteToWideChar(unsigned(page), static_cast<const char*>(m_source), int(sourceBytes), nullptr, 0);
        if (needed <= 0)
            return false;
        buffer = QString(needed, Qt::Uninitialized);
        m_unread = CUnreadBytes();
        produced = MultiByteToWideChar(unsigned(page), static_cast<const char*>(m_source), int(sourceBytes),
                                       reinterpret_cast<char16_t*>(buffer.data()), needed, &m_unread);
    }
    buffer.truncate(produced);
    text = std::move(buffer);
    m_resultLength = produced;
    return true;
}

// ---- Free functions -------------------------------------------------------------------

QString ReadEncodingDeclaration(CXmlTextRef text)
{
    if (text.IsEmpty())
        return QString();
    CXmlScanner scanner(text.Chars(), XDOC_IGNORE_CASE);
    CXmlToken token;
    bool html = false;
    for (;;) {
        const int32_t type = scanner.NextToken(token);
        if (type == XTOKEN_END_OF_TEXT || type == XTOKEN_SYNTAX_ERROR)
            return QString();
        if (type == XNODE_PI) {
            if (token.start != 0 || !scanner.TokenEquals(u"xml"))
                continue;
            scanner.m_cursor = scanner.m_mark;
            return scanner.FindAttribute(u"encoding") ? scanner.GetToken() : QString();
        }
        if (type == XTOKEN_END_TAG) {
            if (scanner.TokenEquals(u"head"))
                return QString();
            continue;
        }
        if (type != XNODE_ELEMENT)
            continue;
        if (!html) {
            if (!scanner.TokenEquals(u"html"))
                return QString();
            html = true;
            continue;
        }
        if (!scanner.TokenEquals(u"meta"))
            continue;
        const int32_t after = scanner.m_cursor;
        const int32_t name = scanner.m_mark;
        QString content;
        bool contentType = false;
        scanner.m_cursor = name;
        if (scanner.FindAttribute(u"http-equiv"))
            contentType = ToUpperAscii(scanner.GetToken()) == QLatin1String("CONTENT-TYPE");
        scanner.m_cursor = name;
        if (contentType && scanner.FindAttribute(u"content")) {
            // Words: blanks separate them; each of these characters is a word of its own.
            static const QString kSeparators = QStringLiteral("!\"'/;<=>?\\");
            const QString value = scanner.GetToken();
            QStringList words;
            QString word;
            for (const QChar c : value) {
                const bool blank = xmlchars::IsBlank(c.unicode());
                if (blank || kSeparators.contains(c)) {
                    if (!word.isEmpty())
                        words << word;
                    word.clear();
                    if (!blank)
                        words << QString(c);
                } else {
                    word += c;
                }
            }
            if (!word.isEmpty())
                words << word;
            for (qsizetype i = 0; i + 2 < words.size(); ++i)
                if (ToUpperAscii(words[i]) == QLatin1String("CHARSET") && words[i + 1] == u"=")
                    return words[i + 2];
        }
        scanner.m_cursor = after;
    }
}

// Strict: leads C2 to F4, exact continuation bytes, no overlong forms, no surrogates,
// nothing above U+10FFFF. Reading stops at count or at a zero byte.
bool IsValidUtf8(const unsigned char* bytes, int32_t count)
{
    if (!bytes || count <= 0)
        return true;
    const unsigned char* p = bytes;
    const unsigned char* const end = bytes + count;
    while (p < end) {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(v))
                break;
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))
                return true;
            p += 16;
        }
        if (p >= end)
            break;
#endif
        const unsigned c = *p;
        if (c == 0)
            return true;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        unsigned lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        if (p[1] < lo || p[1] > hi)
            return false;
        for (int k = 2; k <= extra; ++k)
            if ((p[k] & 0xC0) != 0x80)
                return false;
        p += extra + 1;
    }
    return true;
}

// ---- CXmlFile -------------------------------------------------------------------------

void CXmlFile::LogEntry(const char* name, const QString& text, uint32_t logFlags, int64_t number)
{
    // Entries that name an encoding or a message always have the attribute, even when empty.
    static const char16_t kEmpty[] = u"";
    const CXmlTextRef value = !text.isEmpty()     ? CXmlTextRef(text)
        : (logFlags & (XLOG_ENCODING | XLOG_MSG)) ? CXmlTextRef(kEmpty)
                                                  : CXmlTextRef();
    CIndexedXml::LogResult(m_log, name, value, logFlags, int32_t(std::min<int64_t>(number, INT32_MAX)), -1);
}

void CXmlFile::LogFileError(const QString& message, int code)
{
    LogEntry("file_error", FirstLine(message), XLOG_MSG | XLOG_N, code);
}

void CXmlFile::LogFileError(const QFileDevice& file, int savedErrno)
{
    const CWriteFailure failure = DescribeFileError(file, savedErrno);
    LogFileError(failure.message, failure.code);
}

void CXmlFile::NoteUnread(const CUnreadBytes& unread, const QString& text, int64_t fileOffset)
{
    CFileReading::CUnread& noted = m_reading->unread;
    noted.bytes = unread.count;
    noted.offset = fileOffset;
    noted.line = LineAt(text, unread.unitsBefore);
}

void CXmlFile::NotePartialUnit(int64_t bytes, const QString& text, int64_t fileOffset)
{
    CFileReading::CUnread& noted = m_reading->unread;
    if (noted.bytes == 0) {
        noted.offset = fileOffset;
        noted.line = LineAt(text, text.size());
    }
    noted.bytes += bytes;
    noted.partialUnit = bytes;
}

// The file is read into the upper half of the text's own buffer (one unit per byte) and
// decoded downwards in place where it can be: a large file costs one buffer, not two.
bool CXmlFile::ReadText(QString& text, uint32_t& flags)
{
    text.clear();
    QFile file(m_path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        LogFileError(file, errno);
        return false;
    }
    m_fileSize = file.size();
    if (m_fileSize > kMaxFileSize) {
        LogFileError(QStringLiteral("File too large"), EFBIG);
        return false;
    }
    if (m_fileSize == 0) {
        LogEntry("read", m_encoding, XLOG_ENCODING | XLOG_LENGTH, 0);
        return true;
    }
    QString buffer(qsizetype(m_fileSize), Qt::Uninitialized);
    char* const bytes = reinterpret_cast<char*>(buffer.data()) + m_fileSize;
    errno = 0;
    if (file.read(bytes, m_fileSize) != m_fileSize) {
        LogFileError(file, errno);
        return false;
    }
    file.close();
    m_reading = ReadingOfFile(QByteArrayView(bytes, m_fileSize));
    const int32_t page = CXmlConverter::ByteOrderedPage(m_reading->encoding);
    if (page == 0 || !IsCodePageAvailable(unsigned(page)))
        m_reading->ansiPage = AnsiCodePage();
    const CFileReading& reading = *m_reading;
    flags |= reading.flags;
    m_encoding = reading.encoding;
    m_unitSize = reading.unitSize;
    m_position = reading.markLength;
    if (reading.markLength > 0)
        LogEntry("bom", QString(), 0);
    const CByteSpan rest{bytes + m_position, m_fileSize - m_position};
    if (reading.unitSize > 1)
        return DecodeUnits(rest, reading.bigEndian, reading.unitSize, buffer, text);
    return DecodeBytes(rest, reading.detected, buffer, text);
}

// 16- or 32-bit units: zero units are removed, big-endian units are swapped. 16-bit units
// are written downwards into buffer, which holds data in its upper half.
bool CXmlFile::DecodeUnits(CByteSpan data, bool bigEndian, int unitSize, QString& buffer, QString& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.bytes);
    const int64_t units = data.length / unitSize;
    int64_t nulls = 0;
    if (unitSize == 2) {
        char16_t* out = reinterpret_cast<char16_t*>(buffer.data());
        int64_t n = 0;
        for (int64_t i = 0; i < units; ++i) {
            const char16_t u = char16_t(LoadUnit(p + 2 * i, 2, bigEndian));
            if (u != 0)
                out[n++] = u;
        }
        nulls = units - n;
        buffer.truncate(qsizetype(n));
        text = std::move(buffer);
    } else {
        std::vector<uint32_t> kept;
        kept.reserve(size_t(units));
        for (int64_t i = 0; i < units; ++i)
            if (const uint32_t v = LoadUnit(p + 4 * i, 4, bigEndian))
                kept.push_back(v);
        nulls = units - int64_t(kept.size());
        // The kept units are in the machine's order now.
        const QString native =
            std::endian::native == std::endian::big ? QStringLiteral("UTF-32BE") : QStringLiteral("UTF-32LE");
        CXmlConverter converter(QStringLiteral("UTF-16"), native, kept.data(), int64_t(kept.size()));
        converter.ConvertToText(text);
        if (converter.m_unread.count > 0) {
            // The file's unit that is the first unread kept one.
            int64_t unit = 0;
            for (int64_t keptBefore = converter.m_unread.first / 4;; ++unit)
                if (LoadUnit(p + 4 * unit, 4, bigEndian) != 0 && keptBefore-- == 0)
                    break;
            NoteUnread(converter.m_unread, text, m_position + 4 * unit);
        }
        buffer = QString();
    }
    if (const int64_t partial = data.length % unitSize)
        NotePartialUnit(partial, text, m_position + data.length - partial);
    if (nulls > 0)
        LogEntry("nulls_removed", QString(), XLOG_COUNT, nulls);
    if (bigEndian)
        LogEntry("endian_swap", QString(), 0);
    LogEntry("read", m_encoding, XLOG_ENCODING | XLOG_LENGTH, units);
    return true;
}

// 8-bit units in m_encoding (empty for the ANSI page): zero bytes are removed; detected tells that
// the bytes chose the encoding.
bool CXmlFile::DecodeBytes(CByteSpan data, bool detected, QString& buffer, QString& text)
{
    char* const begin = data.bytes;
    char* const end = begin + data.length;
    int64_t length = data.length;
    // Where the zero bytes were, to tell where a byte that cannot be read lies in the file.
    std::vector<bool> zeroAt;
    if (std::memchr(begin, 0, size_t(length))) {
        zeroAt.resize(size_t(length));
        for (int64_t k = 0; k < length; ++k)
            zeroAt[size_t(k)] = begin[k] == 0;
        char* kept = std::remove(begin, end, '\0');
        LogEntry("nulls_removed", QString(), XLOG_COUNT, end - kept);
        length = kept - begin;
    }
    const auto fileOffset = [&](int64_t keptOffset) {
        int64_t k = 0;
        for (int64_t left = keptOffset; !zeroAt.empty() && (zeroAt[size_t(k)] || left-- > 0);)
            ++k;
        return m_position + (zeroAt.empty() ? keptOffset : k);
    };
    if (detected)
        LogEntry("utf8_detection", QString(), 0);
    if (CXmlConverter::CodePageOf(m_encoding) == int32_t(CP_UTF8)) {
        CUnreadBytes unread;
        const int units = Utf8ToUtf16InPlace(begin, int(length), reinterpret_cast<char16_t*>(buffer.data()), &unread);
        buffer.truncate(units);
        text = std::move(buffer);
        if (unread.count > 0)
            NoteUnread(unread, text, fileOffset(unread.first));
    } else {
        const QByteArray bytes(begin, qsizetype(length));
        buffer = QString();
        CXmlConverter converter(QStringLiteral("UTF-16"), m_encoding, bytes.constData(), length);
        if (!converter.ConvertToText(text)) {
            LogFileError(QStringLiteral("Cannot convert the file's text"), EILSEQ);
            return false;
        }
        if (converter.m_unread.count > 0)
            NoteUnread(converter.m_unread, text, fileOffset(converter.m_unread.first));
        // A decoder may make U+0000 of bytes that hold none (UTF-7 "+AAA-"); it would end
        // the text early, so it goes as zero bytes do.
        text.remove(QChar(0));
    }
    LogEntry("converted_to", QStringLiteral("UTF-16"), XLOG_ENCODING | XLOG_LENGTH, text.size());
    LogEntry("read", m_encoding, XLOG_ENCODING | XLOG_LENGTH, length);
    return true;
}

namespace {

const CByteOrderMark* MarkOf(uint32_t flags)
{
    for (const CByteOrderMark& row : kByteOrderMarks)
        if (flags & row.flag)
            return &row;
    return nullptr;
}

// The reading a save starts from for a text that never came from a file: the one its flags tell
// (a mark, or bytes the loader took for UTF-8 or the ANSI page), or else the encoding the text
// declares, UTF-8 where it declares none.
CFileReading ReadingOfText(const QString& text, uint32_t flags)
{
    if (const CByteOrderMark* mark = MarkOf(flags))
        return ReadingOfMark(*mark);
    CFileReading reading;
    reading.flags = flags & kDetectedFlags;
    reading.detected = reading.flags != 0;
    if (reading.detected) {
        if (!(flags & XDOC_ANSI_DETECTED))
            reading.encoding = QStringLiteral("UTF-8");
        return reading;
    }
    reading.encoding = ReadEncodingDeclaration(CXmlTextRef(text));
    if (reading.encoding.isEmpty())
        reading.encoding = QStringLiteral("UTF-8");
    reading.unitSize = CXmlConverter::UnitSize(reading.encoding);
    return reading;
}

} // namespace

bool CXmlFile::EncodeText(const QString& text, const CFileReading& reading, QByteArray& bytes)
{
    bytes.clear();
    m_writeLength = 0;
    m_leadingReferences = 0;
    m_leadingGrowth = 0;
    if (const CByteOrderMark* mark = MarkOf(reading.flags)) {
        m_encoding = QLatin1String(mark->encoding);
        m_unitSize = mark->unitSize;
        bytes.append(mark->bytes, mark->length);
        LogEntry("bom", QString(), 0);
        return text.isEmpty() || EncodeIn(text, true, bytes) == CEncodeResult::Written;
    }
    // Tried in turn until the loader reads the bytes back: the encoding the text was read in (the
    // ANSI page's is empty), UTF-8 for what that one lacks, and then any that a declaration in the
    // head of a declined try's bytes would make the loader read, should an edit have brought one there.
    QStringList encodings{reading.encoding};
    if (reading.encoding.isEmpty() || CXmlConverter::CodePageOf(reading.encoding) != int32_t(CP_UTF8))
        encodings << QStringLiteral("UTF-8");
    if (text.isEmpty()) {
        m_encoding = encodings.first();
        m_unitSize = CXmlConverter::UnitSize(m_encoding);
        return true;
    }
    const QString log = m_log;
    QString declared;
    for (qsizetype i = 0; i < encodings.size(); ++i) {
        m_encoding = encodings[i];
        m_unitSize = CXmlConverter::UnitSize(m_encoding);
        m_declinedReading.reset();
        bytes.clear();
        const CEncodeResult result = EncodeIn(text, false, bytes);
        if (result != CEncodeResult::Declined)
            return result == CEncodeResult::Written;
        m_log = log;
        if (m_declinedReading && !m_declinedReading->detected && m_declinedReading->markLength == 0) {
            declared = m_declinedReading->encoding;
            if (!encodings.contains(declared))
                encodings << declared;
        }
    }
    // Only a declaration that the head shows in UTF-8 but not in its own encoding gets here.
    bytes.clear();
    m_encoding = declared;
    LogFileError(QStringLiteral("The declaration of the encoding ") + declared
                     + QStringLiteral(" lies too near the end of the file's first 1,024 bytes, where the encoding is "
                                      "looked for: move it to the start of the file"),
                 EILSEQ);
    return false;
}

CXmlFile::CEncodeResult CXmlFile::EncodeIn(const QString& text, bool marked, QByteArray& bytes)
{
    if (!marked && m_unitSize > 1 && !text.startsWith(u'<')) {
        // Without a mark the loader knows 16- and 32-bit text only by its leading '<'.
        static const char16_t kMark[] = u"\uFEFF";
        CXmlConverter markConverter(m_encoding, QStringLiteral("UTF-16"), kMark, 1);
        bytes.resize(qsizetype(markConverter.Convert(nullptr) * m_unitSize));
        markConverter.Convert(bytes.data());
        LogEntry("bom", QString(), 0);
    }
    if (m_unitSize == 2) {
        // The text's own units, lone surrogates included: a converter would replace those.
        const bool bigEndian = CXmlConverter::CodePageOf(m_encoding) == 1201;
        const qsizetype start = bytes.size();
        bytes.resize(start + text.size() * 2);
        auto* out = reinterpret_cast<unsigned char*>(bytes.data()) + start;
        const char16_t* units = Chars(text);
        for (qsizetype i = 0; i < text.size(); ++i) {
            out[2 * i + (bigEndian ? 1 : 0)] = static_cast<unsigned char>(units[i] & 0xFF);
            out[2 * i + (bigEndian ? 0 : 1)] = static_cast<unsigned char>(units[i] >> 8);
        }
        if (!marked && ReadBackOf(bytes, text, true) != CReadBack::AsTheText)
            return CEncodeResult::Declined;
        if (bigEndian)
            LogEntry("endian_swap", QString(), 0);
        m_writeLength = text.size();
        return CEncodeResult::Written;
    }
    if (!QStringView(text).isValidUtf16()) {
        // Broken text (a lone surrogate) that any other form would replace: refused, naming
        // its element, so that nothing is lost unseen.
        CCharacterReferencer finder(text, nullptr, false);
        QString unused;
        finder.Run(unused);
        RefuseUnencodable("broken_character", finder.RefusedElement(), finder.RefusedIn(), finder.RefusedAt(),
                          QStringLiteral("The text holds a broken character (a lone surrogate) that ")
                              + (m_encoding.isEmpty() ? QStringLiteral("the ANSI code page") : m_encoding)
                              + QStringLiteral(" cannot hold"));
        return CEncodeResult::Refused;
    }
    CXmlConverter converter(m_encoding, QStringLiteral("UTF-16"), Chars(text), text.size());
    int64_t units = converter.Convert(nullptr);
    // Read through the ANSI page, but the text now holds characters it lacks: UTF-8 keeps them.
    if (m_encoding.isEmpty() && converter.m_lost)
        return CEncodeResult::Declined;
    // Bytes without mark that begin as a mark would load in another encoding: the first
    // character, text before any markup, goes as a reference.
    QString led;
    m_leadingReferences = 0;
    m_leadingGrowth = 0;
    if (!marked && m_unitSize == 1 && BeginsAsAMark(text, m_encoding)) {
        // The text is sound UTF-16 here: its first two units hold the first character whole.
        const char32_t first = text.left(2).toUcs4().constFirst();
        led = CharacterReference(first) + text.mid(first > 0xFFFF ? 2 : 1);
        converter = CXmlConverter(m_encoding, QStringLiteral("UTF-16"), Chars(led), led.size());
        units = converter.Convert(nullptr);
        m_leadingReferences = 1;
        m_leadingGrowth = led.size() - text.size();
    }
    const QString& source = led.isEmpty() ? text : led;
    std::optional<CEncodingProbe> probe;
    if (!m_encoding.isEmpty() && m_unitSize == 1 && CXmlConverter::CodePageOf(m_encoding) != int32_t(CP_UTF8)) {
        probe.emplace(m_encoding);
        const bool asciiForm = !probe->WritesAsciiAsItself();
        if (asciiForm || converter.m_lost || probe->HasUnreadableAscii(source))
            return EncodeWithReferences(source, *probe, asciiForm, bytes);
    }
    const int64_t size = units * CXmlConverter::UnitSize(m_encoding);
    if (units <= 0 || bytes.size() + size > INT_MAX) {
        LogFileError(QStringLiteral("Cannot convert the text to ") + m_encoding, EILSEQ);
        return CEncodeResult::Refused;
    }
    const qsizetype start = bytes.size();
    bytes.resize(start + qsizetype(size));
    converter.Convert(bytes.data() + start);
    if (!marked) {
        const CReadBack back = ReadBackOf(bytes, source, true);
        // The page wrote a look-alike of a character (references for those, where the loader reads
        // the page), or a stateful encoding an escape sequence the text held as characters (then
        // the ASCII form). Otherwise the next encoding: UTF-8 for a text the ANSI page would not
        // read back.
        if (back != CReadBack::AsTheText && probe && !probe->HasOwnConverter()) {
            bytes.truncate(start);
            return EncodeWithReferences(source, *probe, back == CReadBack::InAnotherEncoding, bytes);
        }
        if (back != CReadBack::AsTheText)
            return CEncodeResult::Declined;
    }
    LogEntry("converted_from", QStringLiteral("UTF-16"), XLOG_ENCODING | XLOG_LENGTH, source.size());
    if (converter.m_lost)
        LogEntry("conversion_loss", QString(), 0);
    if (m_leadingReferences > 0)
        LogEntry("character_references", QString(), XLOG_COUNT, m_leadingReferences);
    m_writeLength = units;
    return CEncodeResult::Written;
}

CReadBack CXmlFile::ReadBackOf(QByteArrayView bytes, const QString& text, bool converted)
{
    CFileReading reading;
    const CReadBack back = ReadBack(bytes, text, m_encoding, converted, &reading);
    if (back == CReadBack::InAnotherEncoding)
        m_declinedReading = std::move(reading);
    return back;
}

// Characters the declared encoding cannot hold become character references, so that the file
// keeps its encoding and reads back as the text. An encoding that does not write ASCII as
// itself (UTF-7 writes '<' as "+ADw-", ISO-2022-KR starts with an escape sequence) would make a
// file the loader cannot read: such text is written in the form it is read in, ASCII, with
// references for everything else.
CXmlFile::CEncodeResult CXmlFile::EncodeWithReferences(const QString& text, CEncodingProbe& probe, bool asciiForm,
                                                       QByteArray& bytes)
{
    QString referenced;
    CCharacterReferencer referencer(text, &probe, asciiForm, m_doc, m_leadingGrowth);
    if (!referencer.Run(referenced)) {
        // Offsets of the document's own text, before a leading reference.
        const int64_t at = std::max<int64_t>(0, referencer.RefusedAt() - m_leadingGrowth);
        if (referencer.RefusedInText())
            RefuseUnencodable("unencodable_character", referencer.RefusedElement(), referencer.RefusedIn(), at,
                              QStringLiteral("The encoding ") + m_encoding
                                  + QStringLiteral(" cannot hold a character of the text, not even as a "
                                                   "character reference"));
        else
            RefuseUnencodable("unencodable_markup", referencer.RefusedElement(), referencer.RefusedIn(), at,
                              QStringLiteral("The encoding ") + m_encoding
                                  + QStringLiteral(" cannot hold a name or markup"));
        return CEncodeResult::Refused;
    }
    QByteArray encoded;
    if (asciiForm) {
        encoded = referenced.toLatin1();
    } else {
        CXmlConverter converter(m_encoding, QStringLiteral("UTF-16"), Chars(referenced), referenced.size());
        encoded.resize(qsizetype(converter.Convert(nullptr)));
        converter.Convert(encoded.data());
    }
    const CReadBack back = ReadBackOf(encoded, referenced, !asciiForm);
    // A look-alike or an escape sequence even so: the ASCII form.
    if (back != CReadBack::AsTheText && !asciiForm && !probe.HasOwnConverter())
        return EncodeWithReferences(text, probe, true, bytes);
    if (back == CReadBack::InAnotherEncoding)
        return CEncodeResult::Declined;
    if (back == CReadBack::AsOtherText) {
        LogFileError(QStringLiteral("The text would not read back from ") + m_encoding, EILSEQ);
        return CEncodeResult::Refused;
    }
    if (encoded.isEmpty() || bytes.size() + encoded.size() > INT_MAX) {
        LogFileError(QStringLiteral("Cannot convert the text to ") + m_encoding, EILSEQ);
        return CEncodeResult::Refused;
    }
    bytes += encoded;
    LogEntry("converted_from", QStringLiteral("UTF-16"), XLOG_ENCODING | XLOG_LENGTH, text.size());
    LogEntry("character_references", QString(), XLOG_COUNT, referencer.References() + m_leadingReferences);
    m_writeLength = encoded.size();
    return CEncodeResult::Written;
}

void CXmlFile::RefuseUnencodable(const char* entry, const QString& element, const char* kind, int64_t offset,
                                 const QString& message)
{
    LogEntry(entry, element, 0, offset);
    static const char16_t kEmpty[] = u"";
    CIndexedXml::LogResult(m_log, entry, m_encoding.isEmpty() ? CXmlTextRef(kEmpty) : CXmlTextRef(m_encoding),
                           XLOG_ENCODING | XLOG_UPDATE, -1, -1);
    CIndexedXml::LogResult(m_log, entry, QString::fromLatin1(kind), XLOG_TYPE | XLOG_UPDATE, -1, -1);
    LogFileError(message, EILSEQ);
}

bool CXmlFile::EncodeDocument(const CIndexedXml& doc, QByteArray& bytes)
{
    m_doc = &doc;
    const QString& text = doc.GetDocumentText();
    const std::optional<CFileReading>& read = doc.GetFileReading();
    return EncodeText(text, read ? *read : ReadingOfText(text, doc.GetFlags()), bytes);
}

bool CXmlFile::WriteText(const CIndexedXml& doc)
{
    QByteArray bytes;
    if (!EncodeDocument(doc, bytes))
        return false;
    CWriteFailure failure;
    if (!WriteWholeFile(m_path, bytes, &failure)) {
        LogFileError(failure.message, failure.code);
        return false;
    }
    m_position = bytes.size();
    LogEntry("write", m_encoding, XLOG_ENCODING | XLOG_LENGTH, m_writeLength);
    return true;
}

// ---- CIndexedXml ----------------------------------------------------------------------

bool CIndexedXml::LoadFile(const QString& path)
{
    // The mark of whatever was loaded before must not stick to this file.
    m_flags &= ~kFileFlags;
    CXmlFile file(path);
    QString text;
    const bool read = file.ReadText(text, m_flags);
    m_reading = file.Reading();
    m_docText = read ? std::move(text) : QString();
    m_resultText = file.Log();
    const bool wellFormed = BuildIndex();
    return read && wellFormed;
}

bool CIndexedXml::SaveFile(const QString& path)
{
    CXmlFile file(path);
    const bool written = file.WriteText(*this);
    m_resultText = file.Log();
    return written;
}

bool CIndexedXml::CheckSave(QString& log) const
{
    CXmlFile file{QString()};
    QByteArray bytes;
    const bool encoded = file.EncodeDocument(*this, bytes);
    log = file.Log();
    return encoded;
}
