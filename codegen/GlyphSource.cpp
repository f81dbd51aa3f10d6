#include "codegen/GlyphSource.h"

EGlyphKind CPlatformGlyphSource::GetGlyph(uint32_t code, CGlyphBitmap& glyph)
{
    if (!m_font.GetGlyphBitmap(code, glyph))
        return EGlyphKind::Missing;
    // The renderer reports a glyph without pixels with a 1 x 1 box, so look at the bits.
    return glyph.bits.isEmpty() ? EGlyphKind::Blank : EGlyphKind::Inked;
}

int32_t CPlatformGlyphSource::GetDescent() const { return m_font.GetTextMetrics().tmDescent; }
