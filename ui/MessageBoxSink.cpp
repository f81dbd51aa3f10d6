/*
 * Shows the core's messages as modal message boxes titled with the program's name over the active
 * window. The requested button set maps to Qt's standard buttons, and the button clicked maps back
 * to an answer.
 */
#include "ui/MessageBoxSink.h"

#include "ui/Commands.h"

#include <QApplication>
#include <QMessageBox>

namespace {

struct CButtonMap
{
    MessageButtons buttons;
    QMessageBox::StandardButtons standard;
    QMessageBox::StandardButton defaultButton;
};

// Each button set with its Qt buttons and its default: Yes or Ok.
constexpr CButtonMap kButtonMap[] = {
    {MessageButtons::Ok, QMessageBox::Ok, QMessageBox::Ok},
    {MessageButtons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
    {MessageButtons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes},
    {MessageButtons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok},
};

MessageAnswer ToAnswer(int button)
{
    switch (button) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    // Any other result, Ok included, reads as Ok.
    default: return MessageAnswer::Ok;
    }
}

} // namespace

MessageAnswer CMessageBoxSink::Show(const QString& text, MessageButtons buttons)
{
    // A set missing from the table falls back to the first row, a single Ok.
    const CButtonMap* map = &kButtonMap[0];
    for (const CButtonMap& m : kButtonMap)
        if (m.buttons == buttons)
            map = &m;
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kAppTitle), text, map->standard,
                    QApplication::activeWindow());
    box.setDefaultButton(map->defaultButton);
    // Esc answers Cancel only for the sets that have a Cancel button.
    if (buttons == MessageButtons::YesNoCancel || buttons == MessageButtons::OkCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    return ToAnswer(box.exec());
}

void CMessageBoxSink::Beep() { QApplication::beep(); }
