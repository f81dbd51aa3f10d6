/*
 * Routes every chooser and modal dialog through one IChoosers, falling back to the Qt-dialog
 * implementation when none is installed. The font helpers translate between a stored font element,
 * the QFont the dialog starts on, and the dialog's answer. ChooseFont uses them in the order
 * FontOfChoice, exec, TakeFontChoice. Each chooser writes its out-parameter only when the user
 * accepts, so a cancel leaves the caller's value untouched.
 */
#include "ui/Choosers.h"

#include "model/MoxDoc.h"
#include "model/ValueHelpers.h"
#include "platform/TextUtil.h"
#include "ui/ColorDlg.h"
#include "ui/ColorHsl.h"
#include "ui/Commands.h"
#include "ui/FontRangeDlg.h"
#include "ui/SelectElementDlg.h"
#include "ui/preview/RunDlg.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>

namespace {

// This is the default Choosers() returns whenever nothing is installed; it holds no state, so one
// static instance serves every call.
CDialogChoosers g_dialogChoosers;
IChoosers* g_choosers = nullptr;

const char* const kImageFilter = "Files (*.bmp *.jpg *.tif *.tga *.png *.ico *.pcx *.wmf *.ras *.mng *.raw)";

// Screen fonts are measured at this resolution, as the project's font heights are.
constexpr double kScreenDpi = 96.0;
constexpr double kPointsPerInch = 72.0;

// Both the open and the save pickers show XML projects, matching either case of the extension.
QString ProjectFilter() { return QStringLiteral("%1 (*.xml *.XML)").arg(QString::fromLatin1(kOpenFilter)); }

} // namespace

void SetChoosers(IChoosers* choosers) { g_choosers = choosers; }

// Returns a reference, so callers never test for null; SetChoosers(nullptr) switches back to this
// default.
IChoosers& Choosers() { return g_choosers ? *g_choosers : g_dialogChoosers; }

// The colour chooser starts on green whatever the colour in; OK gives the colour it shows.
bool CDialogChoosers::PickColor(QColor& colour)
{
    CColorPickerDlg dialog;
    // OK gives the dialog's current colour, which is green unless the user moved the spectrum.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    colour = QColor(dialog.GetRed(), dialog.GetGreen(), dialog.GetBlue());
    return true;
}

namespace {

// The family's own name for a weight and slant: the dialog opens on the style the font
// names, and a family's upright style is not always called "Regular" ("Book" for DejaVu
// Sans). Oblique counts as slanted; between equals the plainest name wins ("Bold", not
// "Condensed Bold").
QString StyleOfChoice(const QString& family, int weight, bool italic)
{
    QString best;
    int bestDistance = 0;
    for (const QString& style : QFontDatabase::styles(family)) {
        // The size of 12 only builds a font from which the style's slant is read.
        const bool slanted = QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
        if (slanted != italic)
            continue;
        const int distance = std::abs(QFontDatabase::weight(family, style) - weight);
        // Ties go to the shorter name: with weight 700 and styles "Bold" and "Condensed Bold" both
        // at 700, "Bold" wins. When no style has the wanted slant, the empty result leaves
        // FontOfChoice without a style name.
        if (best.isEmpty() || distance < bestDistance || (distance == bestDistance && style.size() < best.size())) {
            best = style;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

QFont FontOfChoice(const CChosenFont& font)
{
    QFont initial(font.faceName);
    // A stored size of 0 leaves the QFont's default point size.
    if (font.pointSize > 0)
        initial.setPointSize(font.pointSize);
    // Weights from 700 up count as bold; 600, for example, opens as normal.
    const bool bold = font.weight >= kChosenFontBold;
    initial.setBold(bold);
    initial.setItalic(font.italic);
    initial.setStrikeOut(font.strikeout);
    initial.setUnderline(font.underline);
    const QString style = StyleOfChoice(font.faceName, bold ? QFont::Bold : QFont::Normal, font.italic);
    // Setting the style name makes the dialog select the family's own entry for this weight and
    // slant.
    if (!style.isEmpty())
        initial.setStyleName(style);
    return initial;
}

void TakeFontChoice(const QFont& chosen, CChosenFont& font, const QString& openedFamily)
{
    // A face this machine lacks opens on a fallback; leaving that as it was keeps the stored face.
    if (openedFamily.isEmpty() || chosen.family() != openedFamily)
        font.faceName = QFontInfo(chosen).family();
    const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : 0;
    // Points are truncated and the pixel height is rounded at 96 dpi: 10.5 points gives pointSize
    // 10 and height qRound(14.0) = 14. A pixel-sized font with no point size gives 0 for both.
    font.pointSize = static_cast<int>(points);
    font.height = qRound(points * kScreenDpi / kPointsPerInch);
    font.weight = chosen.weight() >= QFont::Bold ? kChosenFontBold : kChosenFontNormal;
    font.italic = chosen.italic();
    font.strikeout = chosen.strikeOut();
    font.underline = chosen.underline();
    // Qt's dialog has no character set or colour: the ones given stay.
}

bool ReadChosenFont(CMoxDoc& doc, const QString& type, const QString& name, CChosenFont& font)
{
    if (!doc.EntityExists(type, name))
        return false;
    const auto value = [&](const char* key) { return doc.GetElementValue(type, name, QString::fromLatin1(key)); };
    // Only the exact text "true" sets a flag; any other value, an empty one included, reads as
    // false.
    const auto isTrue = [&](const char* key) { return value(key) == u"true"; };
    font.faceName = value("font_name");
    font.height = Wtoi(value("font_height"));
    font.pointSize = Wtoi(value("font_size"));
    font.weight = isTrue("font_bold") ? kChosenFontBold : kChosenFontNormal;
    font.charSet = Wtoi(value("gdi_char_set"));
    font.italic = isTrue("italic");
    font.strikeout = isTrue("strikeout");
    font.underline = isTrue("underline");
    font.colour = QColor(static_cast<QRgb>(ParseRgb(value("BGColor"))));
    return true;
}

bool CDialogChoosers::ChooseFont(CChosenFont& font)
{
    QFontDialog dialog(FontOfChoice(font));
    // This is read before exec: if faceName is missing on this machine, the dialog opens on a
    // substitute, and TakeFontChoice keeps faceName as long as the user leaves that substitute
    // selected.
    const QString openedFamily = dialog.currentFont().family();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TakeFontChoice(dialog.selectedFont(), font, openedFamily);
    return true;
}

bool CDialogChoosers::ChooseFontRanges(CFontRangeTexts& ranges)
{
    CFontRangeSelectDlg dialog(ranges);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The ranges are replaced only on OK, taken from the grid as edited.
    ranges = dialog.Grid()->Ranges();
    return true;
}

bool CDialogChoosers::SelectElement(CMoxDoc& doc, int kind, QString& name)
{
    CSelectElementDlg dialog(kind, doc);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = dialog.Result();
    return true;
}

std::unique_ptr<QFileDialog> MakeImageFileDialog(const QString& startFolder)
{
    auto dialog = std::make_unique<QFileDialog>(nullptr, QString(), startFolder, QString::fromLatin1(kImageFilter));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // "*.png" finds "PHOTO.PNG" too.
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
    // The caller owns the dialog; ChooseImageFile holds it in a unique_ptr for the length of its
    // exec.
    return dialog;
}

bool CDialogChoosers::ChooseImageFile(const QString& startFolder, QString& path)
{
    const std::unique_ptr<QFileDialog> dialog = MakeImageFileDialog(startFolder);
    // A dialog accepted with nothing selected also counts as cancelled, so path is written only
    // with a real file.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return false;
    path = dialog->selectedFiles().first();
    return true;
}

bool CDialogChoosers::ChooseDirectory(const QString& startFolder, QString& path)
{
    const QString chosen = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Select Direction"), startFolder);
    // getExistingDirectory returns an empty string on cancel, which is the only sign of a cancel
    // here.
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

bool CDialogChoosers::GetOpenFileName(QWidget* parent, QString& path)
{
    // The incoming path is where the dialog starts.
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
    // A name typed without an extension gets kDefaultSuffix appended.
    dialog.setDefaultSuffix(QString::fromLatin1(kDefaultSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().first();
    return true;
}

void CDialogChoosers::RunRunDialog(QWidget* parent, CMoxDoc& doc)
{
    // Modal over the main window without an event loop of its own: the run's timer goes on.
    auto* dialog = new CRunDlg(parent, doc);
    // open() returns at once, and WA_DeleteOnClose frees the dialog when it closes, since nothing
    // else holds it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// exec blocks in its own event loop until the dialog closes.
int CDialogChoosers::RunModal(QDialog& dialog) { return dialog.exec(); }

int CScriptedChoosers::RunModal(QDialog& dialog)
{
    calls << QStringLiteral("RunModal");
    modalTitles << dialog.windowTitle();
    // Without onModal the result is 0, the value of QDialog::Rejected, so the dialog reads as
    // cancelled.
    return onModal ? onModal(dialog) : 0;
}
