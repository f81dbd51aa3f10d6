#include "ui/Choosers.h"

#include "ui/Commands.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>

namespace {

CDialogChoosers g_dialogChoosers;
IChoosers* g_choosers = nullptr;

const char* const kImageFilter = "Files(*.bmp;*.jpg;*.tif;*.tga;*.png;;*.ico;*.pcx;*.wmf;*.ras;*.mng;*.raw) "
                                 "(*.bmp *.jpg *.tif *.tga *.png *.ico *.pcx *.wmf *.ras *.mng *.raw)";

QString ProjectFilter() { return QStringLiteral("%1 (*.xml *.XML)").arg(QString::fromLatin1(kOpenFilter)); }

} // namespace

void SetChoosers(IChoosers* choosers) { g_choosers = choosers; }

IChoosers& Choosers() { return g_choosers ? *g_choosers : g_dialogChoosers; }

bool CDialogChoosers::PickColor(QColor& colour)
{
    const QColor chosen = QColorDialog::getColor(colour.isValid() ? colour : QColor(Qt::green), nullptr);
    if (!chosen.isValid())
        return false;
    colour = chosen;
    return true;
}

bool CDialogChoosers::ChooseFont(CChosenFont& font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, QFont(font.faceName), nullptr);
    if (!ok)
        return false;
    font.faceName = QFontInfo(chosen).family();
    font.pointSize = chosen.pointSize() > 0 ? chosen.pointSize() : 0;
    font.height = QFontMetrics(chosen).height();
    font.weight = chosen.bold() ? 700 : 400;
    font.italic = chosen.italic();
    font.strikeout = chosen.strikeOut();
    font.underline = chosen.underline();
    return true;
}

bool CDialogChoosers::ChooseFontRanges(CMoxDoc*, CFontRangeTexts&) { return false; }

bool CDialogChoosers::SelectElement(CMoxDoc*, int, QString&) { return false; }

bool CDialogChoosers::ChooseImageFile(QString& path)
{
    const QString chosen =
        QFileDialog::getOpenFileName(nullptr, QString(), QString(), QString::fromLatin1(kImageFilter));
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

bool CDialogChoosers::ChooseDirectory(QString& path)
{
    const QString chosen = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Select Direction"));
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

bool CDialogChoosers::GetOpenFileName(QWidget* parent, QString& path)
{
    const QString chosen = QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), path, ProjectFilter());
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

bool CDialogChoosers::GetSaveFileName(QWidget* parent, QString& path)
{
    QFileDialog dialog(parent, QStringLiteral("Save As"), path, ProjectFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromLatin1(kDefaultSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().first();
    return true;
}

void CDialogChoosers::RunRunDialog(CMoxDoc*) {}

int CDialogChoosers::RunModal(QDialog& dialog) { return dialog.exec(); }

int CScriptedChoosers::RunModal(QDialog& dialog)
{
    calls << QStringLiteral("RunModal");
    modalTitles << dialog.windowTitle();
    return onModal ? onModal(dialog) : 0;
}
