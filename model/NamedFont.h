#pragma once
// One entry of the document's font list: the name of a font element and the platform font
// made from its properties. An entry may hold no font (its font could not be made) so that
// the fonts after it keep their positions, which are the texts' fontIDs.
//
// An entry lives only as long as its element stays as it is: editing a property of the font
// element replaces the whole entry (and its platform font) with a new one, deleting the
// element removes it, and New and Open rebuild the list. Holders (the preview, the generator)
// look a font up again by name or position when they need it, rather than keep a pointer to
// an entry or to its platform font.

#include <QString>

#include <memory>

struct CFontDesc;
class CPlatformFont;

class CNamedFont
{
public:
    CNamedFont();
    CNamedFont(const QString& name, std::unique_ptr<CPlatformFont> font);
    ~CNamedFont();
    CNamedFont(const CNamedFont&) = delete;
    CNamedFont& operator=(const CNamedFont&) = delete;

    bool HasFont() const { return m_pFont != nullptr; }
    // Null for an entry without font.
    const CPlatformFont* GetFont() const { return m_pFont.get(); }

    QString m_name;
    std::unique_ptr<CPlatformFont> m_pFont;
};

// The font a font element's properties ask for (the mapped values of the element's name,
// font_name, font_size, font_bold, gdi_char_set, gdi_vertical_font, italic, strikeout and
// underline properties). verticalFont is kept by the project but plays no part in the font.
CFontDesc MakeFontDesc(const QString& fontName, const QString& fontSize, const QString& fontBold,
                       const QString& charSet, const QString& italic, const QString& strikeout,
                       const QString& underline);

// A new entry for the font element name; it holds no font when none can be made.
std::unique_ptr<CNamedFont> CreateFontEntry(const QString& name, const QString& fontName, const QString& fontSize,
                                            const QString& fontBold, const QString& charSet,
                                            const QString& verticalFont, const QString& italic,
                                            const QString& strikeout, const QString& underline);
