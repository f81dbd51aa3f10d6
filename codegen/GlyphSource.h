#pragma once
// Where the font writer gets its glyphs: one character code in, a 1-bit bitmap out. The
// generator renders through the platform font; tests hand in glyphs of their own.

#include "platform/Fonts.h"

#include <cstdint>

enum class EGlyphKind
{
    Missing, // the font has no glyph for the code
    Blank,   // a glyph without pixels (metrics only, no bits)
    Inked,   // a glyph with pixels: bits hold its rows with the 32-bit stride
};

class IGlyphSource
{
public:
    virtual ~IGlyphSource() = default;
    // Fills glyph for code (rows from the top, leftmost pixel in the top bit).
    virtual EGlyphKind GetGlyph(uint32_t code, CGlyphBitmap& glyph) = 0;
    // Pixels below the baseline of the font's cell.
    virtual int32_t GetDescent() const = 0;
    // The least width and height the glyph of code will have, known without rendering it;
    // false when the source cannot tell. Lets a glyph too large to write be refused before
    // the time and memory of rendering it are spent.
    virtual bool GetGlyphMinSize(uint32_t /*code*/, uint32_t& /*width*/, uint32_t& /*height*/) { return false; }
};

// Glyphs of a font of the document's font list.
class CPlatformGlyphSource : public IGlyphSource
{
public:
    explicit CPlatformGlyphSource(const CPlatformFont& font) : m_font(font) {}
    EGlyphKind GetGlyph(uint32_t code, CGlyphBitmap& glyph) override;
    int32_t GetDescent() const override;
    bool GetGlyphMinSize(uint32_t code, uint32_t& width, uint32_t& height) override;

private:
    const CPlatformFont& m_font;
};
