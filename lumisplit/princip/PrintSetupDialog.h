#pragma once
// The options of a print run, asked before printing or exporting shares: the
// share files (the last share set to begin with), the module size (left
// empty, the largest that fits the paper), the dot-gain allowance, the
// resolution and the paper, marks and a title.

#include "print/PageLayout.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace lumisplit {

class CPrintSetupDialog : public QDialog {
    Q_OBJECT
public:
    enum class Target { kPrinter, kFile };
    CPrintSetupDialog(const QStringList& shares, Target target, QWidget* parent = nullptr);

    // Valid once the dialog has been accepted.
    QStringList m_shareFiles;
    print::PrintOptions m_options;
    QString m_strTitle;

    void accept() override; // checks every field; a wrong one is named in the dialog

private:
    void ChooseFiles();

    QPlainTextEdit* m_pShares;
    QLineEdit* m_pModule;
    QLineEdit* m_pDotGain;
    QSpinBox* m_pDpi;
    QComboBox* m_pPaper;
    QCheckBox* m_pMarks;
    QLineEdit* m_pTitle;
    QLabel* m_pError;
};

} // namespace lumisplit
