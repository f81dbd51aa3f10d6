// Indexes arbitrary text and applies edits chosen by the input. After every step the records
// must stay inside the text with consistent chains; while the document and every fragment are
// well-formed, they must also equal a fresh index of the edited text. Text writes made at once
// must equal the same writes made one by one.
//
// Input: byte 0 = mode (bit 0: text is UTF-16LE, else Latin-1; bits 1-3: number of edits;
// bit 4: edit a fixed well-formed project instead of the text, which then only supplies the
// fragments), then three bytes per edit (operation, element pick, argument), then the text.
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "xml/IndexedXml.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        abort();
}

QString TextOf(const uint8_t* data, size_t size, bool utf16)
{
    QString text;
    if (utf16) {
        text.resize(static_cast<qsizetype>(size / 2));
        for (size_t i = 0; i + 1 < size; i += 2)
            text[static_cast<qsizetype>(i / 2)] = QChar(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    } else {
        text = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    // A zero would end the text early; keep the fuzzer's bytes meaningful.
    text.replace(QChar(0), QChar(u' '));
    return text;
}

const char16_t kProject[] =
    u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HMI_TOOL_PRJ>\r\n  <entity>\r\n    <text>\r\n"
    u"      <t1><attr><x><title>x</title><value>12</value><type>editNum</type></x></attr></t1>\r\n"
    u"      <t2 a='1'><attr/></t2>\r\n    </text>\r\n  </entity>\r\n  <relation><page><p1><element>"
    u"<t1/><t2/></element></p1></page></relation>\r\n  <!-- end -->\r\n</HMI_TOOL_PRJ>\r\n";

bool MatchesFreshIndex(const CIndexedXml& doc)
{
    CIndexedXml fresh(doc.GetDocumentText());
    return doc.SameIndexAs(fresh);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    const size_t edits = (mode >> 1) & 7;
    if (size < 1 + 3 * edits)
        return 0;
    const uint8_t* ops = data + 1;
    const QString text = TextOf(ops + 3 * edits, size - 1 - 3 * edits, (mode & 1) != 0);

    CIndexedXml doc((mode & 0x10) ? CXmlTextRef(kProject) : CXmlTextRef(text));
    Require(doc.CheckStructure());
    bool exact = doc.CheckWellFormed();

    static const char16_t* const names[] = {u"a", u"b", u"x:y", u"_q"};
    for (size_t i = 0; i < edits; ++i) {
        const uint8_t op = ops[3 * i], pickByte = ops[3 * i + 1], arg = ops[3 * i + 2];
        std::vector<int32_t> live;
        for (int32_t pos = 1; pos < doc.GetRecordCount(); ++pos)
            if (!doc.GetTagAt(pos).isEmpty())
                live.push_back(pos);
        const int32_t pick = live.empty() ? 0 : live[pickByte % live.size()];
        const int32_t parent = pick != 0 ? doc.GetRecord(pick).m_parent : 0;
        const int32_t firstChild = pick != 0 ? doc.GetRecord(pick).m_firstChild : 0;
        // A piece of the text itself serves as fragment, text and name.
        const qsizetype from = text.isEmpty() ? 0 : (arg * text.size()) / 256;
        const QString piece = text.mid(from, 1 + (pickByte % 40));
        const QString before = doc.GetDocumentText();
        const int32_t recordsBefore = doc.GetRecordCount();
        bool fragmentOk = true;
        switch (op % 8) {
        case 0: {
            doc.SetPositions(parent, pick, 0);
            const bool useName = (arg & 1) != 0;
            const bool added = doc.AddElementAfter(useName ? CXmlTextRef(piece) : CXmlTextRef(names[arg % 4]),
                                                   (op & 8) ? CXmlTextRef(piece) : CXmlTextRef());
            if (!added)
                Require(doc.GetDocumentText() == before && doc.GetRecordCount() == recordsBefore);
            break;
        }
        case 1:
            doc.SetPositions(pick, 0, 0);
            doc.AddElementBefore(names[arg % 4], (op & 8) ? CXmlTextRef(piece) : CXmlTextRef());
            break;
        case 2:
        case 3:
            doc.SetPositions(parent, pick, (op & 8) ? firstChild : 0);
            if (op % 8 == 2)
                doc.AddChildMarkupAfter(piece);
            else
                doc.AddChildMarkupBefore(piece);
            fragmentOk = doc.GetResultText().isEmpty();
            break;
        case 4:
            doc.SetPositions(parent, pick, 0);
            doc.SetText(piece);
            break;
        case 5:
            doc.SetPositions(parent, pick, 0);
            doc.SetContentMarkup(piece);
            fragmentOk = doc.GetResultText().isEmpty();
            break;
        case 6:
            doc.SetPositions(parent, pick, 0);
            doc.DeleteElement();
            break;
        default: {
            // Text writes made at once must equal the same writes made one by one.
            CIndexedXml twin;
            twin.CopyFrom(doc);
            std::vector<CXmlTextWrite> writes;
            for (size_t k = 0; k < 3 && !live.empty(); ++k) {
                const int32_t pos = live[(pickByte + k * arg) % live.size()];
                writes.push_back({pos, piece.left(static_cast<qsizetype>(k + arg % 5))});
                twin.SetPositions(twin.GetRecord(pos).m_parent, pos, 0);
                twin.SetText(writes.back().text);
            }
            doc.SetTextsAt(writes);
            Require(doc.GetDocumentText() == twin.GetDocumentText() && doc.SameIndexAs(twin));
            break;
        }
        }
        Require(doc.CheckStructure());
        exact = exact && fragmentOk;
        if (exact)
            Require(MatchesFreshIndex(doc));
        // Reads never fail, whatever the position.
        for (int32_t pos : {pick, parent, recordsBefore, doc.GetRecordCount() + 3}) {
            doc.GetTextAt(pos);
            doc.GetMarkupAt(pos);
        }
    }
    return 0;
}
