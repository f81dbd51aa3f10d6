/*
 * Builds the colour chooser around one spectrum control and keeps the dialog's colour in step with
 * it. The spectrum's SelChange and SelEndOk both feed ShowColor, which stores the colour and
 * refreshes the RGB text. The tooltip radio buttons pass their index on to the spectrum. Callers
 * read the result through GetColor or the channel getters after exec returns.
 */
#include "ui/ColorDlg.h"

#include "ui/AppIcons.h"
#include "ui/ColorHsl.h"
#include "ui/ColorSpectrumCtrl.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The radio buttons by tooltip format.
const char* const kTooltipFormats[] = {"None", "RGB", "HTML", "VB", "HSL"};

// Example: 0x00FF00 gives "RGB(0,255,0)", with red read from the low byte.
QString RgbText(uint32_t colour)
{
    return QStringLiteral("RGB(%1,%2,%3)")
        .arg(ColorrefRed(colour))
        .arg(ColorrefGreen(colour))
        .arg(ColorrefBlue(colour));
}

} // namespace

CColorPickerDlg::CColorPickerDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Dialog"));
    setWindowIcon(AppIcon());

    m_spectrum = new CColorSpectrumCtrl(this);
    // The control is created at its size hint at the origin; the layout then places it, and the
    // minimum size below keeps the layout from shrinking it.
    m_spectrum->Create(QRect(QPoint(0, 0), m_spectrum->sizeHint()), this, kSpectrumId, kInitialColor,
                       CColorSpectrumCtrl::TooltipHtml);
    m_spectrum->setMinimumSize(m_spectrum->sizeHint());
    connect(m_spectrum, &CColorSpectrumCtrl::SelChange, this, &CColorPickerDlg::OnColorSelChange);
    connect(m_spectrum, &CColorSpectrumCtrl::SelEndOk, this, &CColorPickerDlg::OnColorSelEndOk);

    auto* area = new QGridLayout;
    area->addWidget(new QLabel(QStringLiteral("Hue"), this), 0, 1, Qt::AlignHCenter);
    area->addWidget(new QLabel(QStringLiteral("Saturation"), this), 1, 0, Qt::AlignVCenter);
    area->addWidget(m_spectrum, 1, 1);
    area->addWidget(new QLabel(QStringLiteral("Luminosity"), this), 1, 2, Qt::AlignVCenter);

    auto* tooltips = new QGroupBox(QStringLiteral("Tooltips"), this);
    auto* radios = new QVBoxLayout(tooltips);
    m_tooltipButtons = new QButtonGroup(this);
    // Each button's id is its index in kTooltipFormats, and that id goes unchanged to the
    // spectrum's SetTooltipFormat. No button starts checked, although the spectrum starts with
    // HTML tooltips.
    int format = 0;
    for (const char* text : kTooltipFormats) {
        auto* radio = new QRadioButton(QString::fromLatin1(text), tooltips);
        radios->addWidget(radio);
        m_tooltipButtons->addButton(radio, format++);
    }
    connect(m_tooltipButtons, &QButtonGroup::idClicked, this, &CColorPickerDlg::OnTooltipFormat);

    // The dialog shows its starting colour, and OK without a choice returns that colour.
    m_colorText = new QLabel(RgbText(m_color), this);
    // As wide as the widest text, so that the dialog keeps its size while the colour changes.
    int widest = 0;
    // Digits may differ in width, so each text from "RGB(000,000,000)" to "RGB(999,999,999)" is
    // measured and the widest kept.
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest,
                          m_colorText->fontMetrics().horizontalAdvance(
                              QStringLiteral("RGB(%1,%1,%1)").arg(QString(3, QLatin1Char(digit)))));
    // The extra width covers the margins on both sides plus two pixels of slack.
    m_colorText->setFixedWidth(widest + 2 * m_colorText->margin() + 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(tooltips);
    side->addWidget(m_colorText);
    side->addStretch();
    side->addWidget(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(area, 1);
    layout->addLayout(side);
    // Focus on the spectrum lets the arrow keys move its marker at once.
    m_spectrum->setFocus();
}

int CColorPickerDlg::GetRed() const { return ColorrefRed(m_color); }
int CColorPickerDlg::GetGreen() const { return ColorrefGreen(m_color); }
int CColorPickerDlg::GetBlue() const { return ColorrefBlue(m_color); }

QString CColorPickerDlg::ColorText() const { return m_colorText->text(); }

void CColorPickerDlg::ShowColor(uint32_t colour, int id)
{
    // A colour from a control with another id still becomes the choice, but the text stays as it
    // was.
    if (id == kSpectrumId)
        m_colorText->setText(RgbText(colour));
    m_color = colour;
}

void CColorPickerDlg::OnColorSelChange(uint32_t colour, int id) { ShowColor(colour, id); }

void CColorPickerDlg::OnColorSelEndOk(uint32_t colour, int id) { ShowColor(colour, id); }

void CColorPickerDlg::OnTooltipFormat(int format)
{
    m_tooltipFormat = format;
    m_spectrum->SetTooltipFormat(format);
}
