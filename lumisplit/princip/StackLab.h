#pragma once
// CStackLab: a window in which shares are laid on each other as
// transparencies are. A box per participant chooses the shares in the stack;
// the chosen share to slide moves with the left button or the arrow keys;
// "Snap back" aligns all again. Beside the view, the figures follow every
// change: the darkness over the secret's black and white when the secret is
// known, and what the scheme gives the chosen group when the scheme is. With
// the print simulation on, the shares are shown and measured as a printer
// that spreads its ink prints them. The stack is shown as transparencies
// (or) or as bits (xor), and Align slides the chosen share to where the
// align job finds it shows the secret on another chosen share.

#include "basis/SchemeRequest.h"
#include "imaging/BmpImage.h"
#include "imaging/LayerTransform.h"
#include "shares/LabFigures.h"
#include "shares/StackView.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QVBoxLayout;

namespace lumisplit {

class CInteraction;
class CPictureView;

// A share set as the lab opens it.
struct LabSet {
    QStringList sharePaths;              // participant order: the first is participant 1
    QString secretPath;                  // the picture that was split; empty when unknown
    std::optional<SchemeRequest> scheme; // the scheme that made these very shares
    std::optional<PatternCounts> counts; // its column counts, when their maker has them
    std::vector<int> chosen;             // participants (from 0) chosen at first; empty: the first
};

class CStackLab : public QMainWindow {
    Q_OBJECT
public:
    static constexpr std::uint8_t kUncoveredGrey = 200; // where no chosen share lies
    static constexpr double kEnlarged = 2;              // from this zoom on, Shift nudges by tenths
    static constexpr int kDefaultDotGain = 2;           // tenths of a module per side

    explicit CStackLab(CInteraction& interaction, QWidget* parent = nullptr);
    ~CStackLab() override;

    // Reads the set's files; a file that cannot be read is reported and the
    // lab keeps what it showed. False then, or when the user cancels.
    bool Open(const LabSet& set);
    // Asks for share files one after another (Cancel ends the list), then
    // opens them without a known secret or scheme.
    void OnOpenShares();
    // Asks for the secret, so that the darkness over its areas is measured.
    void OnOpenSecret();
    void OnSnapBack();
    // Lays the share to slide flipped or turned a quarter clockwise, as the
    // second secret of a pair is shown; a flip again, or four turns, undo it.
    // Its slide stays as it was.
    void TransformSlid(TransformKind kind);
    // Slides the share chosen under Slide to where it shows most on the first
    // other chosen share (the align job, as it is, not turned), and shows the
    // place, score and margin; when nothing shows there, says why and leaves
    // it where it lay.
    void OnAlign();
    // Writes the chosen shares stacked as they lie now, over the first
    // share's frame, as a black-and-white PNG file; a share slid by tenths
    // lies there at the whole pixel nearest. Proposes a name in the set's
    // folder that says which shares lie there ("stacked-1-2.png"), never
    // replaces a file unasked and says where it wrote.
    void OnExportPng();

    int ShareCount() const { return static_cast<int>(m_shares.size()); }
    QCheckBox& ShareBox(int participant) const;
    bool Chosen(int participant) const;
    // The share that the pointer and the arrow keys slide.
    QComboBox& SlideSelector() const { return *m_pSlide; }
    void SlideBy(QPoint by); // slides the selected share by whole pixels
    // An arrow key: one pixel, or finer (Shift) a tenth of one when the
    // picture is shown enlarged, where a tenth can be seen.
    void Nudge(QPoint by, bool finer);
    // How far the user slid a share from where the stack command lays it, in
    // tenths of a pixel.
    QPoint OffsetInTenths(int participant) const {
        return m_offsets.at(static_cast<std::size_t>(participant));
    }
    // The chosen shares where they lie now (as printed, with the print
    // simulation on).
    std::vector<PlacedLayer> Placed() const;
    // The frame the figures and the export cover: the first share's.
    QSize FrameSize() const;
    LabReading Reading() const;
    QString FiguresText(); // as shown, brought up to date
    CPictureView& View() const { return *m_pView; }
    QCheckBox& PrintSimulation() const { return *m_pPrintSimulation; }
    QSpinBox& DotGain() const { return *m_pDotGain; }
    QLabel& ZoomShown() const { return *m_pZoom; }
    QComboBox& RevealSelector() const { return *m_pReveal; }
    QLabel& AlignShown() const { return *m_pAligned; }

private:
    void BuildShareBoxes(const QStringList& names, const std::vector<int>& chosen);
    void Changed(); // the group or an offset changed
    void ShowFigures();
    void Render(const ViewWindow& window, std::uint8_t* out, std::size_t stride) const;
    QStringList ChosenNumbers() const; // from 1

    CInteraction& m_interaction;
    CPictureView* m_pView = nullptr;
    QVBoxLayout* m_pBoxLayout = nullptr;
    std::vector<QCheckBox*> m_boxes;
    QComboBox* m_pSlide = nullptr;
    QCheckBox* m_pPrintSimulation = nullptr;
    QSpinBox* m_pDotGain = nullptr;
    QComboBox* m_pReveal = nullptr;
    QLabel* m_pAligned = nullptr;
    QLabel* m_pFigures = nullptr;
    QLabel* m_pZoom = nullptr;
    bool m_bFiguresDue = false;

    std::vector<CBmpImage> m_shares;
    std::vector<std::string> m_paths; // the shares' files, for the align job
    QString m_strFolder;              // the first share's
    std::vector<PlacedLayer> m_home;  // where the stack command lays each share
    std::vector<QPoint> m_offsets;    // the user's slide of each share, in tenths
    std::optional<CBmpImage> m_secret;
    std::vector<GroupFigures> m_groups; // by subset code; empty when the scheme is unknown
};

} // namespace lumisplit
