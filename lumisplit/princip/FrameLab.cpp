/*
 * Wires the main window's viewing and stacking-lab features. The constructor makes a CPictureView
 * the central widget and gives it a renderer that draws the current picture from row
 * m_nImageTopRow on white, then adds View menu commands and a toolbar button. ShowPicture sizes
 * the view's scene to the picture. OfferSet and OfferCombined build a LabSet, store it as
 * m_lastSet through Offer, and ask whether to open it. OnStackingLab opens that set once in the
 * lab, which is made on first use; later calls only show the lab, or ask for shares while it holds
 * none.
 */
#include "princip/FrameLab.h"

#include "imaging/BmpImage.h"
#include "princip/PictureView.h"
#include "shell/Interaction.h"
#include "shell/ScreenPlacement.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <algorithm>

namespace lumisplit {

namespace {

constexpr int kFitId = 2061;
constexpr int kActualSizeId = 2062;
constexpr int kZoomInId = 2063;
constexpr int kZoomOutId = 2064;
constexpr int kIconSide = 16;

// Two sheets a little apart, one over the other.
QIcon LabIcon() {
    // A transparent ground leaves only the two squares; the second square's half-transparent fill
    // lets the first show through where they overlap.
    QPixmap pixmap(kIconSide, kIconSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(160, 160, 160));
    painter.drawRect(1, 1, 10, 10);
    painter.setBrush(QColor(40, 40, 40, 160));
    painter.drawRect(5, 5, 10, 10);
    return QIcon(pixmap);
}

} // namespace

CFrameLab::CFrameLab(CInteraction& interaction, QMainWindow& frame, QToolBar& bar, int imageTopRow,
                     QSize canvasSize)
    : QObject(&frame), m_interaction(interaction), m_frame(frame), m_nImageTopRow(imageTopRow),
      m_canvasSize(canvasSize) {
    m_pCanvasView = new CPictureView(&frame);
    m_pCanvasView->setObjectName(QStringLiteral("canvas"));
    frame.setCentralWidget(m_pCanvasView);
    // Outside the picture the canvas is white; the window shows nothing
    // beyond the canvas, and nothing at all while no image is listed.
    m_pCanvasView->SetScene(
        {}, [this](const ViewWindow& window, std::uint8_t* out, std::size_t stride) {
            // Built on each paint, so it always draws the picture ShowPicture gave last; while
            // that is null the scene rect is empty, and the view's paintEvent returns before
            // calling this renderer.
            const std::vector<PlacedLayer> layers{{m_pPicture, 0, m_nImageTopRow}};
            RenderStackView(layers, window, kStackWhite, out, stride);
        });

    QMenu* view = frame.menuBar()->addMenu(QStringLiteral("&View"));
    const auto addCommand = [&](const QString& text, int id, const QKeySequence& keys,
                                auto handler) {
        // Each command's object name and data are its numeric id, so the command can be told apart
        // by that id.
        QAction* action = view->addAction(text);
        action->setObjectName(QString::number(id));
        action->setData(id);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // Kept so that the toolbar button below triggers this same action, and both reach
    // OnStackingLab through one handler.
    QAction* lab = addCommand(QStringLiteral("Stacking &lab..."), kLabCommandId,
                              QKeySequence(Qt::CTRL | Qt::Key_L), [this] { OnStackingLab(); });
    view->addSeparator();
    addCommand(QStringLiteral("&Fit"), kFitId, QKeySequence(Qt::CTRL | Qt::Key_0),
               [this] { m_pCanvasView->FitToView(); });
    addCommand(QStringLiteral("&Actual size"), kActualSizeId, QKeySequence(Qt::CTRL | Qt::Key_1),
               [this] { m_pCanvasView->ShowActualSize(); });
    addCommand(QStringLiteral("Zoom &in"), kZoomInId, QKeySequence(Qt::CTRL | Qt::Key_Plus),
               [this] { m_pCanvasView->ZoomIn(); });
    addCommand(QStringLiteral("Zoom &out"), kZoomOutId, QKeySequence(Qt::CTRL | Qt::Key_Minus),
               [this] { m_pCanvasView->ZoomOut(); });

    // After the bar's own buttons and selectors.
    bar.addSeparator();
    QAction* button = bar.addAction(LabIcon(), QString());
    button->setObjectName(QStringLiteral("labButton"));
    button->setToolTip(QStringLiteral("Stacking lab"));
    connect(button, &QAction::triggered, lab, &QAction::trigger);
}

CFrameLab::~CFrameLab() = default;

void CFrameLab::ShowPicture(const CBmpImage* picture) {
    m_pPicture = picture;
    if (picture == nullptr) {
        // An empty scene makes the view paint only its background.
        m_pCanvasView->SetSceneRect({});
        return;
    }
    // At least the canvas; larger pictures make it larger instead of being cut.
    const QSize picture1to1(picture->Width(), picture->Height() + m_nImageTopRow);
    // Example: a 1000x500 picture with top row 30 needs 1000x530; against an 800x600 canvas the
    // scene becomes 1000x600.
    m_pCanvasView->SetSceneRect(QRect(QPoint(0, 0), m_canvasSize.expandedTo(picture1to1)));
    m_pCanvasView->Redraw();
}

CStackLab& CFrameLab::Lab() {
    if (!m_pLab) {
        m_pLab = std::make_unique<CStackLab>(m_interaction);
        // Placed relative to the main window only once that window is shown; before then it is
        // placed with no parent.
        PlaceOnScreen(*m_pLab, m_frame.isVisible() ? &m_frame : nullptr);
    }
    return *m_pLab;
}

void CFrameLab::OfferSet(const LabSet& set, const Asker& asker) {
    // The stored copy, not the caller's set, loses its secret path, and later OfferCombined calls
    // start from this copy.
    m_madeSet = set;
    // A secret named relative to a folder left since is not guessed at.
    if (!QFileInfo::exists(m_madeSet->secretPath))
        m_madeSet->secretPath.clear();
    Offer(*m_madeSet, asker);
}

void CFrameLab::OfferCombined(const QStringList& layerPaths, const Asker& asker) {
    LabSet set;
    if (m_madeSet) {
        set = *m_madeSet;
        set.chosen.clear();
        for (const QString& path : layerPaths) {
            // The layer's absolute path must appear exactly in sharePaths, and one layer that does
            // not makes the whole mapping fail. Example: sharePaths [a, b, c] and layers [c, a]
            // give chosen [2, 0].
            const auto index = set.sharePaths.indexOf(QFileInfo(path).absoluteFilePath());
            if (index < 0) {
                set.chosen.clear();
                break;
            }
            set.chosen.push_back(static_cast<int>(index));
        }
    }
    // Also reached when no set has been made yet or no layers are given; then every given layer is
    // chosen, in order.
    if (set.chosen.empty()) {
        // Shares of unknown origin: neither their secret nor their scheme is known.
        set = LabSet{};
        set.sharePaths = layerPaths;
        for (int p = 0; p < layerPaths.size(); ++p)
            set.chosen.push_back(p);
    }
    Offer(set, asker);
}

void CFrameLab::Offer(const LabSet& set, const Asker& asker) {
    // Each new offer resets the flag, so the next lab command opens this set even if an earlier
    // set was already shown.
    m_lastSet = set;
    m_bLastSetOpened = false;
    if (m_interaction.AskYesNo(asker.owner,
                               InLanguage(asker.language, "Open these shares in the stacking lab?",
                                          "¿Abrir estas capas en el laboratorio de apilado?"),
                               InLanguage(asker.language, "Stacking lab", "Laboratorio de apilado"),
                               asker.language))
        OnStackingLab();
}

void CFrameLab::OnStackingLab() {
    if (m_lastSet && !m_bLastSetOpened) {
        // On failure the flag stays false and the lab is not shown, so the next command tries this
        // set again.
        if (!Lab().Open(*m_lastSet))
            return;
        m_bLastSetOpened = true;
    } else if (Lab().ShareCount() == 0) {
        Lab().OnOpenShares();
    }
    Lab().show();
    Lab().raise();
    Lab().activateWindow();
}

} // namespace lumisplit
