#include "platform/Fonts.h"

#include <QColor>
#include <QFile>
#include <QImage>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <vector>

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
        return -1;
    int64_t product = int64_t(number) * numerator;
    int64_t divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const int64_t half = divisor / 2;
    const int64_t result = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    if (result > std::numeric_limits<int32_t>::max() || result < -int64_t(std::numeric_limits<int32_t>::max()))
        return -1;
    return static_cast<int32_t>(result);
}

bool CGlyphBitmap::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || uint32_t(x) >= metrics.gmBlackBoxX || uint32_t(y) >= metrics.gmBlackBoxY)
        return false;
    const qsizetype at = qsizetype(y) * Stride() + x / 8;
    if (at >= bits.size())
        return false;
    return (uchar(bits[at]) >> (7 - x % 8)) & 1;
}

// ==== fontconfig: families and matching ====

#if defined(__SANITIZE_ADDRESS__)
#define ZL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZL_LEAK_CHECKED 1
#endif
#endif
#ifdef ZL_LEAK_CHECKED
// fontconfig 2.14 loses a few bytes while it parses its configuration files, once per process;
// the leak checker of sanitized builds is told so instead of failing every program that
// looks at fonts.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace {

bool EnsureFontconfig()
{
    static const bool ready = FcInit() == FcTrue;
    return ready;
}

QString FcText(const FcChar8* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

const FcChar8* FcBytes(const QByteArray& text) { return reinterpret_cast<const FcChar8*>(text.constData()); }

// Languages a character set asks the fallback to cover.
struct CharSetLang
{
    uint8_t charSet;
    const char* lang;
};
constexpr CharSetLang kCharSetLangs[] = {
    {128, "ja"},    // SHIFTJIS_CHARSET
    {129, "ko"},    // HANGUL_CHARSET
    {130, "ko"},    // JOHAB_CHARSET
    {134, "zh-cn"}, // GB2312_CHARSET
    {136, "zh-tw"}, // CHINESEBIG5_CHARSET
    {161, "el"},    // GREEK_CHARSET
    {162, "tr"},    // TURKISH_CHARSET
    {163, "vi"},    // VIETNAMESE_CHARSET
    {177, "he"},    // HEBREW_CHARSET
    {178, "ar"},    // ARABIC_CHARSET
    {186, "lt"},    // BALTIC_CHARSET
    {204, "ru"},    // RUSSIAN_CHARSET
    {222, "th"},    // THAI_CHARSET
    {238, "pl"},    // EASTEUROPE_CHARSET
};

// The generic family that stands in for a missing face, by the family bits of lfPitchAndFamily.
struct GenericFamily
{
    uint8_t family;
    const char* name;
};
constexpr GenericFamily kGenericFamilies[] = {
    {FF_ROMAN, "serif"},    {FF_SWISS, "sans-serif"},   {FF_MODERN, "monospace"},
    {FF_SCRIPT, "cursive"}, {FF_DECORATIVE, "fantasy"},
};

const char* LangForCharSet(uint8_t charSet)
{
    for (const CharSetLang& entry : kCharSetLangs)
        if (entry.charSet == charSet)
            return entry.lang;
    return nullptr;
}

const char* GenericFamilyFor(uint8_t pitchAndFamily)
{
    for (const GenericFamily& entry : kGenericFamilies)
        if (entry.family == (pitchAndFamily & 0xF0))
            return entry.name;
    return nullptr;
}

struct PatternDeleter
{
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter
{
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

// The request, with the configuration's substitutions applied, ready for matching.
PatternPtr BuildMatchPattern(const CFontDesc& desc)
{
    PatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return nullptr;
    FcPattern* p = pattern.get();
    if (!desc.lfFaceName.isEmpty())
        FcPatternAddString(p, FC_FAMILY, FcBytes(desc.lfFaceName.toUtf8()));
    if (const char* generic = GenericFamilyFor(desc.lfPitchAndFamily))
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
    const int32_t weight = desc.lfWeight <= FW_DONTCARE ? FW_NORMAL : std::min(desc.lfWeight, 1000);
    FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(p, FC_SLANT, desc.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    if ((desc.lfPitchAndFamily & 0x03) == FIXED_PITCH)
        FcPatternAddInteger(p, FC_SPACING, FC_MONO);
    if (const char* lang = LangForCharSet(desc.lfCharSet))
        FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    return pattern;
}

CFontFile FontFileOf(const FcPattern* font)
{
    CFontFile file;
    FcChar8* path = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch || !path)
        return file;
    file.path = QFile::decodeName(reinterpret_cast<const char*>(path));
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch)
        file.faceIndex = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family)
        file.family = FcText(family);
    return file;
}

// A font in the order of preference, with how well it covers the language asked for.
enum class CLangCover
{
    Full,           // the language (of the character set's own country, where it names one)
    OtherTerritory, // the language of another country
    None,           // not the language, or no language asked for
};
struct CRankedFile
{
    CLangCover cover;
    CFontFile file;
};

CLangCover LangCoverOf(const FcPattern* font, const char* lang)
{
    FcLangSet* langs = nullptr;
    if (!lang || FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch || !langs)
        return CLangCover::None;
    switch (FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang))) {
    case FcLangEqual: return CLangCover::Full;
    case FcLangDifferentTerritory: return CLangCover::OtherTerritory;
    default: return CLangCover::None;
    }
}

// Every installed font in the order of preference for the request. When the character set
// names a language, the fonts that cover it come first, each group in the order of preference.
std::vector<CRankedFile> RankedMatches(const FcPattern* pattern, const char* lang)
{
    std::vector<CRankedFile> files;
    FcResult result = FcResultNoMatch;
    FontSetPtr set(FcFontSort(nullptr, const_cast<FcPattern*>(pattern), FcFalse, nullptr, &result));
    if (!set)
        return files;
    for (int i = 0; i < set->nfont; ++i) {
        CFontFile file = FontFileOf(set->fonts[i]);
        if (file.IsValid())
            files.push_back({LangCoverOf(set->fonts[i], lang), std::move(file)});
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const CRankedFile& a, const CRankedFile& b) { return a.cover < b.cover; });
    return files;
}

bool SameFace(const CFontFile& a, const CFontFile& b) { return a.path == b.path && a.faceIndex == b.faceIndex; }

// Family names as fontconfig compares them: case and blanks aside.
QString FamilyKey(const QString& family)
{
    QString key = family.toCaseFolded();
    key.remove(u' ');
    return key;
}

// True when the font declares the family among its names.
bool DeclaresFamily(const FcPattern* font, const QString& family)
{
    const QString wanted = FamilyKey(family);
    if (wanted.isEmpty())
        return false;
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n)
        if (name && FamilyKey(FcText(name)) == wanted)
            return true;
    return false;
}

// The share of the language's characters that the font has, from 0 to 1.
double LangShareOf(const FcPattern* font, const char* lang)
{
    const FcCharSet* langChars = FcLangGetCharSet(reinterpret_cast<const FcChar8*>(lang));
    FcCharSet* fontChars = nullptr;
    if (!langChars || FcPatternGetCharSet(font, FC_CHARSET, 0, &fontChars) != FcResultMatch || !fontChars)
        return 0;
    const FcChar32 total = FcCharSetCount(langChars);
    return total == 0 ? 0 : double(FcCharSetIntersectCount(langChars, fontChars)) / total;
}

// A named family that has at least this share of the language is kept: fontconfig lists a
// font under a language only when it has every character of it, and a font for the
// language that lacks a few symbols is still the font the user chose.
constexpr double kKeptFamilyLangShare = 0.5;

// The best match for the request. The face and the generic family outrank the language in
// matching, so when the character set names a language the best match lacks, the most
// preferred font that covers it is taken: a font without the language would show none of
// its characters. A family installed under the name the user gave is kept unless it has
// little of the language (a Latin-only face asked for Chinese).
CFontFile BestMatch(const FcPattern* pattern, const char* lang, const QString& face)
{
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, const_cast<FcPattern*>(pattern), &result));
    const CFontFile best = match ? FontFileOf(match.get()) : CFontFile();
    if (!lang || !best.IsValid())
        return best;
    if (DeclaresFamily(match.get(), face) && LangShareOf(match.get(), lang) >= kKeptFamilyLangShare)
        return best;
    const std::vector<CRankedFile> ranked = RankedMatches(pattern, lang);
    if (ranked.empty() || ranked.front().cover == CLangCover::None)
        return best;
    const auto bestRanked = std::find_if(ranked.begin(), ranked.end(),
                                         [&](const CRankedFile& entry) { return SameFace(entry.file, best); });
    if (bestRanked != ranked.end() && bestRanked->cover == ranked.front().cover)
        return best;
    return ranked.front().file;
}

bool FamilyLess(const QString& a, const QString& b)
{
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

} // namespace

QStringList EnumFontFamilies()
{
    QStringList families;
    if (!EnsureFontconfig())
        return families;
    PatternPtr pattern(FcPatternCreate());
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (pattern && objects) {
        FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
        FontSetPtr set(FcFontList(nullptr, pattern.get(), objects));
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
                families << FcText(family);
        }
    }
    if (objects)
        FcObjectSetDestroy(objects);
    std::sort(families.begin(), families.end(), FamilyLess);
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

CFontFile MatchFontFile(const QString& family, int32_t weight, bool italic)
{
    CFontDesc desc;
    desc.lfFaceName = family;
    desc.lfWeight = weight;
    desc.lfItalic = italic ? 1 : 0;
    return MatchFontFile(desc);
}

CFontFile MatchFontFile(const CFontDesc& desc)
{
    if (!EnsureFontconfig())
        return {};
    PatternPtr pattern = BuildMatchPattern(desc);
    return pattern ? BestMatch(pattern.get(), LangForCharSet(desc.lfCharSet), desc.lfFaceName) : CFontFile();
}

// ==== FreeType: the font object ====

namespace {

// One FreeType library for the process; every face keeps it alive until the face is gone.
class CFtLibrary
{
public:
    static std::shared_ptr<CFtLibrary> Get()
    {
        static std::shared_ptr<CFtLibrary> instance = [] {
            auto library = std::make_shared<CFtLibrary>();
            return library->m_library ? library : nullptr;
        }();
        return instance;
    }
    CFtLibrary()
    {
        if (FT_Init_FreeType(&m_library) != 0)
            m_library = nullptr;
    }
    ~CFtLibrary()
    {
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    CFtLibrary(const CFtLibrary&) = delete;
    CFtLibrary& operator=(const CFtLibrary&) = delete;
    FT_Library Handle() const { return m_library; }

private:
    FT_Library m_library = nullptr;
};

int32_t RoundPixels(FT_Pos value26_6) { return static_cast<int32_t>((value26_6 + 32) >> 6); }

int16_t ClampInt16(int32_t value)
{
    return static_cast<int16_t>(
        std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// Slant of a synthesized italic: about 12 degrees, in 16.16.
constexpr FT_Fixed kObliqueShear = 0x0366A;
// Widening of a synthesized bold: one pixel, in 26.6.
constexpr FT_Pos kEmboldenStrength = 64;
// Memory a font may keep in rendered glyphs.
constexpr size_t kGlyphCacheBytes = size_t(4) << 20;

} // namespace

struct CPlatformFont::CImpl
{
    ~CImpl()
    {
        if (face)
            FT_Done_Face(face);
    }

    bool Open(const CFontFile& candidate);
    FT_UInt GlyphIndex(char32_t code) const;
    const CGlyphBitmap* Glyph(FT_UInt index) const;
    bool Render(FT_UInt index, CGlyphBitmap& glyph) const;
    bool Load(FT_UInt index) const;
    bool MinSize(FT_UInt index, uint32_t& width, uint32_t& height) const;
    void FillRows(QImage& image, int left, int right, int top, int count, QRgb colour, const QRect& clip) const;

    std::shared_ptr<CFtLibrary> library;
    FT_Face face = nullptr;
    bool symbolMap = false;
    CFontDesc desc;
    CFontFile file;
    int32_t ppem = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
    CTextMetrics metrics;
    // Decoration lines: offset of the top row below the baseline (negative: above), thickness.
    int32_t underlineOffset = 0;
    int32_t underlineThickness = 1;
    int32_t strikeOutOffset = 0;
    int32_t strikeOutThickness = 1;
    // Rendered glyphs by glyph index; a null entry marks a glyph that failed to render.
    mutable std::unordered_map<FT_UInt, std::unique_ptr<CGlyphBitmap>> glyphs;
    mutable size_t cachedBytes = 0;
    mutable CGlyphBitmap scratch;
};

bool CPlatformFont::CImpl::Open(const CFontFile& candidate)
{
    glyphs.clear();
    cachedBytes = 0;
    if (face) {
        FT_Done_Face(face);
        face = nullptr;
    }
    const QByteArray path = QFile::encodeName(candidate.path);
    if (FT_New_Face(library->Handle(), path.constData(), candidate.faceIndex, &face) != 0) {
        face = nullptr;
        return false;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return false;
    symbolMap = false;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) != 0)
            return false;
        symbolMap = true;
    }

    const int32_t unitsPerEm = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (os2 && os2->version == 0xFFFF)
        os2 = nullptr;

    // The cell is the Windows ascent and descent; without them the horizontal header's.
    int32_t ascentUnits = os2 ? os2->usWinAscent : 0;
    int32_t descentUnits = os2 ? os2->usWinDescent : 0;
    if (ascentUnits + descentUnits <= 0) {
        ascentUnits = hhea ? hhea->Ascender : face->ascender;
        descentUnits = hhea ? -hhea->Descender : -face->descender;
    }
    if (ascentUnits + descentUnits <= 0) {
        ascentUnits = static_cast<int32_t>(face->bbox.yMax);
        descentUnits = static_cast<int32_t>(-face->bbox.yMin);
    }
    const int32_t cellUnits = ascentUnits + descentUnits;
    if (cellUnits <= 0)
        return false;

    const int32_t height = FontHeightFor(desc.lfHeight);
    int32_t ascent = 0;
    int32_t descent = 0;
    if (height > 0) {
        // A cell height: the em takes the share of it that the font's em has of its cell.
        ppem = MulDiv(unitsPerEm, height, cellUnits);
        ascent = MulDiv(ascentUnits, height, cellUnits);
        descent = MulDiv(descentUnits, height, cellUnits);
    } else {
        ppem = -height;
        ascent = MulDiv(ascentUnits, ppem, unitsPerEm);
        descent = MulDiv(descentUnits, ppem, unitsPerEm);
    }
    ppem = std::clamp(ppem, 1, kMaxFontHeight);

    int32_t ppemX = ppem;
    if (desc.lfWidth > 0 && os2 && os2->xAvgCharWidth > 0)
        ppemX = std::clamp(MulDiv(desc.lfWidth, unitsPerEm, os2->xAvgCharWidth), 1, kMaxFontHeight);
    if (FT_Set_Pixel_Sizes(face, FT_UInt(ppemX), FT_UInt(ppem)) != 0)
        return false;

    const bool faceItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    const int32_t faceWeight =
        os2 ? os2->usWeightClass : ((face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL);
    syntheticItalic = desc.lfItalic && !faceItalic;
    syntheticBold = desc.lfWeight >= 600 && faceWeight < 600;
    if (syntheticItalic) {
        FT_Matrix shear = {0x10000, kObliqueShear, 0, 0x10000};
        FT_Set_Transform(face, &shear, nullptr);
    } else {
        FT_Set_Transform(face, nullptr, nullptr);
    }

    metrics = CTextMetrics();
    metrics.tmAscent = ascent;
    metrics.tmDescent = descent;
    metrics.tmHeight = ascent + descent;
    metrics.tmInternalLeading = std::max(0, metrics.tmHeight - ppem);
    if (hhea) {
        const int32_t gap = hhea->Line_Gap - (cellUnits - (hhea->Ascender - hhea->Descender));
        metrics.tmExternalLeading = std::max(0, MulDiv(gap, ppem, unitsPerEm));
    }
    const int32_t boldExtra = syntheticBold ? 1 : 0;
    if (os2 && os2->xAvgCharWidth > 0)
        metrics.tmAveCharWidth = MulDiv(os2->xAvgCharWidth, ppemX, unitsPerEm) + boldExtra;
    const int32_t maxAdvance = hhea ? hhea->advance_Width_Max : face->max_advance_width;
    metrics.tmMaxCharWidth = MulDiv(maxAdvance, ppemX, unitsPerEm) + boldExtra;
    metrics.tmWeight = desc.lfWeight <= FW_DONTCARE ? FW_NORMAL : desc.lfWeight;
    metrics.tmItalic = desc.lfItalic ? 1 : 0;
    metrics.tmUnderlined = desc.lfUnderline ? 1 : 0;
    metrics.tmStruckOut = desc.lfStrikeOut ? 1 : 0;
    metrics.tmCharSet = desc.lfCharSet;

    const int32_t lineFallback = std::max(1, MulDiv(ppem, 1, 14));
    underlineThickness =
        face->underline_thickness > 0 ? std::max(1, MulDiv(face->underline_thickness, ppem, unitsPerEm)) : lineFallback;
    underlineOffset =
        face->underline_position != 0 ? MulDiv(-face->underline_position, ppem, unitsPerEm) : std::max(1, descent / 2);
    underlineOffset = std::min(underlineOffset, std::max(0, descent - underlineThickness));
    strikeOutThickness = os2 && os2->yStrikeoutSize > 0 ? std::max(1, MulDiv(os2->yStrikeoutSize, ppem, unitsPerEm))
                                                        : underlineThickness;
    strikeOutOffset =
        -(os2 && os2->yStrikeoutPosition > 0 ? MulDiv(os2->yStrikeoutPosition, ppem, unitsPerEm) : MulDiv(ppem, 3, 10));
    if (metrics.tmAveCharWidth == 0) {
        if (const CGlyphBitmap* x = Glyph(GlyphIndex(U'x')))
            metrics.tmAveCharWidth = x->metrics.gmCellIncX;
    }

    file = candidate;
    if (file.family.isEmpty() && face->family_name)
        file.family = QString::fromUtf8(face->family_name);
    return true;
}

FT_UInt CPlatformFont::CImpl::GlyphIndex(char32_t code) const
{
    FT_UInt index = FT_Get_Char_Index(face, code);
    // Symbol fonts keep their characters in the private-use page.
    if (index == 0 && symbolMap && code <= 0xFF)
        index = FT_Get_Char_Index(face, 0xF000 + code);
    return index;
}

const CGlyphBitmap* CPlatformFont::CImpl::Glyph(FT_UInt index) const
{
    auto found = glyphs.find(index);
    if (found != glyphs.end())
        return found->second.get();
    // The preview draws the same few characters over and over; the generator walks whole
    // ranges once. Keep glyphs until the cache is full, then render into scratch space.
    if (cachedBytes >= kGlyphCacheBytes)
        return Render(index, scratch) ? &scratch : nullptr;
    auto glyph = std::make_unique<CGlyphBitmap>();
    if (!Render(index, *glyph))
        glyph.reset();
    cachedBytes += sizeof(CGlyphBitmap) + (glyph ? size_t(glyph->bits.size()) : 0);
    return glyphs.emplace(index, std::move(glyph)).first->second.get();
}

// Loads the glyph into the face's slot, emboldened as the font asks.
bool CPlatformFont::CImpl::Load(FT_UInt index) const
{
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (syntheticBold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_EmboldenXY(&slot->outline, kEmboldenStrength, 0);
        slot->advance.x += kEmboldenStrength;
    }
    return true;
}

bool CPlatformFont::CImpl::MinSize(FT_UInt index, uint32_t& width, uint32_t& height) const
{
    width = 0;
    height = 0;
    if (!Load(index))
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
        width = slot->bitmap.width;
        height = slot->bitmap.rows;
        return true;
    }
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    // The pixels whose whole square lies inside the outline's box are inside the bitmap,
    // whichever way the rasteriser rounds the box's edges.
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const auto pixels = [](FT_Pos low, FT_Pos high) {
        const FT_Pos inner = (high >> 6) - ((low + 63) >> 6);
        return static_cast<uint32_t>(std::clamp<FT_Pos>(inner, 0, std::numeric_limits<int32_t>::max()));
    };
    width = pixels(box.xMin, box.xMax);
    height = pixels(box.yMin, box.yMax);
    return true;
}

bool CPlatformFont::CImpl::Render(FT_UInt index, CGlyphBitmap& glyph) const
{
    glyph = CGlyphBitmap();
    if (!Load(index))
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return false;

    const FT_Bitmap& source = slot->bitmap;
    CGlyphMetrics& m = glyph.metrics;
    m.gmCellIncX = ClampInt16(RoundPixels(slot->advance.x));
    m.gmCellIncY = 0;
    m.gmptGlyphOrigin = QPoint(slot->bitmap_left, slot->bitmap_top);
    if (source.width == 0 || source.rows == 0 || !source.buffer) {
        // No pixels: the black box is reported as one pixel, with no bitmap.
        m.gmBlackBoxX = 1;
        m.gmBlackBoxY = 1;
        return true;
    }

    m.gmBlackBoxX = source.width;
    m.gmBlackBoxY = source.rows;
    const int stride = glyph.Stride();
    glyph.bits = QByteArray(qsizetype(stride) * source.rows, '\0');
    const int pitch = std::abs(source.pitch);
    bool inked = false;
    for (unsigned row = 0; row < source.rows; ++row) {
        const unsigned sourceRow = source.pitch >= 0 ? row : source.rows - 1 - row;
        const uchar* in = source.buffer + size_t(sourceRow) * pitch;
        uchar* out = reinterpret_cast<uchar*>(glyph.bits.data()) + size_t(row) * stride;
        if (source.pixel_mode == FT_PIXEL_MODE_MONO) {
            // Already one bit a pixel, leftmost in the top bit: the row as it is, with the bits
            // past the width cleared.
            const unsigned bytes = (source.width + 7) / 8;
            std::copy(in, in + bytes, out);
            if (source.width % 8)
                out[bytes - 1] &= uchar(0xFF00 >> (source.width % 8));
            inked = inked || std::any_of(out, out + bytes, [](uchar byte) { return byte != 0; });
            continue;
        }
        for (unsigned x = 0; x < source.width; ++x) {
            bool on = false;
            switch (source.pixel_mode) {
            case FT_PIXEL_MODE_GRAY: on = in[x] >= 128; break;
            case FT_PIXEL_MODE_BGRA: on = in[x * 4 + 3] >= 128; break;
            default: return false;
            }
            if (on) {
                out[x / 8] |= uchar(0x80 >> (x % 8));
                inked = true;
            }
        }
    }
    if (!inked) {
        // An empty outline still comes out as one blank pixel: it has no bitmap either.
        m.gmBlackBoxX = 1;
        m.gmBlackBoxY = 1;
        glyph.bits.clear();
    }
    return true;
}

void CPlatformFont::CImpl::FillRows(QImage& image, int left, int right, int top, int count, QRgb colour,
                                    const QRect& clip) const
{
    const QRect band = QRect(QPoint(left, top), QPoint(right - 1, top + count - 1)) & clip;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            image.setPixelColor(x, y, QColor::fromRgb(colour));
}

CPlatformFont::CPlatformFont(const CFontDesc& desc) : m_impl(std::make_unique<CImpl>())
{
    m_impl->desc = desc;
    const int64_t height = desc.lfHeight;
    if (std::abs(height) > kMaxFontHeight || !EnsureFontconfig())
        return;
    m_impl->library = CFtLibrary::Get();
    if (!m_impl->library)
        return;
    PatternPtr pattern = BuildMatchPattern(desc);
    if (!pattern)
        return;
    const char* lang = LangForCharSet(desc.lfCharSet);
    const CFontFile best = BestMatch(pattern.get(), lang, desc.lfFaceName);
    if (best.IsValid() && m_impl->Open(best))
        return;
    // The best match could not be opened (a bitmap-only or damaged file): take the next that can.
    for (const CRankedFile& candidate : RankedMatches(pattern.get(), lang))
        if (m_impl->Open(candidate.file))
            return;
    if (m_impl->face) {
        FT_Done_Face(m_impl->face);
        m_impl->face = nullptr;
    }
}

CPlatformFont::~CPlatformFont() = default;
CPlatformFont::CPlatformFont(CPlatformFont&&) noexcept = default;
CPlatformFont& CPlatformFont::operator=(CPlatformFont&&) noexcept = default;

bool CPlatformFont::IsValid() const { return m_impl && m_impl->face && m_impl->file.IsValid(); }

const CFontDesc& CPlatformFont::GetDesc() const
{
    static const CFontDesc none;
    return m_impl ? m_impl->desc : none;
}

const CFontFile& CPlatformFont::GetFile() const
{
    static const CFontFile none;
    return IsValid() ? m_impl->file : none;
}

int32_t CPlatformFont::GetPpem() const { return IsValid() ? m_impl->ppem : 0; }

const CTextMetrics& CPlatformFont::GetTextMetrics() const
{
    static const CTextMetrics none;
    return IsValid() ? m_impl->metrics : none;
}

int32_t CPlatformFont::GetCharWidth(char32_t code) const
{
    if (!IsValid())
        return 0;
    const CGlyphBitmap* glyph = m_impl->Glyph(m_impl->GlyphIndex(code));
    return glyph ? glyph->metrics.gmCellIncX : 0;
}

QSize CPlatformFont::GetTextExtent(const QString& text) const
{
    if (!IsValid())
        return QSize();
    int64_t width = 0;
    for (char32_t code : text.toUcs4())
        width += GetCharWidth(code);
    return QSize(static_cast<int>(std::min<int64_t>(width, std::numeric_limits<int>::max())), m_impl->metrics.tmHeight);
}

bool CPlatformFont::GetGlyphBitmap(char32_t code, CGlyphBitmap& glyph) const
{
    glyph = CGlyphBitmap();
    if (!IsValid())
        return false;
    const FT_UInt index = m_impl->GlyphIndex(code);
    if (index == 0)
        return false; // the font lacks the character; its default glyph is not it
    // The generator asks for each glyph once: one the font does not keep already is rendered
    // straight into the caller's and not kept.
    const auto kept = m_impl->glyphs.find(index);
    if (kept == m_impl->glyphs.end()) {
        if (m_impl->Render(index, glyph))
            return true;
        glyph = CGlyphBitmap();
        return false;
    }
    if (!kept->second)
        return false;
    glyph = *kept->second;
    return true;
}

bool CPlatformFont::GetGlyphMinSize(char32_t code, uint32_t& width, uint32_t& height) const
{
    width = 0;
    height = 0;
    if (!IsValid())
        return false;
    const FT_UInt index = m_impl->GlyphIndex(code);
    return index != 0 && m_impl->MinSize(index, width, height);
}

void CPlatformFont::DrawText(QImage& image, int x, int top, const QString& text, QRgb colour, const QRect& clip) const
{
    if (!IsValid() || image.isNull())
        return;
    const QRect area = clip & image.rect();
    if (area.isEmpty())
        return;
    colour |= 0xFF000000u;
    // Only these formats hold a pixel as one 0xAARRGGBB word (an opaque colour is the same
    // premultiplied); other 32-bit formats order their bytes differently.
    const QImage::Format format = image.format();
    const bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
    const int baseline = top + m_impl->metrics.tmAscent;
    int64_t pen = x;
    for (char32_t code : text.toUcs4()) {
        const CGlyphBitmap* glyph = m_impl->Glyph(m_impl->GlyphIndex(code));
        if (!glyph)
            continue;
        const CGlyphMetrics& m = glyph->metrics;
        const int64_t left = pen + m.gmptGlyphOrigin.x();
        const int64_t glyphTop = int64_t(baseline) - m.gmptGlyphOrigin.y();
        pen += m.gmCellIncX;
        if (glyph->bits.isEmpty())
            continue;
        for (uint32_t row = 0; row < m.gmBlackBoxY; ++row) {
            const int64_t y = glyphTop + row;
            if (y < area.top() || y > area.bottom())
                continue;
            QRgb* line = direct ? reinterpret_cast<QRgb*>(image.scanLine(int(y))) : nullptr;
            for (uint32_t column = 0; column < m.gmBlackBoxX; ++column) {
                const int64_t px = left + column;
                if (px < area.left() || px > area.right() || !glyph->Pixel(int(column), int(row)))
                    continue;
                if (line)
                    line[px] = colour;
                else
                    image.setPixelColor(int(px), int(y), QColor::fromRgb(colour));
            }
        }
    }
    const int right = static_cast<int>(std::clamp<int64_t>(pen, area.left(), int64_t(area.right()) + 1));
    const int start = std::max(x, area.left());
    if (m_impl->desc.lfUnderline)
        m_impl->FillRows(image, start, right, baseline + m_impl->underlineOffset, m_impl->underlineThickness, colour,
                         area);
    if (m_impl->desc.lfStrikeOut)
        m_impl->FillRows(image, start, right, baseline + m_impl->strikeOutOffset, m_impl->strikeOutThickness, colour,
                         area);
}
