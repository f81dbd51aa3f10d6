#include "codegen/FontRanges.h"

#include "codegen/GenContext.h"
#include "codegen/TextFormat.h"
#include "model/ValueHelpers.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

// A whole font is tens of thousands of glyphs: numbers go straight into the text rather than
// through a temporary string each.
void AppendDecimal(QString& out, int64_t value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(QLatin1StringView(digits, result.ptr - digits));
}

// "0x" and at least minDigits lower-case hex digits of the value's 32 bits ("0x%02x", "0x%04x").
void AppendHex(QString& out, int64_t value, int minDigits)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, static_cast<uint32_t>(value), 16);
    out.append(QLatin1StringView("0x"));
    for (auto count = result.ptr - digits; count < minDigits; ++count)
        out.append(QLatin1Char('0'));
    out.append(QLatin1StringView(digits, result.ptr - digits));
}

// The character a glyph's comment shows: a line end or another control character, DEL or half
// a surrogate pair would break the comment's line, so they show as a blank.
QChar CommentChar(uint32_t code)
{
    const bool printable = code >= 0x20 && code != 0x7F && (code < 0xD800 || code > 0xDFFF) && code <= kMaxFontCode;
    return printable ? QChar(static_cast<char16_t>(code)) : QChar(u' ');
}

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

} // namespace

bool ParseFontRanges(const QStringList& texts, std::vector<CFontRange>& ranges)
{
    ranges.clear();
    for (const QString& text : texts) {
        QStringList parts;
        if (!SplitString(text, parts) || parts.size() < 2)
            return false;
        // An end past the last code stops there, so that the walk ends and the overlap check
        // looks at the codes that are really written.
        const auto end = std::min(static_cast<uint32_t>(Wtoi(parts[1])), kMaxFontCode);
        ranges.push_back({static_cast<uint32_t>(Wtoi(parts[0])), end, text});
    }
    return true;
}

bool RangesOverlap(uint32_t aStart, uint32_t aEnd, uint32_t bStart, uint32_t bEnd)
{
    return bEnd >= aStart && aEnd >= bStart;
}

bool CheckFontRangeOverlap(const std::vector<CFontRange>& ranges)
{
    for (const CFontRange& a : ranges) {
        const auto count = std::count_if(ranges.begin(), ranges.end(), [&](const CFontRange& b) {
            return RangesOverlap(a.start, a.end, b.start, b.end);
        });
        if (count > 1)
            return true;
    }
    return false;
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

CGlyphEncoder::CGlyphEncoder(const QString& name, IGlyphSource& source, int32_t cellHeight)
    : m_bitmapStem(QStringLiteral("hmi_") + name + QStringLiteral("_bitmap_")),
      m_propName(m_bitmapStem + QStringLiteral("prop")), m_source(source), m_cellHeight(cellHeight)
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

bool CGlyphEncoder::RenderGlyph(uint32_t code, QString& bitmapText, QString& record)
{
    bitmapText.resize(0);
    record.resize(0);
    switch (m_source.GetGlyph(code, m_glyph)) {
    case EGlyphKind::Inked: {
        const auto* bits = reinterpret_cast<const uint8_t*>(m_glyph.bits.constData());
        const auto size = static_cast<size_t>(m_glyph.bits.size());
        WriteGlyphBitmapArray(code, bits, size, 16, m_glyph.metrics, bitmapText);
        WriteGlyphProp(m_glyph.metrics, code, size, record);
        return true;
    }
    case EGlyphKind::Blank:
        // Only the blank is kept without a bitmap; any other empty glyph is not the character.
        if (code != 32)
            return false;
        WriteGlyphProp(m_glyph.metrics, code, 0, record);
        return true;
    case EGlyphKind::Missing: break;
    }
    return false;
}

void CGlyphEncoder::WriteGlyphBitmapArray(uint32_t code, const uint8_t* bitmap, size_t size, int itemsPerLine,
                                          const CGlyphMetrics& metrics, QString& out) const
{
    const size_t count = TransposedSize(metrics.gmBlackBoxX, metrics.gmBlackBoxY);
    m_bands.resize(count);
    if (itemsPerLine <= 0
        || !TransposeGlyphBitmap(bitmap, size, metrics.gmBlackBoxX, metrics.gmBlackBoxY, m_bands.data()))
        return;
    out += QLatin1StringView("/* ");
    out += CommentChar(code);
    out += QLatin1StringView(" */");
    out += kCrlf;
    out += m_declarationHead;
    AppendDecimal(out, code);
    out += m_declarationTail;
    out += u'{';
    out += kCrlf;
    for (size_t line = 0; line < count; line += size_t(itemsPerLine)) {
        out += u'\t';
        out += line == 0 ? u' ' : u',';
        const size_t lineEnd = std::min(count, line + size_t(itemsPerLine));
        for (size_t i = line; i < lineEnd; ++i) {
            if (i != line)
                out += u',';
            AppendHex(out, m_bands[i], 2);
        }
        out += kCrlf;
    }
    out += QLatin1StringView("};");
    out += kCrlf;
}

void CGlyphEncoder::WriteGlyphProp(const CGlyphMetrics& metrics, uint32_t code, size_t size, QString& out) const
{
    const int64_t originX = metrics.gmptGlyphOrigin.x();
    const int64_t originY = metrics.gmptGlyphOrigin.y();
    const int64_t advance = metrics.gmCellIncX;
    const int64_t fields[] = {
        std::abs(originX),
        std::abs(advance) - originX,
        std::abs(std::abs(int64_t(m_cellHeight)) - originY - m_source.GetDescent()),
        advance,
        metrics.gmBlackBoxX,
        metrics.gmBlackBoxY,
    };
    out += u'{';
    for (int64_t field : fields) {
        AppendHex(out, field, 2);
        out += u',';
    }
    if (size == 0) {
        out += QLatin1StringView("NULL");
    } else {
        out += m_bitmapStem;
        AppendDecimal(out, code);
    }
    out += u'}';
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
    out = CFontRangeTexts();
    std::vector<CFontRange> ranges;
    if (name.isEmpty() || rangeTexts.isEmpty() || !source || !ParseFontRanges(rangeTexts, ranges))
        return false;
    if (CheckFontRangeOverlap(ranges)) {
        context.Report(RangeMessage(QStringLiteral("Font Range overlay!"), name));
        return false;
    }
    SortFontRanges(ranges);

    CGlyphEncoder encoder(name, *source, cellHeight);
    bool firstRecord = true;
    bool firstRun = true;
    int glyphCount = 0;
    QString bitmapText;
    QString record;
    auto closeRun = [&](uint32_t s, uint32_t e) {
        out.rangeRows += u'\t';
        out.rangeRows += encoder.WriteFontRangeTable(firstRun, s, e, glyphCount, out.entryCount);
        firstRun = false;
    };
    for (const CFontRange& range : ranges) {
        // Codes are UTF-16 units: a range beyond them holds no character at all.
        if (range.start > kMaxFontCode) {
            context.Report(RangeMessage(QStringLiteral("Font Range ") + range.text
                                            + QStringLiteral(" starts above 0xFFFF and is skipped!"),
                                        name));
            continue;
        }
        const uint32_t end = range.end;
        bool runOpen = false;
        uint32_t runStart = 0;
        for (uint64_t code = range.start; code <= end; ++code) {
            if (encoder.RenderGlyph(static_cast<uint32_t>(code), bitmapText, record)) {
                out.glyphArrays += bitmapText;
                out.propRows += u'\t';
                out.propRows += firstRecord ? u' ' : u',';
                out.propRows += record;
                out.propRows += kCrlf;
                firstRecord = false;
                ++glyphCount;
                if (!runOpen)
                    runStart = static_cast<uint32_t>(code);
                runOpen = true;
            } else if (runOpen) {
                closeRun(runStart, static_cast<uint32_t>(code - 1));
                runOpen = false;
            }
        }
        if (runOpen)
            closeRun(runStart, end);
    }
    return true;
}
