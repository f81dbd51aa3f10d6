// The store, its cursor, the walks and the reads.
#include <gtest/gtest.h>

#include <QStringList>

#include "IndexCheck.h"
#include "xml/IndexedXml.h"

namespace {

// Holds the cursor's three record numbers: parent, current element and selected child. 0 means
// none, or the document record as parent.
struct Cursor
{
    int32_t parent, current, child;
    bool operator==(const Cursor&) const = default;
};

// Reads the three positions in the same order as Cursor's fields, so cursors can be compared
// whole.
Cursor CursorOf(const CIndexedXml& doc) { return {doc.GetParentPos(), doc.GetCurrentPos(), doc.GetChildPos()}; }

void PrintTo(const Cursor& c, std::ostream* os)
{
    *os << "(" << c.parent << ", " << c.current << ", " << c.child << ")";
}

} // namespace

// A default document has one record, record 0 for the document itself, capacity for 8 records, a
// cursor of all zeros and empty text and log. It is not well-formed because it has no root.
TEST(XmlStore, NullTextIsAnEmptyDocument)
{
    CIndexedXml doc;
    EXPECT_TRUE(doc.GetDocumentText().isEmpty());
    EXPECT_TRUE(doc.GetResultText().isEmpty());
    EXPECT_EQ(doc.GetRecordCount(), 1);
    EXPECT_EQ(doc.GetCapacity(), 8u);
    EXPECT_EQ(doc.GetRecord(0).m_length, 0);
    EXPECT_EQ(doc.GetRecord(0).m_firstChild, 0);
    EXPECT_EQ(CursorOf(doc), (Cursor{0, 0, 0}));
    EXPECT_FALSE(doc.CheckWellFormed());
}

// Records are numbered in document order from 1. A first child's m_prevSibling points at the last
// sibling (b→3), and an only child points at itself (a→1). The last sibling's m_nextSibling is 0.
// For "<a>" the start tag is 3 units and the end tag 4. An empty element "<b/>" counts all 4 units
// as start tag and has end tag length 0.
TEST(XmlStore, PositionsAndFlagsFollowDocumentOrder)
{
    CIndexedXml doc;
    EXPECT_TRUE(doc.SetDocumentText(u"<a><b/><c/></a>"));
    ASSERT_EQ(doc.GetRecordCount(), 4);
    const CXmlElementRecord a = doc.GetRecord(1), b = doc.GetRecord(2), c = doc.GetRecord(3);
    EXPECT_EQ(doc.GetTagAt(1), "a");
    EXPECT_EQ(doc.GetTagAt(2), "b");
    EXPECT_EQ(doc.GetTagAt(3), "c");
    EXPECT_TRUE(a.m_flags & XREC_FIRST_CHILD);
    EXPECT_TRUE(b.m_flags & XREC_FIRST_CHILD);
    EXPECT_FALSE(c.m_flags & XREC_FIRST_CHILD);
    EXPECT_EQ(a.m_prevSibling, 1);
    EXPECT_EQ(b.m_prevSibling, 3);
    EXPECT_EQ(c.m_prevSibling, 2);
    EXPECT_EQ(doc.GetRecord(0).m_firstChild, 1);
    EXPECT_EQ(a.m_firstChild, 2);
    EXPECT_EQ(b.m_nextSibling, 3);
    EXPECT_EQ(c.m_nextSibling, 0);
    EXPECT_EQ(a.m_start, 0);
    EXPECT_EQ(a.m_length, 15);
    EXPECT_EQ(a.m_startTagLength, 3u);
    EXPECT_EQ(a.m_endTagLength, 4u);
    EXPECT_EQ(b.m_start, 3);
    EXPECT_EQ(b.m_length, 4);
    EXPECT_EQ(b.m_startTagLength, 4u);
    EXPECT_EQ(b.m_endTagLength, 0u);
}

TEST(XmlStore, RecordArrayGrowsByHalfOfTheRecordsInUse)
{
    // 807 units reserve 807 / 64 + 8 = 20 records; 202 records then need 20, 30, 45, 67, 100, 150, 225.
    QString text = "<r>";
    for (int i = 0; i < 200; ++i)
        text += "<e/>";
    text += "</r>";
    CIndexedXml doc(text);
    // 202 records are r, the 200 e elements and record 0. The text is 3 + 200·4 + 4 = 807 units.
    EXPECT_EQ(doc.GetRecordCount(), 202);
    EXPECT_EQ(doc.GetCapacity(), 225u);
}

TEST(XmlStore, CopyIsExactAndKeepsPositions)
{
    CIndexedXml source(u"<r><a/><b><c/></b></r>");
    source.SetPositions(1, 3, 0);
    // With parent r and current b, d is added after b with "x" as its second argument, leaving 6
    // records.
    ASSERT_TRUE(source.AddElementAfter(u"d", u"x"));
    source.SetPositions(3, 4, 0);

    CIndexedXml copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetDocumentText(), source.GetDocumentText());
    EXPECT_EQ(CursorOf(copy), CursorOf(source));
    EXPECT_EQ(copy.GetRecordCount(), source.GetRecordCount());
    // The copy reports a capacity of 8 for its 6 records.
    EXPECT_EQ(copy.GetCapacity(), 8u);
    for (int32_t pos = 1; pos < source.GetRecordCount(); ++pos)
        EXPECT_EQ(copy.GetMarkupAt(pos), source.GetMarkupAt(pos)) << pos;

    // A saved triple selects the same elements in both.
    const Cursor saved{1, 2, 0};
    // Records are numbered identically in both, so the same triple selects a in each, and walking
    // on keeps the cursors equal.
    copy.SetPositions(saved.parent, saved.current, saved.child);
    source.SetPositions(saved.parent, saved.current, saved.child);
    EXPECT_EQ(copy.GetTag(), "a");
    EXPECT_EQ(copy.GetTag(), source.GetTag());
    EXPECT_TRUE(copy.NextElement());
    EXPECT_TRUE(source.NextElement());
    EXPECT_EQ(CursorOf(copy), CursorOf(source));
}

TEST(XmlStore, SetPositionsIgnoresNegativeAndUnusedPositions)
{
    CIndexedXml doc(u"<a><b/><c/></a>");
    doc.SetPositions(1, 2, 0);
    const Cursor before = CursorOf(doc);
    // A triple is refused whole when any position is negative or not below the record count (4
    // here), and the cursor is then left unchanged.
    const Cursor refused[] = {{-1, 2, 0}, {1, -5, 0}, {1, 2, -1}, {4, 0, 0}, {1, 4, 0}, {0, 0, 1000}};
    for (const Cursor& c : refused) {
        doc.SetPositions(c.parent, c.current, c.child);
        EXPECT_EQ(CursorOf(doc), before);
    }
    // Nothing checks that a triple fits together.
    doc.SetPositions(3, 0, 1);
    EXPECT_EQ(CursorOf(doc), (Cursor{3, 0, 1}));
}

TEST(XmlStore, ReadsAtPositionsOutsideTheRecordsAreEmpty)
{
    CIndexedXml doc(u"<a>t<b/></a>");
    // With records 0 to 2, positions 3 and up are outside. Position 0 is the document record, and
    // it too reads empty.
    for (int32_t pos : {-1, 0, 3, 4, 1000000}) {
        EXPECT_TRUE(doc.GetTagAt(pos).isEmpty()) << pos;
        EXPECT_TRUE(doc.GetTextAt(pos).isEmpty()) << pos;
        EXPECT_TRUE(doc.GetMarkupAt(pos).isEmpty()) << pos;
    }
}

TEST(XmlStore, FullIndexRenumbersPositions)
{
    CIndexedXml doc(u"<r><a/><b/></r>");
    doc.SetPositions(1, 3, 0);
    ASSERT_EQ(doc.GetTag(), "b");
    // SetDocumentText reindexes from scratch: the cursor returns to zeros and positions are
    // renumbered, so 3 now names y.
    doc.SetDocumentText(u"<r><x/><y/><z/></r>");
    EXPECT_EQ(CursorOf(doc), (Cursor{0, 0, 0}));
    EXPECT_EQ(doc.GetTagAt(3), "y");
}

TEST(XmlWalk, NextElementStepsThroughSiblingsAndStaysOnTheLast)
{
    CIndexedXml doc(u"<r><a/><b/><c/></r>");
    // From the zero cursor, NextElement selects the root r. Descend makes r the parent with no
    // current element.
    ASSERT_TRUE(doc.NextElement());
    ASSERT_TRUE(doc.Descend());
    QStringList seen;
    // NextElement returns false after c and leaves c (position 4) current.
    while (doc.NextElement())
        seen << doc.GetTag();
    EXPECT_EQ(seen, QStringList({"a", "b", "c"}));
    EXPECT_EQ(CursorOf(doc), (Cursor{1, 4, 0}));
}

// The searched name ends at a blank, '/', '=', '[' or ']', so "/a" and "/" give empty names that
// match nothing. Matching is case-sensitive without XDOC_IGNORE_CASE, so A is skipped. NextElement
// reports the hit as current; NextChildElement reports it as child.
TEST(XmlWalk, NamesMatchWholeTagNames)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* name;
        int32_t found; // position, 0 for none
    } cases[] = {
        {u"<r><ab/><a/></r>", u"a", 3},   {u"<r><a/><ab/></r>", u"ab", 3},     {u"<r><a/></r>", u"ab", 0},
        {u"<r><ab/></r>", u"a", 0},       {u"<r><x/><a/></r>", u"a extra", 3}, // a name ends at a blank, '/', '=', '[' or ']'
        {u"<r><x/><a/></r>", u"a[1]", 3}, {u"<r><a/></r>", u"/a", 0},          {u"<r><a/></r>", u"/", 0},
        {u"<r><a  x='1'/></r>", u"a", 2}, {u"<r><A/><a/></r>", u"a", 3},
    };
    for (const Case& c : cases) {
        CIndexedXml doc(c.text);
        // Parent r with no current element, so the search starts at r's first child.
        doc.SetPositions(1, 0, 0);
        const bool found = doc.NextElement(c.name);
        EXPECT_EQ(found, c.found != 0) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(doc.GetCurrentPos(), c.found) << QString::fromUtf16(c.name).toStdString();
        // Current r with no child selected, so the child search covers all of r's children.
        doc.SetPositions(0, 1, 0);
        EXPECT_EQ(doc.NextChildElement(c.name), c.found != 0);
        EXPECT_EQ(doc.GetChildPos(), c.found);
    }
}

TEST(XmlWalk, DescendAscendAndChildWalks)
{
    CIndexedXml doc(u"<r><a><x/><y/></a><b/></r>");
    // A fresh cursor has neither a current element nor a parent, so both moves fail.
    EXPECT_FALSE(doc.Descend());
    EXPECT_FALSE(doc.Ascend());
    EXPECT_TRUE(doc.NextElement(u"r"));
    EXPECT_EQ(CursorOf(doc), (Cursor{0, 1, 0}));
    EXPECT_TRUE(doc.NextChildElement(u"b"));
    EXPECT_EQ(CursorOf(doc), (Cursor{0, 1, 5}));
    EXPECT_FALSE(doc.NextChildElement(u"a")); // only the children after b are searched
    EXPECT_EQ(CursorOf(doc), (Cursor{0, 1, 5}));
    doc.SetPositions(0, 1, 0);
    EXPECT_TRUE(doc.NextChildElement(u"a"));
    EXPECT_TRUE(doc.Descend());
    EXPECT_EQ(CursorOf(doc), (Cursor{1, 2, 0}));
    EXPECT_TRUE(doc.NextChildElement());
    EXPECT_EQ(CursorOf(doc), (Cursor{1, 2, 3}));
    EXPECT_TRUE(doc.NextChildElement());
    EXPECT_EQ(doc.GetChildTag(), "y");
    // Ascend moves each position up one level: the old parent becomes current and the old current
    // becomes the child, giving (0, 1, 2). At the top it fails and leaves the cursor as it was.
    EXPECT_TRUE(doc.Ascend());
    EXPECT_EQ(CursorOf(doc), (Cursor{0, 1, 2}));
    EXPECT_FALSE(doc.Ascend());
    EXPECT_EQ(CursorOf(doc), (Cursor{0, 1, 2}));
}

// After descending into the childless root, the current position is 0. NextChildElement then
// searches the children of record 0, the top level, and finds root itself as child 1.
TEST(XmlWalk, NextChildElementBelowAChildlessElementSearchesTheTopLevel)
{
    CIndexedXml doc(u"<root/>");
    ASSERT_TRUE(doc.NextElement());
    ASSERT_TRUE(doc.Descend());
    EXPECT_EQ(CursorOf(doc), (Cursor{1, 0, 0}));
    EXPECT_TRUE(doc.NextChildElement(u"root"));
    EXPECT_EQ(CursorOf(doc), (Cursor{0, 0, 1}));
}

// Text content decodes entities, drops comments and processing instructions, and keeps CDATA
// content verbatim. Whitespace-only text is kept. Child elements contribute nothing, and a quoted
// '>' in an attribute does not end the start tag.
TEST(XmlRead, TextContent)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"<e>a&lt;b</e>", u"a<b"},
        {u"<e>one<!-- note -->two</e>", u"onetwo"},
        {u"<e>x <![CDATA[<&lt;>]]> y</e>", u"x <&lt;> y"},
        {u"<e> \r\n\t</e>", u" \r\n\t"},
        {u"<e>a>b>c</e>", u"a>b>c"},
        {u"<e>&amp;<?pi x?>&gt;</e>", u"&>"},
        {u"<e><k/></e>", u""},
        {u"<e/>", u""},
        {u"<e></e>", u""},
        {u"<e a='>'>v</e>", u"v"},
    };
    for (const Case& c : cases) {
        CIndexedXml doc(c.text);
        EXPECT_EQ(doc.GetTextAt(1), QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString();
    }
    CIndexedXml unended(u"<r><e>text</r>");
    // Unended e owns only its start tag, so it has no text.
    EXPECT_TRUE(unended.GetTextAt(2).isEmpty());
}

// An element's markup takes the blanks after it only when they run up to the next tag or the end
// of text. Element 2 keeps the line break and indent before "<b/>", while the blank before " x" is
// not taken.
TEST(XmlRead, MarkupIncludesTrailingBlanksOnlyBeforeATagOrTheEnd)
{
    CIndexedXml doc(Crlf("<r>|  <a><k/></a>|  <b/>  |</r>|"));
    EXPECT_EQ(doc.GetMarkupAt(2), Crlf("<a><k/></a>|  "));
    EXPECT_EQ(doc.GetMarkupAt(4), Crlf("<b/>  |"));
    EXPECT_EQ(doc.GetMarkupAt(1), Crlf("<r>|  <a><k/></a>|  <b/>  |</r>|"));
    CIndexedXml text(u"<r><a/> x<b/></r>");
    EXPECT_EQ(text.GetMarkupAt(2), "<a/>");
    EXPECT_EQ(text.GetTagAt(2), "a");
}

// Stored tag names stop at the first delimiter, including ';' and tab, so "a;b" reads as "a" and a
// search for "a" finds it.
TEST(XmlRead, TagNameStopsAtTheFirstDelimiter)
{
    CIndexedXml doc(u"<r><a;b/><c\tx='1'/><d/></r>");
    EXPECT_EQ(doc.GetTagAt(2), "a");
    EXPECT_EQ(doc.GetTagAt(3), "c");
    doc.SetPositions(1, 0, 0);
    EXPECT_TRUE(doc.NextElement(u"a"));
    EXPECT_EQ(doc.GetCurrentPos(), 2);
}
