#pragma once
// The modal progress dialog of long work: its step, a bar and Cancel, in the
// work's language. Cancel (or Escape, or closing the window) asks the work to
// stop; the dialog stays until the work has really ended, so nothing else can
// start meanwhile.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lumisplit {

class CRunningWork;

class CWorkDialog : public QDialog {
    Q_OBJECT
public:
    CWorkDialog(CRunningWork& work, QWidget* parent);

    // Waits for the work. Work that ends within a moment is waited for
    // without the dialog (the user's input is held back meanwhile), so short
    // commands do not flicker.
    void Wait();

    void reject() override; // Cancel, Escape: ask the work to stop

private:
    void Poll();

    CRunningWork& m_work;
    QLabel* m_pStep;
    QProgressBar* m_pBar;
    QPushButton* m_pCancel;
};

} // namespace lumisplit
