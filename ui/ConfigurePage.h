#pragma once
// The Configure tab: the project's configuration sections in a tree, a help box below it
// and a splitter bar between them. Choosing a section makes it the document's current one,
// and the right pane shows its page.

#include <QWidget>

class CMoxDoc;
class CSplitterBar;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

class CConfigurePage : public QWidget
{
    Q_OBJECT
public:
    // The sections that have an image, from the first on.
    static constexpr int kSectionImageCount = 4;
    static constexpr int kSectionImageSize = 32;
    static constexpr int kBarId = 1046;

    explicit CConfigurePage(CMoxDoc& doc, QWidget* parent = nullptr);

    void SetHelpText(const QString& text);
    QString HelpText() const;

    QTreeWidget* Tree() const { return m_tree; }
    CSplitterBar* HorzBar() const { return m_barHorz; }
    QPlainTextEdit* HelpBox() const { return m_editHelp; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnInitDialog();
    void FillSections();
    void OnSelchangedTree(QTreeWidgetItem* current);
    void OnBarMoved(int id, int distance);
    void LayoutControls(int cx, int cy);

    CMoxDoc& m_doc;
    CSplitterBar* m_barHorz = nullptr;
    bool m_initialized = false;
    QPlainTextEdit* m_editHelp = nullptr;
    QTreeWidget* m_tree = nullptr;
};

// The images of the first sections, in order, each kSectionImageSize square.
QList<QIcon> ConfigSectionIcons();
