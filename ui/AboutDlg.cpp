/*
 * Builds a fixed-size about box with the application icon, a title line, a two-line description
 * and one OK button that accepts the dialog.
 */
#include "ui/AboutDlg.h"

#include "ui/AppIcons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Zorvane LCD"));
    auto* icon = new QLabel;
    icon->setPixmap(AppIcon().pixmap(32, 32));
    auto* version = new QLabel(QStringLiteral("Zorvane LCD 6.0.3  Version"));
    auto* notice = new QLabel(QStringLiteral("Designer of screens for embedded LCD devices.\n"
                                             "Generates C source for the device's HMI engine."));
    notice->setAlignment(Qt::AlignCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    // The icon spans both rows of the first column, so the text column to its right holds the
    // title above the description.
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(version, 0, 1);
    layout->addWidget(buttons, 0, 2, Qt::AlignTop);
    layout->addWidget(notice, 1, 1);
    // The size is fixed at the size hint taken after every widget is in the layout, so the box
    // cannot be resized.
    setFixedSize(sizeHint());
}
