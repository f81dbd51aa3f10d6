#pragma once
// Small helpers on the text forms the project stores: comma-separated lists, colours
// ("r,g,b" in decimal) and the program's own folder.

#include <QString>
#include <QStringList>

#include <cstdint>

// Appends the pieces of text between separators (empty pieces too, except a trailing one).
// True when at least one separator was found; a text without one is appended whole.
bool SplitString(const QString& text, QStringList& parts, QChar separator = QLatin1Char(','));

// "r,g,b" to 0x00BBGGRR, the form of the grid's colour cells; 0 unless exactly three pieces.
uint32_t ParseRgbToColorref(const QString& text);
// "r,g,b[,...]" to 0x00RRGGBB, the form the preview and the generator use; 0 for fewer than
// three pieces. Further pieces (an alpha value) are ignored.
uint32_t ParseRgb(const QString& text);

// The folder of the running program, without a trailing '/' (so "" for a program in the
// root folder, and when it is unknown); callers add the separator.
QString GetExeDirectory();
