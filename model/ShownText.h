#pragma once
// A text element as the screen shows it: the characters drawn and the font they are drawn in.
// The preview paints with these, and the run measures a scrolling text with them.

#include <QString>

class CMoxDoc;
class CNamedFont;
class CPlatformFont;

// The characters of a text that are drawn: a dynamic text shows at most numberChars of them,
// a negative count shows them all.
QString ShownText(const QString& text, bool isStatic, int numberChars);

// The font of a text's font entry, or the screen's standard font when the entry has none.
const CPlatformFont& ShownTextFont(const CNamedFont* entry);

// Width in pixels of the text element name as shown.
int ShownTextWidth(CMoxDoc& doc, const QString& name);
