#pragma once
// What the main window gains for seeing pictures whole: its canvas in a
// scrollable, zoomable view (at 1:1 it shows the canvas exactly: the picture
// from row 30, white above and beside it), a View menu and toolbar buttons
// after the existing ones, and the stacking lab with the offer to open each
// new share set in it.

#include "princip/StackLab.h"
#include "shell/FrameCommands.h"

#include <QObject>
#include <memory>

class QMainWindow;
class QMenuBar;
class QToolBar;

namespace lumisplit {

class CBmpImage;
class CInteraction;
class CPictureView;

class CFrameLab : public QObject {
    Q_OBJECT
public:
    static constexpr int kLabCommandId = 2060;

    CFrameLab(CInteraction& interaction, QMainWindow& frame, QToolBar& bar, int imageTopRow,
              QSize canvasSize);
    ~CFrameLab() override;

    // The canvas view shows this picture (the frame keeps it alive), or
    // nothing without one.
    void ShowPicture(const CBmpImage* picture);
    // The set just made: the lab command opens it from now on, and the one
    // who asked for it is offered to open it at once.
    void OfferSet(const LabSet& set, const Asker& asker);
    // Layers just combined: offered as the set made last with these shares
    // chosen when they belong to it, else as shares of their own.
    void OfferCombined(const QStringList& layerPaths, const Asker& asker);
    // The menu command: the last set unless the lab has shown it already, or
    // files the user chooses when the lab is empty.
    void OnStackingLab();

    CPictureView& CanvasView() const { return *m_pCanvasView; }
    // The lab window, made when first asked for.
    CStackLab& Lab();

private:
    void Offer(const LabSet& set, const Asker& asker);

    CInteraction& m_interaction;
    QMainWindow& m_frame;
    CPictureView* m_pCanvasView = nullptr;
    int m_nImageTopRow;
    QSize m_canvasSize;
    const CBmpImage* m_pPicture = nullptr;
    std::optional<LabSet> m_lastSet;
    std::optional<LabSet> m_madeSet; // the set the last encryption made
    bool m_bLastSetOpened = false;   // later lab commands show the lab as the user left it
    std::unique_ptr<CStackLab> m_pLab;
};

} // namespace lumisplit
