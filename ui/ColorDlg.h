#pragma once
// The colour chooser: the spectrum, the text of the chosen colour, the tooltip format of
// the spectrum, OK and Cancel. It starts on green.

#include <QDialog>

#include <cstdint>

class CColorSpectrumCtrl;
class QButtonGroup;
class QLabel;

class CColorPickerDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kSpectrumId = 9001;
    static constexpr uint32_t kInitialColor = 0x00FF00; // green, 0x00BBGGRR

    explicit CColorPickerDlg(QWidget* parent = nullptr);

    // The chosen colour, 0x00BBGGRR, and its channels.
    uint32_t GetColor() const { return m_color; }
    int GetRed() const;
    int GetGreen() const;
    int GetBlue() const;

    CColorSpectrumCtrl* Spectrum() const { return m_spectrum; }
    QString ColorText() const;
    // -1 while no radio button is checked.
    int TooltipFormat() const { return m_tooltipFormat; }
    QButtonGroup* TooltipButtons() const { return m_tooltipButtons; }

public slots:
    // A notification of a spectrum: the colour becomes the choice; only this dialog's own
    // spectrum writes the colour text.
    void OnColorSelChange(uint32_t colour, int id);
    void OnColorSelEndOk(uint32_t colour, int id);
    void OnTooltipFormat(int format);

private:
    void ShowColor(uint32_t colour, int id);

    int m_tooltipFormat = -1;
    CColorSpectrumCtrl* m_spectrum = nullptr;
    uint32_t m_color = kInitialColor;
    QLabel* m_colorText = nullptr;
    QButtonGroup* m_tooltipButtons = nullptr;
};
