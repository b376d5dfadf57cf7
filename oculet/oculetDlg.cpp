#include "oculetDlg.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

namespace oculet {

namespace {

// The window's size in dialog units, as the 8-point dialog font measures them.
constexpr int kWidthDu = 127;
constexpr int kHeightDu = 146;
constexpr int kCascadeMargin = 4;

// Dialog base units: half the alphabet's average letter width, rounded, and the line height.
QSize DialogUnitsToPixels(const QFont& font, int widthDu, int heightDu) {
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int baseX = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    const int baseY = metrics.height();
    return {widthDu * baseX / 4, heightDu * baseY / 8};
}

} // namespace

CViewerDlg::CViewerDlg(std::optional<QString> sharePath, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_strSharePath(std::move(sharePath)) {
    // The share's file name beside the title tells the viewers apart.
    const QString shown = SharePath();
    setWindowTitle(shown.isEmpty() ? QStringLiteral("capa")
                                   : QStringLiteral("capa - %1").arg(QFileInfo(shown).fileName()));
    // A viewer opens while the main program may ask for the next layer: it
    // must not take the keyboard from that dialog.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QIcon icon;
    icon.addFile(QStringLiteral(":/oculet/oculet-32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/oculet/oculet-16.png"), QSize(16, 16));
    setWindowIcon(icon);

    QFont dialogFont = font();
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    // Opens at its size in dialog units; the user may make it larger to see
    // more of a large share.
    resize(DialogUnitsToPixels(dialogFont, kWidthDu, kHeightDu));
    move(0, 0);
}

void CViewerDlg::PlaceInCascade(int index) {
    const QScreen* screen = this->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    // About a title bar's height, so each title shows below the last.
    const int step = 2 * fontMetrics().height() + kCascadeMargin;
    const int steps = std::max(
        1, std::min((available.width() - width()) / step, (available.height() - height()) / step));
    const int k = index % steps; // a long cascade starts again at the corner
    move(available.topLeft() + QPoint(k * step, k * step));
}

CViewerDlg::~CViewerDlg() = default;

QString CViewerDlg::SharePath() const {
    if (m_strSharePath)
        return *m_strSharePath;
    // The main program rewrites the hand-off file for each layer, so it is read
    // again at every paint; only its first character counts.
    QFile handOff(QStringLiteral("kov.ini"));
    if (!handOff.open(QIODevice::ReadOnly))
        return {};
    char digit = 0;
    if (!handOff.getChar(&digit) || digit < '0' || digit > '9')
        return {};
    return QStringLiteral("capa%1.bmp").arg(QChar::fromLatin1(digit));
}

void CViewerDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    DrawShare();
}

void CViewerDlg::DrawShare() {
    const QString path = SharePath();
    if (path.isEmpty())
        return;
    // Nothing is cached: the share may be rewritten while the viewer is open.
    QImage share(path);
    if (share.isNull())
        return;
    // One picture pixel per screen pixel, cut off by the window's edges; a
    // picture larger than the window is scrolled by the offset, kept within it.
    share.setDevicePixelRatio(devicePixelRatioF());
    const QSize hidden = (share.deviceIndependentSize().toSize() - size()).expandedTo({0, 0});
    m_scroll = QPoint(std::clamp(m_scroll.x(), 0, hidden.width()),
                      std::clamp(m_scroll.y(), 0, hidden.height()));
    QPainter painter(this);
    painter.drawImage(-m_scroll, share);
}

void CViewerDlg::keyPressEvent(QKeyEvent* event) {
    const int step = fontMetrics().height();
    QPoint by;
    switch (event->key()) {
    case Qt::Key_Down:
        by = {0, step};
        break;
    case Qt::Key_Up:
        by = {0, -step};
        break;
    case Qt::Key_Right:
        by = {step, 0};
        break;
    case Qt::Key_Left:
        by = {-step, 0};
        break;
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    ScrollBy(by);
}

void CViewerDlg::wheelEvent(QWheelEvent* event) {
    // A wheel notch (120 eighths of a degree) scrolls three lines.
    constexpr int kNotch = 120;
    constexpr int kLinesPerNotch = 3;
    const QPoint notches = event->angleDelta() * kLinesPerNotch / kNotch;
    ScrollBy(-notches * fontMetrics().height());
}

void CViewerDlg::ScrollBy(QPoint by) {
    m_scroll += by;
    update(); // the paint keeps the offset within the picture
}

} // namespace oculet
