#pragma once
// CHelpDialog: Help -> Help...: the README rendered from its Markdown, with
// the pictures beside it; links out of it open in the desktop's own programs.

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace lumisplit {

class CHelpDialog final : public QDialog {
    Q_OBJECT
public:
    CHelpDialog(const QString& readme, QWidget* parent);

private:
    QTextBrowser* m_pBrowser;
};

} // namespace lumisplit
