#pragma once
// The options of a print run, asked before printing or exporting shares: the
// share files (the last share set to begin with), the module size (left
// empty, the largest that fits the paper), the dot-gain allowance, the
// resolution and the paper, marks and a title. For the calibration sheet only
// the resolution, the paper and where the sheet goes. As the fields change the
// dialog says what will be printed; the paper, the resolution and the module
// are remembered for the next run.

#include "print/PageLayout.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace lumisplit {

class CInteraction;

class CPrintSetupDialog : public QDialog {
    Q_OBJECT
public:
    enum class Target { kPrinter, kFile, kCalibration };
    // What the options would print, in words ("2 sheets: module 0.339 mm, ..."),
    // or why they cannot be printed.
    using Foresight =
        std::function<QString(const QStringList& files, const print::PrintOptions& options)>;

    CPrintSetupDialog(CInteraction& interaction, const QStringList& shares, Target target,
                      Foresight foresight, QWidget* parent = nullptr);

    // Valid once the dialog has been accepted.
    QStringList m_shareFiles;
    print::PrintOptions m_options;
    QString m_strTitle;
    bool m_bToPrinter = true; // the calibration sheet: to the printer, else to a file

    void accept() override; // checks every field; a wrong one is named in the dialog

private:
    void ChooseFiles();
    QStringList Files() const;
    // The options as the fields give them, or why not.
    std::optional<print::PrintOptions> Options(QString& error) const;
    void Foresee();
    void Remember() const;
    // Sheets for the printer go on the paper it holds, shown and not to be
    // changed; a file's paper is chosen.
    void ShowPrintersPaper();
    bool ToPrinter() const;

    CInteraction& m_interaction;
    Target m_target;
    Foresight m_foresight;
    QPlainTextEdit* m_pShares = nullptr;
    QLineEdit* m_pModule = nullptr;
    QLineEdit* m_pDotGain = nullptr;
    QSpinBox* m_pDpi = nullptr;
    QComboBox* m_pPaper = nullptr;
    QCheckBox* m_pMarks = nullptr;
    QLineEdit* m_pTitle = nullptr;
    QComboBox* m_pSendTo = nullptr;
    QLabel* m_pPrintedSize = nullptr;
    QLabel* m_pError = nullptr;
    QString m_strChosenPaper; // the file's paper while the printer's is shown
    std::optional<print::Paper> m_printerPaper;
};

} // namespace lumisplit
