#include "ui/GridEdits.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>

namespace {

// The view's editing state is protected; a pointer to the member, taken in a derived class,
// reads it without reaching into the object.
class CStateReader : public QAbstractItemView
{
public:
    static bool IsEditing(const QAbstractItemView* view)
    {
        return (view->*(&CStateReader::state))() == CStateReader::EditingState;
    }
};

// The editor the user opened: at the current cell when there is one, else the only cell
// widget there is while the view is editing.
QWidget* OpenEditor(QAbstractItemView* view)
{
    const QAbstractItemModel* model = view->model();
    if (model == nullptr || !CStateReader::IsEditing(view))
        return nullptr;
    if (QWidget* editor = view->indexWidget(view->currentIndex()))
        return editor;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row)
        for (int column = 0; column < model->columnCount(root); ++column)
            if (QWidget* editor = view->indexWidget(model->index(row, column, root)))
                return editor;
    return nullptr;
}

} // namespace

bool CommitOpenEdit(QAbstractItemView* view)
{
    QWidget* editor = view ? OpenEditor(view) : nullptr;
    if (editor == nullptr)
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
