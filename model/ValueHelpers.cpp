/*
 * Reads the project's stored text forms. SplitString breaks a comma list; both colour parsers use
 * it, then pack three 8-bit channels in opposite byte orders. GetExeDirectory gives the program's
 * folder.
 */
#include "model/ValueHelpers.h"

#include "platform/TextUtil.h"

#include <QCoreApplication>

bool SplitString(const QString& text, QStringList& parts, QChar separator)
{
    bool found = false;
    qsizetype start = 0;
    // Each separator closes one piece. Example: "1,,2," appends "1", "" and "2" and returns true,
    // while "abc" appends "abc" and returns false.
    for (qsizetype p = text.indexOf(separator, start); p >= 0; p = text.indexOf(separator, start)) {
        parts << text.mid(start, p - start);
        found = true;
        start = p + 1;
    }
    if (start < text.size())
        parts << text.mid(start);
    return found;
}

namespace {

struct Rgb
{
    uint32_t red;
    uint32_t green;
    uint32_t blue;
};

// Each channel keeps its low 8 bits, as the colour editor's numbers were always read.
Rgb ChannelsOf(const QStringList& pieces)
{
    // Examples: "300" becomes 44 and "-1" becomes 255.
    auto channel = [&](int i) { return static_cast<uint32_t>(Wtoi(pieces[i])) & 0xFFu; };
    return {channel(0), channel(1), channel(2)};
}

} // namespace

uint32_t ParseRgbToColorref(const QString& text)
{
    QStringList pieces;
    if (!SplitString(text, pieces) || pieces.size() != 3)
        return 0;
    const Rgb c = ChannelsOf(pieces);
    // Example: "10,20,30" becomes 0x001E140A here, while ParseRgb gives 0x000A141E.
    return c.red | (c.green << 8) | (c.blue << 16);
}

uint32_t ParseRgb(const QString& text)
{
    QStringList pieces;
    if (!SplitString(text, pieces) || pieces.size() < 3)
        return 0;
    const Rgb c = ChannelsOf(pieces);
    return (c.red << 16) | (c.green << 8) | c.blue;
}

QString GetExeDirectory()
{
    if (!QCoreApplication::instance())
        return QString();
    QString folder = QCoreApplication::applicationDirPath();
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}
