#pragma once
// hmi_res_font.h and hmi_res_font.dac: the project's fonts rendered glyph by glyph.

#include "codegen/GenContext.h"

#include <QString>

class CFontWriter
{
public:
    explicit CFontWriter(const CGenContext& context) : m_context(context) {}
    // Each appends its file's whole text to out; false when a font has a problem (reported).
    bool WriteFontHeader(QString& out);
    bool WriteFontData(QString& out);
    // The font files' check before anything is written. False, with every fault reported, when
    // the project has no font element or none the font list can render (the files would hold
    // nothing the engine can use), a font of the list cannot be opened, or a font's range list
    // does not pass CheckFontRanges. The writers walk only the ranges that pass it.
    bool CheckFontsToGenerate() const;
    // With the font files off, the texts' fonts are named by identifiers only the font header
    // declares: the one an earlier run left in the output folder must declare each. False, with
    // a message naming the fonts it lacks (all of them when there is no header), otherwise.
    bool CheckFontsDeclared() const;

private:
    // The glyph, property and range tables of every font and the font table; true when at
    // least one font was rendered and none failed.
    bool WriteFontTables(QString& out);

    const CGenContext& m_context;
};
