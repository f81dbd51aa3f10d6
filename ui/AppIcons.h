#pragma once
// The program's own images: its icon and the toolbar bitmap.

#include <QIcon>
#include <QImage>
#include <QList>

QIcon AppIcon();
// The toolbar bitmap: one image per command of ToolbarImageTable, side by side.
QImage ToolbarBitmap();
// Cuts bitmap into images of imageWidth, transparent where the colour of its first stored
// pixel (the lower-left one) is; empty when the bitmap is null.
QList<QIcon> IconsFromBitmap(const QImage& bitmap, int imageWidth);
