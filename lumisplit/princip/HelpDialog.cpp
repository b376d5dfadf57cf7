#include "princip/HelpDialog.h"

#include "shell/ScreenPlacement.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace lumisplit {

CHelpDialog::CHelpDialog(const QString& readme, QWidget* parent)
    : QDialog(parent), m_pBrowser(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("Lumisplit Help"));
    setObjectName(QStringLiteral("HELP"));
    m_pBrowser->setObjectName(QStringLiteral("helpText"));
    // Relative pictures and links resolve against the README's own folder.
    m_pBrowser->setSource(QUrl::fromLocalFile(readme), QTextDocument::MarkdownResource);
    // The browser shows only the README: a link within it scrolls there, any
    // other (a web page, a sample file beside it) opens in the desktop's own program.
    m_pBrowser->setOpenLinks(false);
    connect(m_pBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (link.isRelative() && link.path().isEmpty() && link.hasFragment())
            m_pBrowser->scrollToAnchor(link.fragment());
        else
            QDesktopServices::openUrl(m_pBrowser->source().resolved(link));
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pBrowser);
    layout->addWidget(buttons);
    // The README's pictures are up to 900 pixels wide; on a smaller screen the
    // window leaves room for the side borders a window manager adds.
    const QSize borders(16, 0);
    resize(FitToScreen(*this, QSize(960, 800) + borders) - borders);
    PlaceOnScreen(*this, parent);
}

} // namespace lumisplit
