#pragma once
// The three twin tab pages of the navigation view (Application, Resource, Event Action):
// a project tree, a property grid, a read-only help box and two splitter bars. One base
// class driven by a table of what differs between them.

#include "ui/ProjectTreeCtrl.h"
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class CMoxDoc;
class CMyGrid;
class CSplitterBar;
class QKeyEvent;
class QPlainTextEdit;

// What differs between the three pages. Rectangles in dialog units of the page templates.
struct CTreePageSpec
{
    int tab;
    const char* caption;
    const char* rootType;
    const char* rootName;
    int treeFeatures; // drag, Delete key, copy, paste, function keys
    int treeId;
    QSize size;
    QRect tree;
    QRect grid;
    QRect help;
    QRect vertBar;
    QRect horzBar;
    int vertBarId;
    int horzBarId;
    int helpBottomMargin;
};

// Dialog units of the page templates to pixels (their font's base units are 8 x 16).
QRect DialogUnitsToPixels(const QRect& rect);
QSize DialogUnitsToPixels(const QSize& size);

// Esc and Enter stay inside an embedded page, which never closes: true when event is one of
// them, now accepted.
bool KeepDialogKey(QKeyEvent* event);

class CTreePage : public QWidget
{
    Q_OBJECT
public:
    CTreePage(CMoxDoc& doc, const CTreePageSpec& spec, QWidget* parent = nullptr);
    ~CTreePage() override;

    const CTreePageSpec& Spec() const { return m_spec; }
    // Refill the grid with the properties of element (type, name).
    void RefreshPropertyGrid(const QString& name, const QString& type);
    // Rebuild the tree from the page's root; pairs: the hint's list, to find renamed items.
    void RefreshTree(const QStringList* pairs, bool rebuild);
    // Select the root when nothing is selected.
    void EnsureSelection();
    // Select the item of the document's selection path (a selection made in the preview).
    void SelectDocumentPathFromCaret();
    void SetHelpText(const QString& text);
    QString HelpText() const;

    QWidget* Tree() const { return m_tree; }
    CProjectTreeCtrl* ProjectTree() const { return m_tree; }
    QWidget* Grid() const;
    CMyGrid* PropertyGrid() const { return m_grid; }
    CSplitterBar* VertBar() const { return m_barVert; }
    CSplitterBar* HorzBar() const { return m_barHorz; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void CreateTree(const QRect& rect);
    void CreateGrid(const QRect& rect);
    void LayoutControls(int cx, int cy);
    void OnBarMoved(int id, int distance);
    void LimitVertBar(int cx);

    CTreePageSpec m_spec;
    CMoxDoc& m_doc;
    QPlainTextEdit* m_editHelp = nullptr;
    CProjectTreeCtrl* m_tree = nullptr;
    CMyGrid* m_grid = nullptr;
    bool m_initialized = false;
    CSplitterBar* m_barVert = nullptr;
    CSplitterBar* m_barHorz = nullptr;
    int m_helpTop = 0;     // where the help box's top belongs on a page tall enough
    int m_vertBarHome = 0; // the vertical bar's centre line in the template
};

class CApplicationPage : public CTreePage
{
    Q_OBJECT
public:
    explicit CApplicationPage(CMoxDoc& doc, QWidget* parent = nullptr);
};

class CResourcePage : public CTreePage
{
    Q_OBJECT
public:
    explicit CResourcePage(CMoxDoc& doc, QWidget* parent = nullptr);
};

class CEventActionPage : public CTreePage
{
    Q_OBJECT
public:
    explicit CEventActionPage(CMoxDoc& doc, QWidget* parent = nullptr);
};
