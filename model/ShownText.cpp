/*
 * Works out what a text element draws and how wide it is: ShownTextWidth reads the element's
 * stored properties, cuts the text with ShownText and measures it in the font that ShownTextFont
 * picks.
 */
#include "model/ShownText.h"

#include "model/MoxDoc.h"
#include "model/NamedFont.h"
#include "model/SchemaNames.h"
#include "platform/Fonts.h"
#include "platform/TextUtil.h"

QString ShownText(const QString& text, bool isStatic, int numberChars)
{
    // Casting both sides to unsigned makes a negative count huge, so it never cuts. With count 3,
    // a dynamic "hello" shows "hel"; a static text always shows in full.
    if (!isStatic && static_cast<unsigned>(numberChars) < static_cast<unsigned>(text.size()))
        return text.left(numberChars);
    return text;
}

const CPlatformFont& ShownTextFont(const CNamedFont* entry)
{
    if (entry != nullptr && entry->HasFont())
        return *entry->GetFont();
    // Built once, on first use, and shared by every entry that has no font.
    static const CPlatformFont fallback([] {
        CFontDesc desc;
        desc.lfHeight = kDefaultFontHeight;
        desc.lfWeight = FW_NORMAL;
        desc.lfFaceName = QStringLiteral("DejaVu Sans");
        return desc;
    }());
    return fallback;
}

int ShownTextWidth(CMoxDoc& doc, const QString& name)
{
    auto value = [&](const char* key) {
        return doc.GetElementProperty(kTextType, name, QString::fromLatin1(key), kValue);
    };
    const QString text =
        ShownText(value("teststring"), value("static_mode") == QLatin1String("true"), Wtoi(value("NumberChars")));
    return ShownTextFont(doc.GetFontAt(Wtoi(value("fontID")))).GetTextExtent(text).width();
}
