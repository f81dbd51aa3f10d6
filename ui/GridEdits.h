#pragma once
// Commits the in-place edits left open in the item views (property grids) below root.
// Menus and shortcuts do not move the focus, so an open editor would otherwise keep its
// text out of the document across Save, Generate and the like.

#include <QPointer>
#include <QStyledItemDelegate>

class QWidget;

// An item delegate that knows the editor it has open, and commits and closes it through its
// own commitData and closeEditor signals, as it does when the editor loses the focus.
class CEditTrackingDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const final;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // The open editor; null when none is open.
    QWidget* OpenEditor() const { return m_editor; }
    // Commits and closes the open editor. The code the view reported for the commit: 0 when
    // it took the edit or no editor was open.
    int CommitOpenEditor();
    // For the view, while it commits this delegate's editor: 0, or the code of a refused edit.
    void ReportCommit(int code) { m_refusal = code; }

protected:
    // The editor for index; the base class's by default.
    virtual QWidget* MakeEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    mutable QPointer<QWidget> m_editor;
    int m_refusal = 0;
};

// Commits the open editor of every item view below root whose delegate tracks it. The code of
// the first refused edit; 0 when none was refused.
int CommitOpenEdits(QWidget* root);
