#include "codegen/GlyphSource.h"

EGlyphKind CPlatformGlyphSource::GetGlyph(uint32_t code, CGlyphBitmap& glyph)
{
    if (!m_font.GetGlyphBitmap(code, glyph))
        return EGlyphKind::Missing;
    // The renderer reports a glyph without pixels with a 1 x 1 box, so look at the bits.
    return glyph.bits.isEmpty() ? EGlyphKind::Blank : EGlyphKind::Inked;
}

int32_t CPlatformGlyphSource::GetDescent() const { return m_font.GetTextMetrics().tmDescent; }

bool CPlatformGlyphSource::GetGlyphMinSize(uint32_t code, uint32_t& width, uint32_t& height)
{
    // The look costs a second load of the glyph. A glyph of a smaller font renders in no time
    // and is checked once rendered; a larger one may take seconds and megabytes to render.
    constexpr int32_t kMeasuredFromPpem = 128;
    return m_font.GetPpem() >= kMeasuredFromPpem && m_font.GetGlyphMinSize(code, width, height);
}
