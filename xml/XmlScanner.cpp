// Scanner, tolerant indexer and result log of the XML engine.
//
// The scanner and the indexer are one pass over the text: no token copies content, names on
// the stack of open elements are views into the text (it does not change while indexing), and
// the only strings built are log entries for markup errors.
#include "xml/IndexedXml.h"
#include "xml/XmlChars.h"

#include "platform/TextUtil.h"

#include <QHashSeed>

#include <algorithm>
#include <unordered_map>

using namespace xmlchars;

namespace {

// The log caps itself so that a text full of errors cannot make it grow without end.
constexpr int kLogCap = 1000;

// Open elements an end tag searches one by one before it asks the counts of open names.
constexpr size_t kDirectSearch = 16;

void AddSyntaxError(CXmlToken& token, const char* name)
{
    CIndexedXml::LogResult(token.errorText, name, nullptr, 0, token.start, -1);
}

void AddUnterminated(CXmlToken& token, const char16_t* type)
{
    CIndexedXml::LogResult(token.errorText, "unterminated_tag_syntax", CXmlTextRef(type), XLOG_TYPE, token.start, -1);
}

// The marked name of the scanner equals the name of the given length, with the same rule as
// TokenEquals: the given name may go on after the marked length only with a name terminator.
bool MarkedNameEquals(const CXmlScanner& scanner, const char16_t* name, int32_t length)
{
    const int32_t marked = scanner.m_markedEnd - scanner.m_mark + 1;
    if (marked > length)
        return false;
    if (CXmlScanner::CompareChars(scanner.m_text + scanner.m_mark, name, marked,
                                  (scanner.m_flags & XDOC_IGNORE_CASE) != 0)
        != 0)
        return false;
    return marked == length || EndsGivenName(name[marked]);
}

// How many open elements an end tag of each name would match, so that an end tag matching
// none of them is known at once instead of by a search through every open element. Counting
// starts only when a search first goes deep: most documents never need it.
// MarkedNameEquals lets an end tag match its element's name or any part of it that stops
// before a unit ending a given name, so each such part of an open name is counted. The parts
// are kept as seeded 64-bit hashes built up unit by unit; a collision only costs a search,
// which still decides. Under ignore-case, ASCII letters fold up to the first unit beyond ASCII.
class COpenNameCounts
{
public:
    explicit COpenNameCounts(bool ignoreCase) : m_ignoreCase(ignoreCase), m_seed(QHashSeed::globalSeed() | 1) {}

    bool IsCounting() const { return m_counting; }
    void StartCounting() { m_counting = true; }
    void Add(const char16_t* name, int32_t length)
    {
        if (m_counting)
            ForEachPart(name, length, 1);
    }
    void Remove(const char16_t* name, int32_t length)
    {
        if (m_counting)
            ForEachPart(name, length, -1);
    }
    bool Contains(const char16_t* name, int32_t length) const
    {
        uint64_t hash = m_seed;
        bool folding = m_ignoreCase;
        for (int32_t i = 0; i < length; ++i)
            hash = Step(hash, name[i], folding);
        const auto found = m_counts.find(hash);
        return found != m_counts.end() && found->second > 0;
    }

private:
    static uint64_t Step(uint64_t hash, char16_t c, bool& folding)
    {
        if (c >= 128)
            folding = false;
        else if (folding && c >= u'a' && c <= u'z')
            c = char16_t(c - 32);
        hash = (hash ^ c) * 0x9E3779B97F4A7C15ULL;
        return hash ^ (hash >> 29);
    }
    void ForEachPart(const char16_t* name, int32_t length, int32_t delta)
    {
        uint64_t hash = m_seed;
        bool folding = m_ignoreCase;
        for (int32_t i = 0; i < length; ++i) {
            if (EndsGivenName(name[i]))
                m_counts[hash] += delta;
            hash = Step(hash, name[i], folding);
        }
        m_counts[hash] += delta;
    }

    bool m_counting = false;
    bool m_ignoreCase;
    uint64_t m_seed;
    std::unordered_map<uint64_t, int32_t> m_counts;
};

} // namespace

CXmlScanner::CXmlScanner(const char16_t* text, uint32_t flags) : m_text(text), m_flags(flags)
{
    static const char16_t empty = 0;
    if (m_text == nullptr)
        m_text = &empty;
}

int CXmlScanner::CompareChars(const char16_t* a, const char16_t* b, int n, bool ignoreCase)
{
    bool folding = ignoreCase;
    for (int i = 0; i < n; ++i) {
        char16_t ca = a[i];
        char16_t cb = b[i];
        if (ca == cb) {
            if (ca >= 128)
                folding = false;
            continue;
        }
        if (folding) {
            if (ca >= u'a' && ca <= u'z')
                ca = static_cast<char16_t>(ca - 32);
            if (cb >= u'a' && cb <= u'z')
                cb = static_cast<char16_t>(cb - 32);
            if (ca == cb)
                continue;
        }
        return static_cast<int>(ca) - static_cast<int>(cb);
    }
    return 0;
}

bool CXmlScanner::TokenEquals(const char16_t* name) const
{
    if (name == nullptr)
        return false;
    const int32_t marked = m_markedEnd - m_mark + 1;
    for (int32_t i = 0; i < marked; ++i) {
        if (name[i] == 0)
            return false;
    }
    if (CompareChars(m_text + m_mark, name, marked, (m_flags & XDOC_IGNORE_CASE) != 0) != 0)
        return false;
    return EndsGivenName(name[marked]);
}

QString CXmlScanner::GetToken() const
{
    const int32_t length = m_markedEnd - m_mark + 1;
    if (length <= 0)
        return QString();
    return CopyUnits(m_text + m_mark, length);
}

bool CXmlScanner::SkipWhitespace()
{
    while (IsBlank(m_text[m_cursor]))
        ++m_cursor;
    m_mark = m_cursor;
    m_markedEnd = m_cursor - 1;
    return m_text[m_cursor] != 0;
}

// Marks the value of the named attribute; the cursor stays where it was, so that several
// attributes of one tag can be looked up in turn.
bool CXmlScanner::FindAttribute(const char16_t* name)
{
    const char16_t* t = m_text;
    int32_t p = m_cursor;
    // Pass over the tag's own name.
    while (!EndsTagName(t[p]))
        ++p;
    for (;;) {
        while (IsBlank(t[p]))
            ++p;
        const char16_t c = t[p];
        if (c == 0 || c == u'/' || c == u'>' || c == u'?')
            return false;
        // Attribute name.
        const int32_t nameStart = p;
        while (t[p] != 0 && !IsBlank(t[p]) && t[p] != u'=' && t[p] != u'/' && t[p] != u'>' && t[p] != u'?')
            ++p;
        const int32_t nameEnd = p;
        while (IsBlank(t[p]))
            ++p;
        if (t[p] != u'=') {
            if (p == nameStart)
                ++p; // a stray unit: step over it so the search goes on
            continue;
        }
        ++p;
        while (IsBlank(t[p]))
            ++p;
        int32_t valueStart = p;
        int32_t valueEnd = p;
        const char16_t quote = t[p];
        if (quote == u'"' || quote == u'\'') {
            valueStart = ++p;
            while (t[p] != 0 && t[p] != quote)
                ++p;
            valueEnd = p;
            if (t[p] == quote)
                ++p;
        } else {
            while (t[p] != 0 && !IsBlank(t[p]) && t[p] != u'>')
                ++p;
            valueEnd = p;
        }
        m_mark = nameStart;
        m_markedEnd = nameEnd - 1;
        const bool found = TokenEquals(name);
        if (found) {
            m_mark = valueStart;
            m_markedEnd = valueEnd - 1;
            return true;
        }
        m_mark = 0;
        m_markedEnd = -1;
    }
}

int32_t CXmlScanner::NextToken(CXmlToken& token)
{
    const char16_t* t = m_text;
    const int32_t start = m_cursor;
    int32_t p = start;
    int32_t type = XTOKEN_END_OF_TEXT;
    token.flags = 0;
    token.start = start;
    if (!token.errorText.isEmpty())
        token.errorText.clear();

    char16_t c = t[p];
    if (c == 0) {
        token.type = XTOKEN_END_OF_TEXT;
        token.length = 0;
        return token.type;
    }

    if (c != u'<') {
        // Text: the unit it begins with never ends it; a '>' ends it and belongs to it.
        ++p;
        if (IsBlank(c)) {
            // Blanks alone before a '<' or the end are whitespace; otherwise they begin the
            // text, so a '>' right after them already ends it.
            while (IsBlank(t[p]))
                ++p;
            if (t[p] == u'<' || t[p] == 0) {
                type = XNODE_WHITESPACE;
                goto done;
            }
        }
        for (;;) {
            c = t[p];
            if (c == 0 || c == u'<')
                break;
            ++p;
            if (c == u'>')
                break;
        }
        type = XNODE_TEXT;
        goto done;
    }

    // A tag.
    c = t[p + 1];
    if (IsNameStart(c)) {
        p += 1;
        m_mark = p;
        while (!EndsTagName(t[p]))
            ++p;
        m_markedEnd = p - 1;
        CStartTagReader reader;
        for (;;) {
            c = t[p];
            if (c == 0) {
                AddUnterminated(token, u"start_tag");
                type = XTOKEN_SYNTAX_ERROR;
                goto done;
            }
            ++p;
            if (reader.Ends(c)) {
                if (reader.EndedEmpty())
                    token.flags |= XTOKEN_EMPTY_ELEMENT;
                type = XNODE_ELEMENT;
                goto done;
            }
        }
    }

    if (c == u'/') {
        p += 2;
        m_mark = p;
        while (!EndsTagName(t[p]))
            ++p;
        m_markedEnd = p - 1;
        while (t[p] != 0 && t[p] != u'>')
            ++p;
        if (t[p] == 0) {
            AddUnterminated(token, u"end_tag");
            type = XTOKEN_SYNTAX_ERROR;
            goto done;
        }
        ++p;
        type = XTOKEN_END_TAG;
        goto done;
    }

    if (c == u'?') {
        p += 2;
        m_mark = p;
        while (!EndsTagName(t[p]))
            ++p;
        m_markedEnd = p - 1;
        for (;;) {
            c = t[p];
            if (c == 0) {
                AddUnterminated(token, u"processing_instruction");
                type = XTOKEN_SYNTAX_ERROR;
                goto done;
            }
            ++p;
            if (c == u'>' && t[p - 2] == u'?') {
                type = XNODE_PI;
                goto done;
            }
        }
    }

    if (c == u'!') {
        const char16_t c2 = t[p + 2];
        const char16_t c3 = c2 == 0 ? char16_t(0) : t[p + 3];
        if (c2 == u'-' && c3 == u'-') {
            // "<!-->" is complete: the opening dashes count for the closing sequence.
            p += 4;
            for (;;) {
                c = t[p];
                if (c == 0) {
                    AddUnterminated(token, u"comment");
                    type = XTOKEN_SYNTAX_ERROR;
                    goto done;
                }
                ++p;
                if (c == u'>' && t[p - 2] == u'-' && t[p - 3] == u'-') {
                    type = XNODE_COMMENT;
                    goto done;
                }
            }
        }
        if (c2 == u'[' && c3 == u'C') {
            p += 4;
            for (;;) {
                c = t[p];
                if (c == 0) {
                    AddUnterminated(token, u"cdata_section");
                    type = XTOKEN_SYNTAX_ERROR;
                    goto done;
                }
                ++p;
                if (c == u'>' && t[p - 2] == u']' && t[p - 3] == u']') {
                    type = XNODE_CDATA;
                    goto done;
                }
            }
        }
        if (c2 == u'D') {
            // Only skipped as one token: nothing declared in it is ever read.
            p += 3;
            for (;;) {
                c = t[p];
                if (c == 0) {
                    AddUnterminated(token, u"document_type");
                    type = XTOKEN_SYNTAX_ERROR;
                    goto done;
                }
                if (c == u'>') {
                    ++p;
                    type = XNODE_DOCTYPE;
                    goto done;
                }
                if (c != u'<') {
                    ++p;
                    continue;
                }
                const char16_t n1 = t[p + 1];
                if (n1 == u'!') {
                    const char16_t n2 = t[p + 2];
                    if (n2 == u'A' || n2 == u'E' || n2 == u'N') {
                        // Markup declaration: quotes may hold '>'.
                        p += 3;
                        char16_t open = 0;
                        while (t[p] != 0 && (open != 0 || t[p] != u'>')) {
                            if (open == 0 && (t[p] == u'"' || t[p] == u'\''))
                                open = t[p];
                            else if (t[p] == open)
                                open = 0;
                            ++p;
                        }
                        if (t[p] != 0)
                            ++p;
                        continue;
                    }
                    if (n2 == u'-' && t[p + 3] == u'-') {
                        p += 4;
                        while (t[p] != 0 && !(t[p] == u'>' && t[p - 1] == u'-' && t[p - 2] == u'-'))
                            ++p;
                        if (t[p] != 0)
                            ++p;
                        continue;
                    }
                    if (n2 == 0) {
                        p += 2;
                        AddUnterminated(token, u"document_type");
                        type = XTOKEN_SYNTAX_ERROR;
                        goto done;
                    }
                    AddSyntaxError(token, "doctype_tag_syntax");
                    p += 2;
                    goto error_tail;
                }
                if (n1 == u'?') {
                    p += 2;
                    while (t[p] != 0 && !(t[p] == u'>' && t[p - 1] == u'?'))
                        ++p;
                    if (t[p] != 0)
                        ++p;
                    continue;
                }
                // Any other nested tag runs to its own '>'.
                ++p;
                while (t[p] != 0 && t[p] != u'>')
                    ++p;
                if (t[p] != 0)
                    ++p;
            }
        }
        if (c2 == 0) {
            p += 2;
            AddUnterminated(token, u"tag");
            type = XTOKEN_SYNTAX_ERROR;
            goto done;
        }
        if (c2 == u'-') {
            AddSyntaxError(token, "comment_tag_syntax");
            p += 3;
        } else if (c2 == u'[') {
            AddSyntaxError(token, "cdata_section_syntax");
            p += 3;
        } else {
            AddSyntaxError(token, "exclamation_tag_syntax");
            p += 2;
        }
        goto error_tail;
    }

    if (c == 0) {
        p += 1;
        AddUnterminated(token, u"tag");
        type = XTOKEN_SYNTAX_ERROR;
        goto done;
    }
    AddSyntaxError(token, "first_tag_syntax");
    p += 1;

error_tail:
    // An error token runs to the next '>' (included) or up to the next '<'.
    for (;;) {
        c = t[p];
        if (c == 0) {
            AddUnterminated(token, u"tag");
            break;
        }
        if (c == u'<')
            break;
        ++p;
        if (c == u'>')
            break;
    }
    type = XTOKEN_SYNTAX_ERROR;

done:
    m_cursor = p;
    token.type = type;
    token.length = p - start;
    return type;
}

std::optional<QString> ReadLogAttribute(const QString& log, const char16_t* entry, const char16_t* attribute)
{
    CXmlScanner scanner(reinterpret_cast<const char16_t*>(log.utf16()), 0);
    CXmlToken token;
    for (;;) {
        const int32_t type = scanner.NextToken(token);
        if (type == XTOKEN_END_OF_TEXT || type == XTOKEN_SYNTAX_ERROR)
            return std::nullopt;
        if (type != XNODE_ELEMENT || !scanner.TokenEquals(entry))
            continue;
        scanner.m_cursor = scanner.m_mark;
        if (!scanner.FindAttribute(attribute))
            return QString();
        const QString value = scanner.GetToken();
        return DecodeEntities(reinterpret_cast<const char16_t*>(value.utf16()), int32_t(value.size()));
    }
}

int64_t LineAt(QStringView text, qsizetype offset)
{
    const QStringView before = text.first(std::clamp<qsizetype>(offset, 0, text.size()));
    int64_t line = 1;
    for (qsizetype k = 0; k < before.size(); ++k)
        if (before[k] == u'\n' || (before[k] == u'\r' && (k + 1 == text.size() || text[k + 1] != u'\n')))
            ++line;
    return line;
}

void CIndexedXml::LogResult(QString& log, const char* name, CXmlTextRef text, uint32_t flags, int32_t number,
                            int32_t number2)
{
    if (log.size() >= kLogCap)
        return;

    struct Attribute
    {
        QLatin1StringView name;
        QString value;
    };
    Attribute attributes[3];
    int count = 0;
    if (!text.IsNull()) {
        QLatin1StringView attrName = (flags & XLOG_TYPE) ? QLatin1StringView("type")
            : (flags & XLOG_ENCODING)                    ? QLatin1StringView("encoding")
            : (flags & XLOG_MSG)                         ? QLatin1StringView("msg")
                                                         : QLatin1StringView("tagname");
        attributes[count++] = {attrName, EncodeEntities(text, XADD_ENCODE_QUOTES)};
    }
    if (flags & (XLOG_N | XLOG_COUNT | XLOG_LENGTH)) {
        QLatin1StringView attrName = (flags & XLOG_N) ? QLatin1StringView("n")
            : (flags & XLOG_COUNT)                    ? QLatin1StringView("count")
                                                      : QLatin1StringView("length");
        attributes[count++] = {attrName, FormatInt(number)};
    } else if (number != -1)
        attributes[count++] = {QLatin1StringView("offset"), FormatInt(number)};
    if (number2 != -1)
        attributes[count++] = {QLatin1StringView("offset2"), FormatInt(number2)};

    const QString entryName = QString::fromLatin1(name);
    if (!(flags & XLOG_UPDATE)) {
        log += u'<';
        log += entryName;
        for (int i = 0; i < count; ++i) {
            log += u' ';
            log += attributes[i].name;
            log += u"=\"";
            log += attributes[i].value;
            log += u'"';
        }
        log += u"/>";
        return;
    }

    // Update the first entry of that name: replace values it has, add the others.
    const QString opening = u'<' + entryName;
    qsizetype entry = 0;
    for (;;) {
        entry = log.indexOf(opening, entry);
        if (entry < 0)
            return;
        const qsizetype after = entry + opening.size();
        if (after < log.size() && (log[after] == u' ' || log[after] == u'/'))
            break;
        entry = after;
    }
    for (int i = 0; i < count; ++i) {
        const qsizetype entryEnd = log.indexOf(u"/>", entry);
        if (entryEnd < 0)
            return;
        const QString key = u' ' + QString(attributes[i].name) + QStringLiteral("=\"");
        const qsizetype at = log.indexOf(key, entry);
        if (at >= 0 && at < entryEnd) {
            const qsizetype valueStart = at + key.size();
            const qsizetype valueEnd = log.indexOf(u'"', valueStart);
            log.replace(valueStart, valueEnd - valueStart, attributes[i].value);
        } else {
            log.insert(entryEnd, key + attributes[i].value + u'"');
        }
    }
}

int32_t CIndexedXml::IndexMarkup(int32_t parent, CXmlScanner& scanner)
{
    // One open element: its record and its name as a view into the scanned text.
    struct OpenElement
    {
        int32_t record;
        int32_t nameStart;
        int32_t nameLength;
    };
    std::vector<OpenElement> open;
    open.reserve(8);
    COpenNameCounts openNames((scanner.m_flags & XDOC_IGNORE_CASE) != 0);

    const char16_t* text = scanner.m_text;
    int32_t cur = parent;
    int32_t first = 0;
    scanner.m_cursor = 0;
    CXmlToken token;

    // Closes open[from..] as unended, innermost first. Their children become following
    // siblings; done for the whole run at once so that nested unended elements cost one move
    // per element, not one per level.
    auto closeUnended = [&](size_t from, int32_t endOffset) {
        Rec(parent).m_flags |= XREC_ILL_FORMED;
        for (size_t i = open.size(); i-- > from;) {
            const OpenElement& u = open[i];
            CXmlElementRecord& r = Rec(u.record);
            r.m_endTagLength = 0;
            r.m_length = static_cast<int32_t>(r.m_startTagLength);
            r.m_flags |= XREC_UNENDED;
            if (m_resultText.size() < kLogCap)
                LogResult(m_resultText, "unended_start_tag", CopyUnits(text + u.nameStart, u.nameLength), 0, r.m_start,
                          endOffset);
        }
        const int32_t home = from == 0 ? parent : open[from - 1].record;
        int32_t last = open[from].record; // home's last child so far
        for (size_t i = from; i < open.size(); ++i) {
            const int32_t u = open[i].record;
            const int32_t child = Rec(u).m_firstChild;
            if (child == 0)
                continue;
            Rec(u).m_firstChild = 0;
            Rec(u).m_nextSibling = child;
            Rec(child).m_prevSibling = u;
            Rec(child).m_flags &= ~XREC_FIRST_CHILD;
            for (int32_t c = child; c != 0; c = Rec(c).m_nextSibling) {
                Rec(c).m_parent = home;
                last = c;
            }
        }
        Rec(Rec(home).m_firstChild).m_prevSibling = last;
        for (size_t i = from; i < open.size(); ++i)
            openNames.Remove(text + open[i].nameStart, open[i].nameLength);
        open.resize(from);
        cur = home;
    };

    for (;;) {
        const int32_t type = scanner.NextToken(token);
        if (type == XTOKEN_END_OF_TEXT)
            break;
        switch (type) {
        case XNODE_ELEMENT: {
            const int32_t c = AllocRecord();
            if (first == 0)
                first = c;
            CXmlElementRecord& r = Rec(c);
            r.m_parent = cur;
            r.m_nextSibling = 0;
            r.m_firstChild = 0;
            r.m_start = token.start;
            r.m_startTagLength = static_cast<uint32_t>(token.length);
            const int32_t firstChild = Rec(cur).m_firstChild;
            if (firstChild != 0) {
                const int32_t oldLast = Rec(firstChild).m_prevSibling;
                Rec(oldLast).m_nextSibling = c;
                r.m_prevSibling = oldLast;
                r.m_flags = 0;
                Rec(firstChild).m_prevSibling = c;
            } else {
                Rec(cur).m_firstChild = c;
                r.m_prevSibling = c;
                r.m_flags = XREC_FIRST_CHILD;
            }
            r.m_length = token.length;
            r.m_endTagLength = 0;
            if (!(token.flags & XTOKEN_EMPTY_ELEMENT)) {
                // Until its end tag is found, an open element is as long as its start tag.
                open.push_back({c, scanner.m_mark, scanner.m_markedEnd - scanner.m_mark + 1});
                openNames.Add(text + open.back().nameStart, open.back().nameLength);
                cur = c;
            }
            break;
        }
        case XTOKEN_END_TAG: {
            // The innermost few open elements are searched directly, as an end tag mostly
            // closes the innermost one; past them the counts tell at once whether any matches.
            const char16_t* endName = text + scanner.m_mark;
            const int32_t endLength = scanner.m_markedEnd - scanner.m_mark + 1;
            size_t i = open.size();
            for (size_t looked = 1;
                 i > 0 && !MarkedNameEquals(scanner, text + open[i - 1].nameStart, open[i - 1].nameLength);
                 --i, ++looked) {
                if (looked != kDirectSearch)
                    continue;
                if (!openNames.IsCounting()) {
                    openNames.StartCounting();
                    for (const OpenElement& o : open)
                        openNames.Add(text + o.nameStart, o.nameLength);
                }
                if (!openNames.Contains(endName, endLength)) {
                    i = 0;
                    break;
                }
            }
            if (i == 0) {
                Rec(parent).m_flags |= XREC_ILL_FORMED;
                if (m_resultText.size() < kLogCap)
                    LogResult(m_resultText, "lone_end_tag", scanner.GetToken(), 0, token.start, -1);
                break;
            }
            const int32_t e = open[i - 1].record;
            CXmlElementRecord& r = Rec(e);
            r.m_length = token.start + token.length - r.m_start;
            r.m_endTagLength = static_cast<uint32_t>(token.length);
            if (i < open.size())
                closeUnended(i, token.start + 1);
            openNames.Remove(text + open.back().nameStart, open.back().nameLength);
            open.pop_back();
            cur = Rec(e).m_parent;
            break;
        }
        case XTOKEN_SYNTAX_ERROR:
            Rec(parent).m_flags |= XREC_ILL_FORMED;
            if (m_resultText.size() < kLogCap)
                m_resultText += token.errorText;
            break;
        default: break;
        }
    }
    if (!open.empty())
        closeUnended(0, static_cast<int32_t>(m_docText.size()));
    return first;
}

bool CIndexedXml::BuildIndex()
{
    SetCursor(0, 0, 0);
    m_nextFreeRecord = 1;
    ReserveRecords(static_cast<int32_t>(m_docText.size() / 64 + 8));
    Rec(0) = CXmlElementRecord{};
    if (!m_docText.isEmpty()) {
        CXmlScanner scanner(reinterpret_cast<const char16_t*>(m_docText.utf16()), m_flags);
        const int32_t first = IndexMarkup(0, scanner);
        Rec(0).m_length = static_cast<int32_t>(m_docText.size());
        if (first == 0)
            LogResult(m_resultText, "no_root_element", nullptr, 0, -1, -1);
        else {
            Rec(0).m_firstChild = first;
            if (Rec(first).m_nextSibling != 0)
                LogResult(m_resultText, "root_has_sibling", nullptr, 0, -1, -1);
        }
    }
    SetCursor(0, 0, 0);
    NotifyReset();
    return CheckWellFormed();
}

bool CIndexedXml::CheckWellFormed() const
{
    if (m_capacity == 0)
        return false;
    const CXmlElementRecord& doc = Rec(0);
    if (doc.m_flags & XREC_ILL_FORMED)
        return false;
    return doc.m_firstChild != 0 && Rec(doc.m_firstChild).m_nextSibling == 0;
}
