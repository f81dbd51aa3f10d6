#pragma once
// Commits the in-place edits left open in the item views (property grids) below root.
// Menus and shortcuts do not move the focus, so an open editor would otherwise keep its
// text out of the document across Save, Generate and the like.

class QAbstractItemView;
class QWidget;

// True when an editor was open and has been committed and closed.
bool CommitOpenEdit(QAbstractItemView* view);
void CommitOpenEdits(QWidget* root);
