// Store, cursor, walks, reads and edits of the XML engine.
//
// Edits splice m_docText in place and patch the records so that the index keeps describing
// the text exactly; no edit parses the document again, and no walk recurses over its depth.
#include "xml/IndexedXml.h"
#include "xml/XmlChars.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

using namespace xmlchars;

namespace {

// Marks a record abandoned by a delete or a content replacement; it is never handed out again
// until the next full index, and reads at its position give nothing.
constexpr uint32_t XREC_FREED = 0x1;

// Where a tag name ends when it is read back from a start tag.
inline bool EndsReadTagName(char16_t c)
{
    switch (c) {
    case 0:
    case u' ':
    case u'\t':
    case u'\n':
    case u'\r':
    case u'!':
    case u'"':
    case u'\'':
    case u'/':
    case u';':
    case u'<':
    case u'=':
    case u'>':
    case u'?':
    case u'\\': return true;
    default: return false;
    }
}

// Appended to inserted markup. Its two units are the 2 that InsertMarkupText adds to an offset
// when the break goes in front of an element.
const QString kLineBreak = QStringLiteral("\r\n");

} // namespace

// ---------------------------------------------------------------------------------------------
// Store

CIndexedXml::CIndexedXml(CXmlTextRef text) { SetDocumentText(text); }

CIndexedXml::~CIndexedXml() { ReleaseRecords(); }

// The listener is not copied. The records are dropped first, so that ReserveRecords gets a fresh
// block of at least 8 records; the used ones are then copied as raw bytes. Listeners are told of a
// reset, since every position may now mean another element.
void CIndexedXml::CopyFrom(const CIndexedXml& other)
{
    if (&other == this)
        return;
    m_docText = other.m_docText;
    m_resultText = other.m_resultText;
    m_parentPos = other.m_parentPos;
    m_currentPos = other.m_currentPos;
    m_childPos = other.m_childPos;
    m_nextFreeRecord = other.m_nextFreeRecord;
    m_flags = other.m_flags;
    m_reading = other.m_reading;
    ReleaseRecords();
    ReserveRecords(std::max(other.m_nextFreeRecord, 8));
    std::memcpy(m_records, other.m_records, sizeof(CXmlElementRecord) * static_cast<size_t>(other.m_nextFreeRecord));
    NotifyReset();
}

// A null text also drops the records. In every case the result text is cleared and the index is
// rebuilt from the text, and the rebuild's result is returned.
bool CIndexedXml::SetDocumentText(CXmlTextRef text)
{
    if (text.IsNull()) {
        m_docText = QString();
        ReleaseRecords();
    } else {
        m_docText = CopyUnits(text.Chars(), TextLength(text.Chars()));
    }
    m_resultText.clear();
    return BuildIndex();
}

// Record 0, the document, counts as usable. When any of the three positions is out of range, the
// cursor stays as it was and nothing reports the refusal.
void CIndexedXml::SetPositions(int32_t parent, int32_t current, int32_t child)
{
    // A position beyond the records in use would make every later read or edit go astray.
    const auto usable = [this](int32_t pos) { return pos >= 0 && pos < m_nextFreeRecord; };
    if (usable(parent) && usable(current) && usable(child))
        SetCursor(parent, current, child);
}

void CIndexedXml::SetCursor(int32_t parent, int32_t current, int32_t child)
{
    m_parentPos = parent;
    m_currentPos = current;
    m_childPos = child;
}

// Growing may move the array through realloc, so a reference returned by Rec before this call must
// not be used after it.
int32_t CIndexedXml::AllocRecord()
{
    if (m_nextFreeRecord >= m_capacity)
        ReserveRecords(0);
    return m_nextFreeRecord++;
}

// An n of 0 grows to half again the records in use (for example 20 in use gives 30), with a floor
// of 8. The array never shrinks. When realloc fails, the old block stays in place and bad_alloc is
// thrown.
void CIndexedXml::ReserveRecords(int32_t n)
{
    if (n == 0)
        n = m_nextFreeRecord + m_nextFreeRecord / 2;
    n = std::max(n, 8);
    if (m_capacity >= n)
        return;
    void* grown = std::realloc(m_records, sizeof(CXmlElementRecord) * static_cast<size_t>(n));
    if (grown == nullptr)
        throw std::bad_alloc();
    m_records = static_cast<CXmlElementRecord*>(grown);
    m_capacity = n;
}

// m_nextFreeRecord and the cursor are left as they are; only the storage and its capacity are
// dropped.
void CIndexedXml::ReleaseRecords()
{
    std::free(m_records);
    m_records = nullptr;
    m_capacity = 0;
}

// Reports first and each later sibling up to and including last, or up to the end of the list when
// last is not on it. A first of 0 reports nothing.
void CIndexedXml::NotifyLinked(int32_t parent, int32_t first, int32_t last)
{
    if (m_listener == nullptr)
        return;
    for (int32_t c = first; c != 0; c = Rec(c).m_nextSibling) {
        m_listener->OnElementLinked(parent, c);
        if (c == last)
            break;
    }
}

// Called while the record is still linked, so the listener can still read its parent.
void CIndexedXml::NotifyUnlinking(int32_t pos)
{
    if (m_listener != nullptr)
        m_listener->OnElementUnlinking(Rec(pos).m_parent, pos);
}

void CIndexedXml::NotifyReset()
{
    if (m_listener != nullptr)
        m_listener->OnTreeReset();
}

bool CIndexedXml::IsLive(int32_t pos) const
{
    return pos >= 0 && pos < m_nextFreeRecord && !(Rec(pos).m_flags & XREC_FREED);
}

// ---------------------------------------------------------------------------------------------
// Walks

namespace {

// The tag name of the element whose start tag begins at start, as a view into the text.
QStringView TagNameAt(const QString& text, int32_t start)
{
    // Blanks after the '<' are skipped. For example, "< item a='1'>" gives "item".
    const char16_t* t = reinterpret_cast<const char16_t*>(text.utf16());
    const int32_t end = static_cast<int32_t>(text.size());
    int32_t p = start + 1;
    while (p < end && IsBlank(t[p]))
        ++p;
    const int32_t nameStart = p;
    while (p < end && !EndsReadTagName(t[p]))
        ++p;
    return QStringView(t + nameStart, p - nameStart);
}

// The tag name as the indexer reads it, which decides whether an end tag closes the element.
QStringView ScannedTagName(const QString& text, int32_t start)
{
    // Reads from directly after the '<', with no blanks skipped, up to the first unit at which
    // EndsTagName stops. The result can differ from TagNameAt's.
    const char16_t* t = reinterpret_cast<const char16_t*>(text.utf16());
    const int32_t end = static_cast<int32_t>(text.size());
    int32_t p = start + 1;
    while (p < end && !EndsTagName(t[p]))
        ++p;
    return QStringView(t + start + 1, p - start - 1);
}

// Whether the element whose start tag begins at start bears name (empty: any element), the
// tag read only as far as it agrees with the name: walks compare many tags to one name.
bool TagAtMatches(const QString& text, int32_t start, const char16_t* name)
{
    // For example, the tag "<items>" against the name "item" agrees through "item", then meets 's'
    // where the name has its zero, so it does not match.
    if (name == nullptr || *name == 0)
        return true;
    const char16_t* t = reinterpret_cast<const char16_t*>(text.utf16());
    const int32_t end = static_cast<int32_t>(text.size());
    int32_t p = start + 1;
    while (p < end && IsBlank(t[p]))
        ++p;
    for (;; ++p, ++name) {
        if (p >= end || EndsReadTagName(t[p]))
            return EndsGivenName(*name);
        if (*name != t[p])
            return false; // also at the name's terminating zero: a tag name holds none
    }
}

} // namespace

bool CIndexedXml::NextElement(CXmlTextRef name)
{
    // A name that starts with '/' never matches any element.
    if (name.Chars() != nullptr && name.Chars()[0] == u'/')
        return false;
    // With no current element, the search starts at the parent's first child; otherwise it starts
    // after the current one. A match becomes current, and the child is cleared.
    int32_t candidate = m_currentPos != 0 ? Rec(m_currentPos).m_nextSibling : Rec(m_parentPos).m_firstChild;
    for (; candidate != 0; candidate = Rec(candidate).m_nextSibling) {
        if (TagAtMatches(m_docText, Rec(candidate).m_start, name.Chars())) {
            SetCursor(Rec(candidate).m_parent, candidate, 0);
            return true;
        }
    }
    return false;
}

bool CIndexedXml::NextChildElement(CXmlTextRef name)
{
    // With no current element, the parent's first element is selected first, and its children are
    // searched. The result of that step is not checked.
    if (m_currentPos == 0)
        NextElement(nullptr);
    if (name.Chars() != nullptr && name.Chars()[0] == u'/')
        return false;
    int32_t candidate = m_childPos != 0 ? Rec(m_childPos).m_nextSibling : Rec(m_currentPos).m_firstChild;
    for (; candidate != 0; candidate = Rec(candidate).m_nextSibling) {
        if (TagAtMatches(m_docText, Rec(candidate).m_start, name.Chars())) {
            const int32_t parent = Rec(candidate).m_parent;
            // The cursor is rebuilt from the record links: the match's parent becomes current, and
            // that parent's own parent becomes the cursor's parent.
            SetCursor(Rec(parent).m_parent, parent, candidate);
            return true;
        }
    }
    return false;
}

bool CIndexedXml::Descend()
{
    if (m_currentPos == 0)
        return false;
    // The child becomes current. With no child, current becomes 0, so the next NextElement starts
    // at the first child.
    SetCursor(m_currentPos, m_childPos, 0);
    return true;
}

bool CIndexedXml::Ascend()
{
    if (m_parentPos == 0)
        return false;
    // The reverse of Descend: the old parent becomes current and the old current becomes the
    // child.
    SetCursor(Rec(m_parentPos).m_parent, m_parentPos, m_currentPos);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reads

QString CIndexedXml::GetTag() const { return GetTagAt(m_currentPos); }

QString CIndexedXml::GetChildTag() const { return GetTagAt(m_childPos); }

QString CIndexedXml::GetText() const { return GetTextAt(m_currentPos); }

QString CIndexedXml::GetChildText() const { return GetTextAt(m_childPos); }

QString CIndexedXml::GetChildMarkup() const { return GetMarkupAt(m_childPos); }

QString CIndexedXml::GetTagAt(int32_t pos) const
{
    if (!IsElement(pos))
        return QString();
    return TagNameAt(m_docText, Rec(pos).m_start).toString();
}

// Gives false for an empty-element tag, whose length does not exceed its start tag, and for an
// element with children. The offsets are clamped to the text, and the end never comes before the
// start.
bool CIndexedXml::TextContentAt(int32_t pos, int32_t& contentStart, int32_t& contentEnd) const
{
    if (!IsElement(pos))
        return false;
    const CXmlElementRecord& r = Rec(pos);
    if (static_cast<uint32_t>(r.m_length) <= r.m_startTagLength || r.m_firstChild != 0)
        return false;
    const int32_t textLength = static_cast<int32_t>(m_docText.size());
    contentStart = std::min(r.m_start + static_cast<int32_t>(r.m_startTagLength), textLength);
    contentEnd = std::clamp(r.m_start + r.m_length - static_cast<int32_t>(r.m_endTagLength), contentStart, textLength);
    return true;
}

// No '<' in the range means there is neither markup nor CDATA, so the entities can be decoded in
// one go.
bool CIndexedXml::IsPlainText(int32_t start, int32_t end) const
{
    const char16_t* t = reinterpret_cast<const char16_t*>(m_docText.utf16());
    return std::find(t + start, t + end, u'<') == t + end;
}

QString CIndexedXml::GetTextAt(int32_t pos) const
{
    int32_t contentStart = 0;
    int32_t contentEnd = 0;
    if (!TextContentAt(pos, contentStart, contentEnd))
        return QString();
    const char16_t* t = reinterpret_cast<const char16_t*>(m_docText.utf16());
    if (IsPlainText(contentStart, contentEnd))
        return DecodeEntities(t + contentStart, contentEnd - contentStart);

    // Mixed content: join the text tokens and the insides of CDATA sections.
    QString result;
    CXmlScanner scanner(t, m_flags);
    scanner.m_cursor = contentStart;
    CXmlToken token;
    while (scanner.m_cursor < contentEnd) {
        const int32_t type = scanner.NextToken(token);
        if (type == XTOKEN_END_OF_TEXT)
            break;
        const int32_t tokenEnd = std::min(token.start + token.length, contentEnd);
        if (type == XNODE_TEXT)
            result += DecodeEntities(t + token.start, tokenEnd - token.start);
        else if (type == XNODE_CDATA) {
            const int32_t innerStart = token.start + 9; // behind "<![CDATA["
            // Drops the closing "]]>". A section cut off by the content end is clipped there.
            const int32_t innerEnd = std::min(token.start + token.length - 3, contentEnd);
            if (innerEnd > innerStart)
                result.append(QStringView(t + innerStart, innerEnd - innerStart));
        }
    }
    return result;
}

// Collects the content spans of every leaf element reachable from the document whose text is plain
// and not empty, sorted by start. The count of visits is capped at the records in use, so a cycle
// in corrupt links still ends.
std::vector<std::pair<int32_t, int32_t>> CIndexedXml::GetWholeTexts() const
{
    std::vector<std::pair<int32_t, int32_t>> spans;
    // A capacity of 0 means the records were released and there is no record 0 to read.
    if (m_capacity == 0)
        return spans;
    std::vector<int32_t> pending;
    if (Rec(0).m_firstChild != 0)
        pending.push_back(Rec(0).m_firstChild);
    size_t visited = 0;
    while (!pending.empty() && ++visited <= static_cast<size_t>(m_nextFreeRecord)) {
        const int32_t c = pending.back();
        pending.pop_back();
        const CXmlElementRecord& r = Rec(c);
        if (r.m_nextSibling != 0)
            pending.push_back(r.m_nextSibling);
        if (r.m_firstChild != 0)
            pending.push_back(r.m_firstChild);
        int32_t start = 0;
        int32_t end = 0;
        if (TextContentAt(c, start, end) && end > start && IsPlainText(start, end))
            spans.emplace_back(start, end);
    }
    std::sort(spans.begin(), spans.end());
    return spans;
}

// Descends into the child whose range [start, start + length) holds offset, and moves to the next
// sibling otherwise. The result runs from the outermost to the innermost element, and is empty
// when offset lies outside every element.
std::vector<int32_t> CIndexedXml::GetElementsAt(int32_t offset) const
{
    std::vector<int32_t> path;
    if (m_capacity == 0)
        return path;
    for (int32_t c = Rec(0).m_firstChild; c != 0;) {
        const CXmlElementRecord& r = Rec(c);
        if (offset >= r.m_start && offset - r.m_start < r.m_length) {
            path.push_back(c);
            c = r.m_firstChild;
        } else {
            c = r.m_nextSibling;
        }
    }
    return path;
}

// Extends the element's end over trailing blanks only when they run to '<' or to the end of the
// text. For example, "<a/>\r\n  <b/>" takes "\r\n  " along with a, so a delete or copy also takes
// the element's line break.
int32_t CIndexedXml::MarkupEnd(int32_t pos) const
{
    const CXmlElementRecord& r = Rec(pos);
    const int32_t textLength = static_cast<int32_t>(m_docText.size());
    const int32_t end = std::min(r.m_start + r.m_length, textLength);
    const char16_t* t = reinterpret_cast<const char16_t*>(m_docText.utf16());
    int32_t p = end;
    while (p < textLength && IsBlank(t[p]))
        ++p;
    return (p == textLength || t[p] == u'<') ? p : end;
}

QString CIndexedXml::GetMarkupAt(int32_t pos) const
{
    if (!IsElement(pos))
        return QString();
    const int32_t start = std::min(Rec(pos).m_start, static_cast<int32_t>(m_docText.size()));
    return m_docText.mid(start, MarkupEnd(pos) - start);
}

// ---------------------------------------------------------------------------------------------
// Record links and offsets

void CIndexedXml::LinkRecord(int32_t parent, int32_t after, int32_t record)
{
    // Siblings form a list whose last next is 0, while the head, marked XREC_FIRST_CHILD, keeps
    // the last sibling in its m_prevSibling. An after of 0 links the record as the new head.
    CXmlElementRecord& r = Rec(record);
    r.m_parent = parent;
    if (after != 0) {
        r.m_flags &= ~XREC_FIRST_CHILD;
        const int32_t next = Rec(after).m_nextSibling;
        r.m_nextSibling = next;
        if (next != 0)
            Rec(next).m_prevSibling = record;
        else
            Rec(Rec(parent).m_firstChild).m_prevSibling = record;
        Rec(after).m_nextSibling = record;
        r.m_prevSibling = after;
        return;
    }
    r.m_flags |= XREC_FIRST_CHILD;
    const int32_t oldFirst = Rec(parent).m_firstChild;
    if (oldFirst != 0) {
        r.m_nextSibling = oldFirst;
        r.m_prevSibling = Rec(oldFirst).m_prevSibling;
        Rec(oldFirst).m_prevSibling = record;
        Rec(oldFirst).m_flags &= ~XREC_FIRST_CHILD;
    } else {
        r.m_nextSibling = 0;
        // A sole child points back to itself as the last sibling.
        r.m_prevSibling = record;
    }
    Rec(parent).m_firstChild = record;
}

// Returns the previous sibling, or 0 when the record was the head. A copy is taken because
// FreeSubtree clears the record.
int32_t CIndexedXml::UnlinkRecord(int32_t record)
{
    const CXmlElementRecord r = Rec(record);
    int32_t result = 0;
    // A removed head hands its mark and its pointer to the last sibling on to the next record.
    if (r.m_flags & XREC_FIRST_CHILD) {
        if (r.m_nextSibling != 0) {
            Rec(r.m_parent).m_firstChild = r.m_nextSibling;
            Rec(r.m_nextSibling).m_prevSibling = r.m_prevSibling;
            Rec(r.m_nextSibling).m_flags |= XREC_FIRST_CHILD;
        } else {
            Rec(r.m_parent).m_firstChild = 0;
        }
    } else {
        Rec(r.m_prevSibling).m_nextSibling = r.m_nextSibling;
        if (r.m_nextSibling != 0)
            Rec(r.m_nextSibling).m_prevSibling = r.m_prevSibling;
        else
            Rec(Rec(r.m_parent).m_firstChild).m_prevSibling = r.m_prevSibling;
        result = r.m_prevSibling;
    }
    FreeSubtree(record);
    return result;
}

// Clears and marks freed the record and everything below it, using its own stack. The slots are
// not reused, since m_nextFreeRecord is not lowered.
void CIndexedXml::FreeSubtree(int32_t record)
{
    std::vector<int32_t> pending{record};
    while (!pending.empty()) {
        const int32_t pos = pending.back();
        pending.pop_back();
        for (int32_t c = Rec(pos).m_firstChild; c != 0; c = Rec(c).m_nextSibling)
            pending.push_back(c);
        Rec(pos) = CXmlElementRecord{};
        Rec(pos).m_flags = XREC_FREED;
    }
}

// A preorder walk over root's descendants, without recursion, that moves only starts: every length
// inside root stays the same. After a leaf, it climbs until it finds a next sibling or gets back
// to root.
void CIndexedXml::ShiftDescendants(int32_t root, int32_t delta)
{
    int32_t pos = Rec(root).m_firstChild;
    while (pos != 0) {
        Rec(pos).m_start += delta;
        if (Rec(pos).m_firstChild != 0) {
            pos = Rec(pos).m_firstChild;
            continue;
        }
        while (pos != root && Rec(pos).m_nextSibling == 0)
            pos = Rec(pos).m_parent;
        if (pos == root)
            break;
        pos = Rec(pos).m_nextSibling;
    }
}

// pos's own start and length are left to the caller. For example, adding 5 inside X, where X sits
// under A under the document, moves X's later siblings and their subtrees by 5, adds 5 to A, moves
// A's later siblings by 5, and ends by adding 5 to the document's length.
void CIndexedXml::ShiftOffsets(int32_t pos, int32_t delta, bool skipChildren)
{
    if (delta == 0)
        return;
    if (!skipChildren)
        ShiftDescendants(pos, delta);
    // Everything after pos moves; every ancestor grows.
    while (pos != 0) {
        for (int32_t s = Rec(pos).m_nextSibling; s != 0; s = Rec(s).m_nextSibling) {
            Rec(s).m_start += delta;
            ShiftDescendants(s, delta);
        }
        pos = Rec(pos).m_parent;
        Rec(pos).m_length += delta;
    }
}

// growth is indexed by record, and only the values for leaves are read. For example, leaves L1
// (+3) and L2 (+2) under A: L1 grows by 3, L2 starts 3 later and grows by 2, A grows by 5, and
// what follows A starts 5 later.
void CIndexedXml::ShiftForGrownLeaves(const std::vector<int32_t>& growth)
{
    // One walk in document order: a record starts later by the growth of the leaves before
    // it, and grows by that of the leaves inside it.
    int32_t shift = 0;
    std::vector<int32_t> shiftAtEntry; // for each open element on the walk's path
    int32_t pos = Rec(0).m_firstChild;
    while (pos != 0) {
        Rec(pos).m_start += shift;
        if (Rec(pos).m_firstChild != 0) {
            shiftAtEntry.push_back(shift);
            pos = Rec(pos).m_firstChild;
            continue;
        }
        const int32_t grown = growth[static_cast<size_t>(pos)];
        Rec(pos).m_length += grown;
        shift += grown;
        // The climb stops at a top-level element, whose parent is the document; the document's
        // length is adjusted after the walk.
        while (Rec(pos).m_nextSibling == 0 && Rec(pos).m_parent != 0) {
            pos = Rec(pos).m_parent;
            Rec(pos).m_length += shift - shiftAtEntry.back();
            shiftAtEntry.pop_back();
        }
        pos = Rec(pos).m_nextSibling;
    }
    Rec(0).m_length += shift;
}

// Growing reserves half again plus 128 units, so that repeated inserts do not copy the text each
// time. For example, a new length of 1010 reserves 1643.
void CIndexedXml::ReplaceText(int32_t offset, int32_t count, const QString& text)
{
    const qsizetype newLength = m_docText.size() - count + text.size();
    if (m_docText.capacity() < newLength)
        m_docText.reserve(newLength + newLength / 2 + 128);
    m_docText.replace(offset, count, text);
}

// ---------------------------------------------------------------------------------------------
// Edits

bool CIndexedXml::IsNameOk(CXmlTextRef name) const
{
    // A name that is no XML name would be written into the text as broken markup.
    const char16_t* s = name.Chars();
    if (s == nullptr || !IsNameStart(s[0]))
        return false;
    for (; *s != 0; ++s) {
        const char16_t c = *s;
        if (c < 0x20 || EndsReadTagName(c) || c == u'&' || c == u'[' || c == u']')
            return false;
    }
    return true;
}

// Writes markup into the text for a new child of parent and returns how many old units were
// replaced. offset receives where the child's own markup starts, reference becomes the sibling to
// link after, and markup may be rewritten to the text actually inserted. There are four cases:
// opening an empty-element tag, replacing the content, inserting into an empty pair of tags, and a
// plain insert.
int32_t CIndexedXml::InsertMarkupText(int32_t parent, int32_t& reference, uint32_t flags, QString& markup,
                                      int32_t& offset)
{
    const int32_t textLength = static_cast<int32_t>(m_docText.size());
    bool emptyTag = false;
    bool emptyParent = false;
    bool unended = false;
    CXmlElementRecord p{};
    if (parent != 0) {
        p = Rec(parent);
        unended = (p.m_flags & XREC_UNENDED) != 0;
        // emptyTag covers "<a/>" and an unended start tag; emptyParent covers a start tag followed
        // directly by its end tag, as in "<a></a>".
        emptyTag = static_cast<uint32_t>(p.m_length) <= p.m_startTagLength;
        emptyParent = !emptyTag && static_cast<uint32_t>(p.m_length) == p.m_startTagLength + p.m_endTagLength;
    }
    const int32_t contentStart = parent != 0 ? p.m_start + static_cast<int32_t>(p.m_startTagLength) : 0;
    const int32_t contentEnd =
        parent != 0 ? p.m_start + p.m_length - static_cast<int32_t>(p.m_endTagLength) : textLength;

    // An empty-element tag takes the insert at its '>', since that tag gets rewritten. Otherwise
    // the insert goes at the edge of the reference, or at the start or end of the content.
    if (reference != 0)
        offset =
            (flags & XADD_INSERT_BEFORE) ? Rec(reference).m_start : Rec(reference).m_start + Rec(reference).m_length;
    else if (emptyTag)
        offset = contentStart - (unended ? 0 : 1);
    else
        offset = (flags & (XADD_INSERT_BEFORE | XADD_REPLACE_CONTENT)) ? contentStart : contentEnd;

    // Moves the insert past blanks that run to '<' or to the end of the text, so that it lands
    // after the reference's trailing line break, as MarkupEnd counts it.
    if (!(flags & (XADD_NO_LINE_BREAK | XADD_REPLACE_CONTENT)) && !emptyTag) {
        const char16_t* t = reinterpret_cast<const char16_t*>(m_docText.utf16());
        int32_t q = offset;
        while (q < textLength && IsBlank(t[q]))
            ++q;
        if (q == textLength || t[q] == u'<')
            offset = q;
    }

    // Before the reference means after its previous sibling, or at the head when the reference is
    // the first child. With no reference and inserting after, the record goes after the parent's
    // last child, or as its head when it has none.
    if (reference != 0 && (flags & XADD_INSERT_BEFORE))
        reference = (Rec(reference).m_flags & XREC_FIRST_CHILD) ? 0 : Rec(reference).m_prevSibling;
    else if (reference == 0 && !(flags & XADD_INSERT_BEFORE))
        reference = Rec(parent).m_firstChild != 0 ? Rec(Rec(parent).m_firstChild).m_prevSibling : 0;

    const bool lineBreak = !(flags & XADD_NO_LINE_BREAK);
    if (lineBreak) {
        markup += kLineBreak;
        // Here the line break goes in front of the child, so the child's start moves on by 2.
        if (emptyTag || emptyParent)
            offset += 2;
    }

    // For example, "<a/>" and "<b/>" with a line break: '/' at 2 is replaced by
    // ">\r\n<b/>\r\n</a", giving "<a>\r\n<b/>\r\n</a>". b starts at 5, a's start tag shrinks to 3,
    // its end tag is 4, and 1 unit is reported replaced.
    if (emptyTag) {
        // The end tag repeats the name as the indexer reads it, so that it closes this
        // element even when its name holds units that end a name read by GetTagAt.
        const QString name = ScannedTagName(m_docText, p.m_start).toString();
        // A tag closed by "//>" would still read as an empty-element tag with only its last
        // '/' gone: a blank keeps the remaining '/' away from the '>'.
        const bool slashBefore = !unended && m_docText[contentStart - 3] == u'/';
        QString opened;
        opened.reserve(markup.size() + name.size() + 6);
        if (slashBefore) {
            opened += u' ';
            offset += 1;
        }
        opened += u'>';
        if (lineBreak)
            opened += kLineBreak;
        opened += markup;
        opened += u"</";
        opened += name;
        markup = opened;
        CXmlElementRecord& r = Rec(parent);
        r.m_endTagLength = static_cast<uint32_t>(name.size() + 3);
        if (unended) {
            // An unended tag keeps its '>': the insert goes in front of it, so the start tag's
            // length stays and nothing is replaced.
            ReplaceText(contentStart - 1, 0, markup);
            r.m_flags &= ~XREC_UNENDED;
            return 0;
        }
        ReplaceText(contentStart - 2, 1, markup);
        if (!slashBefore)
            r.m_startTagLength -= 1;
        return 1;
    }
    if (flags & XADD_REPLACE_CONTENT) {
        ReplaceText(contentStart, contentEnd - contentStart, markup);
        return contentEnd - contentStart;
    }
    if (emptyParent && lineBreak) {
        // For example, "<a></a>" with "<b/>" becomes "<a>\r\n<b/>\r\n</a>", with b at 5.
        markup.prepend(kLineBreak);
        ReplaceText(contentStart, 0, markup);
        return 0;
    }
    ReplaceText(offset, 0, markup);
    return 0;
}

bool CIndexedXml::AddElementAfter(CXmlTextRef name, CXmlTextRef text, uint32_t flags)
{
    return AddElementWithFlags(name, text, flags & ~XADD_INSERT_BEFORE);
}

bool CIndexedXml::AddElementBefore(CXmlTextRef name, CXmlTextRef text, uint32_t flags)
{
    return AddElementWithFlags(name, text, flags | XADD_INSERT_BEFORE);
}

// For example, the name "x" with the text "5" writes "<x>5</x>" (start tag 3, end tag 4), and with
// an empty text writes "<x/>" (start tag 4, no end tag). The new element becomes current, and
// listeners hear of it after the index is consistent.
bool CIndexedXml::AddElementWithFlags(CXmlTextRef name, CXmlTextRef text, uint32_t flags)
{
    const int32_t parent = m_parentPos;
    int32_t reference = m_currentPos;
    // The cursor must describe a place in the tree: a live parent and, when there is one, a
    // current element under it. Anything else would link the element where its text is not.
    if (!IsNameOk(name) || !IsLive(parent) || (reference != 0 && !IsElement(reference))
        || (reference != 0 && Rec(reference).m_parent != parent))
        return false;

    const QString tag = CopyUnits(name.Chars(), TextLength(name.Chars()));
    QString markup;
    const bool empty = text.IsEmpty();
    if (empty)
        markup = u'<' + tag + QStringLiteral("/>");
    else
        markup = u'<' + tag + u'>' + EncodeEntities(text) + QStringLiteral("</") + tag + u'>';

    const int32_t n = AllocRecord();
    CXmlElementRecord& r = Rec(n);
    r.m_length = static_cast<int32_t>(markup.size());
    r.m_startTagLength = empty ? static_cast<uint32_t>(markup.size()) : static_cast<uint32_t>(tag.size() + 2);
    r.m_endTagLength = empty ? 0 : static_cast<uint32_t>(tag.size() + 3);
    r.m_firstChild = 0;
    r.m_flags = 0;

    int32_t offset = 0;
    const int32_t replaced = InsertMarkupText(parent, reference, flags, markup, offset);
    Rec(n).m_start = offset;
    LinkRecord(parent, reference, n);
    // markup now holds everything inserted, line breaks and any opened tag of the parent included,
    // less the units replaced.
    ShiftOffsets(n, static_cast<int32_t>(markup.size()) - replaced, false);
    SetCursor(parent, n, 0);
    NotifyLinked(parent, n, n);
    return true;
}

bool CIndexedXml::AddChildMarkupAfter(CXmlTextRef markup) { return AddMarkupWithFlags(markup, XADD_AS_CHILD); }

bool CIndexedXml::AddChildMarkupBefore(CXmlTextRef markup)
{
    return AddMarkupWithFlags(markup, XADD_AS_CHILD | XADD_INSERT_BEFORE);
}

// The fragment is indexed as children of a temporary record at the end of the array, so its
// records take the slots after temp, up to end, with starts relative to the fragment's own text. A
// null markup is read as an empty string.
CIndexedXml::CFragment CIndexedXml::IndexFragment(CXmlTextRef markup)
{
    static const char16_t empty = 0;
    CFragment fragment;
    fragment.chars = markup.Chars() != nullptr ? markup.Chars() : &empty;
    fragment.temp = AllocRecord();
    Rec(fragment.temp) = CXmlElementRecord{};
    CXmlScanner scanner(fragment.chars, m_flags);
    fragment.first = IndexMarkup(fragment.temp, scanner);
    fragment.end = m_nextFreeRecord;
    fragment.illFormed = (Rec(fragment.temp).m_flags & XREC_ILL_FORMED) != 0;
    return fragment;
}

// Relies on the fragment's records lying contiguously after temp: each one moves to document
// offsets, and temp is freed.
void CIndexedXml::PlaceFragment(const CFragment& fragment, int32_t delta)
{
    for (int32_t pos = fragment.temp + 1; pos < fragment.end; ++pos)
        Rec(pos).m_start += delta;
    Rec(fragment.temp) = CXmlElementRecord{};
    Rec(fragment.temp).m_flags = XREC_FREED;
}

// From a well-formed fragment, only the text from its first element's start to its last element's
// end is inserted, and the result is true only for exactly one element. Otherwise the whole markup
// goes in as it is, with no line break, and the result is false.
bool CIndexedXml::AddMarkupWithFlags(CXmlTextRef markup, uint32_t flags)
{
    m_resultText.clear();
    int32_t parent = m_parentPos;
    int32_t reference = m_currentPos;
    if (flags & XADD_AS_CHILD) {
        parent = m_currentPos;
        reference = m_childPos;
        if (parent == 0)
            return false;
    }
    if (!IsLive(parent) || (reference != 0 && !IsElement(reference))
        || (reference != 0 && Rec(reference).m_parent != parent))
        return false;

    const CFragment fragment = IndexFragment(markup);
    const char16_t* chars = fragment.chars;
    const int32_t first = fragment.first;
    const int32_t last = first != 0 ? Rec(first).m_prevSibling : 0;

    bool result = first != 0 && !fragment.illFormed;
    int32_t textStart = 0;
    QString text;
    if (result) {
        textStart = Rec(first).m_start;
        text = CopyUnits(chars + textStart, Rec(last).m_start + Rec(last).m_length - textStart);
        if (first != last)
            result = false;
    } else {
        text = CopyUnits(chars, TextLength(chars));
        flags |= XADD_NO_LINE_BREAK;
    }

    int32_t offset = 0;
    const int32_t replaced = InsertMarkupText(parent, reference, flags, text, offset);
    const int32_t delta = static_cast<int32_t>(text.size()) - replaced;
    // A fragment record that started at textStart in the fragment now starts at offset in the
    // document.
    PlaceFragment(fragment, offset - textStart);

    int32_t after = reference;
    for (int32_t c = first; c != 0;) {
        const int32_t next = Rec(c).m_nextSibling;
        LinkRecord(parent, after, c);
        after = c;
        c = next;
    }

    // Shifting starts from the last linked record, with its children skipped, since the fragment's
    // records are already placed. With nothing linked, the shift starts from the reference, or,
    // when there is none, covers all of the parent's children; ShiftOffsets leaves pos's own
    // length, hence the added line.
    if (last != 0)
        ShiftOffsets(last, delta, true);
    else if (reference != 0)
        ShiftOffsets(reference, delta, true);
    else {
        // Inserted at the start of the parent's content: all of its children follow.
        ShiftOffsets(parent, delta, false);
        Rec(parent).m_length += delta;
    }

    if (flags & XADD_AS_CHILD)
        SetCursor(m_parentPos, parent, first);
    else
        SetCursor(m_parentPos, first, 0);
    NotifyLinked(parent, first, last);
    return result;
}

bool CIndexedXml::SetText(CXmlTextRef text, uint32_t flags) { return SetTextAt(m_currentPos, text, flags); }

// Only a leaf element takes text. For example, "<a/>" set to "hi" has its '/' replaced by
// ">hi</a", giving "<a>hi</a>": 6 units in for 1 out, so the length grows from 4 to 9.
bool CIndexedXml::SetTextAt(int32_t pos, CXmlTextRef text, uint32_t flags)
{
    if (!IsElement(pos) || Rec(pos).m_firstChild != 0)
        return false;
    QString escaped = EncodeEntities(text, flags & XADD_ENCODE_QUOTES);
    int32_t reference = 0;
    int32_t offset = 0;
    const int32_t replaced =
        InsertMarkupText(pos, reference, XADD_REPLACE_CONTENT | XADD_NO_LINE_BREAK, escaped, offset);
    const int32_t delta = static_cast<int32_t>(escaped.size()) - replaced;
    ShiftOffsets(pos, delta, false);
    Rec(pos).m_length += delta;
    return true;
}

// The stable sort keeps input order within a position, so the last write to each element is the
// one kept; writes to non-elements and to elements with children are dropped. The result counts
// the writes carried out.
int32_t CIndexedXml::SetTextsAt(std::vector<CXmlTextWrite> writes, uint32_t flags)
{
    // The last write to each element is the one that stays.
    std::stable_sort(writes.begin(), writes.end(),
                     [](const CXmlTextWrite& a, const CXmlTextWrite& b) { return a.pos < b.pos; });
    std::vector<CXmlTextWrite> last;
    last.reserve(writes.size());
    for (size_t i = 0; i < writes.size(); ++i) {
        if (i + 1 < writes.size() && writes[i + 1].pos == writes[i].pos)
            continue;
        if (IsElement(writes[i].pos) && Rec(writes[i].pos).m_firstChild == 0)
            last.push_back(std::move(writes[i]));
    }
    int32_t written = 0;
    // An empty-element tag opens up into a start and an end tag: such writes go one by one,
    // before the others measure where their content lies.
    std::erase_if(last, [&](const CXmlTextWrite& w) {
        const CXmlElementRecord& r = Rec(w.pos);
        if (static_cast<uint32_t>(r.m_length) > r.m_startTagLength)
            return false;
        written += SetTextAt(w.pos, w.text, flags) ? 1 : 0;
        return true;
    });

    struct CPlaced
    {
        int32_t pos;
        int32_t contentStart;
        int32_t contentEnd;
        QString escaped;
    };
    std::vector<CPlaced> placed;
    placed.reserve(last.size());
    for (const CXmlTextWrite& w : last) {
        const CXmlElementRecord& r = Rec(w.pos);
        const int32_t contentStart = r.m_start + static_cast<int32_t>(r.m_startTagLength);
        const int32_t contentEnd = r.m_start + r.m_length - static_cast<int32_t>(r.m_endTagLength);
        placed.push_back({w.pos, contentStart, contentEnd, EncodeEntities(w.text, flags & XADD_ENCODE_QUOTES)});
    }
    std::sort(placed.begin(), placed.end(),
              [](const CPlaced& a, const CPlaced& b) { return a.contentStart < b.contentStart; });

    const int32_t textLength = static_cast<int32_t>(m_docText.size());
    bool ordered = true;
    bool sameLength = true;
    int64_t newLength = textLength;
    for (size_t i = 0; i < placed.size(); ++i) {
        const CPlaced& p = placed[i];
        ordered = ordered && p.contentStart <= p.contentEnd && p.contentEnd <= textLength
            && (i == 0 ? p.contentStart >= 0 : p.contentStart >= placed[i - 1].contentEnd);
        // For example, writing "34" over "12" changes no offsets, so the in-place path leaves the
        // index as it is.
        sameLength = sameLength && p.escaped.size() == p.contentEnd - p.contentStart;
        newLength += p.escaped.size() - (p.contentEnd - p.contentStart);
    }
    // A few writes cost less alone than a pass over the whole text and index; and an index whose
    // contents overlap cannot be rewritten in one pass. Each write then goes alone, as SetText
    // would make it.
    constexpr size_t kFewWrites = 4;
    if (!ordered || (!sameLength && placed.size() < kFewWrites)) {
        for (const CXmlTextWrite& w : last)
            written += SetTextAt(w.pos, w.text, flags) ? 1 : 0;
        return written;
    }
    // Neither batch path can refuse a write, so every placed write counts before it is made.
    written += static_cast<int32_t>(placed.size());
    if (sameLength) {
        for (const CPlaced& p : placed)
            m_docText.replace(p.contentStart, p.escaped.size(), p.escaped);
        return written;
    }

    // Copies the text around the new contents in one pass, then moves each record by the growth of
    // the leaves before it and inside it.
    QString text;
    text.reserve(static_cast<qsizetype>(newLength));
    std::vector<int32_t> growth(static_cast<size_t>(m_nextFreeRecord), 0);
    int32_t copied = 0;
    for (const CPlaced& p : placed) {
        text.append(QStringView(m_docText).mid(copied, p.contentStart - copied));
        text.append(p.escaped);
        copied = p.contentEnd;
        growth[static_cast<size_t>(p.pos)] = static_cast<int32_t>(p.escaped.size()) - (p.contentEnd - p.contentStart);
    }
    text.append(QStringView(m_docText).mid(copied));
    m_docText = std::move(text);
    ShiftForGrownLeaves(growth);
    return written;
}

bool CIndexedXml::SetContentMarkup(CXmlTextRef markup) { return DoSetContentMarkup(markup); }

// Frees every child, telling listeners of each, then replaces the whole content with the markup's
// text, unchanged and with no trimming. The text is written even when the fragment is ill-formed;
// only the result is false.
bool CIndexedXml::DoSetContentMarkup(CXmlTextRef markup)
{
    m_resultText.clear();
    const int32_t current = m_currentPos;
    if (!IsElement(current))
        return false;

    for (int32_t c = Rec(current).m_firstChild; c != 0;) {
        const int32_t next = Rec(c).m_nextSibling;
        NotifyUnlinking(c);
        FreeSubtree(c);
        c = next;
    }
    Rec(current).m_firstChild = 0;

    const CFragment fragment = IndexFragment(markup);
    const int32_t first = fragment.first;
    const bool result = !fragment.illFormed;

    QString text = CopyUnits(fragment.chars, TextLength(fragment.chars));
    int32_t reference = 0;
    int32_t offset = 0;
    const int32_t replaced =
        InsertMarkupText(current, reference, XADD_REPLACE_CONTENT | XADD_NO_LINE_BREAK, text, offset);
    const int32_t delta = static_cast<int32_t>(text.size()) - replaced;
    PlaceFragment(fragment, offset);
    Rec(current).m_firstChild = first;
    // The fragment's top records still name the freed temp record as their parent.
    for (int32_t c = first; c != 0; c = Rec(c).m_nextSibling)
        Rec(c).m_parent = current;

    ShiftOffsets(current, delta, true);
    Rec(current).m_length += delta;
    SetCursor(m_parentPos, current, 0);
    NotifyLinked(current, first, first != 0 ? Rec(first).m_prevSibling : 0);
    return result;
}

bool CIndexedXml::DeleteElement()
{
    if (!IsElement(m_currentPos))
        return false;
    const int32_t previous = DeleteElementAt(m_currentPos);
    // The cursor moves to the previous sibling, or to 0 when the deleted element was first, so the
    // next NextElement finds the element that followed.
    SetCursor(m_parentPos, previous, 0);
    return true;
}

int32_t CIndexedXml::DeleteElementAt(int32_t pos)
{
    // Listeners are told while the record is still linked. The offsets are shifted before
    // unlinking, because ShiftOffsets walks the record's sibling and parent links.
    NotifyUnlinking(pos);
    const int32_t start = Rec(pos).m_start;
    const int32_t extent = MarkupEnd(pos) - start;
    ReplaceText(start, extent, QString());
    ShiftOffsets(pos, -extent, true);
    return UnlinkRecord(pos);
}

// ---------------------------------------------------------------------------------------------
// Self-checks

bool CIndexedXml::CheckStructure() const
{
    if (m_capacity == 0)
        return false;
    const int32_t textLength = static_cast<int32_t>(m_docText.size());
    const CXmlElementRecord& doc = Rec(0);
    if (doc.m_start != 0 || doc.m_length != textLength || doc.m_startTagLength != 0)
        return false;
    const char16_t* t = reinterpret_cast<const char16_t*>(m_docText.utf16());
    int32_t visited = 0;
    std::vector<int32_t> pending{0};
    while (!pending.empty()) {
        const int32_t pos = pending.back();
        pending.pop_back();
        const CXmlElementRecord& r = Rec(pos);
        const int64_t contentStart = static_cast<int64_t>(r.m_start) + r.m_startTagLength;
        const int64_t contentEnd = static_cast<int64_t>(r.m_start) + r.m_length - r.m_endTagLength;
        if (pos != 0) {
            if (r.m_start < 0 || r.m_startTagLength == 0 || static_cast<int64_t>(r.m_start) + r.m_length > textLength
                || contentStart > contentEnd || t[r.m_start] != u'<' || t[contentStart - 1] != u'>')
                return false;
            if (r.m_endTagLength != 0 && (t[contentEnd] != u'<' || t[contentEnd + 1] != u'/'))
                return false;
            if ((r.m_flags & XREC_UNENDED) && (r.m_endTagLength != 0 || r.m_firstChild != 0))
                return false;
        }
        const int32_t first = r.m_firstChild;
        if (first == 0)
            continue;
        if (!(Rec(first).m_flags & XREC_FIRST_CHILD))
            return false;
        int64_t previousEnd = contentStart;
        int32_t previous = 0;
        for (int32_t c = first; c != 0; c = Rec(c).m_nextSibling) {
            // At most m_nextFreeRecord - 1 records can be children, so a longer walk means a
            // cycle.
            if (c < 0 || c >= m_nextFreeRecord || ++visited >= m_nextFreeRecord)
                return false;
            const CXmlElementRecord& child = Rec(c);
            if (child.m_parent != pos || (child.m_flags & XREC_FREED)
                || ((child.m_flags & XREC_FIRST_CHILD) != 0) != (c == first)
                || (c != first && child.m_prevSibling != previous) || child.m_start < previousEnd
                || static_cast<int64_t>(child.m_start) + child.m_length > contentEnd)
                return false;
            previousEnd = static_cast<int64_t>(child.m_start) + child.m_length;
            previous = c;
            pending.push_back(c);
        }
        if (Rec(first).m_prevSibling != previous)
            return false;
    }
    return true;
}

// Walks both trees in step from the document: false as soon as same is false for a pair of
// records or two records have different numbers of children.
template <typename Same> bool CIndexedXml::SameTreeAs(const CIndexedXml& other, Same same) const
{
    std::vector<std::pair<int32_t, int32_t>> pending{{0, 0}};
    size_t visited = 0;
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (!same(a, b))
            return false;
        int32_t ca = Rec(a).m_firstChild;
        int32_t cb = other.Rec(b).m_firstChild;
        while (ca != 0 && cb != 0) {
            if (++visited > static_cast<size_t>(m_nextFreeRecord))
                return false;
            pending.emplace_back(ca, cb);
            ca = Rec(ca).m_nextSibling;
            cb = other.Rec(cb).m_nextSibling;
        }
        if (ca != cb)
            return false;
    }
    return true;
}

bool CIndexedXml::SameElementsAs(const CIndexedXml& other) const
{
    if (m_capacity == 0 || other.m_capacity == 0)
        return false;
    return SameTreeAs(other, [&](int32_t a, int32_t b) {
        // The document record matches any other record; elements must agree in tag and text.
        return a == 0 || (GetTagAt(a) == other.GetTagAt(b) && GetTextAt(a) == other.GetTextAt(b));
    });
}

bool CIndexedXml::SameIndexAs(const CIndexedXml& other) const
{
    if (m_capacity == 0 || other.m_capacity == 0 || m_docText != other.m_docText)
        return false;
    // Only the head and unended marks are compared; the other record flags are left out.
    constexpr uint32_t kCompared = XREC_FIRST_CHILD | XREC_UNENDED;
    return SameTreeAs(other, [&](int32_t a, int32_t b) {
        const CXmlElementRecord& ra = Rec(a);
        const CXmlElementRecord& rb = other.Rec(b);
        return ra.m_start == rb.m_start && ra.m_length == rb.m_length && ra.m_startTagLength == rb.m_startTagLength
            && ra.m_endTagLength == rb.m_endTagLength && (ra.m_flags & kCompared) == (rb.m_flags & kCompared);
    });
}
