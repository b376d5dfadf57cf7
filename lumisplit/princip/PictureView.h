#pragma once
// A zoomable, scrollable view of a picture that is drawn at screen
// resolution: every paint asks its renderer for the visible screen pixels
// only, into one buffer the size of the view, so a large picture costs no
// scaled copy. Keys: + and - zoom, 0 fits, 1 shows one picture pixel per
// screen pixel; the wheel zooms about the pointer; the scroll bars, the
// middle or right button (and the left one unless it slides) pan.

#include "shares/StackView.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>

namespace lumisplit {

class CPictureView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Fills out (view.width x view.height bytes, rows `stride` apart) with
    // grey levels for the picture region the view window names.
    using Renderer =
        std::function<void(const ViewWindow& view, std::uint8_t* out, std::size_t stride)>;

    explicit CPictureView(QWidget* parent = nullptr);

    // The picture's extent in picture pixels (an empty one shows nothing)
    // and how to draw it. The zoom and position stay as they were.
    void SetScene(QRect scene, Renderer renderer);
    void SetSceneRect(QRect scene);
    QRect Scene() const { return m_scene; }
    void Redraw(); // the picture changed; its extent did not

    double Zoom() const { return m_zoom; }
    bool Fitting() const { return m_bFit; }
    void FitToView();      // all of the picture, as large as whole pixels allow; kept on resize
    void ShowActualSize(); // one picture pixel per screen pixel
    void ZoomIn();
    void ZoomOut();
    // The zoom given, keeping the picture point under `anchor` (a viewport
    // point) where it is.
    void SetZoom(double zoom, QPoint anchor);
    // The picture point under a viewport point.
    QPointF PicturePoint(QPoint viewportPoint) const;
    // What the view shows now, in picture terms.
    ViewWindow Window() const;

    // Left-button drags and arrow keys slide content (reported by the signals
    // below) instead of panning and scrolling.
    void SetSliding(bool sliding) { m_bSliding = sliding; }

signals:
    void Slid(QPoint by);               // whole picture pixels, as the pointer moved
    void Nudged(QPoint by, bool finer); // an arrow key's step; finer with Shift
    void ZoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollBars();
    // The largest whole number of screen pixels per picture pixel that shows
    // all of the picture, or of picture pixels per screen pixel when it is
    // larger than the view: a fractional scale would alias the dots.
    double FitZoom() const;
    void TakeZoom(double zoom); // and tells who shows it
    QSize ContentSize() const;  // the picture at the zoom, in screen pixels

    QRect m_scene;
    Renderer m_renderer;
    double m_zoom = 1;
    bool m_bFit = false;
    bool m_bSliding = false;
    QImage m_buffer; // one screen's worth, reused between paints
    enum class Drag { kNone, kPan, kSlide } m_drag = Drag::kNone;
    QPoint m_dragLast;    // viewport point of the last pan step
    QPointF m_slideStart; // picture point where the slide began
    QPoint m_slidSoFar;   // whole pixels reported for this slide
};

} // namespace lumisplit
