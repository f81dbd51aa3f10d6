#include "model/NamedFont.h"

#include "platform/Fonts.h"
#include "platform/TextUtil.h"

namespace {

// The longest face name a stored font keeps; longer names ask for no face in particular.
constexpr qsizetype kMaxFaceNameLength = 30;

uint8_t FlagOf(const QString& value) { return value == QLatin1String("true") ? 1 : 0; }

} // namespace

CNamedFont::CNamedFont() = default;

CNamedFont::CNamedFont(const QString& name, std::unique_ptr<CPlatformFont> font)
    : m_name(name), m_pFont(std::move(font))
{}

CNamedFont::~CNamedFont() = default;

CFontDesc MakeFontDesc(const QString& fontName, const QString& fontSize, const QString& fontBold,
                       const QString& charSet, const QString& italic, const QString& strikeout,
                       const QString& underline)
{
    CFontDesc desc;
    // A point size; a positive height asks for that cell height in pixels. A size no font is
    // made for is passed on unscaled, so that it is refused rather than wrapped by the scaling.
    const int32_t points = Wtoi(fontSize);
    const bool makeable = points >= -kMaxFontHeight && points <= kMaxFontHeight;
    desc.lfHeight = makeable ? MulDiv(points, kScreenLogPixelsY, 72) : points;
    desc.lfWeight = fontBold == QLatin1String("true") ? FW_BOLD : FW_DONTCARE;
    desc.lfItalic = FlagOf(italic);
    desc.lfUnderline = FlagOf(underline);
    desc.lfStrikeOut = FlagOf(strikeout);
    desc.lfCharSet = static_cast<uint8_t>(Wtoi(charSet) & 0xFF);
    desc.lfPitchAndFamily = FF_MODERN | DEFAULT_PITCH;
    if (fontName.size() <= kMaxFaceNameLength)
        desc.lfFaceName = fontName;
    return desc;
}

std::unique_ptr<CNamedFont> CreateFontEntry(const QString& name, const QString& fontName, const QString& fontSize,
                                            const QString& fontBold, const QString& charSet,
                                            const QString& /*verticalFont*/, const QString& italic,
                                            const QString& strikeout, const QString& underline)
{
    auto font = std::make_unique<CPlatformFont>(
        MakeFontDesc(fontName, fontSize, fontBold, charSet, italic, strikeout, underline));
    if (!font->IsValid())
        font.reset();
    return std::make_unique<CNamedFont>(name, std::move(font));
}
