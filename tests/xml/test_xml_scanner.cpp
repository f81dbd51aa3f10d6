// The markup scanner, the tolerant indexer and the result log.
#include <gtest/gtest.h>

#include <vector>

#include "IndexCheck.h"
#include "xml/IndexedXml.h"

namespace {

// Plain copy of the CXmlToken fields the tests compare. The defaulted == compares all four fields,
// so a case fails on any difference in kind, span or the empty-element flag.
struct Token
{
    // type holds a node kind or an XTOKEN_ value. start and length count UTF-16 units from the
    // start of the text, so in "<a>t</a>" the text token is {3, 1}.
    int32_t type, start, length;
    // True when the token carried XTOKEN_EMPTY_ELEMENT, as for "<a/>".
    bool empty;
    bool operator==(const Token&) const = default;
};

// gtest finds this overload through argument-dependent lookup, so failing comparisons print tokens
// as {type, start, length} with ", empty" added for empty elements.
void PrintTo(const Token& t, std::ostream* os)
{
    *os << "{" << t.type << ", " << t.start << ", " << t.length << (t.empty ? ", empty}" : "}");
}

// Scans the whole text with no scanner flags and collects every token. The end-of-text token is
// not collected, so an empty text gives an empty vector.
std::vector<Token> Tokens(const char16_t* text)
{
    CXmlScanner scanner(text, 0);
    CXmlToken token;
    std::vector<Token> tokens;
    while (scanner.NextToken(token) != XTOKEN_END_OF_TEXT)
        tokens.push_back({token.type, token.start, token.length, (token.flags & XTOKEN_EMPTY_ELEMENT) != 0});
    return tokens;
}

} // namespace

TEST(XmlScanner, CutsMarkupIntoTokens)
{
    const int32_t E = XNODE_ELEMENT, T = XNODE_TEXT, W = XNODE_WHITESPACE, X = XTOKEN_SYNTAX_ERROR;
    // Each case pairs a text with the tokens the scanner must cut from it. Leading blanks run into
    // a following text ("  x<a/>" is one text of 3 units). A stray '>' ends the text that holds
    // it, so "a>b>c" splits into "a>", "b>" and "c". Quoted values hide '/>' and '>', and a
    // document type token spans its whole internal subset, 49 units in the DOCTYPE case. After a
    // bad '<', as in "<<a/>", the error token is 1 unit long and scanning resumes at the next '<'.
    struct Case
    {
        const char16_t* text;
        std::vector<Token> tokens;
    } cases[] = {
        {u"<a>t</a>", {{E, 0, 3, false}, {T, 3, 1, false}, {XTOKEN_END_TAG, 4, 4, false}}},
        {u" \r\n<a/>", {{W, 0, 3, false}, {E, 3, 4, true}}},
        {u"  x<a/>", {{T, 0, 3, false}, {E, 3, 4, true}}},
        {u"a>b>c", {{T, 0, 2, false}, {T, 2, 2, false}, {T, 4, 1, false}}},
        {u">x", {{T, 0, 2, false}}},
        // Blanks that begin a text are its first units: a '>' right behind them ends it.
        {u"  >x", {{T, 0, 3, false}, {T, 3, 1, false}}},
        {u" a>b", {{T, 0, 3, false}, {T, 3, 1, false}}},
        // A '/' behind an unquoted value belongs to the value: the element stays open.
        {u"<a x=1/>", {{E, 0, 8, false}}},
        {u"<a x='1'/>", {{E, 0, 10, true}}},
        {u"<a x = \"/>\" />", {{E, 0, 14, true}}},
        {u"<a x=/>", {{E, 0, 7, false}}},
        {u"<a 'q/>", {{E, 0, 7, true}}},
        {u"<!-->", {{XNODE_COMMENT, 0, 5, false}}},
        {u"<!-- a > b -->", {{XNODE_COMMENT, 0, 14, false}}},
        {u"<![CDATA[ <a> ]]>", {{XNODE_CDATA, 0, 17, false}}},
        {u"<?xml version='1.0'?>", {{XNODE_PI, 0, 21, false}}},
        {u"<!DOCTYPE r [<!ENTITY e \"a>b\"><!-- > --><?p >?>]><r/>", {{XNODE_DOCTYPE, 0, 49, false}, {E, 49, 4, true}}},
        {u"< a>", {{X, 0, 4, false}}},
        {u"<<a/>", {{X, 0, 1, false}, {E, 1, 4, true}}},
        {u"<!x>", {{X, 0, 4, false}}},
        {u"<!-x>", {{X, 0, 5, false}}},
        {u"<![x>", {{X, 0, 5, false}}},
        {u"<a x='>", {{X, 0, 7, false}}},
        {u"<", {{X, 0, 1, false}}},
        {u"</a", {{X, 0, 3, false}}},
    };
    // The failure message prints the scanned text, so a failure points at its case.
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << QString::fromUtf16(c.text).toStdString();
}

// An error token carries a log entry in errorText that names the syntax fault and the offset of
// its '<'; for "x< a>" that offset is 1. An unterminated token also names the kind of construct it
// opened. Some inputs such as "<!q" produce two entries, appended in order.
TEST(XmlScanner, ErrorTokensCarryTheirLogEntries)
{
    struct Case
    {
        const char16_t* text;
        const char* log;
    } cases[] = {
        {u"x< a>", "<first_tag_syntax offset=\"1\"/>"},
        {u"<!x>", "<exclamation_tag_syntax offset=\"0\"/>"},
        {u"<!-x>", "<comment_tag_syntax offset=\"0\"/>"},
        {u"<![x>", "<cdata_section_syntax offset=\"0\"/>"},
        {u"<!DOCTYPE a [<!x>]>", "<doctype_tag_syntax offset=\"0\"/>"},
        {u"<a b='c", "<unterminated_tag_syntax type=\"start_tag\" offset=\"0\"/>"},
        {u"</a", "<unterminated_tag_syntax type=\"end_tag\" offset=\"0\"/>"},
        {u"<!-- x", "<unterminated_tag_syntax type=\"comment\" offset=\"0\"/>"},
        {u"<![CDATA[", "<unterminated_tag_syntax type=\"cdata_section\" offset=\"0\"/>"},
        {u"<?pi", "<unterminated_tag_syntax type=\"processing_instruction\" offset=\"0\"/>"},
        {u"<!DOCTYPE", "<unterminated_tag_syntax type=\"document_type\" offset=\"0\"/>"},
        {u"<", "<unterminated_tag_syntax type=\"tag\" offset=\"0\"/>"},
        {u"<!", "<unterminated_tag_syntax type=\"tag\" offset=\"0\"/>"},
        {u"<!q", "<exclamation_tag_syntax offset=\"0\"/><unterminated_tag_syntax type=\"tag\" offset=\"0\"/>"},
        // Cut off at the end, a comment or CDATA opening still names what it began.
        {u"<!-", "<comment_tag_syntax offset=\"0\"/><unterminated_tag_syntax type=\"tag\" offset=\"0\"/>"},
        {u"<![", "<cdata_section_syntax offset=\"0\"/><unterminated_tag_syntax type=\"tag\" offset=\"0\"/>"},
    };
    for (const Case& c : cases) {
        CXmlScanner scanner(c.text, 0);
        CXmlToken token;
        QString log;
        // Only error tokens contribute to the log; all other tokens are skipped.
        while (scanner.NextToken(token) != XTOKEN_END_OF_TEXT)
            if (token.type == XTOKEN_SYNTAX_ERROR)
                log += token.errorText;
        EXPECT_EQ(log, QString::fromLatin1(c.log)) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(XmlScanner, NamesAttributesAndComparison)
{
    // XDOC_IGNORE_CASE makes the following name and attribute comparisons fold ASCII case.
    CXmlScanner scanner(u"<?xml version=\"1.0\" encoding='UTF-8'?>", XDOC_IGNORE_CASE);
    CXmlToken token;
    // For a processing instruction, GetToken returns its target name.
    ASSERT_EQ(scanner.NextToken(token), XNODE_PI);
    EXPECT_EQ(scanner.GetToken(), "xml");
    // These checks show that the argument's name, up to a blank, must equal the whole current
    // token: "xml version" matches, while the prefix "xm" and the longer "xmls" do not.
    EXPECT_TRUE(scanner.TokenEquals(u"XML"));
    EXPECT_TRUE(scanner.TokenEquals(u"xml version"));
    EXPECT_FALSE(scanner.TokenEquals(u"xm"));
    EXPECT_FALSE(scanner.TokenEquals(u"xmls"));
    // Cursor 2 is just past "<?", so FindAttribute searches the attributes from there. On success
    // GetToken gives the value without its quotes.
    scanner.m_cursor = 2;
    EXPECT_TRUE(scanner.FindAttribute(u"Encoding"));
    EXPECT_EQ(scanner.GetToken(), "UTF-8");
    scanner.m_cursor = 2;
    // An absent attribute returns false. The cursor is reset first because the previous search
    // moved it.
    EXPECT_FALSE(scanner.FindAttribute(u"standalone"));

    // An unquoted value runs up to the '>' and keeps the '/', ';' and '=' inside it.
    CXmlScanner unquoted(u"<meta content=text/html;charset=x>", 0);
    unquoted.m_cursor = 1;
    EXPECT_TRUE(unquoted.FindAttribute(u"content"));
    EXPECT_EQ(unquoted.GetToken(), "text/html;charset=x");

    // The last argument turns case folding on. A zero result means equal; the sign follows strcmp,
    // with "a" before "b" giving a negative value.
    EXPECT_EQ(CXmlScanner::CompareChars(u"abc", u"ABC", 3, true), 0);
    EXPECT_NE(CXmlScanner::CompareChars(u"abc", u"ABC", 3, false), 0);
    // Folding stops once a unit of 128 or more was equal in both.
    EXPECT_NE(CXmlScanner::CompareChars(u"\u00e9a", u"\u00e9A", 2, true), 0);
    EXPECT_LT(CXmlScanner::CompareChars(u"a", u"b", 1, false), 0);

    // SkipWhitespace moves m_cursor past blanks, tabs, CR and LF: with " \t\r\nx" it stops at 4 on
    // 'x' and returns true. It returns false when only blanks remain.
    CXmlScanner blanks(u" \t\r\nx", 0);
    EXPECT_TRUE(blanks.SkipWhitespace());
    EXPECT_EQ(blanks.m_cursor, 4);
    CXmlScanner onlyBlanks(u"  ", 0);
    EXPECT_FALSE(onlyBlanks.SkipWhitespace());
}

// Element b is never closed. The indexer marks b unended, cuts its length to its 3-unit start tag
// and gives it no children. It passes c and d up to a, so a's children are b(2), c(3) and d(4).
// The first child's m_prevSibling points at the last child (4), and c loses the first-child flag.
// offset2 15 falls inside the "</a>" at 14 that closed a. Record 0 carries XREC_ILL_FORMED.
TEST(XmlIndex, UnendedElementGivesItsChildrenToItsParent)
{
    CIndexedXml doc(u"<a><b><c/><d/></a>");
    EXPECT_FALSE(doc.CheckWellFormed());
    EXPECT_EQ(doc.GetResultText(), "<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"15\"/>");
    const CXmlElementRecord a = doc.GetRecord(1), b = doc.GetRecord(2), c = doc.GetRecord(3), d = doc.GetRecord(4);
    EXPECT_TRUE(doc.GetRecord(0).m_flags & XREC_ILL_FORMED);
    EXPECT_TRUE(b.m_flags & XREC_UNENDED);
    EXPECT_EQ(b.m_length, 3);
    EXPECT_EQ(b.m_firstChild, 0);
    EXPECT_EQ(b.m_nextSibling, 3);
    EXPECT_EQ(c.m_parent, 1);
    EXPECT_EQ(d.m_parent, 1);
    EXPECT_FALSE(c.m_flags & XREC_FIRST_CHILD);
    EXPECT_EQ(c.m_prevSibling, 2);
    EXPECT_EQ(doc.GetRecord(a.m_firstChild).m_prevSibling, 4);
    EXPECT_EQ(a.m_length, 18);
    EXPECT_TRUE(doc.CheckStructure());

    // A new last child of a follows the last moved child.
    doc.SetPositions(1, 0, 0);
    // With parent 1 and no current element, the new e goes after d, inserted as "<e/>" plus CRLF
    // before "</a>". As record 5 it becomes d's next sibling and the new target of the first
    // child's m_prevSibling.
    ASSERT_TRUE(doc.AddElementAfter(u"e"));
    EXPECT_EQ(doc.GetDocumentText(), "<a><b><c/><d/><e/>\r\n</a>");
    EXPECT_EQ(doc.GetRecord(4).m_nextSibling, 5);
    EXPECT_EQ(doc.GetRecord(2).m_prevSibling, 5);
    EXPECT_TRUE(IndexMatchesFreshIndex(doc));
}

// Each case indexes a text, then compares well-formedness and the log. A lone end tag is logged
// with its name and skipped. Unended elements are logged innermost first. In "<a><b>", a passes b
// up to the document, which leaves two top-level elements and so adds root_has_sibling. An empty
// text is not well-formed but logs nothing. CheckStructure must hold even for ill-formed input.
TEST(XmlIndex, TolerantIndexLogs)
{
    struct Case
    {
        const char16_t* text;
        bool wellFormed;
        const char* log;
    } cases[] = {
        {u"<r/>", true, ""},
        {u"<?xml version='1.0'?>\r\n<!-- c --><r>t</r>\r\n", true, ""},
        {u"<a></x></a>", false, "<lone_end_tag tagname=\"x\" offset=\"3\"/>"},
        {u"</x><a/>", false, "<lone_end_tag tagname=\"x\" offset=\"0\"/>"},
        // The end tag closes the innermost open element of its name; x inside stays unended.
        {u"<a><b><x></b></a>", false, "<unended_start_tag tagname=\"x\" offset=\"6\" offset2=\"10\"/>"},
        {u"<a><a><b></a></a>", false, "<unended_start_tag tagname=\"b\" offset=\"6\" offset2=\"10\"/>"},
        // An end tag matches its element's name or the part of it before '=', '[' or ']'.
        {u"<a=b><c></a>", false, "<unended_start_tag tagname=\"c\" offset=\"5\" offset2=\"9\"/>"},
        {u"<a=b[c]><c></a=b>", false, "<unended_start_tag tagname=\"c\" offset=\"8\" offset2=\"12\"/>"},
        {u"<a=b></a=c></a=>", false,
         "<lone_end_tag tagname=\"a=c\" offset=\"5\"/><lone_end_tag tagname=\"a=\" offset=\"11\"/>"
         "<unended_start_tag tagname=\"a=b\" offset=\"0\" offset2=\"16\"/>"},
        {u"<a><b>", false,
         "<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"6\"/>"
         "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"6\"/><root_has_sibling/>"},
        {u"<a x=1/>", false, "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"8\"/>"},
        {u"<r><!--></r>", true, ""},
        {u"hello", false, "<no_root_element/>"},
        {u"<a/><b/>", false, "<root_has_sibling/>"},
        {u"", false, ""},
        {u"<r>< x</r>", false, "<first_tag_syntax offset=\"3\"/>"},
        {u"<r><!-- x", false,
         "<unterminated_tag_syntax type=\"comment\" offset=\"3\"/>"
         "<unended_start_tag tagname=\"r\" offset=\"0\" offset2=\"9\"/>"},
        {u"<!DOCTYPE r SYSTEM \"file:///etc/passwd\" [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>", true, ""},
    };
    for (const Case& c : cases) {
        CIndexedXml doc(c.text);
        const std::string what = QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(doc.CheckWellFormed(), c.wellFormed) << what;
        EXPECT_EQ(doc.GetResultText(), QString::fromLatin1(c.log)) << what;
        EXPECT_TRUE(doc.CheckStructure()) << what;
    }
    // Entities declared in a document type are never expanded.
    CIndexedXml doctype(std::end(cases)[-1].text);
    // Record 1 is r, because the document type is not an element record. The reference &x; reads
    // back literally, as unknown names do in DecodeEntities.
    EXPECT_EQ(doctype.GetTextAt(1), "&x;");
}

TEST(XmlIndex, IgnoreCaseFoldsAsciiLettersUpToTheFirstUnitBeyondAscii)
{
    const struct
    {
        const char16_t* text;
        bool wellFormed;
    } cases[] = {
        {u"<Ab></aB>", true},
        {u"<a\u00E9b></A\u00E9b>", true},
        {u"<\u00E9a></\u00E9A>", false},
        {u"<Ab=x></aB>", true},
    };
    for (const auto& c : cases) {
        CIndexedXml doc;
        // The flag is set before the text so that the indexing done by SetDocumentText folds case.
        doc.SetFlags(XDOC_IGNORE_CASE);
        doc.SetDocumentText(c.text);
        EXPECT_EQ(doc.CheckWellFormed(), c.wellFormed) << QString::fromUtf16(c.text).toStdString();
    }
}

// 200000 nested start tags with no end tags give 200001 records, counting record 0. Each unended
// element passes its children to its parent, so even the innermost element ends up under record 0.
TEST(XmlIndex, DeepNestingNeedsNoRecursion)
{
    constexpr int depth = 200000;
    QString text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    CIndexedXml unended(text);
    EXPECT_EQ(unended.GetRecordCount(), depth + 1);
    EXPECT_TRUE(unended.CheckStructure());
    EXPECT_EQ(unended.GetRecord(depth).m_parent, 0);

    // The same text with matching end tags appended is well-formed. The edits below run at full
    // depth, and after each one the index is checked against a fresh index.
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    CIndexedXml doc(text);
    ASSERT_TRUE(doc.CheckWellFormed());
    // Parent depth-1 and current depth select the innermost a, whose text becomes "x".
    doc.SetPositions(depth - 1, depth, 0);
    ASSERT_TRUE(doc.SetText(u"x"));
    doc.SetPositions(1, 2, 0);
    ASSERT_TRUE(doc.AddElementBefore(u"b"));
    EXPECT_TRUE(IndexMatchesFreshIndex(doc));
    doc.SetPositions(1, 2, 0);
    ASSERT_TRUE(doc.DeleteElement());
    EXPECT_TRUE(IndexMatchesFreshIndex(doc));
}

// Attributes follow the flags. XLOG_ENCODING, XLOG_MSG and XLOG_TYPE write the text argument.
// XLOG_LENGTH, XLOG_N and XLOG_COUNT write the number. A last argument other than -1 becomes
// offset2. Values are escaped for quotes, '<', '>', '&' and apostrophes, and flags 0 gives a bare
// element such as "<bom/>".
TEST(XmlLog, EntriesAttributesAndCap)
{
    QString log;
    CIndexedXml::LogResult(log, "read", u"UTF-8", XLOG_ENCODING | XLOG_LENGTH, 12, -1);
    CIndexedXml::LogResult(log, "file_error", u"No \"such\" <file> & 'dir'", XLOG_MSG | XLOG_N, 2, -1);
    CIndexedXml::LogResult(log, "bom", nullptr, 0, -1, -1);
    CIndexedXml::LogResult(log, "nulls_removed", nullptr, XLOG_COUNT, 3, -1);
    CIndexedXml::LogResult(log, "x", u"t", XLOG_TYPE, -1, 7);
    EXPECT_EQ(log,
              "<read encoding=\"UTF-8\" length=\"12\"/>"
              "<file_error msg=\"No &quot;such&quot; &lt;file&gt; &amp; &apos;dir&apos;\" n=\"2\"/>"
              "<bom/><nulls_removed count=\"3\"/><x type=\"t\" offset2=\"7\"/>");

    // Update: values replaced, missing attributes added, only the first entry of that name.
    QString updated = "<bomb/><read encoding=\"UTF-8\"/><read encoding=\"x\"/>";
    // XLOG_UPDATE edits only the first entry named exactly "read", skipping "<bomb/>". It replaces
    // encoding and adds the missing length attribute; the second read entry is untouched.
    CIndexedXml::LogResult(updated, "read", u"UTF-16", XLOG_ENCODING | XLOG_LENGTH | XLOG_UPDATE, 40, -1);
    EXPECT_EQ(updated, "<bomb/><read encoding=\"UTF-16\" length=\"40\"/><read encoding=\"x\"/>");
    // An update whose name has no entry leaves the log unchanged rather than appending.
    CIndexedXml::LogResult(updated, "write", nullptr, XLOG_LENGTH | XLOG_UPDATE, 1, -1);
    EXPECT_EQ(updated, "<bomb/><read encoding=\"UTF-16\" length=\"40\"/><read encoding=\"x\"/>");

    // At 999 units a 6-unit "<bom/>" is still appended, giving 1005. At 1005 the next one is
    // dropped.
    QString full(999, u'x');
    CIndexedXml::LogResult(full, "bom", nullptr, 0, -1, -1);
    EXPECT_EQ(full.size(), 1005);
    CIndexedXml::LogResult(full, "bom", nullptr, 0, -1, -1);
    EXPECT_EQ(full.size(), 1005);

    // A text full of errors keeps its log short.
    QString errors;
    // 5000 lone end tags would each log an entry, but the cap keeps the whole log under 1100
    // units.
    for (int i = 0; i < 5000; ++i)
        errors += "</x>";
    CIndexedXml doc(QString("<r>") + errors + QString("</r>"));
    EXPECT_LT(doc.GetResultText().size(), 1100);
}
