/*
 * Draws a scene rectangle through a caller's renderer at zoom m_zoom, with the scroll bars' values
 * as the offset into the zoomed content. Every zoom change goes through TakeZoom and is followed
 * by UpdateScrollBars, because the scroll ranges come from ContentSize. PicturePoint and Window
 * turn scroll positions back into picture coordinates for anchoring and for painting. While m_bFit
 * holds, scene changes and resizes refit the zoom, and any explicit zoom clears it. A mouse press
 * chooses between panning and sliding, and sliding reports whole picture pixels through Slid.
 */
#include "princip/PictureView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace lumisplit {

namespace {

// Whole factors either way, so that zooming in keeps every picture pixel a
// square of whole screen pixels.
constexpr std::array<int, 12> kSteps{1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64};
constexpr double kLargest = 64;
constexpr double kSmallest = 1.0 / 64;
constexpr int kWheelNotch = 120; // eighths of a degree

// The next step above (or below) a zoom, which may lie between steps.
double NextZoom(double zoom, bool larger) {
    // The ladder runs 1/64 ... 1/2, 1, 2 ... 64, with 1 only once because the second loop skips
    // step 1. Example: from 5 the next larger step is 6 and the next smaller 4; from 0.7 they are
    // 1 and 0.5.
    std::vector<double> levels;
    for (auto it = kSteps.rbegin(); it != kSteps.rend(); ++it)
        levels.push_back(1.0 / *it);
    for (const int step : kSteps)
        if (step > 1)
            levels.push_back(step);
    // A tolerance, so that a zoom already on a step, such as a computed 1/3, moves to the
    // neighbouring step rather than onto itself.
    constexpr double kSame = 1e-9;
    if (larger) {
        for (const double level : levels)
            if (level > zoom + kSame)
                return level;
        return kLargest;
    }
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (*it < zoom - kSame)
            return *it;
    return kSmallest;
}

} // namespace

CPictureView::CPictureView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Beyond the picture the window's own background, as an empty canvas shows.
    viewport()->setBackgroundRole(QPalette::Window);
}

void CPictureView::SetScene(QRect scene, Renderer renderer) {
    m_renderer = std::move(renderer);
    SetSceneRect(scene);
}

void CPictureView::SetSceneRect(QRect scene) {
    m_scene = scene;
    if (m_bFit)
        TakeZoom(FitZoom());
    UpdateScrollBars();
    viewport()->update();
}

void CPictureView::Redraw() {
    viewport()->update();
}

QSize CPictureView::ContentSize() const {
    // Rounded up so that a partly covered screen pixel still counts: 1000 picture pixels at 1/3
    // give 334.
    return {static_cast<int>(std::ceil(m_scene.width() * m_zoom)),
            static_cast<int>(std::ceil(m_scene.height() * m_zoom))};
}

double CPictureView::FitZoom() const {
    if (m_scene.isEmpty())
        return 1;
    // At least 1, so a viewport that is not yet laid out never divides by zero.
    const int roomWidth = std::max(1, viewport()->width());
    const int roomHeight = std::max(1, viewport()->height());
    // Integer division keeps whole factors: a 200x150 scene in 800x600 fits at min(4, 4, 64) = 4.
    if (m_scene.width() <= roomWidth && m_scene.height() <= roomHeight)
        return std::min({roomWidth / m_scene.width(), roomHeight / m_scene.height(),
                         static_cast<int>(kLargest)});
    // Division rounded up: a 2000x600 scene in 800x600 needs max(3, 1) = 3, so the zoom is 1/3,
    // and it never goes below 1/64.
    const int shrink = std::max((m_scene.width() + roomWidth - 1) / roomWidth,
                                (m_scene.height() + roomHeight - 1) / roomHeight);
    return 1.0 / std::min(shrink, static_cast<int>(1 / kSmallest));
}

void CPictureView::TakeZoom(double zoom) {
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    emit ZoomChanged(m_zoom);
}

void CPictureView::FitToView() {
    m_bFit = true;
    TakeZoom(FitZoom());
    UpdateScrollBars();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void CPictureView::ShowActualSize() {
    SetZoom(1, QPoint(0, 0));
}

void CPictureView::ZoomIn() {
    SetZoom(NextZoom(m_zoom, true), viewport()->rect().center());
}

void CPictureView::ZoomOut() {
    SetZoom(NextZoom(m_zoom, false), viewport()->rect().center());
}

void CPictureView::SetZoom(double zoom, QPoint anchor) {
    // Read before the zoom changes, since PicturePoint uses the old zoom and scroll values.
    const QPointF under = PicturePoint(anchor);
    m_bFit = false;
    TakeZoom(std::clamp(zoom, kSmallest, kLargest));
    // The ranges must grow first, or setValue below would clamp to the old range. Example: with
    // scene left 0, anchor x 400 and no scroll, going from zoom 1 to 2 gives under 400 and scroll
    // value 800 - 400 = 400.
    UpdateScrollBars();
    horizontalScrollBar()->setValue(
        static_cast<int>(std::lround((under.x() - m_scene.left()) * m_zoom - anchor.x())));
    verticalScrollBar()->setValue(
        static_cast<int>(std::lround((under.y() - m_scene.top()) * m_zoom - anchor.y())));
    viewport()->update();
}

QPointF CPictureView::PicturePoint(QPoint viewportPoint) const {
    return {m_scene.left() + (horizontalScrollBar()->value() + viewportPoint.x()) / m_zoom,
            m_scene.top() + (verticalScrollBar()->value() + viewportPoint.y()) / m_zoom};
}

ViewWindow CPictureView::Window() const {
    const QSize content = ContentSize();
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    ViewWindow window;
    window.left = m_scene.left() + h / m_zoom;
    window.top = m_scene.top() + v / m_zoom;
    window.scale = m_zoom;
    // Clamped so that only content is drawn: near the end of the scroll range, or when the content
    // is smaller than the viewport, the width is what remains of the content.
    window.width = std::clamp(content.width() - h, 0, viewport()->width());
    window.height = std::clamp(content.height() - v, 0, viewport()->height());
    return window;
}

void CPictureView::UpdateScrollBars() {
    const QSize content = ContentSize();
    const QSize room = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    // Arrow-key and scroll-bar arrow steps move a twentieth of the view, at least one pixel.
    horizontalScrollBar()->setSingleStep(std::max(1, room.width() / 20));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - room.height()));
    verticalScrollBar()->setPageStep(room.height());
    verticalScrollBar()->setSingleStep(std::max(1, room.height() / 20));
}

void CPictureView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (m_scene.isEmpty() || !m_renderer)
        return; // the window's background, as an empty canvas shows
    const ViewWindow window = Window();
    if (window.width <= 0 || window.height <= 0)
        return;
    // The buffer only grows, and at least to the viewport's size, so later paints reuse it; the
    // stride is bytesPerLine because rows may be padded beyond the width.
    if (m_buffer.width() < window.width || m_buffer.height() < window.height)
        m_buffer = QImage(viewport()->size().expandedTo({window.width, window.height}),
                          QImage::Format_Grayscale8);
    m_renderer(window, m_buffer.bits(), static_cast<std::size_t>(m_buffer.bytesPerLine()));
    // One buffer pixel per screen pixel: nothing is scaled or smoothed here.
    painter.drawImage(QPoint(0, 0), m_buffer, QRect(0, 0, window.width, window.height));
}

void CPictureView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (m_bFit)
        TakeZoom(FitZoom());
    UpdateScrollBars();
}

// Painting reads the scroll values directly, so a scroll needs only a full repaint.
void CPictureView::scrollContentsBy(int, int) {
    viewport()->update();
}

void CPictureView::wheelEvent(QWheelEvent* event) {
    // Deltas below 120 give zero notches and are ignored; 240 gives two steps, such as 1 to 2 to
    // 3, anchored at the pointer.
    const int notches = event->angleDelta().y() / kWheelNotch;
    if (notches == 0)
        return;
    double zoom = m_zoom;
    for (int i = 0; i < std::abs(notches); ++i)
        zoom = NextZoom(zoom, notches > 0);
    SetZoom(zoom, event->position().toPoint());
    event->accept();
}

void CPictureView::mousePressEvent(QMouseEvent* event) {
    // Only the left button slides, and only in sliding mode; every other press pans.
    const bool slide = m_bSliding && event->button() == Qt::LeftButton;
    m_drag = slide ? Drag::kSlide : Drag::kPan;
    m_dragLast = event->position().toPoint();
    m_slideStart = PicturePoint(m_dragLast);
    m_slidSoFar = {};
    viewport()->setCursor(slide ? Qt::SizeAllCursor : Qt::ClosedHandCursor);
    event->accept();
}

void CPictureView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (m_drag == Drag::kPan) {
        const QPoint by = at - m_dragLast;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - by.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - by.y());
        m_dragLast = at;
    } else if (m_drag == Drag::kSlide) {
        // Scroll values do not change during a slide, so the picture distance from the start is
        // exact, and only a change in its rounded total is emitted. Example at zoom 4: 6 screen
        // pixels is 1.5, which rounds to 2, so Slid(2, 0) is sent; at 8 pixels the total is still
        // 2 and nothing is sent.
        const QPointF moved = PicturePoint(at) - m_slideStart;
        const QPoint whole(static_cast<int>(std::lround(moved.x())),
                           static_cast<int>(std::lround(moved.y())));
        if (whole != m_slidSoFar) {
            const QPoint by = whole - m_slidSoFar;
            m_slidSoFar = whole;
            emit Slid(by);
        }
    }
    event->accept();
}

void CPictureView::mouseReleaseEvent(QMouseEvent* event) {
    m_drag = Drag::kNone;
    viewport()->unsetCursor();
    event->accept();
}

void CPictureView::keyPressEvent(QKeyEvent* event) {
    // Zoom keys work in every mode; arrows slide only while sliding, and otherwise the base class
    // scrolls.
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        ZoomIn();
        return;
    case Qt::Key_Minus:
        ZoomOut();
        return;
    case Qt::Key_0:
        FitToView();
        return;
    case Qt::Key_1:
        ShowActualSize();
        return;
    default:
        break;
    }
    if (m_bSliding) {
        const bool finer = (event->modifiers() & Qt::ShiftModifier) != 0;
        switch (event->key()) {
        case Qt::Key_Left:
            emit Nudged({-1, 0}, finer);
            return;
        case Qt::Key_Right:
            emit Nudged({1, 0}, finer);
            return;
        case Qt::Key_Up:
            emit Nudged({0, -1}, finer);
            return;
        case Qt::Key_Down:
            emit Nudged({0, 1}, finer);
            return;
        default:
            break;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace lumisplit
