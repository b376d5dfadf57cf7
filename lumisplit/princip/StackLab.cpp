/*
 * A stacking-lab window that reads share pictures, and optionally the secret, as black and white
 * and lays the ticked shares over one another on a picture view. Open fixes each share's home
 * place with AlignedAsStacked and zeroes the user's offsets, which are kept in units of one
 * kTenths-th of a pixel. Placed adds home and offset for every ticked share, and rendering,
 * reading the figures and PNG export all draw from it. Sliding, turning, aligning and every panel
 * control end in Changed, which redraws at once and queues one figures update for after the
 * pending events.
 */
#include "princip/StackLab.h"

#include "basis/AccessStructure.h"
#include "basis/PatternCounts.h"
#include "formats/BwPictures.h"
#include "formats/MonoPng.h"
#include "jobs/AlignJob.h"
#include "jobs/LabSet.h"
#include "princip/DesktopHost.h"
#include "princip/LocalFiles.h"
#include "princip/PictureView.h"
#include "shell/BackgroundTask.h"
#include "shell/FaultMessage.h"
#include "shell/Interaction.h"
#include "shell/ScreenPlacement.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace lumisplit {

namespace {

// The open dialogs' filter for both shares and secret; every picture goes through ReadBwPicture,
// so any listed format arrives as black and white.
const QString kPictureFilter =
    QStringLiteral("Pictures(*.bmp *.png *.jpg *.jpeg *.tif *.tiff *.webp *.gif);;All Files(*.*)");
// Sizes the whole window: the panel starts at least this wide, the view at twice it, the window at
// three by two of it, and the panel can shrink to half of it.
constexpr int kPanelWidth = 300;

// Any picture as black and white; BMP files as they stand. Shown when refused.
std::optional<CBmpImage> ReadShare(CInteraction& interaction, QWidget* owner, const QString& path) {
    // A refusal is shown by ShownIfRefused; an image without pixels also gives nothing, with no
    // message of its own here.
    Result<BwPicture> picture = ReadBwPicture(LocalName(path), std::nullopt);
    if (ShownIfRefused(interaction, owner, picture) || !picture->image.HasPixels())
        return std::nullopt;
    return std::move(picture->image);
}

// Every group's figures for the scheme, from the counts when known, else
// counted afresh; empty when the scheme cannot be counted or the user cancels.
std::vector<GroupFigures> SchemeGroups(CInteraction& interaction, QWidget* owner,
                                       const SchemeRequest& request,
                                       const std::optional<PatternCounts>& known) {
    // The access structure is needed on both paths below, for its qualified groups.
    const Result<AccessStructure> structure = SchemeStructure(request);
    if (ShownIfRefused(interaction, owner, structure))
        return {};
    // Counts already known skip the background count entirely.
    if (known)
        return GroupFiguresTable(*known, structure->qualified);
    CBackgroundTask task(interaction, owner);
    // UI calls stay off the helper thread: the fault is only captured inside the task and shown
    // after Run returns.
    std::optional<Fault> refused; // set on the helper thread, shown once it has ended
    std::vector<GroupFigures> groups =
        task.Run(QStringLiteral("Counting the basis columns..."),
                 [&](const Progress& progress) -> std::vector<GroupFigures> {
                     const Result<BuiltCounts> built = BuildPatternCounts(request, progress);
                     if (!built)
                         refused = built.fault();
                     // A failed build or a stop request yields no groups, so the lab then opens
                     // without scheme figures rather than failing.
                     if (!built || progress.StopAsked())
                         return {};
                     return GroupFiguresTable(built->counts, structure->qualified);
                 });
    if (refused)
        ShowFault(interaction, owner, *refused);
    return groups;
}

// Shares of no known scheme: when their set describes itself, the whole set
// with its scheme, the shares given chosen.
LabSet WithItsSet(CInteraction& interaction, QWidget* owner, const LabSet& given) {
    std::vector<std::string> files;
    for (const QString& path : given.sharePaths)
        files.push_back(LocalName(path));
    jobs::JobEnd notes;
    // Each note is shown even when a set is found, and the notes come before the scheme check.
    const jobs::SetOnDisk found = jobs::OpenSetOnDisk(files, notes);
    for (const Fault& note : notes.notes)
        ShowFault(interaction, owner, note);
    // When no scheme is found on disk, the user's own set is used unchanged.
    if (!found.scheme)
        return given;
    // The set becomes every share found on disk, which can be more than the user picked;
    // found.chosen marks which ones tick. The counts stay empty, so SchemeGroups counts afresh.
    LabSet set;
    for (const std::string& share : found.shares)
        set.sharePaths << QFile::decodeName(share.c_str());
    set.secretPath = given.secretPath;
    set.scheme = found.scheme;
    set.chosen = found.chosen;
    return set;
}

// "100 %", "200 %", "25 %": screen pixels per share pixel.
QString ZoomText(double zoom) {
    // Rounds to whole percent: a zoom of 0.25 gives "25 %" and 2 gives "200 %".
    return QStringLiteral("%1 %").arg(qRound(zoom * 100));
}

// "1", "1 and 2", "1, 2 and 3".
QString Listed(const QStringList& items) {
    // Zero items give an empty string and one gives the item. For {"1","2","3"}, the first two
    // join as "1, 2", then " and 3" follows.
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           items.constLast();
}

} // namespace

// Builds the panel, view and toolbar. The closing Changed schedules the first figures, "Open
// shares to stack them." until shares arrive.
CStackLab::CStackLab(CInteraction& interaction, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_interaction(interaction) {
    setWindowTitle(QStringLiteral("Stacking lab"));
    setObjectName(QStringLiteral("StackingLab"));

    // Sliding on: drags reach SlideBy and arrow keys reach Nudge, both acting on the share picked
    // in the Slide combo.
    m_pView = new CPictureView(this);
    m_pView->setObjectName(QStringLiteral("stack"));
    m_pView->SetSliding(true);
    connect(m_pView, &CPictureView::Slid, this, &CStackLab::SlideBy);
    connect(m_pView, &CPictureView::Nudged, this, &CStackLab::Nudge);

    auto* panel = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(new QLabel(QStringLiteral("Shares in the stack:"), panel));
    // Left empty here; BuildShareBoxes fills it with one checkbox per share on each Open.
    m_pBoxLayout = new QVBoxLayout();
    panelLayout->addLayout(m_pBoxLayout);
    auto* slideRow = new QHBoxLayout();
    auto* slideLabel = new QLabel(QStringLiteral("S&lide:"), panel);
    // Its current index picks the share that drags, nudges, transforms and Align move.
    m_pSlide = new QComboBox(panel);
    m_pSlide->setObjectName(QStringLiteral("slide"));
    m_pSlide->setToolTip(QStringLiteral("The share that the left button and the arrow keys move"));
    slideLabel->setBuddy(m_pSlide);
    slideRow->addWidget(slideLabel);
    slideRow->addWidget(m_pSlide, 1);
    panelLayout->addLayout(slideRow);
    auto* snap = new QPushButton(QStringLiteral("&Snap back"), panel);
    snap->setObjectName(QStringLiteral("snapBack"));
    snap->setToolTip(QStringLiteral("Lay every share where the stack command lays it"));
    connect(snap, &QPushButton::clicked, this, &CStackLab::OnSnapBack);
    panelLayout->addWidget(snap);
    auto* alignButton = new QPushButton(QStringLiteral("&Align"), panel);
    alignButton->setObjectName(QStringLiteral("align"));
    alignButton->setToolTip(QStringLiteral(
        "Slide the chosen share to where it shows the secret on the first other chosen share"));
    connect(alignButton, &QPushButton::clicked, this, &CStackLab::OnAlign);
    panelLayout->addWidget(alignButton);
    m_pAligned = new QLabel(panel);
    m_pAligned->setObjectName(QStringLiteral("aligned"));
    m_pAligned->setWordWrap(true);
    panelLayout->addWidget(m_pAligned);
    auto* revealRow = new QHBoxLayout();
    auto* revealLabel = new QLabel(QStringLiteral("&Reveal:"), panel);
    m_pReveal = new QComboBox(panel);
    m_pReveal->setObjectName(QStringLiteral("reveal"));
    // The item data carries the Reveal value as an int, which Render casts back.
    m_pReveal->addItem(QStringLiteral("or: as transparencies"), static_cast<int>(Reveal::kOr));
    m_pReveal->addItem(QStringLiteral("xor: the exact secret of XOR-form sets"),
                       static_cast<int>(Reveal::kXor));
    m_pReveal->setToolTip(QStringLiteral(
        "How the chosen shares combine on the screen: black where any is black (or), or where an "
        "odd number is black (xor: a (2,2) random-column set shows its secret exactly)"));
    // Every control that alters the picture only calls Changed, so redraw and figures stay in one
    // place.
    connect(m_pReveal, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    revealLabel->setBuddy(m_pReveal);
    revealRow->addWidget(revealLabel);
    revealRow->addWidget(m_pReveal, 1);
    panelLayout->addLayout(revealRow);
    // What a printer that spreads its ink makes of the shares, before printing.
    auto* printRow = new QHBoxLayout();
    m_pPrintSimulation = new QCheckBox(QStringLiteral("&Print with dot gain"), panel);
    m_pPrintSimulation->setObjectName(QStringLiteral("printSimulation"));
    m_pPrintSimulation->setToolTip(
        QStringLiteral("Shows the shares as printed by a printer whose ink spreads beyond each "
                       "module (what the print's dot-gain allowance does not take back)"));
    // Counted in tenths of a module per side. Placed uses it only while the checkbox is ticked and
    // passes 0 otherwise.
    m_pDotGain = new QSpinBox(panel);
    m_pDotGain->setObjectName(QStringLiteral("dotGain"));
    m_pDotGain->setRange(1, kMaxInkSpread);
    m_pDotGain->setValue(kDefaultDotGain);
    m_pDotGain->setSuffix(QStringLiteral(" tenths of a module per side"));
    connect(m_pPrintSimulation, &QCheckBox::toggled, this, [this] { Changed(); });
    connect(m_pDotGain, &QSpinBox::valueChanged, this, [this] { Changed(); });
    auto* gainLabel = new QLabel(QStringLiteral("Ink spr&ead:"), panel);
    gainLabel->setBuddy(m_pDotGain);
    printRow->addWidget(gainLabel);
    printRow->addWidget(m_pDotGain, 1);
    panelLayout->addWidget(m_pPrintSimulation);
    panelLayout->addLayout(printRow);
    m_pFigures = new QLabel(panel);
    m_pFigures->setObjectName(QStringLiteral("figures"));
    m_pFigures->setWordWrap(true);
    m_pFigures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panelLayout->addWidget(m_pFigures);
    panelLayout->addStretch(1);
    panel->setMinimumWidth(kPanelWidth / 2);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(panel);
    splitter->addWidget(m_pView);
    splitter->setStretchFactor(1, 1);
    // A larger font needs a wider panel: its rows show whole from the start.
    splitter->setSizes({std::max(kPanelWidth, panel->sizeHint().width()), 2 * kPanelWidth});
    setCentralWidget(splitter);

    QToolBar* bar = addToolBar(QStringLiteral("Lab"));
    // Registers a toolbar action. Its tooltip is the text followed by the shortcut in parentheses,
    // in the platform's own notation.
    const auto add = [&](const QString& text, const QKeySequence& keys, auto handler) {
        QAction* action = bar->addAction(text);
        action->setShortcut(keys);
        action->setToolTip(
            QStringLiteral("%1 (%2)").arg(text, keys.toString(QKeySequence::NativeText)));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add(QStringLiteral("Open shares..."), QKeySequence::Open, [this] { OnOpenShares(); });
    add(QStringLiteral("Open secret..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
        [this] { OnOpenSecret(); });
    add(QStringLiteral("Export PNG..."), QKeySequence(Qt::CTRL | Qt::Key_E),
        [this] { OnExportPng(); });
    bar->addSeparator();
    // All three transforms apply to the share selected in the Slide combo, ticked or not.
    add(QStringLiteral("Flip horizontal"), QKeySequence(Qt::CTRL | Qt::Key_H),
        [this] { TransformSlid(TransformKind::kFlipH); });
    add(QStringLiteral("Flip vertical"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
        [this] { TransformSlid(TransformKind::kFlipV); });
    add(QStringLiteral("Turn 90°"), QKeySequence(Qt::CTRL | Qt::Key_R),
        [this] { TransformSlid(TransformKind::kTurn90); });
    bar->addSeparator();
    add(QStringLiteral("Fit"), QKeySequence(Qt::CTRL | Qt::Key_0),
        [this] { m_pView->FitToView(); });
    add(QStringLiteral("1:1"), QKeySequence(Qt::CTRL | Qt::Key_1),
        [this] { m_pView->ShowActualSize(); });
    add(QStringLiteral("Zoom in"), QKeySequence::ZoomIn, [this] { m_pView->ZoomIn(); });
    add(QStringLiteral("Zoom out"), QKeySequence::ZoomOut, [this] { m_pView->ZoomOut(); });
    m_pZoom = new QLabel(bar);
    m_pZoom->setObjectName(QStringLiteral("zoom"));
    m_pZoom->setToolTip(QStringLiteral("Screen pixels per share pixel"));
    m_pZoom->setContentsMargins(6, 0, 6, 0);
    bar->addWidget(m_pZoom);
    // The zoom label follows every zoom change of the view. The line after it sets the starting
    // value, since no signal has fired yet.
    connect(m_pView, &CPictureView::ZoomChanged, m_pZoom,
            [this](double zoom) { m_pZoom->setText(ZoomText(zoom)); });
    m_pZoom->setText(ZoomText(m_pView->Zoom()));

    resize(FitToScreen(*this, QSize(3 * kPanelWidth, 2 * kPanelWidth)));
    // The view asks for pixels on demand: Render fills its window into out, rows stride bytes
    // apart. The scene starts empty until Open sets its rectangle.
    m_pView->SetScene({}, [this](const ViewWindow& window, std::uint8_t* out, std::size_t stride) {
        Render(window, out, stride);
    });
    m_pView->FitToView();
    Changed();
}

CStackLab::~CStackLab() = default;

// Nothing of the current state changes until every file has been read. It returns false on any
// refusal, on no shares, or on more than kMaxParticipants.
bool CStackLab::Open(const LabSet& given) {
    // Only a set without a known scheme tries to complete itself from disk.
    const LabSet set = given.scheme ? given : WithItsSet(m_interaction, this, given);
    if (set.sharePaths.isEmpty() || set.sharePaths.size() > kMaxParticipants)
        return false;
    std::vector<CBmpImage> shares;
    for (const QString& path : set.sharePaths) {
        std::optional<CBmpImage> share = ReadShare(m_interaction, this, path);
        if (!share)
            return false;
        shares.push_back(std::move(*share));
    }
    std::optional<CBmpImage> secret;
    if (!set.secretPath.isEmpty()) {
        secret = ReadShare(m_interaction, this, set.secretPath);
        if (!secret)
            return false;
    }
    std::vector<GroupFigures> groups;
    // Scheme figures apply only when the scheme's n matches the number of shares opened; otherwise
    // the groups stay empty and Reading gives no scheme.
    if (set.scheme && set.scheme->n == static_cast<int>(shares.size()))
        groups = SchemeGroups(m_interaction, this, *set.scheme, set.counts);

    // From here the new set replaces the old one in full.
    m_shares = std::move(shares);
    m_paths.clear();
    for (const QString& path : set.sharePaths)
        m_paths.push_back(LocalName(path));
    // The first share's folder becomes the export dialog's starting folder.
    m_strFolder = QFileInfo(set.sharePaths.constFirst()).absolutePath();
    m_secret = std::move(secret);
    m_groups = std::move(groups);
    std::vector<const CBmpImage*> images;
    for (const CBmpImage& share : m_shares)
        images.push_back(&share);
    // Home places match the stack command's. Zeroed offsets mean Snap back and a fresh open both
    // show exactly that layout.
    m_home = AlignedAsStacked(images);
    m_offsets.assign(m_shares.size(), QPoint());
    QStringList names;
    for (const QString& path : set.sharePaths)
        names << QFileInfo(path).fileName();
    BuildShareBoxes(names, set.chosen);
    // The scene rectangle covers the home layout only; shares slid beyond it are not counted in.
    const StackBounds bounds = BoundsOf(m_home);
    m_pView->SetSceneRect(
        QRect(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top));
    m_pView->FitToView();
    setWindowTitle(QStringLiteral("Stacking lab - %1")
                       .arg(QFileInfo(set.sharePaths.constFirst()).absolutePath()));
    Changed();
    return true;
}

// Deletes the previous boxes and empties the combo, then adds a box and a combo item per name in
// the same order, so index p means share p in both.
void CStackLab::BuildShareBoxes(const QStringList& names, const std::vector<int>& chosen) {
    for (QCheckBox* box : m_boxes)
        delete box;
    m_boxes.clear();
    m_pSlide->clear();
    for (int p = 0; p < names.size(); ++p) {
        // Alt and the participant's digit ticks the box.
        auto* box = new QCheckBox(QStringLiteral("&%1  %2").arg(p + 1).arg(names[p]), this);
        box->setObjectName(QStringLiteral("share%1").arg(p + 1));
        // With no chosen list only the first share is ticked; chosen {1, 2} ticks the second and
        // third.
        const bool ticked =
            chosen.empty() ? p == 0 : std::find(chosen.begin(), chosen.end(), p) != chosen.end();
        box->setChecked(ticked);
        // p is captured by value, so each box always refers to its own share.
        connect(box, &QCheckBox::toggled, this, [this, p](bool on) {
            // A share just laid on the stack is the one the user means to slide.
            if (on)
                m_pSlide->setCurrentIndex(p);
            Changed();
        });
        m_pBoxLayout->addWidget(box);
        m_boxes.push_back(box);
        m_pSlide->addItem(QStringLiteral("%1  %2").arg(p + 1).arg(names[p]));
    }
    // The last share chosen slides; the first stays as the reference.
    for (int p = static_cast<int>(m_boxes.size()) - 1; p >= 0; --p)
        if (m_boxes[static_cast<std::size_t>(p)]->isChecked()) {
            m_pSlide->setCurrentIndex(p);
            break;
        }
}

// at() throws on an index outside the boxes instead of reading past them.
QCheckBox& CStackLab::ShareBox(int participant) const {
    return *m_boxes.at(static_cast<std::size_t>(participant));
}

bool CStackLab::Chosen(int participant) const {
    return ShareBox(participant).isChecked();
}

// Each ticked share's place is its home in whole pixels times kTenths plus the user's offset,
// already in tenths. Unticked shares are left out, so every consumer sees only the stack on
// screen.
std::vector<PlacedLayer> CStackLab::Placed() const {
    std::vector<PlacedLayer> placed;
    for (std::size_t p = 0; p < m_shares.size(); ++p)
        if (m_boxes[p]->isChecked())
            placed.push_back(PlacedInTenths(m_home[p].image,
                                            m_home[p].dx * kTenths + m_offsets[p].x(),
                                            m_home[p].dy * kTenths + m_offsets[p].y()));
    return WithInkSpread(placed, m_pPrintSimulation->isChecked() ? m_pDotGain->value() : 0);
}

QSize CStackLab::FrameSize() const {
    // The first share's size is the frame for measuring darkness and for the exported PNG.
    return m_shares.empty() ? QSize() : QSize(m_shares.front().Width(), m_shares.front().Height());
}

// A drag moves by whole pixels, scaled to tenths. It does nothing when the selected share is not
// ticked.
void CStackLab::SlideBy(QPoint by) {
    const int p = m_pSlide->currentIndex();
    if (p < 0 || p >= ShareCount() || !Chosen(p))
        return; // nothing chosen to slide
    m_offsets[static_cast<std::size_t>(p)] += by * kTenths;
    Changed();
}

// Finer steps move one tenth at a time, but only at zoom kEnlarged or more; otherwise a nudge
// moves a whole pixel like a drag.
void CStackLab::Nudge(QPoint by, bool finer) {
    if (finer && m_pView->Zoom() >= kEnlarged) {
        const int p = m_pSlide->currentIndex();
        if (p < 0 || p >= ShareCount() || !Chosen(p))
            return;
        m_offsets[static_cast<std::size_t>(p)] += by;
        Changed();
        return;
    }
    SlideBy(by);
}

// A failed transform leaves the share as it was and shows the fault. Home places are recomputed,
// while the user's offsets stay.
void CStackLab::TransformSlid(TransformKind kind) {
    const int p = m_pSlide->currentIndex();
    if (p < 0 || p >= ShareCount())
        return;
    CBmpImage& share = m_shares[static_cast<std::size_t>(p)];
    Result<CBmpImage> turned = Transformed(share, {kind});
    if (!turned) {
        m_interaction.ShowMessage(this, QString::fromStdString(turned.fault().Text()));
        return;
    }
    share = std::move(*turned);
    // A quarter turn changes the share's sides: its place under the others too.
    std::vector<const CBmpImage*> images;
    for (const CBmpImage& each : m_shares)
        images.push_back(&each);
    m_home = AlignedAsStacked(images);
    Changed();
}

void CStackLab::OnSnapBack() {
    std::fill(m_offsets.begin(), m_offsets.end(), QPoint());
    Changed();
}

// Bit p of group stands for share p: shares 1 and 3 ticked give 0b101, which is 5. That mask
// indexes m_groups directly, so an empty or short table leaves the scheme unset.
LabReading CStackLab::Reading() const {
    LabReading reading;
    for (int p = 0; p < ShareCount(); ++p)
        if (Chosen(p))
            reading.group |= 1u << p;
    if (reading.group == 0)
        return reading;
    const QSize frame = FrameSize();
    if (m_secret)
        reading.measured = MeasureDarkness(Placed(), frame.width(), frame.height(), *m_secret);
    if (reading.group < m_groups.size())
        reading.scheme = m_groups[reading.group];
    return reading;
}

// Runs a pending update first, so callers never read figures one change behind.
QString CStackLab::FiguresText() {
    if (m_bFiguresDue)
        ShowFigures();
    return m_pFigures->text();
}

// Redraws at once. The m_bFiguresDue flag keeps a burst of changes to a single queued ShowFigures.
void CStackLab::Changed() {
    m_pView->Redraw();
    // A drag sends many moves; the figures of a large set are counted once
    // for all of them, when the events have been handled.
    if (!m_bFiguresDue) {
        m_bFiguresDue = true;
        QTimer::singleShot(0, this, &CStackLab::ShowFigures);
    }
}

void CStackLab::ShowFigures() {
    // Cleared first, so a Changed made while the figures are built queues a new update.
    m_bFiguresDue = false;
    QStringList lines;
    if (m_shares.empty())
        lines << QStringLiteral("Open shares to stack them.");
    else
        for (const std::string& line : ReadingLines(Reading()))
            lines << QString::fromStdString(line);
    if (m_pPrintSimulation->isChecked())
        lines << QStringLiteral("As printed: black grown by %1 of a module on every side")
                     .arg(static_cast<double>(m_pDotGain->value()) / kTenths, 0, 'f', 1);
    const int p = m_pSlide->currentIndex();
    // Reports the selected share's own slide only, and only when it is not zero.
    if (p >= 0 && p < ShareCount() && m_offsets[static_cast<std::size_t>(p)] != QPoint()) {
        const QPoint by = m_offsets[static_cast<std::size_t>(p)];
        lines << QStringLiteral("Share %1 slid by (%2, %3) pixels")
                     .arg(p + 1)
                     .arg(static_cast<double>(by.x()) / kTenths, 0, 'f', 1)
                     .arg(static_cast<double>(by.y()) / kTenths, 0, 'f', 1);
    }
    m_pFigures->setText(lines.join(QLatin1Char('\n')));
}

void CStackLab::Render(const ViewWindow& window, std::uint8_t* out, std::size_t stride) const {
    // Placed is rebuilt on every render call, so the view always shows the current ticks, offsets
    // and dot gain.
    RenderStackView(Placed(), window, kUncoveredGrey, out, stride,
                    static_cast<Reveal>(m_pReveal->currentData().toInt()));
}

void CStackLab::OnAlign() {
    const int slid = m_pSlide->currentIndex();
    // The share laid on is the first ticked share other than the slid one, in index order.
    int under = -1;
    for (int p = 0; p < ShareCount() && under < 0; ++p)
        if (p != slid && Chosen(p))
            under = p;
    if (slid < 0 || slid >= ShareCount() || !Chosen(slid) || under < 0) {
        m_pAligned->setText(
            QStringLiteral("Choose two shares: the one to slide and one to lay it on."));
        return;
    }
    CDesktopHost host(m_interaction, this);
    // Only the two share files are set. The alignment found is applied here as an offset and
    // nothing is written.
    jobs::AlignJobRequest request; // nothing written: the lab only slides the share
    request.first = m_paths[static_cast<std::size_t>(under)];
    request.second = m_paths[static_cast<std::size_t>(slid)];
    const jobs::AlignResult result = jobs::RunAlign(request, host);
    if (!result.Done() || !result.alignment) {
        ShowJobEnd(m_interaction, this, result);
        // A cancel leaves the label empty; any other failure says no alignment was found, after
        // the job's end is shown.
        m_pAligned->setText(result.cancelled ? QString()
                                             : QStringLiteral("No alignment shows anything."));
        return;
    }
    const align::Alignment& at = *result.alignment;
    // The share laid on lies at its home and the user's slide; the slid one
    // goes the offset found beyond it.
    const auto home = [this](int p) {
        const PlacedLayer& layer = m_home[static_cast<std::size_t>(p)];
        return QPoint(layer.dx, layer.dy) * kTenths;
    };
    // The slid share's total place becomes the other share's total plus the alignment. For
    // example, home(under) at (0,0), under's offset (5,0), alignment (3,-2) and slid home at pixel
    // (1,0) give an offset of (5+3T−T, −2T), with T = kTenths. Placed then lays the slid share at
    // 5+3T, which is under's 5 plus 3T.
    m_offsets[static_cast<std::size_t>(slid)] = home(under) +
                                                m_offsets[static_cast<std::size_t>(under)] +
                                                QPoint(at.dx, at.dy) * kTenths - home(slid);
    m_pAligned->setText(QStringLiteral("Share %1 on share %2 at %3, %4: score %5, margin %6")
                            .arg(slid + 1)
                            .arg(under + 1)
                            .arg(at.dx)
                            .arg(at.dy)
                            .arg(at.score, 0, 'f', 1)
                            .arg(at.margin, 0, 'f', 1));
    Changed();
}

void CStackLab::OnOpenShares() {
    LabSet set;
    QString previous;
    // Asks for one share after another until Cancel or kMaxParticipants. Each dialog starts from
    // the file just chosen.
    for (int p = 0; p < kMaxParticipants; ++p) {
        const auto path = m_interaction.AskFile(
            this,
            OpenFileRequest(QStringLiteral("Share %1 (Cancel when all are chosen)").arg(p + 1),
                            kPictureFilter, previous));
        if (!path)
            break;
        set.sharePaths << *path;
        previous = *path;
    }
    // A failed Open keeps the lab's current set, since Open changes nothing before all reads
    // succeed.
    if (!set.sharePaths.isEmpty())
        Open(set);
}

void CStackLab::OnOpenSecret() {
    // A secret only measures something against open shares. It is replaced only when the new file
    // reads.
    if (m_shares.empty())
        return;
    const auto path =
        m_interaction.AskFile(this, OpenFileRequest(QStringLiteral("The secret"), kPictureFilter));
    if (!path)
        return;
    std::optional<CBmpImage> secret = ReadShare(m_interaction, this, *path);
    if (!secret)
        return;
    m_secret = std::move(secret);
    Changed();
}

// One-based numbers of the ticked shares in order; they name the export file and its message.
QStringList CStackLab::ChosenNumbers() const {
    QStringList numbers;
    for (int p = 0; p < ShareCount(); ++p)
        if (Chosen(p))
            numbers << QString::number(p + 1);
    return numbers;
}

void CStackLab::OnExportPng() {
    const QSize frame = FrameSize();
    if (frame.isEmpty())
        return;
    const QStringList numbers = ChosenNumbers();
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.title = QStringLiteral("Export the stack as PNG");
    request.filter = QStringLiteral("PNG pictures(*.png)");
    request.mustExist = false;
    request.confirmOverwrite = true;
    request.startPath =
        QDir(m_strFolder)
            .filePath(numbers.isEmpty() ? QStringLiteral("stacked.png")
                                        : QStringLiteral("stacked-%1.png").arg(numbers.join('-')));
    const auto chosen = m_interaction.AskFile(this, request);
    if (!chosen)
        return;
    // The suffix check ignores case, so "Stack.PNG" is kept as typed and only other names get
    // ".png" appended.
    const bool named =
        QFileInfo(*chosen).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
    const QString path = named ? *chosen : *chosen + QStringLiteral(".png");
    // The file dialog asked about the name typed, not about the one we completed.
    if (!named && QFileInfo::exists(path) &&
        !m_interaction.AskGoOn(
            this,
            QStringLiteral("%1 already exists. Replace it?").arg(QDir::toNativeSeparators(path)),
            QStringLiteral("Export the stack as PNG")))
        return;
    // Blank takes height before width.
    Result<CBmpImage> blank = CBmpImage::Blank(frame.height(), frame.width());
    if (ShownIfRefused(m_interaction, this, blank))
        return;
    CBmpImage& stacked = *blank;
    const std::vector<PlacedLayer> placed = Placed();
    std::vector<std::uint8_t> black(static_cast<std::size_t>(frame.width()));
    for (int y = 0; y < frame.height(); ++y) {
        // Each row takes the black flags of the same stack the screen shows. Row y is written to
        // image row height−1−y.
        StackRowFlags(placed, y, 0, frame.width(), black.data());
        for (int x = 0; x < frame.width(); ++x)
            stacked.SetPixelBW(frame.height() - 1 - y, x, black[static_cast<std::size_t>(x)]);
    }
    if (ShownIfRefused(m_interaction, this, WriteMonoPng(stacked, LocalName(path))))
        return;
    // For shares {1, 3} this reads "the stack of shares 1 and 3"; one share gives "share 2".
    const QString what = numbers.isEmpty()
                             ? QStringLiteral("an empty stack")
                             : (numbers.size() == 1 ? QStringLiteral("share %1")
                                                    : QStringLiteral("the stack of shares %1"))
                                   .arg(Listed(numbers));
    m_interaction.ShowMessage(
        this, QStringLiteral("Exported %1 to %2.").arg(what, QDir::toNativeSeparators(path)),
        QStringLiteral("Export PNG"));
}

} // namespace lumisplit
