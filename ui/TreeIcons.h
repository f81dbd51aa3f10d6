#pragma once
// The pictures of the project tree, drawn here: one per image index of the kinds, and the
// seven drag cursors.

#include <QCursor>
#include <QIcon>

constexpr int kTreeImageCount = 27;
constexpr int kTreeImageSize = 32;

// The picture of image index (0 to kTreeImageCount - 1); a plain one for unused indexes.
QIcon TreeImage(int index);

// The drag cursor of a TreeDragCursor number; the arrow cursor for any other number.
QCursor TreeDragCursorShape(int cursor);
