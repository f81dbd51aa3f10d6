#include "ui/GridEdits.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>

bool CommitOpenEdit(QAbstractItemView* view)
{
    if (view == nullptr)
        return false;
    // An editor the user opened sits on the current index; persistent editors stay.
    const QModelIndex index = view->currentIndex();
    QWidget* editor = index.isValid() ? view->indexWidget(index) : nullptr;
    if (editor == nullptr || view->isPersistentEditorOpen(index))
        return false;
    // The view's own commit and close, as when the editor loses the focus.
    QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    return true;
}

void CommitOpenEdits(QWidget* root)
{
    if (root == nullptr)
        return;
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>())
        CommitOpenEdit(view);
}
