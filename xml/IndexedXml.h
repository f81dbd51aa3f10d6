#pragma once
// CIndexedXml: one whole XML document as a single UTF-16 string plus an index of element
// records over it, navigated and edited through a cursor of (parent, current, child).
// Lengths and offsets count UTF-16 code units. Positions are record indexes; 0 is the
// document record and, in the cursor and in links, "none".

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Document flags (m_flags)
constexpr uint32_t XDOC_UTF16LE = 0x01;
constexpr uint32_t XDOC_UTF8_BOM = 0x04;
constexpr uint32_t XDOC_IGNORE_CASE = 0x08;
constexpr uint32_t XDOC_UTF16BE = 0x80;
// The file had no mark and no declaration the loader saw in its head and was not UTF-8, so it
// was read through the ANSI page; saving writes it back the same way (unless the text now holds
// characters that page lacks), so that its bytes survive.
constexpr uint32_t XDOC_ANSI_DETECTED = 0x100;
// The file had no mark and declared a 16- or 32-bit encoding, yet was 8-bit text (read as
// UTF-8 with XDOC_UTF8_DETECTED, or through the ANSI page with XDOC_ANSI_DETECTED); saving writes
// it back in that 8-bit form, so that its bytes survive.
constexpr uint32_t XDOC_8BIT_DECLARED_WIDE = 0x200;
// The file was UTF-32 with byte-order mark FF FE 00 00 or 00 00 FE FF.
constexpr uint32_t XDOC_UTF32LE = 0x400;
constexpr uint32_t XDOC_UTF32BE = 0x800;
// The file had no mark and no declaration the loader saw in its head (or a 16- or 32-bit one),
// and its bytes were UTF-8, so it was read as UTF-8; saving writes UTF-8 again, even where the
// text declares another encoding past the head, so that its bytes survive.
constexpr uint32_t XDOC_UTF8_DETECTED = 0x1000;

// Record flags
constexpr uint32_t XREC_FIRST_CHILD = 0x80000;
constexpr uint32_t XREC_UNENDED = 0x100000;
constexpr uint32_t XREC_ILL_FORMED = 0x800000;

// Token types
constexpr int32_t XTOKEN_END_OF_TEXT = -2;
constexpr int32_t XTOKEN_SYNTAX_ERROR = -1;
constexpr int32_t XTOKEN_END_TAG = 0;
constexpr int32_t XNODE_ELEMENT = 1;
constexpr int32_t XNODE_TEXT = 2;
constexpr int32_t XNODE_WHITESPACE = 4;
constexpr int32_t XNODE_CDATA = 8;
constexpr int32_t XNODE_PI = 16;
constexpr int32_t XNODE_COMMENT = 32;
constexpr int32_t XNODE_DOCTYPE = 64;

constexpr uint32_t XTOKEN_EMPTY_ELEMENT = 0x10000;

// Add flags
constexpr uint32_t XADD_NO_LINE_BREAK = 0x02;
constexpr uint32_t XADD_ENCODE_QUOTES = 0x100;
constexpr uint32_t XADD_REPLACE_CONTENT = 0x1000;
constexpr uint32_t XADD_INSERT_BEFORE = 0x2000;
constexpr uint32_t XADD_AS_CHILD = 0x4000;

// Result-log flags
constexpr uint32_t XLOG_COUNT = 0x01;
constexpr uint32_t XLOG_TYPE = 0x02;
constexpr uint32_t XLOG_N = 0x04;
constexpr uint32_t XLOG_ENCODING = 0x08;
constexpr uint32_t XLOG_LENGTH = 0x10;
constexpr uint32_t XLOG_UPDATE = 0x20;
constexpr uint32_t XLOG_MSG = 0x40;

// A non-owning pointer to zero-terminated UTF-16 text; null is allowed where an operation says so.
class CXmlTextRef
{
public:
    CXmlTextRef() = default;
    CXmlTextRef(std::nullptr_t) {}
    CXmlTextRef(const char16_t* chars) : m_chars(chars) {}
    // Every QString the program makes is zero-terminated (it never uses fromRawData), so the
    // characters are taken as they are: utf16() would copy a literal's read-only text first.
    CXmlTextRef(const QString& s) : m_chars(reinterpret_cast<const char16_t*>(s.constData())) {}

    static CXmlTextRef FromString(const QString& s) { return CXmlTextRef(s); }
    static CXmlTextRef FromChars(const char16_t* chars) { return CXmlTextRef(chars); }

    const char16_t* Chars() const { return m_chars; }
    bool IsNull() const { return m_chars == nullptr; }
    bool IsEmpty() const { return m_chars == nullptr || *m_chars == 0; }

private:
    const char16_t* m_chars = nullptr;
};

// How the loader read a file: the encoding, the mark and the form it took the bytes in, and what
// of them it could not read.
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
    // The ANSI code page the load read the text through (for an encoding that is empty, unknown or
    // not converted here), or 0.
    unsigned ansiPage = 0;
    // Bytes the encoding could not read: how many, and where the first lies (its offset in the file
    // and its line, from 1). The text holds U+FFFD for them, but for the last partialUnit bytes,
    // a part of a 16- or 32-bit unit that the end of the file cuts, which it leaves out.
    struct CUnread
    {
        int64_t bytes = 0;
        int64_t offset = -1;
        int64_t line = 0;
        int64_t partialUnit = 0;
    } unread;
};

struct CXmlElementRecord
{
    int32_t m_start;
    int32_t m_length;
    // Start-tag and end-tag lengths are kept in separate 32-bit fields: a packed 10-bit
    // end-tag length would corrupt the text after a rename to a long name.
    uint32_t m_startTagLength;
    uint32_t m_endTagLength;
    uint32_t m_flags;
    int32_t m_parent;
    int32_t m_firstChild;
    int32_t m_nextSibling;
    int32_t m_prevSibling;
};

struct CXmlToken
{
    int32_t type = XTOKEN_END_OF_TEXT;
    int32_t start = 0;
    int32_t length = 0;
    uint32_t flags = 0;
    QString errorText;
};

// Cuts UTF-16 markup into tokens. The text must stay alive and unchanged while scanning.
class CXmlScanner
{
public:
    CXmlScanner(const char16_t* text, uint32_t flags);

    int32_t NextToken(CXmlToken& token);
    bool TokenEquals(const char16_t* name) const;
    QString GetToken() const;
    bool SkipWhitespace();
    bool FindAttribute(const char16_t* name);
    static int CompareChars(const char16_t* a, const char16_t* b, int n, bool ignoreCase);

    int32_t m_mark = 0;
    int32_t m_markedEnd = -1;
    int32_t m_cursor = 0;
    const char16_t* m_text = nullptr;
    uint32_t m_flags = 0;
};

// Told of every change to a store's tree of elements, so that a lookup kept beside the store
// can follow each edit instead of searching the tree again.
class IXmlTreeListener
{
public:
    virtual ~IXmlTreeListener() = default;
    // pos became a child of parent; the whole edit is done and the store can be read.
    virtual void OnElementLinked(int32_t parent, int32_t pos) = 0;
    // pos, a child of parent, is about to go with its subtree; it can still be read.
    virtual void OnElementUnlinking(int32_t parent, int32_t pos) = 0;
    // Every position may have changed: new text, a copy or a full index.
    virtual void OnTreeReset() = 0;
};

// One write of SetTextsAt: the element at pos gets text as its whole content.
struct CXmlTextWrite
{
    int32_t pos = 0;
    QString text;
};

class CIndexedXml
{
public:
    explicit CIndexedXml(CXmlTextRef text = nullptr);
    CIndexedXml(const CIndexedXml&) = delete;
    CIndexedXml& operator=(const CIndexedXml&) = delete;
    ~CIndexedXml();

    // The listener (not owned) is the store's own: CopyFrom keeps it. Null removes it.
    void SetTreeListener(IXmlTreeListener* listener) { m_listener = listener; }
    // Copies the other store's text, index and cursor.
    void CopyFrom(const CIndexedXml& other);
    bool SetDocumentText(CXmlTextRef text);
    const QString& GetDocumentText() const { return m_docText; }
    const QString& GetResultText() const { return m_resultText; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    // How LoadFile read the file the text came from; none for a text that never came from one (or
    // from an empty file). Edits keep it: a save starts from it.
    const std::optional<CFileReading>& GetFileReading() const { return m_reading; }

    // Cursor
    int32_t GetParentPos() const { return m_parentPos; }
    int32_t GetCurrentPos() const { return m_currentPos; }
    int32_t GetChildPos() const { return m_childPos; }
    // Ignored when any value is negative or at or beyond the records in use.
    void SetPositions(int32_t parent, int32_t current, int32_t child);

    // Walks and reads
    bool NextElement(CXmlTextRef name = nullptr);
    bool NextChildElement(CXmlTextRef name = nullptr);
    bool Descend();
    bool Ascend();
    QString GetTag() const;
    QString GetTagAt(int32_t pos) const;
    QString GetChildTag() const;
    QString GetTextAt(int32_t pos) const;
    QString GetText() const;
    QString GetChildText() const;
    QString GetMarkupAt(int32_t pos) const;
    // The contents GetTextAt reads in one piece, so that a reference may run over a '>' that
    // ends a text token: those of elements without children whose content holds no '<', as
    // [start, end) offsets of the text, in text order. Mixed content is read token by token.
    std::vector<std::pair<int32_t, int32_t>> GetWholeTexts() const;
    // The elements whose markup holds the unit at offset of the text, outermost first.
    std::vector<int32_t> GetElementsAt(int32_t offset) const;
    QString GetChildMarkup() const;

    // Edits
    bool AddElementAfter(CXmlTextRef name, CXmlTextRef text = nullptr, uint32_t flags = 0);
    bool AddElementBefore(CXmlTextRef name, CXmlTextRef text = nullptr, uint32_t flags = 0);
    bool AddChildMarkupAfter(CXmlTextRef markup);
    bool AddChildMarkupBefore(CXmlTextRef markup);
    bool SetText(CXmlTextRef text, uint32_t flags = 0);
    // Many SetText calls at once, as if made one after the other (a later write to the same
    // element wins), with the records behind them moved in one pass: writes that change the
    // text's length then cost the size of the index once instead of once each. Elements that
    // are missing or have children are left alone, as SetText leaves them. Returns the number
    // of elements written.
    int32_t SetTextsAt(std::vector<CXmlTextWrite> writes, uint32_t flags = 0);
    bool SetContentMarkup(CXmlTextRef markup);
    bool DeleteElement();

    // Files
    bool LoadFile(const QString& path);
    bool SaveFile(const QString& path);
    // Whether SaveFile would write the text, found by the save's own conversion and checks
    // without touching a file; log gets the log such a save leaves (its refusal, where refused).
    bool CheckSave(QString& log) const;

    // Index
    bool BuildIndex();
    bool CheckWellFormed() const;
    int32_t GetRecordCount() const { return m_nextFreeRecord; }
    // A copy of the record at pos (for tests and checks); pos must be below GetRecordCount().
    CXmlElementRecord GetRecord(int32_t pos) const { return m_records[static_cast<size_t>(pos)]; }
    size_t GetCapacity() const { return static_cast<size_t>(m_capacity); }
    // Self-checks for tests and fuzzing. CheckStructure: every record reachable from the
    // document lies inside the text, starts with '<', and its chain of children is consistent.
    // SameIndexAs: both stores hold the same tree of elements with the same offsets, lengths
    // and flags (positions may differ). SameElementsAs: both hold the same tree of elements with
    // the same tags and the same texts once references are read, wherever they lie in the text.
    bool CheckStructure() const;
    bool SameIndexAs(const CIndexedXml& other) const;
    bool SameElementsAs(const CIndexedXml& other) const;

    static void LogResult(QString& log, const char* name, CXmlTextRef text, uint32_t flags, int32_t number,
                          int32_t number2);

private:
    // Internals of indexing and editing
    int32_t IndexMarkup(int32_t parent, CXmlScanner& scanner);
    // A markup fragment indexed under a temporary record; offsets are into its own text.
    struct CFragment
    {
        const char16_t* chars;
        int32_t temp;
        int32_t first;
        int32_t end; // one past the fragment's last record
        bool illFormed;
    };
    CFragment IndexFragment(CXmlTextRef markup);
    // Moves the fragment's records by delta into the document and abandons the temporary record.
    void PlaceFragment(const CFragment& fragment, int32_t delta);
    int32_t AllocRecord();
    void ReserveRecords(int32_t n);
    void ReleaseRecords();
    void SetCursor(int32_t parent, int32_t current, int32_t child);
    bool AddElementWithFlags(CXmlTextRef name, CXmlTextRef text, uint32_t flags);
    bool AddMarkupWithFlags(CXmlTextRef markup, uint32_t flags);
    bool SetTextAt(int32_t pos, CXmlTextRef text, uint32_t flags);
    bool DoSetContentMarkup(CXmlTextRef markup);
    int32_t DeleteElementAt(int32_t pos);
    int32_t InsertMarkupText(int32_t parent, int32_t& reference, uint32_t flags, QString& markup, int32_t& offset);
    void ShiftOffsets(int32_t pos, int32_t delta, bool skipChildren);
    void LinkRecord(int32_t parent, int32_t after, int32_t record);
    int32_t UnlinkRecord(int32_t record);
    void FreeSubtree(int32_t record);
    void ReplaceText(int32_t offset, int32_t count, const QString& text);
    bool IsLive(int32_t pos) const;
    bool IsElement(int32_t pos) const { return pos != 0 && IsLive(pos); }
    void ShiftDescendants(int32_t pos, int32_t delta);
    // Moves every record as if the leaves with a non-zero growth[pos] had each grown by it.
    void ShiftForGrownLeaves(const std::vector<int32_t>& growth);
    int32_t MarkupEnd(int32_t pos) const;
    // The content GetTextAt reads of the element at pos; false where it reads none.
    bool TextContentAt(int32_t pos, int32_t& contentStart, int32_t& contentEnd) const;
    bool IsPlainText(int32_t start, int32_t end) const;
    bool IsNameOk(CXmlTextRef name) const;
    // Tell the listener, if any, of the children first..last of parent linked by an edit.
    void NotifyLinked(int32_t parent, int32_t first, int32_t last);
    void NotifyUnlinking(int32_t pos);
    void NotifyReset();

    CXmlElementRecord& Rec(int32_t pos) { return m_records[static_cast<size_t>(pos)]; }
    const CXmlElementRecord& Rec(int32_t pos) const { return m_records[static_cast<size_t>(pos)]; }
    template <typename Same> bool SameTreeAs(const CIndexedXml& other, Same same) const;

    QString m_docText;
    QString m_resultText;
    int32_t m_parentPos = 0;
    int32_t m_currentPos = 0;
    int32_t m_childPos = 0;
    int32_t m_nextFreeRecord = 1;
    uint32_t m_flags = 0;
    std::optional<CFileReading> m_reading;
    // A plain array grown with realloc: large blocks move by remapping their pages instead of
    // copying them, and pages are touched only when records are handed out.
    CXmlElementRecord* m_records = nullptr;
    int32_t m_capacity = 0;
    IXmlTreeListener* m_listener = nullptr;
};

// A verbatim copy of n UTF-16 units. QString::fromUtf16 must not be used on document text: it
// reads a leading U+FEFF or U+FFFE as a byte-order mark, drops it and may swap the rest.
inline QString CopyUnits(const char16_t* units, qsizetype n)
{
    return QString(reinterpret_cast<const QChar*>(units), n);
}

// Encoding names and character entities
int32_t EncodingToCodePage(CXmlTextRef name);
QString DecodeEntities(const char16_t* text, int32_t length, uint32_t flags = 0);
// The character that the reference at text[at] reads as, as DecodeEntities reads it (a pair of
// surrogate references is one character), with end just past it; 0 when that '&' is no reference.
int32_t ReadReferenceAt(const char16_t* text, int32_t length, int32_t at, int32_t& end);
QString EncodeEntities(CXmlTextRef text, uint32_t flags = 0);
int32_t HashString(const char16_t* text, int32_t n);
int32_t ReadUtf8CodePoint(const unsigned char*& cursor, const unsigned char* end);
void PutUtf8CodePoint(uint32_t codePoint, char*& output, int32_t& count);
int32_t ReadUtf16CodePoint(const char16_t*& cursor, const char16_t* end);
void PutUtf16CodePoint(uint32_t codePoint, char16_t*& output, int32_t& count);
void SwapBytes16(char16_t* units, int32_t n);

QString ReadEncodingDeclaration(CXmlTextRef text);
// The value of an attribute of the first entry of that name in a result log: empty when the
// entry lacks it, nothing when there is no such entry.
std::optional<QString> ReadLogAttribute(const QString& log, const char16_t* entry, const char16_t* attribute);
// The line, from 1, of the unit at offset of text: CR, CR LF and LF each end one.
int64_t LineAt(QStringView text, qsizetype offset);
bool IsValidUtf8(const unsigned char* bytes, int32_t count);
