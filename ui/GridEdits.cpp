/*
 * Lets a pending cell edit be committed from outside its view. CEditTrackingDelegate records the
 * editor it last made and forgets it when that editor is destroyed. CommitOpenEditor resets
 * m_refusal, sends the commit and close signals for that editor, and returns m_refusal.
 * CommitOpenEdits does this for every item view under a root widget that uses such a delegate.
 */
#include "ui/GridEdits.h"

#include <QAbstractItemView>

QWidget* CEditTrackingDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    m_editor = MakeEditor(parent, option, index);
    return m_editor;
}

QWidget* CEditTrackingDelegate::MakeEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void CEditTrackingDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // The pointer is cleared only for the same editor, so destroying an older editor late does not
    // drop the current one.
    if (editor == m_editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

int CEditTrackingDelegate::CommitOpenEditor()
{
    m_refusal = 0;
    if (QWidget* editor = m_editor) {
        // The value is written to the model before the close, which the view answers by destroying
        // the editor. NoHint keeps the current cell from moving.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    return m_refusal;
}

int CommitOpenEdits(QWidget* root)
{
    if (root == nullptr)
        return 0;
    int refusal = 0;
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        auto* delegate = qobject_cast<CEditTrackingDelegate*>(view->itemDelegate());
        const int code = delegate ? delegate->CommitOpenEditor() : 0;
        // The first nonzero code is kept, but every view is still committed.
        if (refusal == 0)
            refusal = code;
    }
    return refusal;
}
