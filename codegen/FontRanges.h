#pragma once
// One font's glyphs as C data: a 1-bit bitmap array per rendered character, a property
// record per rendered character and the range table the engine searches.

#include "codegen/GlyphSource.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CGenContext;
class CGlyphText;

// One "a,b" item of a font's range list: first and last character code, both included.
struct CFontRange
{
    uint32_t start = 0;
    uint32_t end = 0;
    QString text; // as the project holds it, for messages
};

// The highest character code a range can reach: codes are UTF-16 units, and the engine's
// range entries hold 16 bits.
constexpr uint32_t kMaxFontCode = 0xFFFF;

// What is wrong with the range text at index (from 0) of a font's list, as the first words of
// its message; empty when it is a range of codes the font tables can hold, which is then in
// range. Each bound is a decimal number as _wtoi reads it, blanks around it allowed; pieces
// after the second are not read.
QString FontRangeProblem(const QString& text, qsizetype index, CFontRange& range);
// Checks a font's range list: it has a range, each text passes FontRangeProblem and no two
// ranges share a code. Every fault is reported, naming the font and the range. ranges gets
// those that pass, ascending by start (equal starts keep their order): the walk's order.
bool CheckFontRanges(const CGenContext& context, const QString& name, const QStringList& texts,
                     std::vector<CFontRange>& ranges);
bool RangesOverlap(uint32_t aStart, uint32_t aEnd, uint32_t bStart, uint32_t bEnd);
// Ascending by start; equal starts keep their order.
void SortFontRanges(std::vector<CFontRange>& ranges);

// Bytes of a glyph in the engine's layout: one byte per column for each band of 8 rows.
size_t TransposedSize(uint32_t width, uint32_t height);
// Rows of 1 bit per pixel (leftmost pixel in the top bit, rows padded to 4 bytes) into bands
// of 8 rows from the top, one byte per column, bit 0 the band's top row. out holds
// TransposedSize bytes. False for an empty glyph or a bitmap shorter than its rows.
bool TransposeGlyphBitmap(const uint8_t* data, size_t size, uint32_t width, uint32_t height, uint8_t* out);

// What one font's walk produced.
struct CFontRangeTexts
{
    QString glyphArrays; // appended to: a caller may hand in the text the arrays follow
    QString propRows;
    QString rangeRows;
    int entryCount = 0;
};

// What became of one character code of a font.
enum class EGlyphResult
{
    Rendered, // its array and record were written
    Missing,  // the font has no glyph for it: it ends the run
    TooLarge, // its record's fields do not fit the engine's fields: the font is refused
};

// The texts of one font, named after it ("hmi_<name>_bitmap_...").
class CGlyphEncoder
{
public:
    // cellHeight: the font's cell height in pixels (the absolute value of its height).
    CGlyphEncoder(const QString& name, IGlyphSource& source, int32_t cellHeight);
    ~CGlyphEncoder();
    CGlyphEncoder(const CGlyphEncoder&) = delete;
    CGlyphEncoder& operator=(const CGlyphEncoder&) = delete;

    // Appends the array text (none for the blank) and the record of code. A glyph too large
    // for its record is found from its size before it is rendered where the source can tell,
    // and appends nothing; Problem() then says which field does not fit.
    EGlyphResult RenderGlyph(uint32_t code, QString& bitmapText, QString& record);
    // What the last TooLarge result found, such as "width 273".
    const QString& Problem() const { return m_problem; }
    // The field of the record that does not fit the engine's field and its value, such as
    // "width 273"; empty when every field fits.
    QString RecordProblem(const CGlyphMetrics& metrics) const;
    // Appends the bitmap array of a glyph (rows as GetGlyph gives them); nothing when the
    // bitmap cannot be transposed.
    void WriteGlyphBitmapArray(uint32_t code, const uint8_t* bitmap, size_t size, int itemsPerLine,
                               const CGlyphMetrics& metrics, QString& out) const;
    // "{left,right,top,advance,width,height,array}"; the array is NULL when size is 0.
    void WriteGlyphProp(const CGlyphMetrics& metrics, uint32_t code, size_t size, QString& out) const;
    // The one or two entries of a run from s to e whose last glyph has index glyphCount - 1.
    QString WriteFontRangeTable(bool first, uint32_t s, uint32_t e, int glyphCount, int& entryCount) const;

private:
    // The first six fields of the record, as numbers.
    std::array<int64_t, 6> RecordValues(const CGlyphMetrics& metrics) const;

    QString m_bitmapStem;      // "hmi_<name>_bitmap_"
    QString m_propName;        // "hmi_<name>_bitmap_prop"
    QString m_declarationHead; // the array declaration up to the code
    QString m_declarationTail; // and after it
    IGlyphSource& m_source;
    int32_t m_cellHeight = 0;
    CGlyphBitmap m_glyph;
    mutable std::vector<uint8_t> m_bands; // the glyph being written, transposed
    std::unique_ptr<CGlyphText> m_text;   // the text being written, before it is appended
    QString m_problem;
};

// Walks the ranges of font name, rendering every code. False when the name is empty or there
// is no source, and, reported, when the range list does not pass CheckFontRanges or a glyph is
// too large for its record (the walk stops there).
bool WriteFontRanges(const CGenContext& context, const QString& name, const QStringList& rangeTexts,
                     IGlyphSource* source, int32_t cellHeight, CFontRangeTexts& out);
