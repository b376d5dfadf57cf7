/*
 * Runs long work behind a modal progress dialog that appears only if the work outlasts a short
 * moment. Wait starts the work and then spins a local event loop with user input held back,
 * checking every kPollMs until the work finishes or kShowAfterMs passes. Only then does the same
 * timer drive Poll and the dialog open with exec. Poll moves the bar and accepts once the work
 * reports finished. reject turns Cancel or Escape into a stop request while the work runs, so the
 * dialog closes through Poll's accept or a reject after the end.
 */
#include "shell/WorkDialog.h"

#include "shell/Interaction.h"
#include "shell/Language.h"
#include "shell/TitleBar.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace lumisplit {

namespace {
// Both phases use this period: first for the finish check in the quiet wait, then for Poll while
// the dialog is up.
constexpr int kPollMs = 40;
// Work still running after this many milliseconds gets the dialog; the single shot ends the quiet
// wait even though the work goes on.
constexpr int kShowAfterMs = 400;
// The bar runs 0..1000 on Permille's scale, so a Permille of 250 fills a quarter of it.
constexpr int kPermille = 1000;
} // namespace

CWorkDialog::CWorkDialog(CRunningWork& work, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_work(work),
      m_pStep(new QLabel(work.Step(), this)), m_pBar(new QProgressBar(this)),
      m_pCancel(new QPushButton(InLanguage(work.SpokenLanguage(), "Cancel", "Cancelar"), this)) {
    setWindowTitle(work.Step());
    // The step is the title too: the window is wide enough to show it there.
    setMinimumWidth(TitleBarWidth(windowTitle()));
    setWindowModality(Qt::ApplicationModal);
    m_pBar->setRange(0, kPermille);
    m_pBar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pStep);
    layout->addWidget(m_pBar);
    layout->addWidget(m_pCancel, 0, Qt::AlignRight);
    // Clicking Cancel goes through the overridden reject, so it only asks the work to stop.
    connect(m_pCancel, &QPushButton::clicked, this, &CWorkDialog::reject);
    m_pCancel->setFocus();
}

void CWorkDialog::Wait() {
    m_work.Start();
    // Work that is already over right after Start needs no waiting and no dialog.
    if (m_work.Finished())
        return;
    QEventLoop moment;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &moment, [&] {
        if (m_work.Finished())
            moment.quit();
    });
    poll.start(kPollMs);
    QTimer::singleShot(kShowAfterMs, &moment, &QEventLoop::quit);
    // ExcludeUserInputEvents keeps clicks and keys from being handled while no dialog is visible.
    moment.exec(QEventLoop::ExcludeUserInputEvents);
    if (m_work.Finished())
        return;

    // Drops the lambda, whose loop has ended, so the still-running timer can drive Poll instead.
    poll.disconnect();
    connect(&poll, &QTimer::timeout, this, &CWorkDialog::Poll);
    // One poll before exec, so the dialog opens showing the current progress rather than zero.
    Poll();
    exec();
}

void CWorkDialog::Poll() {
    if (m_work.Finished()) {
        accept();
        return;
    }
    m_pBar->setValue(m_work.Permille());
}

void CWorkDialog::reject() {
    if (m_work.Finished()) {
        QDialog::reject();
        return;
    }
    // Until the work ends, nothing closes: the work is asked to stop, the step says so and the
    // button is disabled; Poll's accept ends the dialog later.
    m_work.Cancel();
    m_pStep->setText(InLanguage(m_work.SpokenLanguage(), "Cancelling...", "Cancelando..."));
    m_pCancel->setEnabled(false);
}

} // namespace lumisplit
