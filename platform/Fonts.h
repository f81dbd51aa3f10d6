#pragma once
// Fonts of the designer's machine: the installed families and matching (fontconfig), and a
// font object (FreeType) that answers what the program reads of a screen font: text metrics,
// advance widths, 1-bit glyph bitmaps in the row layout the generator expects, and plain
// mono text drawing for the preview.
//
// Sizes follow the screen-font convention the project files were made with: a fixed 96 dpi,
// a positive height is a cell height (ascent + descent), a negative one a character height
// (the em size in pixels).

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QImage;

// Pixels per logical inch of the screen; fonts are sized for it whatever the real screen is.
constexpr int32_t kScreenLogPixelsY = 96;

// The largest cell or character height a font is made for; larger ones are refused, since a
// single glyph of such a font would need an unreasonable amount of memory.
constexpr int32_t kMaxFontHeight = 16384;

// The cell height used for a height of 0 ("any size").
constexpr int32_t kDefaultFontHeight = 16;

// The height a font of the description's lfHeight is made for: a height of 0 takes the default
// cell. Whatever needs the height of a font's cell asks here.
constexpr int32_t FontHeightFor(int32_t lfHeight) { return lfHeight == 0 ? kDefaultFontHeight : lfHeight; }

// number * numerator / denominator in 64 bits, rounded half away from zero; -1 when the
// denominator is 0 or the result does not fit 32 bits.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

// Weights.
constexpr int32_t FW_DONTCARE = 0;
constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;

// Pitch (low bits) and family (high bits) of lfPitchAndFamily.
constexpr uint8_t DEFAULT_PITCH = 0x00;
constexpr uint8_t FIXED_PITCH = 0x01;
constexpr uint8_t VARIABLE_PITCH = 0x02;
constexpr uint8_t FF_DONTCARE = 0x00;
constexpr uint8_t FF_ROMAN = 0x10;
constexpr uint8_t FF_SWISS = 0x20;
constexpr uint8_t FF_MODERN = 0x30;
constexpr uint8_t FF_SCRIPT = 0x40;
constexpr uint8_t FF_DECORATIVE = 0x50;

// What a font is asked for: the fields of a logical font.
struct CFontDesc
{
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;       // average character width; 0 keeps the font's own proportions
    int32_t lfEscapement = 0;  // kept, not applied: text is always horizontal
    int32_t lfOrientation = 0; // kept, not applied
    int32_t lfWeight = FW_DONTCARE;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    QString lfFaceName;

    bool operator==(const CFontDesc&) const = default;
};

// A font file chosen for a description.
struct CFontFile
{
    QString path;
    int faceIndex = 0; // face in a collection (and named instance in the high 16 bits)
    QString family;    // the family the file declares first
    bool IsValid() const { return !path.isEmpty(); }
};

// Family names of the installed outline fonts, sorted (case-insensitively) without duplicates.
// A face that declares several family names is listed under each.
QStringList EnumFontFamilies();

// The installed font file that best fits family, weight (as lfWeight) and slant. A family that
// is not installed falls back as the font configuration decides; the result is invalid only
// when no font is installed at all. A character set that names a language (Chinese, Japanese,
// Korean, Greek, Cyrillic and the like) gets a font that covers the language whenever one is
// installed, even over the family, unless the family is installed under the name given and has
// most of the language.
CFontFile MatchFontFile(const QString& family, int32_t weight, bool italic);
CFontFile MatchFontFile(const CFontDesc& desc);

// Text metrics of a font, in pixels.
struct CTextMetrics
{
    int32_t tmHeight = 0; // tmAscent + tmDescent
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
    int32_t tmWeight = 0;
    uint8_t tmItalic = 0;
    uint8_t tmUnderlined = 0;
    uint8_t tmStruckOut = 0;
    uint8_t tmCharSet = 0;
};

// Placement of one glyph: the black box, its top-left corner relative to the pen position on
// the baseline (y grows upwards), and the pen advance.
struct CGlyphMetrics
{
    uint32_t gmBlackBoxX = 0;
    uint32_t gmBlackBoxY = 0;
    QPoint gmptGlyphOrigin;
    int16_t gmCellIncX = 0;
    int16_t gmCellIncY = 0;
};

// A 1-bit glyph: rows from the top, one bit per pixel with the leftmost pixel in the most
// significant bit, every row padded to a multiple of 4 bytes.
struct CGlyphBitmap
{
    CGlyphMetrics metrics;
    QByteArray bits; // empty for a glyph without pixels (such as the blank)

    static int StrideFor(uint32_t width) { return static_cast<int>(((width + 31) / 32) * 4); }
    int Stride() const { return StrideFor(metrics.gmBlackBoxX); }
    bool Pixel(int x, int y) const;
};

// A font made from a description. Creation failure is a value: IsValid() is false and every
// query answers zero or empty. A family that is not installed still gives a valid font through
// fallback while any outline font is installed.
//
// A font never changes once made: a different description makes a new font. The document's
// font list replaces its entry, and the font in it, whenever the font element is edited, so
// code outside the list looks the font up again when it needs it rather than keep a pointer.
class CPlatformFont
{
public:
    explicit CPlatformFont(const CFontDesc& desc);
    ~CPlatformFont();
    CPlatformFont(CPlatformFont&&) noexcept;
    CPlatformFont& operator=(CPlatformFont&&) noexcept;
    CPlatformFont(const CPlatformFont&) = delete;
    CPlatformFont& operator=(const CPlatformFont&) = delete;

    bool IsValid() const;

    // The description the font was made from, as given.
    const CFontDesc& GetDesc() const;
    // The file the font was made from.
    const CFontFile& GetFile() const;
    // The em size in pixels the glyphs are rendered at.
    int32_t GetPpem() const;

    const CTextMetrics& GetTextMetrics() const;

    // Advance of one character; a character the font lacks takes its default glyph's advance.
    int32_t GetCharWidth(char32_t code) const;
    // Sum of the advances of the text's characters, and the font's cell height.
    QSize GetTextExtent(const QString& text) const;

    // The glyph of a character, rendered mono. False when the font has no glyph for it.
    // A glyph without pixels (the blank) succeeds with empty bits and a 1 x 1 black box.
    bool GetGlyphBitmap(char32_t code, CGlyphBitmap& glyph) const;
    // The least width and height of the glyph's bitmap, from its outline without rendering it:
    // a cheap look at a glyph that may be too large to render. False when the font has no
    // glyph for the character.
    bool GetGlyphMinSize(char32_t code, uint32_t& width, uint32_t& height) const;

    // Draws text with its cell's top-left at (x, top), in colour, without anti-aliasing,
    // with underline and strike-out as the description asks. Only pixels inside clip and the
    // image are touched; the background is left as it is.
    void DrawText(QImage& image, int x, int top, const QString& text, QRgb colour, const QRect& clip) const;

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_impl;
};
