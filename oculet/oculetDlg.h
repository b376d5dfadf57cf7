#pragma once
// The viewer's only window: one share picture, read from disk at every paint.

#include <QDialog>
#include <QString>
#include <optional>

namespace oculet {

class CViewerDlg : public QDialog {
    Q_OBJECT
public:
    // Given a path, the window shows that file. Without one it follows the
    // hand-off file: the first character of "kov.ini" in the current folder
    // names the share "capa<digit>.bmp" beside it. The window opens at that
    // share's size, wide enough for its title, within the screen.
    explicit CViewerDlg(std::optional<QString> sharePath = std::nullopt, QWidget* parent = nullptr);
    ~CViewerDlg() override;

    // The file the next paint shows; empty when the hand-off file names none.
    QString SharePath() const;
    // Why that file cannot be shown, naming it; empty when it can.
    QString Problem() const;
    // Screen pixels per picture pixel.
    double Zoom() const { return m_zoom; }

    // Places the window of the viewer of layer `index` (from 0) of a combine:
    // each one a step further down and right from the screen's corner than
    // the one before, so that every title stays readable.
    void PlaceInCascade(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The arrow keys and the wheel scroll a share larger than the window;
    // + and - (or Ctrl and the wheel) zoom, 0 fits the share to the window,
    // 1 shows it at its own size again.
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void DrawShare();
    QSize OpeningSize() const;
    void ScrollBy(QPoint by);
    void ZoomTo(double zoom);

    QPoint m_scroll;     // the screen pixel of the enlarged picture at the window's corner
    double m_zoom = 1;   // screen pixels per picture pixel
    bool m_bFit = false; // the zoom follows the window's size

    std::optional<QString> m_strSharePath;
};

} // namespace oculet
