/*
 * Loads the program's icon and toolbar bitmap from Qt resources, and cuts a strip bitmap into
 * separate icons with one key colour made transparent.
 */
#include "ui/AppIcons.h"

#include <QPixmap>

QIcon AppIcon() { return QIcon(QStringLiteral(":/zorvane/app_icon.png")); }

QImage ToolbarBitmap() { return QImage(QStringLiteral(":/zorvane/toolbar.bmp")); }

QList<QIcon> IconsFromBitmap(const QImage& bitmap, int imageWidth)
{
    QList<QIcon> icons;
    if (bitmap.isNull() || imageWidth <= 0)
        return icons;
    const QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    // The key is the bottom-left pixel, and every pixel of exactly that colour becomes fully
    // transparent. Converting to ARGB32 first gives the image an alpha channel and lets each scan
    // line be read as QRgb.
    const QRgb mask = image.pixel(0, image.height() - 1);
    // Only whole images are cut: a strip 100 pixels wide with imageWidth 16 gives 6 icons and
    // drops the last 4 columns.
    for (int x = 0; x + imageWidth <= image.width(); x += imageWidth) {
        QImage cut = image.copy(x, 0, imageWidth, image.height());
        for (int row = 0; row < cut.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(cut.scanLine(row));
            for (int col = 0; col < cut.width(); ++col)
                if (line[col] == mask)
                    line[col] = qRgba(0, 0, 0, 0);
        }
        icons << QIcon(QPixmap::fromImage(cut));
    }
    return icons;
}
