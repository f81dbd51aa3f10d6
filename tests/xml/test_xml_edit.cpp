// Edits: where the new markup goes, what each operation answers, and that the patched records
// always equal a fresh index of the edited text.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <QSet>
#include <QStringList>

#include "IndexCheck.h"
#include "xml/IndexedXml.h"

namespace {

// One edit run on a parsed text from a set cursor, with its expected answer and result text. The
// checks also cover the cursor positions after the edit and, for every case, an index equal to a
// fresh parse.
struct EditCase
{
    const char* name;
    const char* before; // '|' stands for CR LF
    // Cursor positions are record numbers. Record 0 is the document, and elements follow in
    // document order: in "<r><a/><b/></r>", r is 1, a is 2 and b is 3. A current or child of 0
    // means none.
    int32_t parent, current, child;
    std::function<bool(CIndexedXml&)> edit;
    bool result;
    const char* after;
    // The new current position after the edit; -1 leaves it unchecked.
    int32_t cursorCurrent = -1; // checked when not -1
    int32_t cursorChild = -1;
};

} // namespace

TEST(XmlEdit, EveryEditKeepsTheIndexExact)
{
    // Each helper captures its arguments by value and returns an edit to run on a document, so the
    // table can hold the calls.
    const auto after = [](const char16_t* name, const char16_t* text = nullptr) {
        return [=](CIndexedXml& d) { return d.AddElementAfter(name, text); };
    };
    const auto before = [](const char16_t* name) { return [=](CIndexedXml& d) { return d.AddElementBefore(name); }; };
    const auto childAfter = [](const char16_t* m) { return [=](CIndexedXml& d) { return d.AddChildMarkupAfter(m); }; };
    const auto childBefore = [](const char16_t* m) {
        return [=](CIndexedXml& d) { return d.AddChildMarkupBefore(m); };
    };
    const auto setText = [](const char16_t* t) { return [=](CIndexedXml& d) { return d.SetText(t); }; };
    const auto content = [](const char16_t* m) { return [=](CIndexedXml& d) { return d.SetContentMarkup(m); }; };
    const auto erase = [](CIndexedXml& d) { return d.DeleteElement(); };

    // In "after", the new n goes behind the indentation that stood before b and is followed by CR
    // LF; b loses that indentation. The new record is 4, one past the old records 0–3, and becomes
    // current. "after, text follows" has no indentation, so n goes right behind a and the line
    // break goes before the text.
    const EditCase cases[] = {
        // Adding after an element: behind the indentation of the next tag, which loses it.
        {"after", "<r>|  <a/>|  <b/>|</r>", 1, 2, 0, after(u"n"), true, "<r>|  <a/>|  <n/>|<b/>|</r>", 4},
        {"after last", "<r>|  <a/>|</r>", 1, 2, 0, after(u"n", u"x<y"), true, "<r>|  <a/>|<n>x&lt;y</n>|</r>", 3},
        {"after, text follows", "<r><a/> t<b/></r>", 1, 2, 0, after(u"n"), true, "<r><a/><n/>| t<b/></r>"},
        {"before", "<r>|  <a/>|  <b/>|</r>", 1, 3, 0, before(u"n"), true, "<r>|  <a/>|  <n/>|<b/>|</r>", 4},
        {"before first", "<r>|  <a/>|</r>", 1, 2, 0, before(u"n"), true, "<r>|  <n/>|<a/>|</r>"},
        {"last child", "<r>|<a><k/></a>|</r>", 1, 0, 0, after(u"n"), true, "<r>|<a><k/></a>|<n/>|</r>"},
        {"first child", "<r>|  <a/>|</r>", 1, 0, 0, before(u"n"), true, "<r>|  <n/>|<a/>|</r>"},
        {"into empty element", "<r><p/></r>", 2, 0, 0, after(u"n", u"t"), true, "<r><p>|<n>t</n>|</p></r>"},
        {"into empty element, blank", "<r><p a='1' /></r>", 2, 0, 0, after(u"n"), true, "<r><p a='1' >|<n/>|</p></r>"},
        // The new end tag repeats the whole name, not the part before the ';'.
        {"into empty element, odd name", "<r><p;q/></r>", 2, 0, 0, after(u"n"), true, "<r><p;q>|<n/>|</p;q></r>"},
        {"into empty element, two slashes", "<r><p//></r>", 2, 0, 0, after(u"n"), true, "<r><p/ >|<n/>|</p></r>"},
        {"into empty parent", "<r><p></p></r>", 2, 0, 0, before(u"n"), true, "<r><p>|<n/>|</p></r>"},
        {"into unended parent", "<r><p></r>", 2, 0, 0, after(u"n"), true, "<r><p>|<n/>|</p></r>"},
        {"first of empty document", "", 0, 0, 0, after(u"r"), true, "<r/>|", 1},
        {"first after prolog", "<?xml version='1.0'?>|", 0, 0, 0, after(u"r"), true, "<?xml version='1.0'?>|<r/>|"},
        {"after root", "<r/>  ", 0, 1, 0, after(u"s"), true, "<r/>  <s/>|"},

        {"child markup after", "<r><a/><b/></r>", 0, 1, 2, childAfter(u"<m><k>v</k></m>"), true,
         "<r><a/><m><k>v</k></m>|<b/></r>", 1, 5},
        {"child markup before", "<r><a/><b/></r>", 0, 1, 3, childBefore(u" <m/> "), true, "<r><a/><m/>|<b/></r>", 1, 5},
        {"child markup first", "<r>|  <a/>|</r>", 0, 1, 0, childBefore(u"<m/>"), true, "<r>|  <m/>|<a/>|</r>", 1, 4},
        {"child markup last", "<r>|  <a/>|</r>", 0, 1, 0, childAfter(u"<m/>"), true, "<r>|  <a/>|<m/>|</r>", 1, 4},
        {"child markup into empty", "<r/>", 0, 1, 0, childAfter(u"<m/>"), true, "<r>|<m/>|</r>", 1, 3},
        // Two elements: both go in with what lies between them; the answer is false.
        {"child markup two", "<r><a/></r>", 0, 1, 2, childAfter(u"x<m/> t <n>v</n>y"), false,
         "<r><a/><m/> t <n>v</n>|</r>", 1, 4},
        // No element: the text goes in unchanged, without line breaks.
        {"child markup none", "<r><a/><b/></r>", 0, 1, 2, childAfter(u"plain &amp; text"), false,
         "<r><a/>plain &amp; text<b/></r>", 1, 0},
        {"child markup none first", "<r><a/></r>", 0, 1, 0, childBefore(u"t"), false, "<r>t<a/></r>", 1, 0},
        {"child markup none empty", "<r><p/></r>", 1, 2, 0, childAfter(u"t"), false, "<r><p>t</p></r>", 2, 0},
        {"child markup empty", "<r><a/></r>", 0, 1, 2, childAfter(u""), false, "<r><a/></r>", 1, 0},

        {"set text", "<r><a>old</a><b/></r>", 1, 2, 0, setText(u"<&>"), true, "<r><a>&lt;&amp;&gt;</a><b/></r>", 2},
        {"set empty text on empty element", "<r><a/><b/></r>", 1, 2, 0, setText(u""), true, "<r><a></a><b/></r>"},
        {"set text on empty element", "<r><a /><b/></r>", 1, 2, 0, setText(u"t"), true, "<r><a >t</a><b/></r>"},
        {"set text on unended element", "<r><a></r>", 1, 2, 0, setText(u"t"), true, "<r><a>t</a></r>"},
        {"set text on mixed content", "<r><a>x<!--c-->y</a></r>", 1, 2, 0, setText(u"z"), true, "<r><a>z</a></r>"},
        {"set text with children", "<r><a><k/></a></r>", 1, 2, 0, setText(u"t"), false, "<r><a><k/></a></r>"},
        {"set text on document", "<r/>", 0, 0, 0, setText(u"t"), false, "<r/>"},

        {"content markup", "<r><a><k/>t</a><b/></r>", 1, 2, 0, content(u"<x/> <y>z</y>"), true,
         "<r><a><x/> <y>z</y></a><b/></r>", 2, 0},
        {"content markup empty", "<r><a>|<k/>|<l/>|</a><b/></r>", 1, 2, 0, content(u""), true, "<r><a></a><b/></r>", 2},
        {"content markup null", "<r><a><k/></a></r>", 1, 2, 0, content(nullptr), true, "<r><a></a></r>"},
        {"content markup on empty element", "<r><a/></r>", 1, 2, 0, content(u"<x/>"), true, "<r><a><x/></a></r>"},
        {"content markup of root", "<r><a/></r>", 0, 1, 0, content(u"<x><y/></x>"), true, "<r><x><y/></x></r>"},
        {"content markup without current", "<r><a/></r>", 1, 0, 0, content(u"<x/>"), false, "<r><a/></r>"},

        {"delete only child", "<r>|  <a><k/></a>|</r>", 1, 2, 0, erase, true, "<r>|  </r>", 0},
        {"delete middle", "<r><a/> <b/> <c/></r>", 1, 3, 0, erase, true, "<r><a/> <c/></r>", 2},
        {"delete before text", "<r><a/>x</r>", 1, 2, 0, erase, true, "<r>x</r>", 0},
        {"delete last", "<r><a/>|  <b/>|</r>|", 1, 3, 0, erase, true, "<r><a/>|  </r>|", 2},
        {"delete root", "<r><a/></r>|", 0, 1, 0, erase, true, "", 0},
        {"delete without current", "<r><a/></r>", 1, 0, 0, erase, false, "<r><a/></r>"},
    };

    // Each case parses its own text, so the cases never affect one another.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        CIndexedXml doc(Crlf(c.before));
        doc.SetPositions(c.parent, c.current, c.child);
        EXPECT_EQ(c.edit(doc), c.result);
        EXPECT_EQ(doc.GetDocumentText(), Crlf(c.after));
        // No edit changes the parent position, whatever it answers.
        EXPECT_EQ(doc.GetParentPos(), c.parent);
        if (c.cursorCurrent != -1) {
            EXPECT_EQ(doc.GetCurrentPos(), c.cursorCurrent);
        }
        if (c.cursorChild != -1) {
            EXPECT_EQ(doc.GetChildPos(), c.cursorChild);
        }
        // The exact-index check runs for every case, refused edits included.
        EXPECT_TRUE(IndexMatchesFreshIndex(doc));
    }
}

TEST(XmlEdit, OpenedEmptyElementDescribesItsNewTags)
{
    CIndexedXml doc(u"<r><panel/></r>");
    // panel is record 2 with no current element, so the new n becomes its only child.
    doc.SetPositions(2, 0, 0);
    ASSERT_TRUE(doc.AddElementAfter(u"n"));
    const CXmlElementRecord panel = doc.GetRecord(2);
    // "<panel>" has 7 units and "</panel>" has 8. The new child n is record 3, one past the old
    // records 0–2, and the markup now spans the line breaks written around n.
    EXPECT_EQ(panel.m_startTagLength, 7u);
    EXPECT_EQ(panel.m_endTagLength, 8u);
    EXPECT_EQ(panel.m_firstChild, 3);
    EXPECT_EQ(doc.GetMarkupAt(2), "<panel>\r\n<n/>\r\n</panel>");
}

TEST(XmlEdit, FragmentsAreLinkedInOrder)
{
    CIndexedXml doc(u"<r><a/><z/></r>");
    doc.SetPositions(0, 1, 2);
    // Three top-level elements come in at once, so the answer is false.
    EXPECT_FALSE(doc.AddChildMarkupAfter(u"<m/><n><k/></n><o/>"));
    // Child position 0 starts the walk before r's first child. NextChildElement then steps over
    // r's direct children only, so the nested k is not listed.
    doc.SetPositions(0, 1, 0);
    QStringList tags;
    while (doc.NextChildElement())
        tags << doc.GetChildTag();
    EXPECT_EQ(tags, QStringList({"a", "m", "n", "o", "z"}));
    EXPECT_TRUE(IndexMatchesFreshIndex(doc));
}

TEST(XmlEdit, IllFormedFragmentsStayConsistent)
{
    // Unclosed tags, a stray end tag, an open comment, an open attribute and an open CDATA
    // section, a bare '<', and a stray end tag followed by an element.
    const char16_t* fragments[] = {u"<x>",     u"<x><y></x>", u"</r>", u"<!-- open",
                                   u"<x a='>", u"<![CDATA[",  u"<",    u"</x><y/>"};
    for (const char16_t* fragment : fragments) {
        SCOPED_TRACE(QString::fromUtf16(fragment).toStdString());
        CIndexedXml child(u"<r><a/><b/></r>");
        child.SetPositions(0, 1, 2);
        // Each broken fragment is refused, yet it goes into the text verbatim and leaves a
        // non-empty result text. The records stay consistent.
        EXPECT_FALSE(child.AddChildMarkupAfter(fragment));
        EXPECT_TRUE(child.GetDocumentText().contains(QString::fromUtf16(fragment)));
        EXPECT_FALSE(child.GetResultText().isEmpty());
        EXPECT_TRUE(child.CheckStructure());

        CIndexedXml content(u"<r><a><k/></a><b/></r>");
        content.SetPositions(1, 2, 0);
        EXPECT_FALSE(content.SetContentMarkup(fragment));
        EXPECT_TRUE(content.CheckStructure());
        // Records are r 1, a 2, k 3, b 4. A refused content replacement on a must still leave b as
        // a's next sibling.
        EXPECT_EQ(content.GetRecord(2).m_nextSibling, 4); // b still follows a
    }
}

TEST(XmlEdit, LongNamesKeepTheirEndTags)
{
    // Start and end tags far beyond 1,023 units.
    const QString name = QString("n") + QString(1500, u'x');
    CIndexedXml doc(u"<r><a/></r>");
    doc.SetPositions(1, 2, 0);
    // The long element becomes record 3, one past records 0–2.
    ASSERT_TRUE(doc.AddElementAfter(CXmlTextRef(name)));
    doc.SetPositions(3, 0, 0);
    // Adding k inside the empty long element opens it and writes its end tag, whose length is then
    // checked.
    ASSERT_TRUE(doc.AddElementAfter(u"k"));
    EXPECT_EQ(doc.GetRecord(3).m_endTagLength, static_cast<uint32_t>(name.size() + 3));
    EXPECT_TRUE(IndexMatchesFreshIndex(doc));
    doc.SetPositions(1, 3, 0);
    // Replacing the content of the long element with "t" must keep the long end tag intact, and
    // GetText reads back "t".
    ASSERT_TRUE(doc.SetContentMarkup(u"t"));
    EXPECT_EQ(doc.GetText(), "t");
    EXPECT_TRUE(IndexMatchesFreshIndex(doc));
}

TEST(XmlEdit, AddElementRefusesNamesThatAreNoXmlNames)
{
    // Null, empty, whitespace, markup characters, a leading digit, '-' or '.', and other
    // punctuation are all refused.
    const char16_t* refused[] = {nullptr, u"",   u"a b", u"a\tb", u"<a", u"a>", u"a/b", u"/a",  u"a=b",  u"a&b",
                                 u"a\"",  u"a'", u"a?",  u"!a",   u"1a", u"-a", u".a",  u"a;b", u"a\\b", u"a[1]"};
    for (const char16_t* name : refused) {
        SCOPED_TRACE(name ? QString::fromUtf16(name).toStdString() : std::string("(null)"));
        CIndexedXml doc(u"<r><a/></r>");
        doc.SetPositions(1, 2, 0);
        // A refused name changes nothing: neither the text, the record count of 3 nor the current
        // position.
        EXPECT_FALSE(doc.AddElementAfter(name, u"t"));
        EXPECT_FALSE(doc.AddElementBefore(name));
        EXPECT_EQ(doc.GetDocumentText(), "<r><a/></r>");
        EXPECT_EQ(doc.GetRecordCount(), 3);
        EXPECT_EQ(doc.GetCurrentPos(), 2);
    }
    CIndexedXml doc(u"<r/>");
    doc.SetPositions(1, 0, 0);
    // Accepted names include a leading underscore, a colon, '-' and '.' after the first character,
    // and non-ASCII letters.
    for (const char16_t* name : {u"a", u"_a1", u"ns:a", u"A-b.c", u"\u00e9l\u00e9ment"})
        EXPECT_TRUE(doc.AddElementAfter(name));
    EXPECT_TRUE(IndexMatchesFreshIndex(doc));
}

TEST(XmlEdit, EditsRefuseACursorThatIsNoPlaceInTheTree)
{
    // Records are r 1, a 2, k 3, b 4.
    CIndexedXml doc(u"<r><a><k/></a><b/></r>");
    const QString text = doc.GetDocumentText();
    doc.SetPositions(1, 3, 0); // k is not under r
    EXPECT_FALSE(doc.AddElementAfter(u"n"));
    // r is not a child of a.
    doc.SetPositions(2, 1, 0);
    EXPECT_FALSE(doc.AddElementBefore(u"n"));
    // k is a child of a, not of r.
    doc.SetPositions(0, 1, 3);
    EXPECT_FALSE(doc.AddChildMarkupAfter(u"<n/>"));
    EXPECT_EQ(doc.GetDocumentText(), text);

    // A deleted element's position reads as nothing and takes no edits.
    doc.SetPositions(1, 2, 0);
    // Deleting a also deletes k, so both positions 2 and 3 are gone.
    ASSERT_TRUE(doc.DeleteElement());
    for (int32_t gone : {2, 3}) {
        EXPECT_TRUE(doc.GetTagAt(gone).isEmpty());
        EXPECT_TRUE(doc.GetMarkupAt(gone).isEmpty());
        doc.SetPositions(1, gone, 0);
        EXPECT_FALSE(doc.SetText(u"t"));
        EXPECT_FALSE(doc.DeleteElement());
        EXPECT_FALSE(doc.AddElementAfter(u"n"));
        doc.SetPositions(gone, 0, 0);
        // A deleted position is refused as a parent too.
        EXPECT_FALSE(doc.AddElementAfter(u"n"));
    }
    EXPECT_EQ(doc.GetDocumentText(), "<r><b/></r>");
    EXPECT_TRUE(IndexMatchesFreshIndex(doc));
}

TEST(XmlEdit, LongEditSequenceKeepsTheIndexExact)
{
    CIndexedXml doc(Crlf("<?xml version=\"1.0\" encoding=\"UTF-8\"?>|<HMI_TOOL_PRJ>|  <entity>|"
                         "    <text><attr><title>Name</title><value>t1</value></attr></text>|"
                         "  </entity>|  <relation/>|</HMI_TOOL_PRJ>|"));
    // The fixed seed makes the 400 steps the same on every run.
    std::mt19937 random(12345);
    const char16_t* fragments[] = {u"<p><q>1</q><q/></p>", u"<s/>", u"<t>a &amp; b</t>", u"<u><v><w/></v></u>"};
    for (int step = 0; step < 400; ++step) {
        const int32_t count = doc.GetRecordCount();
        // Deleted records keep their numbers but read an empty tag, so only positions with a tag
        // are picked.
        std::vector<int32_t> live;
        for (int32_t pos = 1; pos < count; ++pos)
            if (!doc.GetTagAt(pos).isEmpty())
                live.push_back(pos);
        ASSERT_FALSE(live.empty());
        const int32_t pick = live[random() % live.size()];
        const CXmlElementRecord r = doc.GetRecord(pick);
        const int32_t parentOfPick = r.m_parent;
        const int32_t childOfPick = r.m_firstChild;
        // Nine branches: adding after (three of nine), adding a first child, child markup before
        // or after (two), setting text, replacing a leaf's content, and deleting (the default).
        switch (random() % 9) {
        case 0:
        case 1:
        case 2:
            // A pick whose parent is the document is the root; adding beside it would make a
            // second root.
            if (parentOfPick == 0)
                break; // one root only
            doc.SetPositions(parentOfPick, pick, 0);
            doc.AddElementAfter(u"e", random() % 2 ? u"x<y" : nullptr);
            break;
        case 3:
            // With the pick as parent and no current element, the new f goes in as the pick's
            // first child.
            doc.SetPositions(pick, 0, 0);
            doc.AddElementBefore(u"f");
            break;
        case 4:
        case 5:
            // The child position is either the pick's first child or none. The edit goes in either
            // next to that child or at an end of the pick's content.
            doc.SetPositions(parentOfPick, pick, random() % 2 ? childOfPick : 0);
            if (random() % 2)
                doc.AddChildMarkupAfter(fragments[random() % 4]);
            else
                doc.AddChildMarkupBefore(fragments[random() % 4]);
            break;
        case 6:
            doc.SetPositions(parentOfPick, pick, 0);
            doc.SetText(u"value 12");
            break;
        case 7:
            // Only leaves below the root have their content replaced, so no subtree is thrown
            // away.
            if (parentOfPick == 0 || r.m_firstChild != 0)
                break; // keep the tree growing
            doc.SetPositions(parentOfPick, pick, 0);
            doc.SetContentMarkup(fragments[random() % 4]);
            break;
        default:
            // Record 1 is the root and is never deleted, so the tree always keeps at least one
            // element to pick.
            if (pick != 1) {
                doc.SetPositions(parentOfPick, pick, 0);
                doc.DeleteElement();
            }
            break;
        }
        // The answers of the edits are ignored; what matters is that the index stays exact after
        // every step.
        ASSERT_TRUE(IndexMatchesFreshIndex(doc)) << "step " << step;
    }
    EXPECT_TRUE(doc.CheckWellFormed());
    EXPECT_GT(doc.GetDocumentText().size(), 1000);
}

TEST(XmlEdit, LeadingByteOrderMarkUnitsAreKeptVerbatim)
{
    // U+FEFF and U+FFFE are ordinary units inside a document: nothing may drop them or swap bytes.
    const QString text = QString(QChar(0xFEFF)) + "<r><a/></r>";
    CIndexedXml doc(text);
    EXPECT_EQ(doc.GetDocumentText(), text);
    EXPECT_TRUE(doc.CheckWellFormed());

    // The fragment has no element, so child markup answers false, yet the text must hold every
    // unit of it.
    const QString fragment = QString(QChar(0xFFFE)) + QChar(0x3C00) + "x";
    doc.SetPositions(0, 1, 2);
    EXPECT_FALSE(doc.AddChildMarkupAfter(CXmlTextRef(fragment)));
    EXPECT_TRUE(doc.GetDocumentText().contains(fragment));
    doc.SetPositions(1, 2, 0);
    // The same units are accepted as content of a, and the index must still match a fresh parse.
    EXPECT_TRUE(doc.SetContentMarkup(CXmlTextRef(fragment)));
    EXPECT_TRUE(IndexMatchesFreshIndex(doc));
    doc.SetPositions(1, 2, 0);
    // A name that starts with U+FFFE is accepted, and the tag reads back with that unit intact.
    EXPECT_TRUE(doc.AddElementAfter(u"\uFFFEname"));
    EXPECT_EQ(doc.GetTag(), QString(QChar(0xFFFE)) + "name");
    EXPECT_TRUE(IndexMatchesFreshIndex(doc));
}

TEST(XmlEdit, BatchedTextWritesEqualTheSameWritesOneByOne)
{
    // Nested and sibling leaves, an empty-element tag at two depths, an unended leaf, and
    // elements with children, which text writes leave alone. Most cases write enough leaves to
    // be made in one pass; the last is few enough to go one by one.
    const QString text = Crlf("<r>|<a><v1>1</v1><w>22</w></a>|<e/><b><v3>333</v3><c><v4/><v5>5</v5></c></b>|"
                              "<d>x<i/>y</d><v6>66</v6><u>open</r>");
    // A single text write: the tag of the target element and the new text.
    struct Write
    {
        const char16_t* tag; // null: a position that is no element
        const char16_t* text;
    };
    struct Case
    {
        const char* name;
        std::vector<Write> writes;
        uint32_t flags = 0;
    };
    const Case cases[] = {
        {"same lengths", {{u"v1", u"9"}, {u"w", u"33"}, {u"v3", u"444"}, {u"v5", u"0"}}},
        {"longer and shorter", {{u"w", u"x"}, {u"v1", u"12345"}, {u"v3", u""}, {u"v6", u""}, {u"v5", u"55555"}}},
        {"empty-element tags open up",
         {{u"e", u"new"}, {u"v1", u"7"}, {u"v4", u"deep"}, {u"v3", u"4"}, {u"v6", u"6"}, {u"v5", u""}}},
        {"the later write wins",
         {{u"v1", u"first"}, {u"w", u"w"}, {u"v1", u"second"}, {u"v3", u"x"}, {u"v5", u"yy"}, {u"v6", u"zzz"}}},
        {"elements with children and no elements are left alone",
         {{u"d", u"no"},
          {u"r", u"no"},
          {nullptr, u"no"},
          {u"w", u"yes"},
          {u"v1", u"y"},
          {u"v3", u"yy"},
          {u"v5", u"y"}}},
        {"unended leaf", {{u"u", u"closed?"}, {u"v1", u"11"}, {u"w", u"1"}, {u"v3", u"1"}, {u"v5", u"1"}}},
        {"escaped", {{u"w", u"a<b&c\"d"}, {u"v3", u"'"}, {u"v1", u"&"}, {u"v6", u">"}}, XADD_ENCODE_QUOTES},
        {"few writes", {{u"v1", u"12"}, {u"w", u""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIndexedXml one(text);
        CIndexedXml batch(text);
        // positionOf returns the first record carrying the tag. For a null tag it returns the
        // record count + 5, a position past every record.
        const auto positionOf = [&](const char16_t* tag) {
            for (int32_t pos = 1; tag != nullptr && pos < one.GetRecordCount(); ++pos)
                if (one.GetTagAt(pos) == QStringView(tag))
                    return pos;
            return one.GetRecordCount() + 5;
        };
        // The same writes go both to the batch and, one by one, to the document `one`.
        std::vector<CXmlTextWrite> writes;
        QSet<int32_t> written;
        for (const Write& w : c.writes) {
            const int32_t pos = positionOf(w.tag);
            writes.push_back({pos, QString::fromUtf16(w.text)});
            // Positions past the records go only into the batch; the one-by-one document skips
            // them.
            if (pos < one.GetRecordCount()) {
                // The parent is taken from the record, so the cursor is a real place in the tree
                // before SetText runs.
                one.SetPositions(one.GetRecord(pos).m_parent, pos, 0);
                // Only writes that SetText accepts are counted. Because `written` is a set, a
                // position written twice counts once, so the batch's answer must equal the number
                // of distinct positions written.
                if (one.SetText(w.text, c.flags))
                    written.insert(pos);
            }
        }
        EXPECT_EQ(batch.SetTextsAt(writes, c.flags), written.size());
        EXPECT_EQ(batch.GetDocumentText(), one.GetDocumentText());
        // The batch's records must equal the one-by-one document's records, not only its text.
        EXPECT_TRUE(batch.SameIndexAs(one));
        EXPECT_TRUE(IndexMatchesFreshIndex(batch));
    }
}
