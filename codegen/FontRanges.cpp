#include "codegen/FontRanges.h"

#include "codegen/GenContext.h"
#include "codegen/GeneratedNames.h"
#include "codegen/TextFormat.h"
#include "model/ValueHelpers.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>

namespace {

// The decimal digits of value into digits (room for 24); their number.
size_t DecimalDigits(char* digits, int64_t value)
{
    return size_t(std::to_chars(digits, digits + 24, value).ptr - digits);
}

// "0x" and at least minDigits lower-case hex digits of the value's 32 bits ("0x%02x",
// "0x%04x") into text (room for 16); their number.
size_t HexDigits(char* text, int64_t value, int minDigits)
{
    char digits[8];
    const auto result = std::to_chars(digits, digits + sizeof digits, static_cast<uint32_t>(value), 16);
    char* out = text;
    *out++ = '0';
    *out++ = 'x';
    for (auto count = result.ptr - digits; count < minDigits; ++count)
        *out++ = '0';
    out = std::copy(digits, result.ptr, out);
    return size_t(out - text);
}

void AppendDecimal(QString& out, int64_t value)
{
    char digits[24];
    out.append(QLatin1StringView(digits, qsizetype(DecimalDigits(digits, value))));
}

void AppendHex(QString& out, int64_t value, int minDigits)
{
    char text[16];
    out.append(QLatin1StringView(text, qsizetype(HexDigits(text, value, minDigits))));
}

} // namespace

// One glyph's text, built in a buffer the encoder reuses and appended to the font's text at
// once: a font is tens of thousands of glyphs, and hundreds of small appends each to a text
// of megabytes cost more than building it here.
class CGlyphText
{
public:
    void Clear() { m_text.clear(); }
    void Add(char16_t c) { m_text.push_back(c); }
    void Add(QChar c) { m_text.push_back(c.unicode()); }
    void Add(QLatin1StringView text) { m_text.append(text.begin(), text.end()); }
    void Add(const QString& text)
    {
        m_text.append(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    }
    void Decimal(int64_t value)
    {
        char digits[24];
        m_text.append(digits, digits + DecimalDigits(digits, value));
    }
    void Hex(int64_t value, int minDigits)
    {
        char text[16];
        m_text.append(text, text + HexDigits(text, value, minDigits));
    }
    // "0x%02x" of a byte.
    void HexByte(uint8_t value)
    {
        static constexpr char kDigits[] = "0123456789abcdef";
        const char16_t text[] = {u'0', u'x', char16_t(kDigits[value >> 4]), char16_t(kDigits[value & 0xF])};
        m_text.append(text, std::size(text));
    }
    void AppendTo(QString& out) const { out.append(QStringView(m_text.data(), qsizetype(m_text.size()))); }

private:
    std::u16string m_text;
};

namespace {

const QLatin1StringView kEntryTail(",HMI_FONT_ENCODING_1BPP|HMI_FONT_SEARCH_MODE_");

void AppendRangeEntry(QString& out, QChar lead, uint32_t code, bool direct, const QString& propName, int index)
{
    out += lead;
    out += u'{';
    AppendHex(out, code, 4);
    out += kEntryTail;
    out += direct ? QLatin1StringView("DIRECT") : QLatin1StringView("TLUP");
    out += QLatin1StringView(",&");
    out += propName;
    out += u'[';
    AppendDecimal(out, index);
    out += QLatin1StringView("]}");
    out += kCrlf;
}

QString RangeMessage(const QString& problem, const QString& name)
{
    return problem + QStringLiteral(" Please check ") + name + QStringLiteral(" font 'Font Range' attribute");
}

// A range text between quotes, as the messages name it.
QString Quoted(const QString& text) { return u'"' + text + u'"'; }

// Why the range text at index (from 0) gives no two bounds.
QString UnreadableRangeProblem(const QString& text, qsizetype index)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("Font Range item %1 is empty!").arg(index + 1);
    return QStringLiteral("Font Range %1 cannot be read: it needs two codes \"first,last\"!").arg(Quoted(text));
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

enum class EBoundForm
{
    Empty,   // blanks only
    Decimal, // a sign and digits
    Hex,     // "0x" and hex digits: _wtoi reads it as 0
    Other,   // anything else, of which _wtoi reads only a leading number
};

struct CBound
{
    EBoundForm form = EBoundForm::Empty;
    int64_t value = 0;     // Decimal: as _wtoi reads it; Hex: its value
    bool hasValue = false; // false for a hex number too long to tell
};

// One bound of a range text, blanks around it allowed.
CBound ReadBound(const QString& text)
{
    const QStringView bound = WithoutWtoiBlanks(text);
    CBound result;
    if (bound.isEmpty())
        return result;
    const qsizetype digitsFrom = (bound[0] == u'+' || bound[0] == u'-') ? 1 : 0;
    const QStringView digits = bound.mid(digitsFrom);
    if (!digits.isEmpty() && std::all_of(digits.begin(), digits.end(), IsDigit)) {
        result = {EBoundForm::Decimal, Wtoi(text), true};
        return result;
    }
    const auto isHexDigit = [](QChar c) { return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); };
    const bool hexLead = bound.size() > 2 && bound[0] == u'0' && (bound[1] == u'x' || bound[1] == u'X');
    const QStringView hexDigits = hexLead ? bound.mid(2) : QStringView();
    if (hexLead && std::all_of(hexDigits.begin(), hexDigits.end(), isHexDigit)) {
        bool ok = false;
        const qulonglong value = hexDigits.toULongLong(&ok, 16);
        result.form = EBoundForm::Hex;
        result.hasValue = ok && value <= qulonglong(std::numeric_limits<int64_t>::max());
        result.value = result.hasValue ? int64_t(value) : 0;
        return result;
    }
    result.form = EBoundForm::Other;
    return result;
}

// The problem of a range whose two bounds were read; empty when it is sound.
QString BoundsProblem(const QString& text, const CBound& first, const CBound& last)
{
    const QString range = QStringLiteral("Font Range ") + Quoted(text);
    const CBound* bounds[] = {&first, &last};
    const QLatin1StringView which[] = {QLatin1StringView("first"), QLatin1StringView("last")};
    for (size_t i = 0; i < 2; ++i) {
        if (bounds[i]->form == EBoundForm::Empty)
            return range + QStringLiteral(" has no %1 code!").arg(which[i]);
    }
    for (size_t i = 0; i < 2; ++i) {
        if (bounds[i]->form == EBoundForm::Other)
            return range + QStringLiteral(": its %1 code is not a decimal number!").arg(which[i]);
    }
    if (first.form == EBoundForm::Hex || last.form == EBoundForm::Hex) {
        QString problem = range + QStringLiteral(" is hexadecimal: codes are written in decimal");
        if (first.hasValue && last.hasValue)
            problem += QStringLiteral(", as \"%1,%2\"").arg(first.value).arg(last.value);
        return problem + u'!';
    }
    for (size_t i = 0; i < 2; ++i) {
        if (bounds[i]->value < 0)
            return range + QStringLiteral(": its %1 code is negative; codes run from 0 to 65535!").arg(which[i]);
        if (bounds[i]->value > kMaxFontCode)
            return range
                + QStringLiteral(": its %1 code is above 65535 (0xFFFF), the last character code!").arg(which[i]);
    }
    if (first.value > last.value)
        return range + QStringLiteral(" is reversed: its first code is above its last!");
    return QString();
}

QString TooLargeMessage(const QString& name, uint32_t code, const QString& problem)
{
    QString code4;
    AppendHex(code4, code, 4);
    return QStringLiteral("Font ") + name + QStringLiteral(": the glyph of the character '") + CommentChar(code)
        + QStringLiteral("' (") + code4 + QStringLiteral(") does not fit the font tables (") + problem
        + QStringLiteral(")! Please check ") + name + QStringLiteral(" font 'Font size' attribute");
}

// The engine's fields of a glyph record, in the record's order, and the values each holds
// (the advance is signed, but written in hex it must be positive to read back the same).
struct CRecordField
{
    const char* name;
    int64_t high;
};
constexpr CRecordField kRecordFields[] = {
    {"left", 0xFF}, {"right", 0xFF}, {"top", 0xFF}, {"advance", 0x7FFF}, {"width", 0xFF}, {"height", 0xFF},
};
constexpr size_t kWidthField = 4;
constexpr size_t kHeightField = 5;
using CRecordValues = std::array<int64_t, std::size(kRecordFields)>;
static_assert(std::tuple_size_v<CRecordValues> == 6, "the encoder's record has six number fields");

// "width 273, at most 255" for a value outside its field; empty for one inside.
QString FieldProblem(size_t field, int64_t value)
{
    const CRecordField& limits = kRecordFields[field];
    if (value >= 0 && value <= limits.high)
        return QString();
    const QString bound = value < 0 ? QStringLiteral("at least 0") : QStringLiteral("at most %1").arg(limits.high);
    return QStringLiteral("%1 %2, ").arg(QLatin1StringView(limits.name)).arg(value) + bound;
}

// Room for the arrays of a font's checked ranges, in characters: a glyph's bands of a cell's width,
// five characters a byte, and its comment and declaration. A text of megabytes that grows
// glyph by glyph costs more than the glyphs' text itself; room that is never written takes
// no memory, and the room is bounded all the same.
qsizetype GlyphArraysRoom(const std::vector<CFontRange>& ranges, int32_t cellHeight)
{
    constexpr int64_t kMaxRoom = int64_t(16) << 20;
    const int64_t cell = std::clamp<int64_t>(std::abs(int64_t(cellHeight)), 1, 0xFF);
    const int64_t perGlyph = 100 + 5 * cell * ((cell + 7) / 8);
    int64_t codes = 0;
    for (const CFontRange& range : ranges)
        codes += int64_t(range.end) - range.start + 1;
    return qsizetype(std::min(codes * perGlyph, kMaxRoom));
}

} // namespace

QString FontRangeProblem(const QString& text, qsizetype index, CFontRange& range)
{
    QStringList parts;
    if (!SplitString(text, parts) || parts.size() < 2)
        return UnreadableRangeProblem(text, index);
    const CBound first = ReadBound(parts[0]);
    const CBound last = ReadBound(parts[1]);
    QString problem = BoundsProblem(text, first, last);
    if (problem.isEmpty())
        range = {static_cast<uint32_t>(first.value), static_cast<uint32_t>(last.value), text};
    return problem;
}

bool RangesOverlap(uint32_t aStart, uint32_t aEnd, uint32_t bStart, uint32_t bEnd)
{
    return bEnd >= aStart && aEnd >= bStart;
}

bool CheckFontRanges(const CGenContext& context, const QString& name, const QStringList& texts,
                     std::vector<CFontRange>& ranges)
{
    ranges.clear();
    if (texts.isEmpty()) {
        context.Report(RangeMessage(QStringLiteral("Font ") + name + QStringLiteral(" has no Font Range!"), name));
        return false;
    }
    bool ok = true;
    std::vector<qsizetype> places; // of each range that passes, in the list
    for (qsizetype i = 0; i < texts.size(); ++i) {
        CFontRange range;
        const QString problem = FontRangeProblem(texts[i], i, range);
        if (problem.isEmpty()) {
            ranges.push_back(std::move(range));
            places.push_back(i);
        } else {
            context.Report(RangeMessage(problem, name));
            ok = false;
        }
    }
    // In the order of starts, a range overlaps an earlier one when it starts before the
    // furthest end so far: each range that shares a code is named once, with the one it meets,
    // in a time that a long damaged list cannot make quadratic.
    std::vector<size_t> order(ranges.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ranges[a].start < ranges[b].start; });
    std::vector<std::pair<qsizetype, QString>> overlaps;
    for (size_t k = 1, reach = order.empty() ? 0 : order[0]; k < order.size(); ++k) {
        const CFontRange& range = ranges[order[k]];
        const CFontRange& furthest = ranges[reach];
        if (RangesOverlap(furthest.start, furthest.end, range.start, range.end))
            overlaps.emplace_back(places[order[k]],
                                  QStringLiteral("Font Range ") + Quoted(range.text) + QStringLiteral(" overlaps ")
                                      + Quoted(furthest.text) + u'!');
        if (range.end > furthest.end)
            reach = order[k];
    }
    std::stable_sort(overlaps.begin(), overlaps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& overlap : overlaps)
        context.Report(RangeMessage(overlap.second, name));
    if (!ok || !overlaps.empty()) {
        ranges.clear();
        return false;
    }
    SortFontRanges(ranges);
    return true;
}

void SortFontRanges(std::vector<CFontRange>& ranges)
{
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const CFontRange& a, const CFontRange& b) { return a.start < b.start; });
}

size_t TransposedSize(uint32_t width, uint32_t height) { return size_t(width) * ((size_t(height) + 7) / 8); }

bool TransposeGlyphBitmap(const uint8_t* data, size_t size, uint32_t width, uint32_t height, uint8_t* out)
{
    if (!data || !out || size == 0 || width == 0 || height == 0)
        return false;
    const size_t stride = size_t(CGlyphBitmap::StrideFor(width));
    if (size / stride < height)
        return false;
    for (uint32_t bandTop = 0; bandTop < height; bandTop += 8) {
        const uint32_t rows = std::min<uint32_t>(8, height - bandTop);
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* pixel = data + size_t(bandTop) * stride + x / 8;
            const uint8_t mask = static_cast<uint8_t>(0x80u >> (x % 8));
            uint8_t column = 0;
            for (uint32_t j = 0; j < rows; ++j, pixel += stride)
                if (*pixel & mask)
                    column |= static_cast<uint8_t>(1u << j);
            *out++ = column;
        }
    }
    return true;
}

CGlyphEncoder::~CGlyphEncoder() = default;

CGlyphEncoder::CGlyphEncoder(const QString& name, IGlyphSource& source, int32_t cellHeight)
    : m_bitmapStem(FontGlyphStem(name)), m_propName(FontPropTableName(name)), m_source(source),
      m_cellHeight(cellHeight), m_text(std::make_unique<CGlyphText>())
{
    // Every array of the font is declared alike but for its code: build the line once and
    // split it where the code goes.
    const QChar marker(u'\x1');
    const QString declaration = FormatArrayDeclaration(QString(), true, QStringLiteral("UINT8"), true,
                                                       m_bitmapStem + marker, {QStringLiteral(" ")}, true, true);
    const qsizetype at = declaration.indexOf(marker);
    m_declarationHead = declaration.left(at);
    m_declarationTail = declaration.mid(at + 1);
}

EGlyphResult CGlyphEncoder::RenderGlyph(uint32_t code, QString& bitmapText, QString& record)
{
    m_problem.clear();
    uint32_t width = 0;
    uint32_t height = 0;
    if (m_source.GetGlyphMinSize(code, width, height)) {
        m_problem = FieldProblem(kWidthField, width);
        if (m_problem.isEmpty())
            m_problem = FieldProblem(kHeightField, height);
        if (!m_problem.isEmpty())
            return EGlyphResult::TooLarge;
    }
    const EGlyphKind kind = m_source.GetGlyph(code, m_glyph);
    // Only the blank is kept without a bitmap; any other empty glyph is not the character.
    if (kind == EGlyphKind::Missing || (kind == EGlyphKind::Blank && code != 32))
        return EGlyphResult::Missing;
    m_problem = RecordProblem(m_glyph.metrics);
    if (!m_problem.isEmpty())
        return EGlyphResult::TooLarge;
    if (kind == EGlyphKind::Blank) {
        WriteGlyphProp(m_glyph.metrics, code, 0, record);
        return EGlyphResult::Rendered;
    }
    const auto* bits = reinterpret_cast<const uint8_t*>(m_glyph.bits.constData());
    const auto size = static_cast<size_t>(m_glyph.bits.size());
    WriteGlyphBitmapArray(code, bits, size, 16, m_glyph.metrics, bitmapText);
    WriteGlyphProp(m_glyph.metrics, code, size, record);
    return EGlyphResult::Rendered;
}

CRecordValues CGlyphEncoder::RecordValues(const CGlyphMetrics& metrics) const
{
    const int64_t originX = metrics.gmptGlyphOrigin.x();
    const int64_t originY = metrics.gmptGlyphOrigin.y();
    const int64_t advance = metrics.gmCellIncX;
    return {
        std::abs(originX),
        std::abs(advance) - originX,
        std::abs(std::abs(int64_t(m_cellHeight)) - originY - m_source.GetDescent()),
        advance,
        metrics.gmBlackBoxX,
        metrics.gmBlackBoxY,
    };
}

QString CGlyphEncoder::RecordProblem(const CGlyphMetrics& metrics) const
{
    const CRecordValues values = RecordValues(metrics);
    for (size_t field = 0; field < values.size(); ++field) {
        QString problem = FieldProblem(field, values[field]);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

void CGlyphEncoder::WriteGlyphBitmapArray(uint32_t code, const uint8_t* bitmap, size_t size, int itemsPerLine,
                                          const CGlyphMetrics& metrics, QString& out) const
{
    const size_t count = TransposedSize(metrics.gmBlackBoxX, metrics.gmBlackBoxY);
    m_bands.resize(count);
    if (itemsPerLine <= 0
        || !TransposeGlyphBitmap(bitmap, size, metrics.gmBlackBoxX, metrics.gmBlackBoxY, m_bands.data()))
        return;
    CGlyphText& text = *m_text;
    text.Clear();
    text.Add(QLatin1StringView("/* "));
    text.Add(CommentChar(code));
    text.Add(QLatin1StringView(" */"));
    text.Add(kCrlf);
    text.Add(m_declarationHead);
    text.Decimal(code);
    text.Add(m_declarationTail);
    text.Add(u'{');
    text.Add(kCrlf);
    for (size_t line = 0; line < count; line += size_t(itemsPerLine)) {
        text.Add(u'\t');
        text.Add(line == 0 ? u' ' : u',');
        const size_t lineEnd = std::min(count, line + size_t(itemsPerLine));
        for (size_t i = line; i < lineEnd; ++i) {
            if (i != line)
                text.Add(u',');
            text.HexByte(m_bands[i]);
        }
        text.Add(kCrlf);
    }
    text.Add(QLatin1StringView("};"));
    text.Add(kCrlf);
    text.AppendTo(out);
}

void CGlyphEncoder::WriteGlyphProp(const CGlyphMetrics& metrics, uint32_t code, size_t size, QString& out) const
{
    CGlyphText& text = *m_text;
    text.Clear();
    text.Add(u'{');
    for (int64_t field : RecordValues(metrics)) {
        text.Hex(field, 2);
        text.Add(u',');
    }
    if (size == 0) {
        text.Add(QLatin1StringView("NULL"));
    } else {
        text.Add(m_bitmapStem);
        text.Decimal(code);
    }
    text.Add(u'}');
    text.AppendTo(out);
}

QString CGlyphEncoder::WriteFontRangeTable(bool first, uint32_t s, uint32_t e, int glyphCount, int& entryCount) const
{
    QString out;
    const int64_t length = int64_t(e) - int64_t(s) + 1;
    AppendRangeEntry(out, first ? u' ' : u',', s, s == e, m_propName, static_cast<int>(glyphCount - length));
    ++entryCount;
    if (s < e) {
        out += u'\t';
        AppendRangeEntry(out, u',', e, true, m_propName, glyphCount - 1);
        ++entryCount;
    }
    return out;
}

bool WriteFontRanges(const CGenContext& context, const QString& name, const QStringList& rangeTexts,
                     IGlyphSource* source, int32_t cellHeight, CFontRangeTexts& out)
{
    out.propRows.clear();
    out.rangeRows.clear();
    out.entryCount = 0;
    if (name.isEmpty() || !source)
        return false;
    // The list is checked before any file is written; this keeps the walk from codes the
    // tables cannot hold when it is called alone.
    std::vector<CFontRange> ranges;
    if (!CheckFontRanges(context, name, rangeTexts, ranges))
        return false;
    out.glyphArrays.reserve(out.glyphArrays.size() + GlyphArraysRoom(ranges, cellHeight));

    CGlyphEncoder encoder(name, *source, cellHeight);
    bool firstRecord = true;
    bool firstRun = true;
    int glyphCount = 0;
    QString record;
    auto closeRun = [&](uint32_t s, uint32_t e) {
        out.rangeRows += u'\t';
        out.rangeRows += encoder.WriteFontRangeTable(firstRun, s, e, glyphCount, out.entryCount);
        firstRun = false;
    };
    for (const CFontRange& range : ranges) {
        const uint32_t end = range.end;
        bool runOpen = false;
        uint32_t runStart = 0;
        for (uint64_t code = range.start; code <= end; ++code) {
            record.resize(0);
            // The array goes straight into the font's text: a whole font is megabytes.
            switch (encoder.RenderGlyph(static_cast<uint32_t>(code), out.glyphArrays, record)) {
            case EGlyphResult::Rendered:
                out.propRows += u'\t';
                out.propRows += firstRecord ? u' ' : u',';
                out.propRows += record;
                out.propRows += kCrlf;
                firstRecord = false;
                ++glyphCount;
                if (!runOpen)
                    runStart = static_cast<uint32_t>(code);
                runOpen = true;
                break;
            case EGlyphResult::Missing:
                if (runOpen)
                    closeRun(runStart, static_cast<uint32_t>(code - 1));
                runOpen = false;
                break;
            case EGlyphResult::TooLarge:
                // The rest of the font would be as large: stop before rendering it.
                context.Report(TooLargeMessage(name, static_cast<uint32_t>(code), encoder.Problem()));
                return false;
            }
        }
        if (runOpen)
            closeRun(runStart, end);
    }
    return true;
}
