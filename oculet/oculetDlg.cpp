#include "oculetDlg.h"

#include "ShareFile.h"

#include <QApplication>
#include <QDir>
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
#include <array>
#include <cmath>
#include <utility>

namespace oculet {

namespace {

// The window's size in dialog units, as the 8-point dialog font measures them.
constexpr int kWidthDu = 127;
constexpr int kHeightDu = 146;
constexpr int kCascadeMargin = 4;
// Whole factors, so that an enlarged share keeps its dots square and sharp.
constexpr std::array<double, 19> kZooms{
    1.0 / 16, 1.0 / 12, 1.0 / 8, 1.0 / 6, 1.0 / 4, 1.0 / 3, 1.0 / 2, 1,  2, 3,
    4,        6,        8,       12,      16,      24,      32,      48, 64};

// The next zoom above (or below) one that may lie between the steps.
double NextZoom(double zoom, bool larger) {
    constexpr double kSame = 1e-9;
    if (larger) {
        for (const double step : kZooms)
            if (step > zoom + kSame)
                return step;
        return kZooms.back();
    }
    for (auto it = kZooms.rbegin(); it != kZooms.rend(); ++it)
        if (*it < zoom - kSame)
            return *it;
    return kZooms.front();
}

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
    resize(OpeningSize());
    move(0, 0);
}

QSize CViewerDlg::OpeningSize() const {
    // Nothing to show: the size in dialog units the viewer always had.
    QSize size = DialogUnitsToPixels(font(), kWidthDu, kHeightDu);
    const QString path = SharePath();
    const ShareFile share = path.isEmpty() ? ShareFile() : ReadShare(path);
    if (!share.picture.isNull()) {
        // One picture pixel per screen pixel, as the first paint shows it.
        const double ratio = devicePixelRatioF();
        size = QSize(static_cast<int>(std::ceil(share.picture.width() / ratio)),
                     static_cast<int>(std::ceil(share.picture.height() / ratio)));
    }
    // The window manager draws the title in its own font, about the
    // application's, beside the icon and the close box: room for the whole
    // file name, which is what tells the viewers apart.
    const QFontMetrics titleFont(QApplication::font());
    const int titleBar = 2 * titleFont.height();
    size.setWidth(
        std::max(size.width(), titleFont.horizontalAdvance(windowTitle()) + 3 * titleBar));
    // Never larger than the screen with its frame: a larger share scrolls.
    const QScreen* screen = this->screen();
    if (screen != nullptr) {
        const QSize room = screen->availableGeometry().size() -
                           QSize(2 * kCascadeMargin, titleBar + kCascadeMargin);
        size = size.boundedTo(room);
    }
    return size;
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

QString CViewerDlg::Problem() const {
    const QString path = SharePath();
    if (path.isEmpty())
        return QStringLiteral("No share to show: kov.ini in %1 does not name one (its first "
                              "character must be the share's digit).")
            .arg(QDir::toNativeSeparators(QDir::currentPath()));
    return ReadShare(path).problem;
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
    // One that cannot be read now (being rewritten) leaves the window empty.
    QImage share = ReadShare(path).picture;
    if (share.isNull())
        return;
    // At 1:1 one picture pixel per screen pixel, cut off by the window's
    // edges; a picture larger than the window is scrolled by the offset,
    // kept within it. Enlarged, each pixel is a square block, never smoothed.
    share.setDevicePixelRatio(devicePixelRatioF());
    const QSizeF own = share.deviceIndependentSize();
    if (m_bFit && !own.isEmpty())
        m_zoom = std::min(width() / own.width(), height() / own.height());
    const QSize shown(static_cast<int>(std::ceil(own.width() * m_zoom)),
                      static_cast<int>(std::ceil(own.height() * m_zoom)));
    const QSize hidden = (shown - size()).expandedTo({0, 0});
    m_scroll = QPoint(std::clamp(m_scroll.x(), 0, hidden.width()),
                      std::clamp(m_scroll.y(), 0, hidden.height()));
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.translate(-m_scroll);
    painter.scale(m_zoom, m_zoom);
    painter.drawImage(QPoint(0, 0), share);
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
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        ZoomTo(NextZoom(m_zoom, true));
        return;
    case Qt::Key_Minus:
        ZoomTo(NextZoom(m_zoom, false));
        return;
    case Qt::Key_1:
        ZoomTo(1);
        return;
    case Qt::Key_0:
        m_bFit = true;
        m_scroll = {};
        update();
        return;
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
    if ((event->modifiers() & Qt::ControlModifier) != 0) {
        const int steps = event->angleDelta().y() / kNotch;
        double zoom = m_zoom;
        for (int i = 0; i < std::abs(steps); ++i)
            zoom = NextZoom(zoom, steps > 0);
        ZoomTo(zoom);
        return;
    }
    const QPoint notches = event->angleDelta() * kLinesPerNotch / kNotch;
    ScrollBy(-notches * fontMetrics().height());
}

void CViewerDlg::ZoomTo(double zoom) {
    // The picture point at the window's centre stays there.
    const QPointF centre = QPointF(m_scroll) + QPointF(width(), height()) / 2;
    const double ratio = zoom / m_zoom;
    m_zoom = zoom;
    m_bFit = false;
    m_scroll = (centre * ratio - QPointF(width(), height()) / 2).toPoint();
    update(); // the paint keeps the offset within the picture
}

void CViewerDlg::ScrollBy(QPoint by) {
    m_scroll += by;
    update(); // the paint keeps the offset within the picture
}

} // namespace oculet
