#include "ui/ConfigurePage.h"

#include "ui/ActiveDocument.h"
#include "ui/TreePage.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

CConfigurePage::CConfigurePage(QWidget* parent) : QWidget(parent)
{
    resize(DialogUnitsToPixels(QSize(147, 279)));
    m_editHelp = new QPlainTextEdit(this);
    m_editHelp->setReadOnly(true);
    m_editHelp->setGeometry(DialogUnitsToPixels(QRect(7, 194, 125, 68)));
}

void CConfigurePage::SetHelpText(const QString& text) { m_editHelp->setPlainText(text); }

QString CConfigurePage::HelpText() const { return m_editHelp->toPlainText(); }

void CConfigurePage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return event->accept();
    QWidget::keyPressEvent(event);
}
