#pragma once
// The Run dialog: stands over the main window for the whole run. "Pause/Continue" (also Esc
// and the close box) toggles between running and paused; "Exit" ends the run and puts the
// project back as it was when the run started.

#include <QDialog>

class CMoxDoc;
class QPushButton;

class CRunDlg : public QDialog
{
    Q_OBJECT
public:
    CRunDlg(QWidget* parent, CMoxDoc& doc);

    // Shows the dialog modal for the whole application and returns at once: the run's timer
    // goes on in the application's own event loop.
    void open() override;

    // "Exit" (id 1).
    void OnOK();
    // "Pause/Continue" (id 2).
    void OnPauseContinue();

    QPushButton* ExitButton() const { return m_exit; }
    QPushButton* PauseButton() const { return m_pause; }

protected:
    // Esc and the close box pause or continue instead of closing.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    CMoxDoc& m_doc;
    QPushButton* m_exit = nullptr;
    QPushButton* m_pause = nullptr;
    bool m_closing = false;
};
