// The spectrum control and the colour chooser, offscreen.

#include "ui/ColorDlg.h"
#include "ui/ColorHsl.h"
#include "ui/ColorSpectrumCtrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The id every spectrum in these tests is created with; the drag test reads it back as the second
// argument of the ended notification.
constexpr int kId = 77;
// Pure green, which reads the same whichever end of the word holds red. On the 0-240 scale its hue
// is 120 of 360 degrees, so 80, with full saturation 240 and luminosity 120.
constexpr uint32_t kGreen = 0x00FF00;

class ColorSpectrum : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The spies are attached before Create, so any notification sent while the control is
        // being built would be counted; the first test relies on that to show there is none.
        m_spectrum = std::make_unique<CColorSpectrumCtrl>();
        m_changes = std::make_unique<QSignalSpy>(m_spectrum.get(), &CColorSpectrumCtrl::SelChange);
        m_ends = std::make_unique<QSignalSpy>(m_spectrum.get(), &CColorSpectrumCtrl::SelEndOk);
        // A 300 by 200 control with no parent, starting on green and with HTML tooltips.
        m_spectrum->Create(QRect(0, 0, 300, 200), nullptr, kId, kGreen, CColorSpectrumCtrl::TooltipHtml);
    }

    // The colours the notifications carried, in order: 'c' for changing, 'e' for ended.
    QString Sequence() const { return QString(m_changes->size(), u'c') + QString(m_ends->size(), u'e'); }
    // The first signal argument is the colour.
    static uint32_t ColourOf(const QList<QVariant>& args) { return args.at(0).value<uint32_t>(); }

    std::unique_ptr<CColorSpectrumCtrl> m_spectrum;
    std::unique_ptr<QSignalSpy> m_changes;
    std::unique_ptr<QSignalSpy> m_ends;
};

} // namespace

// Creation only sets the colour, so both spies stay at zero while the getters already report
// green's HSL bytes.
TEST_F(ColorSpectrum, CreationSendsNothingAndShowsTheColour)
{
    EXPECT_EQ(m_changes->size(), 0);
    EXPECT_EQ(m_ends->size(), 0);
    EXPECT_EQ(m_spectrum->GetRGB(), kGreen);
    EXPECT_EQ(m_spectrum->GetHue(), 80);
    EXPECT_EQ(m_spectrum->GetSaturation(), 240);
    EXPECT_EQ(m_spectrum->GetLuminosity(), 120);
}

// The drag is built in three steps: the press reports at once, the moves keep reporting, and only
// the release sends the ended notification.
TEST_F(ColorSpectrum, DragSendsChangingThenEndedWithTheColourUnderTheMarker)
{
    const QRect area = m_spectrum->SpectrumRect();
    QTest::mousePress(m_spectrum.get(), Qt::LeftButton, {}, area.topLeft());
    ASSERT_EQ(m_changes->size(), 1);
    // The top-left corner of the area is hue 0 at full saturation.
    EXPECT_EQ(ColourOf(m_changes->at(0)), RgbToColorref(255, 0, 0)); // hue 0, full saturation

    QTest::mouseMove(m_spectrum.get(), area.center());
    // Built by hand so that its buttons mask still holds the left button, which marks the move as
    // part of a drag; it lands 30 pixels below the area.
    QMouseEvent move(QEvent::MouseMove, area.bottomLeft() + QPoint(0, 30), m_spectrum->mapToGlobal(area.bottomLeft()),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_spectrum.get(), &move);
    // Moves send only changing notifications, never an ended one.
    EXPECT_EQ(m_ends->size(), 0);
    ASSERT_GE(m_changes->size(), 2);
    // Below the area the marker stops on its last row: no saturation, a grey.
    EXPECT_EQ(ColourOf(m_changes->last()), RgbToColorref(127, 127, 127));

    QTest::mouseRelease(m_spectrum.get(), Qt::LeftButton, {}, area.bottomLeft());
    ASSERT_EQ(m_ends->size(), 1);
    // The release reports the colour the marker was clamped to, not the point under the cursor.
    // Hue 0 and saturation 0 at luminosity 120 give 127.5, which truncates to 127.
    EXPECT_EQ(ColourOf(m_ends->at(0)), RgbToColorref(127, 127, 127));
    EXPECT_EQ(m_spectrum->GetRGB(), RgbToColorref(127, 127, 127));
    EXPECT_EQ(m_spectrum->MarkerPos(), area.bottomLeft());
    // The second argument of the ended notification carries the control's id.
    EXPECT_EQ(m_ends->at(0).at(1).toInt(), kId);
}

// A click is a press and a release, so it gives one changing and one ended notification. The top
// of the strip is luminosity 240, which is white whatever the hue, and the hue byte stays at
// green's 80.
TEST_F(ColorSpectrum, LuminosityStripKeepsHueAndSaturation)
{
    const QRect strip = m_spectrum->LuminosityRect();
    QTest::mouseClick(m_spectrum.get(), Qt::LeftButton, {}, strip.topLeft());
    EXPECT_EQ(Sequence(), QStringLiteral("ce"));
    EXPECT_EQ(m_spectrum->GetRGB(), RgbToColorref(255, 255, 255));
    EXPECT_EQ(m_spectrum->GetHue(), 80);
    EXPECT_EQ(m_spectrum->LuminosityPos(), strip.top());
}

// Each arrow moves one step on the scale: Right raises hue from 80 to 81, and Down lowers
// saturation from 240 to 239. Each key press reports both changing and ended.
TEST_F(ColorSpectrum, ArrowKeysMoveTheMarker)
{
    QTest::keyClick(m_spectrum.get(), Qt::Key_Right);
    EXPECT_EQ(Sequence(), QStringLiteral("ce"));
    EXPECT_EQ(m_spectrum->GetHue(), 81);
    EXPECT_EQ(ColourOf(m_ends->at(0)), HSLtoRGB(81, 240, 120));
    QTest::keyClick(m_spectrum.get(), Qt::Key_Down);
    EXPECT_EQ(m_spectrum->GetSaturation(), 239);
    // At the top of the scale Up has nowhere to go and tells nothing.
    m_spectrum->SetRGB(kGreen);
    // Clearing both spies means only the Up press below is counted.
    m_changes->clear();
    m_ends->clear();
    QTest::keyClick(m_spectrum.get(), Qt::Key_Up);
    EXPECT_EQ(Sequence(), QString());
}

// Each format is looked up by number, and a number outside the known formats, such as 9, gives an
// empty string. For 200,100,50, HTML writes the bytes as C8 64 32 in red-green-blue order, while
// the VB form reverses them behind two zero digits.
TEST(ColorSpectrumTooltip, FormatsByNumber)
{
    const uint32_t colour = RgbToColorref(200, 100, 50);
    const std::pair<int, const char*> cases[] = {
        {CColorSpectrumCtrl::TooltipNone, ""},
        {CColorSpectrumCtrl::TooltipRgb, "RGB(200,100,50)"},
        {CColorSpectrumCtrl::TooltipHtml, "#C86432"},
        {CColorSpectrumCtrl::TooltipVb, "&H003264C8&"},
        {CColorSpectrumCtrl::TooltipHsl, "HSL(13,144,118)"},
        {9, ""},
    };
    // Streaming the format number into the failure names the failing case.
    for (const auto& [format, text] : cases)
        EXPECT_EQ(CColorSpectrumCtrl::FormatColour(colour, format), QString::fromLatin1(text)) << format;

    CColorSpectrumCtrl spectrum;
    spectrum.Create(QRect(0, 0, 300, 200), nullptr, kId, kGreen, CColorSpectrumCtrl::TooltipRgb);
    // The control's tooltip reports the colour at the point asked about, not its current colour:
    // the area's corner is red and the strip's top is white, even though the control was created
    // on green.
    EXPECT_EQ(spectrum.TooltipText(spectrum.SpectrumRect().topLeft()), QStringLiteral("RGB(255,0,0)"));
    EXPECT_EQ(spectrum.TooltipText(spectrum.LuminosityRect().topLeft()), QStringLiteral("RGB(255,255,255)"));
    // The control's far corner is expected to give no tooltip at all.
    EXPECT_EQ(spectrum.TooltipText(QPoint(299, 199)), QString());
}

// The dialog starts on green and shows its text in RGB form. Pressing Ok accepts it and leaves
// green as the chosen colour, split into its three bytes.
TEST(ColorPickerDlg, OkUntouchedReturnsTheGreenItShows)
{
    CColorPickerDlg dialog;
    EXPECT_EQ(dialog.Spectrum()->GetRGB(), kGreen);
    EXPECT_EQ(dialog.ColorText(), QStringLiteral("RGB(0,255,0)"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetColor(), kGreen);
    EXPECT_EQ(dialog.GetRed(), 0);
    EXPECT_EQ(dialog.GetGreen(), 255);
    EXPECT_EQ(dialog.GetBlue(), 0);
}

TEST(ColorPickerDlg, SpectrumChoiceBecomesTheColourAndItsText)
{
    CColorPickerDlg dialog;
    // Gives the dialog, which is never shown, its preferred size before the spectrum inside it is
    // clicked.
    dialog.resize(dialog.sizeHint());
    CColorSpectrumCtrl* spectrum = dialog.Spectrum();
    QTest::mouseClick(spectrum, Qt::LeftButton, {}, spectrum->SpectrumRect().topLeft());
    EXPECT_EQ(dialog.GetColor(), RgbToColorref(255, 0, 0));
    EXPECT_EQ(dialog.ColorText(), QStringLiteral("RGB(255,0,0)"));

    // Another sender's colour is taken, but the text stays with the dialog's own spectrum.
    dialog.OnColorSelEndOk(RgbToColorref(1, 2, 3), 1234);
    // The colour is taken even though 1234 is not the spectrum's id.
    EXPECT_EQ(dialog.GetColor(), RgbToColorref(1, 2, 3));
    EXPECT_EQ(dialog.ColorText(), QStringLiteral("RGB(255,0,0)"));
}

// Before any radio is pressed, the dialog's own format is -1 and no button is checked, while the
// spectrum keeps HTML. The radio ids are format numbers, so pressing the HSL one sets both the
// dialog and the spectrum.
TEST(ColorPickerDlg, TooltipRadiosSetTheSpectrumFormat)
{
    CColorPickerDlg dialog;
    EXPECT_EQ(dialog.TooltipFormat(), -1);
    EXPECT_EQ(dialog.TooltipButtons()->checkedId(), -1);
    EXPECT_EQ(dialog.Spectrum()->GetTooltipFormat(), CColorSpectrumCtrl::TooltipHtml);
    dialog.TooltipButtons()->button(CColorSpectrumCtrl::TooltipHsl)->click();
    EXPECT_EQ(dialog.TooltipFormat(), CColorSpectrumCtrl::TooltipHsl);
    EXPECT_EQ(dialog.Spectrum()->GetTooltipFormat(), CColorSpectrumCtrl::TooltipHsl);
    EXPECT_EQ(dialog.TooltipButtons()->button(0)->text(), QStringLiteral("None"));
}

// Black, white and a light grey give texts of different lengths; the window's width must stay the
// same for all three.
TEST(ColorPickerDlg, TheDialogKeepsItsWidthWhileTheColourTextGrows)
{
    CColorPickerDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const int width = dialog.width();
    for (const uint32_t colour : {RgbToColorref(0, 0, 0), RgbToColorref(255, 255, 255), RgbToColorref(188, 188, 188)}) {
        dialog.OnColorSelChange(colour, CColorPickerDlg::kSpectrumId);
        // Lets any pending layout run before the width is read.
        QApplication::processEvents();
        EXPECT_EQ(dialog.width(), width) << dialog.ColorText().toStdString();
    }
    // The widest text still shows whole.
    dialog.OnColorSelChange(RgbToColorref(255, 255, 255), CColorPickerDlg::kSpectrumId);
    // Finds the label showing the colour text; if more than one label matches, the last one found
    // wins.
    const QLabel* shown = nullptr;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text() == dialog.ColorText())
            shown = label;
    ASSERT_NE(shown, nullptr);
    // The label must be at least as wide as its text is drawn, so nothing is clipped.
    EXPECT_GE(shown->width(), shown->fontMetrics().horizontalAdvance(shown->text()));
    ASSERT_TRUE(QDir().mkpath(ZL_TEST_OUTPUT_DIR));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(ZL_TEST_OUTPUT_DIR "/color_dialog_white.png")));
}

TEST(ColorPickerDlg, Screenshot)
{
    CColorPickerDlg dialog;
    dialog.show();
    ASSERT_TRUE(QDir().mkpath(ZL_TEST_OUTPUT_DIR));
    const QString path = QStringLiteral(ZL_TEST_OUTPUT_DIR "/color_dialog.png");
    EXPECT_TRUE(dialog.grab().save(path)) << path.toStdString();
}
