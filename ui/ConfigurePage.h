#pragma once
// The Configure tab: the project's configuration sections and a help box.

#include "ui/ActiveDocument.h"
#include <QWidget>

class CMoxDoc;
class QPlainTextEdit;

class CConfigurePage : public QWidget
{
    Q_OBJECT
public:
    explicit CConfigurePage(QWidget* parent = nullptr);

    void SetHelpText(const QString& text);
    QString HelpText() const;

protected:
    CMoxDoc* GetDocument() { return m_pDoc.Get(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    CDocumentRef m_pDoc;
    QPlainTextEdit* m_editHelp = nullptr;
};
