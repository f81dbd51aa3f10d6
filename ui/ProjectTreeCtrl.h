#pragma once
// CProjectTreeCtrl: the tree of the Application, Resource and Event Action tabs. It shows one
// relation tree of the project, keeps the document's selection path of its tab in step with
// the selected item, and hosts the editing commands of its context menu and keys.

#include "ui/TreeDrag.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

class CMoxDoc;
class QMenu;

// Feature bits the hosting page switches on.
constexpr unsigned TREE_FEATURE_DRAG = 0x01;
constexpr unsigned TREE_FEATURE_DELETE_KEY = 0x02;
constexpr unsigned TREE_FEATURE_COPY = 0x04;
constexpr unsigned TREE_FEATURE_PASTE = 0x08;
constexpr unsigned TREE_FEATURE_FKEYS = 0x40;

class CProjectTreeCtrl : public QTreeWidget
{
    Q_OBJECT

public:
    // The item role that holds a node's kind; an item without it is no node.
    static constexpr int KindRole = Qt::UserRole;

    // The tree shows doc's relations and edits doc.
    explicit CProjectTreeCtrl(CMoxDoc& doc, QWidget* parent = nullptr);
    ~CProjectTreeCtrl() override;

    void EnableFeatures(unsigned mask) { m_features |= mask; }
    unsigned GetFeatures() const { return m_features; }
    void SetLabelLimit(int n) { m_labelLimit = n; }
    bool CreateImageList();
    static int GetKindImage(const QString& kind);

    // Items
    QTreeWidgetItem* InsertKindItem(const QString& text, QTreeWidgetItem* parent, const QString& kind);
    QTreeWidgetItem* FindChildItem(QTreeWidgetItem* parent, const QString& kind, const QString& name) const;
    QTreeWidgetItem* FindSiblingItem(QTreeWidgetItem* first, const QString& kind, const QString& name) const;
    bool GetItemKindAndName(const QTreeWidgetItem* item, QString& kind, QString& name) const;
    bool GetParentKindAndName(const QTreeWidgetItem* item, QString& kind, QString& name) const;
    bool GetItemPath(const QTreeWidgetItem* item, QStringList& path) const;
    static bool IsItemUnder(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor);

    // Filling from the project. With rebuild the old items hand their expanded state to the
    // new ones (pairs: the hint's strings, which pair a renamed node's old and new names).
    bool FillTreeFromRelation(const QString& rootType, const QString& rootName, bool rebuild, const QStringList* pairs);
    // Rebuilds from the tree's root after a hint, keeping the scroll positions.
    void RefreshTree(const QStringList* pairs);

    // Selection sync with the document
    bool SelectInDocument(QTreeWidgetItem* item);
    QTreeWidgetItem* SelectPath(const QStringList& path);
    QTreeWidgetItem* SelectDocumentPath(QTreeWidgetItem* item);
    QTreeWidgetItem* SelectDocumentPathFromCaret();
    void EnsureSelection();
    // Whether the user may move the selection now; the host may replace the check.
    bool AllowSelectionChange();
    void SetSelectionChangeCheck(std::function<bool()> check) { m_selectionChangeCheck = std::move(check); }

    void ExpandAll();
    void CollapseAll();

    // Commands of the context menu, by id; false for an id the tree does not handle.
    bool ExecuteCommand(int id);
    // The context menu for the document's current selection (the caller owns it).
    QMenu* CreateContextMenu();
    void OnContextMenu(const QPoint& globalPos);

    // Counts
    int CountSubtree() const;
    int CalculateLevel() const;
    void OnCountSubtree();
    void OnCountEntireTree();
    void OnCalculateLevel();

    // Commands
    void AddElement(const QString& kind);
    void OnDelete();
    void MoveSelectedItem(bool up);
    void CopyItem(QTreeWidgetItem* item);
    void PasteCopied();
    void OnRunAction();
    void OnStopAction();

    // Drag state, for the host and tests
    bool IsDragging() const { return m_drag.IsDragging(); }
    int GetDragCursor() const { return m_drag.Cursor(); }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyboardSearch(const QString& search) override;

private:
    bool FillChildren(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem, const QString& type, const QString& name,
                      const QStringList* pairs);
    // The entity type of a name, looked up once per fill.
    QString TypeOfName(const QString& name);
    // Tells the user once that a fill stopped at one of its bounds.
    void ReportFillBound();
    void ExpandItems(QTreeWidgetItem* item, bool expand);
    int CountItems(const QTreeWidgetItem* item) const;
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    // The command a key stands for in this tab, 0 when the tree does not claim the key.
    int KeyCommand(const QKeyEvent* e, bool& claimed);
    void Show(const QString& text);

    // Drag and drop
    void BeginDrag(QTreeWidgetItem* item);
    QTreeWidgetItem* UpdateDragTarget(const QPoint& pos, Qt::KeyboardModifiers modifiers);
    TreeDragHit HitTest(const QPoint& pos, QTreeWidgetItem*& item) const;
    // Moves the drop highlight to item (none for nullptr).
    void SetDropTarget(QTreeWidgetItem* item);
    void EndDrag();
    void CancelDrag();
    void ShowDragCursor();
    void OnScrollTimer();
    QString DropItem(QTreeWidgetItem* target, QTreeWidgetItem* dragged, bool asChild);

    CMoxDoc& m_doc;
    QString m_rootType;
    QString m_rootName;
    int m_itemsFilled = 0;                // items of the fill in progress, capped at kMaxExpandedElements
    QHash<QString, QString> m_typeOfName; // of the fill in progress
    bool m_boundReported = false;
    int m_labelLimit = 0;
    CTreeDrag m_drag;
    QTreeWidgetItem* m_dragItem = nullptr;
    QTreeWidgetItem* m_dropTarget = nullptr;
    int m_dragCursor = DRAG_CURSOR_NONE;
    bool m_hasImageList = false;
    QTimer m_scrollTimer;
    unsigned m_features = 0;
    bool m_f3Held = false;
    bool m_ctrlHeld = false;
    QPoint m_lastDragPos;
    QPoint m_pressPos;
    QTreeWidgetItem* m_pressItem = nullptr;
    // The tree has had its focus-in event: a rebuild while the focus is coming to the tree
    // but has not arrived comes from the grid edit that the focus change ended.
    bool m_focusArrived = false;
    bool m_vetoPress = false;
    bool m_focusComing = false; // inside the focus-in event
    std::function<bool()> m_selectionChangeCheck;
};
