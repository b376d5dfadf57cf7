/*
 * The main window keeps a list of image files shown in the scheme bar's selector and draws the
 * selected one on a fixed canvas and in the lab view. It runs the menu and toolbar commands:
 * opening or drawing a secret, encrypting (plain, with a second secret, or with a key share),
 * combining shares, reading a printed share and printing. Most commands hold a CCommandScope over
 * m_bCommandRunning and give up when it refuses. They record their end in m_lastOutcome and
 * m_strFailedFile. The status bar keeps the scheme line as a permanent widget, with the planned
 * share size, a written set's figures or a command's stop line as its message. Each chosen file
 * moves the process's current folder, so relative names such as the combine result and the
 * hand-off file land in the last folder chosen.
 */
#include "princip/ShareFrame.h"

#include "base/Version.h"
#include "basis/BasisPair.h"
#include "basis/Construction.h"
#include "formats/BwPictures.h"
#include "formats/MonoImage.h"
#include "formats/PictureFile.h"
#include "jobs/ConvertJob.h"
#include "jobs/ScanJob.h"
#include "jobs/SplitJob.h"
#include "jobs/StackJob.h"
#include "jobs/WordsJob.h"
#include "princip/CommandStops.h"
#include "princip/DesktopHost.h"
#include "princip/EncryptWarnings.h"
#include "princip/FrameLab.h"
#include "princip/HelpDialog.h"
#include "princip/HelpText.h"
#include "princip/LocalFiles.h"
#include "princip/SchemeStatus.h"
#include "princip/SharePrinting.h"
#include "princip/TextSecretDialog.h"
#include "print/PageLayout.h"
#include "shares/Shares.h"
#include "shell/BackgroundTask.h"
#include "shell/CoalesceDialog.h"
#include "shell/ConvertDialog.h"
#include "shell/FaultMessage.h"
#include "shell/Interaction.h"
#include "shell/RevealDialog.h"
#include "shell/SchemeBar.h"
#include "shell/ScreenPlacement.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <algorithm>
#include <variant>
#include <vector>

namespace lumisplit {

// Every layer the count dialog lets through can be stacked.
static_assert(CCoalesceDialog::kMaxLayers <= static_cast<int>(jobs::kMaxLayers));

namespace {

// Shares, layers and saved copies are always BMP, so these dialogs offer only that filter and all
// files.
const QString kBitmapFilter = QStringLiteral("Bitmap Files(*.bmp);;All Files(*.*)");
// Secrets and innocent images may be of any format; they are converted.
const QString kPictureFilter =
    QStringLiteral("Bitmap Files(*.bmp);;Pictures(*.bmp *.png *.jpg *.jpeg *.tif *.tiff *.webp "
                   "*.gif);;All Files(*.*)");
// This is a relative name, so the stacked result is written into the current folder, which
// PickLayers has just set to the last layer's folder.
const char* const kResultName = "resultado.bmp";
// This is also relative: the hand-off file is written in the current folder when the viewers
// start.
const char* const kHandOffName = "kov.ini";

FileRequest OpenBitmapDialog(const QString& title, const QString& startPath = {}) {
    return OpenFileRequest(title, kBitmapFilter, startPath);
}

FileRequest OpenPictureDialog(const QString& title, const QString& startPath = {}) {
    return OpenFileRequest(title, kPictureFilter, startPath);
}

// Only the levels 0 and 255: nothing to choose, a threshold keeps it as it is.
bool IsBlackAndWhite(const GreyImage& picture) {
    // all_of is true on an empty level list, so an empty picture also skips the conversion dialog.
    return std::all_of(picture.levels.begin(), picture.levels.end(),
                       [](std::uint8_t level) { return level == 0 || level == 255; });
}

QString Digit(int index) {
    // The one-based digit shown to the user: index 0 gives "1" and index 2 gives "3".
    return QString(QChar('1' + index));
}

// The viewer lives beside this program; elsewhere it is looked up on PATH.
QString ViewerProgram() {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/oculet");
    return QFileInfo(beside).isExecutable() ? beside : QStringLiteral("oculet");
}

void ShowNoSecret(CInteraction& interaction, const Asker& asker) {
    interaction.ShowMessage(asker.owner,
                            InLanguage(asker.language, "Please open a secret image file first.",
                                       "Primero abra una imagen secreta."),
                            InLanguage(asker.language, "Cannot Encrypt", "No se puede encriptar"));
}

// The file a failure of a combine is about, when it names one.
QString FaultFile(const Fault& fault) {
    // Place 0 is the first particular, used by the BMP and picture reading failures. The stack
    // failures name their file in the second particular.
    std::size_t place = 0;
    switch (fault.code) {
    case Failure::kStackOverwritesLayer:
    case Failure::kStackLayerUnread:
    case Failure::kStackLayerSmaller:
        place = 1;
        break;
    case Failure::kBmpCannotOpen:
    case Failure::kBmpIsFolder:
    case Failure::kBmpNotAFile:
    case Failure::kBmpCannotRead:
    case Failure::kBmpEmpty:
    case Failure::kBmpNotBmp:
    case Failure::kBmpShortHeaders:
    case Failure::kBmpInfoHeaderSize:
    case Failure::kBmpDepth:
    case Failure::kBmpPlanes:
    case Failure::kBmpCompressed:
    case Failure::kBmpPaletteTooLarge:
    case Failure::kBmpNegativeWidth:
    case Failure::kBmpTooLarge:
    case Failure::kBmpOffsetBeyondEnd:
    case Failure::kBmpWriteCannotOpen:
    case Failure::kFileNotRegular:
    case Failure::kPictureCannotOpen:
    case Failure::kPictureUnsupported:
    case Failure::kPictureCorrupt:
    case Failure::kPictureTooLarge:
        break;
    default:
        // Any other failure names no file, and m_strFailedFile is then left empty.
        return {};
    }
    // A fault carrying fewer particulars than expected also gives an empty name rather than
    // reading past the end.
    return place < fault.particulars.size() ? QString::fromStdString(fault.particulars[place])
                                            : QString();
}

} // namespace

// The canvas has a fixed size whatever picture is shown. The printing helper is built here with
// the same interaction and this window.
CShareFrame::CShareFrame(CInteraction& interaction, QWidget* parent)
    : QMainWindow(parent), m_interaction(interaction),
      m_canvas(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32),
      m_pPrinting(std::make_unique<CSharePrinting>(interaction, *this)) {
    setWindowTitle(QStringLiteral("Lumisplit"));
    // Centred within the screen's available area (placed at its very corner,
    // a window manager may put the title bar out of reach), no larger than it.
    resize(FitToScreen(*this, QSize(900, 600)));
    PlaceOnScreen(*this, nullptr);
    // The menus come first because CreateSchemeStatus connects to m_pOptimalContrast and
    // ShowSchemeStatus reads it through ChosenRequest.
    CreateMenus();

    m_pSchemeBar = new CSchemeBar(interaction, this);
    addToolBar(Qt::TopToolBarArea, m_pSchemeBar);
    connect(&m_pSchemeBar->Button(CSchemeBar::kOpenButton), &QAction::triggered, this,
            &CShareFrame::OnOpenSecretImage);
    connect(&m_pSchemeBar->Button(CSchemeBar::kSaveButton), &QAction::triggered, this,
            &CShareFrame::OnSaveCurrentAs);
    connect(&m_pSchemeBar->Button(CSchemeBar::kEncryptButton), &QAction::triggered, this,
            &CShareFrame::OnEncrypt);
    connect(&m_pSchemeBar->Button(CSchemeBar::kCombineButton), &QAction::triggered, this,
            &CShareFrame::OnCombineShares);
    // While a command runs, its own ShowImage call draws the result, so selection changes made by
    // RegisterImageName do not redraw in between.
    connect(m_pSchemeBar, &CSchemeBar::ImageSelChanged, this, [this] {
        if (!m_bCommandRunning) // the command shows its own result when it ends
            ShowSelectedImage();
    });

    // The lab is made after the scheme bar, which it takes by reference, and before
    // ShowSchemeStatus runs.
    m_pLab = new CFrameLab(interaction, *this, *m_pSchemeBar, kImageTopRow,
                           QSize(kCanvasWidth, kCanvasHeight));
    ClearCanvas();
    CreateSchemeStatus();
}

CShareFrame::~CShareFrame() = default;

void CShareFrame::CreateMenus() {
    menuBar()->setObjectName(QStringLiteral("LUMISPLIT"));
    // Each command's id is kept as both its object name and its data. An empty key sequence leaves
    // the action without a shortcut.
    const auto addCommand = [this](QMenu* menu, const char* text, int id,
                                   void (CShareFrame::*handler)(), const QKeySequence& keys = {}) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setObjectName(QString::number(id));
        action->setData(id);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    addCommand(file, "&Open SI...", 2001, &CShareFrame::OnOpenSecretImage, QKeySequence::Open);
    addCommand(file, "&New secret from text...", 2008, &CShareFrame::OnNewSecretFromText,
               QKeySequence(Qt::CTRL | Qt::Key_T));
    addCommand(file, "&Close", 2004, &CShareFrame::OnCloseImage);
    addCommand(file, "Close &all", 2002, &CShareFrame::OnCloseAll);
    addCommand(file, "&Save current as...", 2003, &CShareFrame::OnSaveCurrentAs,
               QKeySequence(Qt::CTRL | Qt::Key_S));
    addCommand(file, "&Print shares...", 2005, &CShareFrame::OnPrintShares,
               QKeySequence(Qt::CTRL | Qt::Key_P));
    addCommand(file, "&Export shares for printing...", 2006, &CShareFrame::OnExportShares,
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    addCommand(file, "Print ca&libration sheet...", 2007, &CShareFrame::OnPrintCalibration);
    addCommand(file, "&Read a printed share...", 2009, &CShareFrame::OnReadPrintedShare);
    file->addSeparator();
    addCommand(file, "E&xit", 2000, &CShareFrame::OnExit, QKeySequence(Qt::CTRL | Qt::Key_Q));
    QMenu* encrypt = menuBar()->addMenu(QStringLiteral("&Encrypt"));
    addCommand(encrypt, "&Encrypt SI", 2010, &CShareFrame::OnEncrypt,
               QKeySequence(Qt::CTRL | Qt::Key_E));
    // Off by default: Encrypt builds the classic matrices unless asked otherwise.
    m_pOptimalContrast = encrypt->addAction(QStringLiteral("&Optimal contrast"));
    // This action has no handler of its own: ChosenRequest reads its check state, and
    // CreateSchemeStatus redraws the status when it toggles.
    m_pOptimalContrast->setObjectName(QString::number(kOptimalContrastId));
    m_pOptimalContrast->setData(kOptimalContrastId);
    m_pOptimalContrast->setCheckable(true);
    addCommand(encrypt, "&Second secret...", kSecondSecretId, &CShareFrame::OnSecondSecret);
    addCommand(encrypt, "With an existing share as &key...", kEncryptWithKeyId,
               &CShareFrame::OnEncryptWithKey);
    addCommand(menuBar()->addMenu(QStringLiteral("&Coalesce")), "&Combine shares...", 2020,
               &CShareFrame::OnCombineShares, QKeySequence(Qt::CTRL | Qt::Key_K));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    addCommand(help, "&Help...", 2051, &CShareFrame::OnHelp);
    addCommand(help, "&About Lumisplit...", 2052, &CShareFrame::OnAbout);
}

void CShareFrame::CreateSchemeStatus() {
    m_pSchemeStatus = new QLabel(this);
    m_pSchemeStatus->setObjectName(QStringLiteral("schemeStatus"));
    statusBar()->addPermanentWidget(m_pSchemeStatus);
    // The status follows both the scheme bar and the optimal-contrast toggle. The direct call
    // fills it before either changes.
    connect(m_pSchemeBar, &CSchemeBar::SelectionChanged, this, &CShareFrame::ShowSchemeStatus);
    connect(m_pOptimalContrast, &QAction::toggled, this, &CShareFrame::ShowSchemeStatus);
    ShowSchemeStatus();
}

void CShareFrame::ShowSchemeStatus() {
    const SchemeRequest request = ChosenRequest();
    m_pSchemeStatus->setText(SchemeLine(request));
    // The shares' size beside it, for the picture Encrypt would split.
    std::optional<QString> planned;
    // A size is planned only for a listed image that has pixels. Otherwise the message is cleared,
    // and that also removes an earlier stop line or set figures.
    if (m_nCount > 0 && m_pCurrentImage && m_pCurrentImage->HasPixels())
        planned =
            PlannedSizeLine(request, QSize(m_pCurrentImage->Width(), m_pCurrentImage->Height()));
    if (planned)
        statusBar()->showMessage(*planned);
    else
        statusBar()->clearMessage();
}

SchemeRequest CShareFrame::ChosenRequest() const {
    SchemeRequest request = m_pSchemeBar->Request();
    // The construction always comes from the menu's check, whatever the scheme bar's request held.
    request.construction =
        m_pOptimalContrast->isChecked() ? Construction::kOptimal : Construction::kClassic;
    return request;
}

QComboBox& CShareFrame::ImageSelector() const {
    return m_pSchemeBar->ImageSelector();
}

void CShareFrame::EnterFolderOf(const QString& path) {
    // The process-wide current folder changes here. Relative names written later, such as shares,
    // the result and the hand-off file, resolve against it.
    QDir::setCurrent(QFileInfo(path).absolutePath());
}

// The new entry's index is returned so the caller can select it. A name already listed is matched
// by exact string and returns its old index.
int CShareFrame::RegisterImageName(const QString& name, const QString& text) {
    // A file already listed keeps its one entry: a second encryption or
    // combine would otherwise fill the selector with equal names.
    for (int i = 0; i < m_nCount; ++i)
        if (m_strImageNames.at(static_cast<std::size_t>(i)) == name)
            return i;
    QComboBox& selector = ImageSelector();
    // With the list full, the entry at the last index is dropped from the selector. The new name
    // then takes that same index, so the last slot keeps being reused.
    if (m_nCount == kMaxImages) {
        m_nCount = kMaxImages - 1;
        selector.removeItem(kMaxImages - 1);
    }
    selector.addItem(text);
    // The name array is written with at(), so an index outside its size throws rather than writing
    // past it.
    m_strImageNames.at(static_cast<std::size_t>(m_nCount)) = name;
    return m_nCount++;
}

void CShareFrame::ClearCanvas() {
    m_canvas.fill(Qt::white);
}

void CShareFrame::DrawImage(const CBmpImage& image) {
    // Stored row r stands at canvas row H - r + 29: the picture is upright,
    // its top row on canvas row 30.
    const int height = image.Height();
    const int width = std::min(image.Width(), kCanvasWidth);
    // By the mapping stored row 0 lands lowest, at canvas row height + kImageTopRow - 1. Rows that
    // would fall below the canvas are skipped; for instance, a 100-row picture puts row 0 at
    // canvas row 129 and row 99 at row 30. Columns beyond kCanvasWidth are cut.
    const int firstRow = std::max(0, height + kImageTopRow - 1 - (kCanvasHeight - 1));
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    for (int r = firstRow; r < height; ++r) {
        auto* line = reinterpret_cast<QRgb*>(m_canvas.scanLine(height - r + kImageTopRow - 1));
        for (int c = 0; c < width; ++c)
            line[c] = image.GetPixelBW(r, c) == 'b' ? black : white;
    }
}

void CShareFrame::ShowSelectedImage() {
    if (m_nCount == 0) {
        ClearCanvas();
        m_pLab->ShowPicture(nullptr);
        ShowSchemeStatus();
        update();
        return;
    }
    // The selector's index can be -1 or stale, so it is clamped into the listed range.
    const int index = std::clamp(ImageSelector().currentIndex(), 0, m_nCount - 1);
    auto image = std::make_unique<CBmpImage>();
    std::string path = LocalName(m_strImageNames.at(static_cast<std::size_t>(index)));
    // A failure is shown; the picture then stays white.
    ShownIfRefused(m_interaction, this, image->Read(path));
    ShowImage(std::move(image), std::move(path));
}

void CShareFrame::ShowImage(std::unique_ptr<CBmpImage> image, std::string path) {
    ClearCanvas();
    DrawImage(*image);
    // The image is drawn before being moved in. The status is refreshed after, because
    // ShowSchemeStatus reads m_pCurrentImage's size.
    m_pCurrentImage = std::move(image);
    m_strCurrentImagePath = std::move(path);
    // The view draws the picture itself, so a picture larger than the canvas is seen whole.
    m_pLab->ShowPicture(m_pCurrentImage.get());
    ShowSchemeStatus();
    update();
}

void CShareFrame::SetThresholdScheme(int n, int k) {
    m_pSchemeBar->SetThreshold(n, k);
}

void CShareFrame::OnOpenSecretImage() {
    OpenSecretImage(Self());
}

void CShareFrame::OpenSecretImage(const Asker& asker) {
    // When another command holds m_bCommandRunning the scope refuses and nothing is done. The same
    // pattern opens the other commands.
    const CCommandScope command(m_bCommandRunning);
    if (command.Refused())
        return;
    ClearCanvas();
    const auto path = m_interaction.AskFile(
        asker.owner, OpenPictureDialog(QStringLiteral("Seleccione la imagen que desea encriptar")));
    if (!path) {
        m_lastOutcome = CommandEnd::kCancelled;
        return;
    }
    // If reading fails, the outcome stays kFailed with the chosen file named. TakeSecret turns it
    // into kDone once the picture is listed and shown.
    m_lastOutcome = CommandEnd::kFailed; // until the picture is read
    m_strFailedFile = *path;
    EnterFolderOf(*path);
    // A BMP is used as it is. Any other picture is converted first to a black-and-white BMP beside
    // it.
    const BwFile bw = BlackAndWhiteFile(*path, asker);
    if (!bw.path) {
        // Cancelled in the conversion's dialog (the picture shown before
        // stays), or unreadable and shown.
        if (bw.cancelled)
            m_lastOutcome = CommandEnd::kCancelled;
        ShowStop(
            CommandStop{Command::kConvert, bw.cancelled ? Ending::kCancelled : Ending::kFailed});
        return;
    }
    TakeSecret(*bw.path, asker);
}

void CShareFrame::TakeSecret(const QString& secret, const Asker& asker) {
    // Read before it is listed: a picture that cannot be read never enters
    // the selector, where Encrypt would find it empty.
    m_strFailedFile = secret;
    auto image = std::make_unique<CBmpImage>();
    std::string local = LocalName(secret);
    if (ShownIfRefused(m_interaction, asker.owner, image->Read(local), asker.language))
        return;
    m_strSecretPath = secret;
    m_strFailedFile.clear();
    // The full path is the entry's name and only the file name is shown in the selector. The
    // secret is selected before ShowImage draws it.
    ImageSelector().setCurrentIndex(RegisterImageName(secret, QFileInfo(secret).fileName()));
    ShowImage(std::move(image), std::move(local));
    m_lastOutcome = CommandEnd::kDone;
}

void CShareFrame::OnNewSecretFromText() {
    const CCommandScope command(m_bCommandRunning);
    if (command.Refused())
        return;
    CTextSecretDialog dialog(this);
    if (!m_interaction.RunDialog(dialog)) {
        m_lastOutcome = CommandEnd::kCancelled;
        return;
    }
    const CTextSecretDialog::Request chosen = dialog.Chosen();
    // The dialog's request is either a QR request or a text request; the job and the file stem
    // follow from which.
    const bool qr = std::holds_alternative<QrRequest>(chosen);
    // In the working folder, as a converted picture is kept, under a name
    // of its own that says nothing of the words and replaces no file.
    const QString stem = qr ? QStringLiteral("qr-secret") : QStringLiteral("text-secret");
    QString path = QDir::current().filePath(stem + QStringLiteral(".bmp"));
    // The first free name is taken: "text-secret.bmp", then "text-secret-2.bmp",
    // "text-secret-3.bmp" and so on. An existing file is therefore never overwritten.
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = QDir::current().filePath(stem + QStringLiteral("-%1.bmp").arg(number));
    m_lastOutcome = CommandEnd::kFailed; // until the picture is written and read
    m_strFailedFile = path;
    const std::string output = LocalName(path);
    // Large letters take a while to draw: beside the window, with Cancel.
    CBackgroundTask task(m_interaction, this);
    const jobs::JobEnd end = task.Run(
        qr ? QStringLiteral("Making the QR code...") : QStringLiteral("Drawing the text..."),
        [&](const Progress& progress) -> jobs::JobEnd {
            if (qr)
                return jobs::RunQrSecret({std::get<QrRequest>(chosen), output}, progress);
            return jobs::RunTextSecret({std::get<TextRequest>(chosen), output}, progress);
        });
    ShowJobEnd(m_interaction, this, end, Language::kEnglish);
    // A cancel reported by the job or pressed in the task's window both count as cancelled. Such
    // an end is not Done, so the command stops there.
    if (end.cancelled || task.Cancelled())
        m_lastOutcome = CommandEnd::kCancelled;
    if (!end.Done())
        return;
    ClearCanvas();
    // The drawn picture goes through the same read and listing as an opened secret.
    TakeSecret(path, Self());
}

QImage CShareFrame::ReadPicture(const QString& path) const {
    // The reader's refusal went out when the command read the file.
    CBmpImage image;
    // An empty path or a failed read gives a null QImage, with no message shown here.
    if (path.isEmpty() || !image.Read(LocalName(path)))
        return {};
    // One bit a pixel: a picture as large as the reader takes stays small
    // enough to keep whole for scrolling.
    return MonoImage(image);
}

CShareFrame::BwFile CShareFrame::BlackAndWhiteFile(const QString& path, const Asker& asker) {
    const std::string local = LocalName(path);
    if (TakenAsBmp(local))
        return {.path = path};
    const QFileInfo info(path);
    // The converted copy sits in the picture's own folder: "photo.jpg" gives "photo.bw.bmp", and
    // "a.b.png" gives "a.b.bw.bmp".
    const QString saveName = info.completeBaseName() + QStringLiteral(".bw.bmp");
    const QString savePath = info.dir().filePath(saveName);
    const jobs::ConvertResult result = jobs::RunConvert(
        {.picture = local,
         .output = LocalName(savePath),
         .choose = [&](const GreyImage& grey) -> std::optional<BwOptions> {
             BwOptions options;
             options.method = BwMethod::kThreshold;
             // A picture already holding only levels 0 and 255 is thresholded without showing the
             // dialog.
             if (IsBlackAndWhite(grey))
                 return options;
             CConvertDialog dialog(grey, info.fileName(), saveName, asker.owner, asker.language);
             if (!m_interaction.RunDialog(dialog))
                 return std::nullopt;
             return dialog.Options();
         }});
    ShowJobEnd(m_interaction, asker.owner, result, asker.language);
    if (!result.Done())
        return {.path = std::nullopt, .cancelled = result.cancelled};
    return {.path = savePath};
}

std::optional<std::vector<std::string>> CShareFrame::ChooseInnocentImages(int count,
                                                                          const Asker& asker) {
    std::vector<std::string> covers;
    QString previous;
    // One cover is asked per participant, numbered from 1. Each dialog opens at the previous
    // cover.
    for (int p = 0; p < count; ++p) {
        const auto path = m_interaction.AskFile(
            asker.owner, OpenPictureDialog(InLanguage(asker.language, "Select Innocent Image File ",
                                                      "Seleccione la imagen inocente ") +
                                               Digit(p),
                                           previous));
        if (!path) {
            // The message is shown only for a cancelled file dialog. A conversion that is
            // cancelled or refused returns without it, having shown its own result.
            m_interaction.ShowMessage(
                asker.owner, InLanguage(asker.language,
                                        "Cannot Encrypt without valid innocent image source file.",
                                        "No se puede encriptar sin una imagen inocente válida."));
            return std::nullopt;
        }
        EnterFolderOf(*path);
        previous = *path;
        const BwFile file = BlackAndWhiteFile(*path, asker);
        if (!file.path)
            return std::nullopt; // cancelled, or refused and shown
        // Paths are made absolute because choosing the next cover moves the current folder.
        covers.push_back(LocalName(QFileInfo(*file.path).absoluteFilePath()));
    }
    return covers;
}

std::optional<QString> CShareFrame::SecretToEncrypt() {
    // The secret is the selected entry, not m_strSecretPath, so any listed picture, such as a
    // share or a result, can be split.
    if (m_nCount < 1 || !m_pCurrentImage) {
        ShowNoSecret(m_interaction, Self());
        return std::nullopt;
    }
    const int selected = std::clamp(ImageSelector().currentIndex(), 0, m_nCount - 1);
    return m_strImageNames.at(static_cast<std::size_t>(selected));
}

void CShareFrame::OnEncrypt() {
    const CCommandScope command(m_bCommandRunning);
    if (command.Refused())
        return;
    if (const std::optional<QString> secret = SecretToEncrypt())
        EncryptImage(*secret, Self());
}

void CShareFrame::OnSecondSecret() {
    const CCommandScope command(m_bCommandRunning);
    if (command.Refused())
        return;
    const std::optional<QString> secret = SecretToEncrypt();
    if (!secret)
        return;
    const QString first = *secret;
    // The second secret's dialog opens in the first secret's folder.
    const std::optional<QString> chosen =
        m_interaction.AskFile(this, OpenPictureDialog(QStringLiteral("Open the second secret"),
                                                      QFileInfo(first).absolutePath()));
    if (!chosen) {
        ShowStop(CommandStop{Command::kEncrypt, Ending::kCancelled});
        return;
    }
    const BwFile second = BlackAndWhiteFile(*chosen, Self());
    if (!second.path) {
        ShowStop(CommandStop{Command::kEncrypt,
                             second.cancelled ? Ending::kCancelled : Ending::kFailed});
        return;
    }
    CRevealDialog reveal(m_interaction, this);
    // The reveal transform is chosen first, then the user confirms. Refusing either one ends the
    // command as cancelled.
    if (!m_interaction.RunDialog(reveal) ||
        !m_interaction.AskGoOn(
            this,
            QStringLiteral("Both secrets share one pair of shares (scheme (2,2)): each shows at "
                           "half the contrast of a single secret, 1/4 instead of 1/2, and pairs "
                           "of pixels the transform links carry a trace of the other secret. "
                           "Go on?"),
            QStringLiteral("Second secret"))) {
        ShowStop(CommandStop{Command::kEncrypt, Ending::kCancelled});
        return;
    }
    EncryptImage(first, Self(),
                 {.second = SecondSecret{LocalName(QFileInfo(*second.path).absoluteFilePath()),
                                         reveal.m_strReveal.toStdString()},
                  .key = std::nullopt});
}

void CShareFrame::OnEncryptWithKey() {
    const CCommandScope command(m_bCommandRunning);
    if (command.Refused())
        return;
    const std::optional<QString> chosenSecret = SecretToEncrypt();
    if (!chosenSecret)
        return;
    const QString secret = *chosenSecret;
    const std::optional<QString> key =
        m_interaction.AskFile(this, OpenBitmapDialog(QStringLiteral("Choose the key share")));
    if (!key) {
        ShowStop(CommandStop{Command::kEncrypt, Ending::kCancelled});
        return;
    }
    const SchemeRequest request = ChosenRequest();
    // The key's participant number runs from 1 to n, where a (2,2) scheme always has n = 2.
    const int n = request.scheme == kScheme22 ? 2 : request.n;
    QInputDialog participant(this);
    participant.setWindowTitle(QStringLiteral("Key share"));
    participant.setLabelText(QStringLiteral("Which share of the new set is the key?"));
    participant.setInputMode(QInputDialog::IntInput);
    participant.setIntRange(1, n);
    participant.setIntValue(1);
    if (!m_interaction.RunDialog(participant)) {
        ShowStop(CommandStop{Command::kEncrypt, Ending::kCancelled});
        return;
    }
    EncryptImage(secret, Self(),
                 {.second = std::nullopt,
                  .key = jobs::KeyRequest{.file = LocalName(QFileInfo(*key).absoluteFilePath()),
                                          .participant = participant.intValue()}});
}

void CShareFrame::EncryptSecret(const Asker& asker) {
    const CCommandScope command(m_bCommandRunning);
    if (command.Refused())
        return;
    // Unlike OnEncrypt, this splits the last secret opened or drawn, whichever picture is
    // selected.
    if (m_nCount < 1 || m_strSecretPath.isEmpty()) {
        ShowNoSecret(m_interaction, asker);
        return;
    }
    EncryptImage(m_strSecretPath, asker);
}

void CShareFrame::EncryptImage(const QString& path, const Asker& asker, const EncryptAlso& also) {
    SchemeRequest request = ChosenRequest();
    // A second secret always forces scheme (2,2) with the random basis column method, whatever the
    // scheme bar says.
    if (also.second) {
        request.scheme = kScheme22;
        request.n = request.k = 2;
        request.method = kRandomBasisColumn;
    }
    // The figures of an earlier set stay only until this one starts.
    statusBar()->clearMessage();
    // Absolute: choosing a folder for the shares moves the current folder.
    const QString secretPath = QFileInfo(path).absoluteFilePath();
    jobs::SplitRequest split;
    split.secret = LocalName(secretPath);
    split.scheme = request;
    if (also.second) {
        split.secondSecret = also.second->file;
        split.reveal = TransformFromToken(also.second->reveal);
    }
    split.key = also.key;
    // Each run builds its own host. The covers callback asks the user for innocent images when the
    // split needs them.
    const auto run = [&] {
        CDesktopHost host(
            m_interaction, asker.owner,
            [&](int count) { return ChooseInnocentImages(count, asker); }, asker.language);
        return jobs::RunSplit(split, host);
    };
    jobs::SplitResult result = run();
    // Only the first failure is checked. A split that would overwrite its own input is retried
    // once in a folder the user picks, and the second result is shown whatever it is.
    if (!result.failures.empty() &&
        result.failures.front().code == Failure::kSplitOverwritesInput) {
        // The shares would replace the very picture split: a new folder for them instead.
        FileRequest folder;
        folder.kind = FileRequest::Kind::Folder;
        folder.title = InLanguage(asker.language, "Choose another folder for the new shares",
                                  "Elija otra carpeta para las capas nuevas");
        folder.startPath = QFileInfo(secretPath).absolutePath();
        const std::optional<QString> chosen = m_interaction.AskFile(asker.owner, folder);
        if (!chosen) {
            ShowStop(CommandStop{Command::kEncrypt, Ending::kCancelled});
            return;
        }
        // The split writes its shares relative to the current folder, so setting it here redirects
        // them.
        QDir::setCurrent(*chosen);
        result = run();
    }
    ShowJobEnd(m_interaction, asker.owner, result, asker.language);
    if (!result.Done()) {
        // Refused and shown, or cancelled (a Stop to a question counts): no figures
        // then, as no set was made.
        ShowStop(CommandStop{Command::kEncrypt,
                             result.cancelled ? Ending::kCancelled : Ending::kFailed});
        return;
    }

    // When the list overflows, later shares of the set take the last slot in
    // turn; the first one registered is still the one to show.
    QStringList paths;
    // The share names are relative to the folder they were written in and are made absolute before
    // that folder can change.
    for (const std::string& share : result.shares)
        paths << QDir::current().absoluteFilePath(QString::fromStdString(share));
    m_pPrinting->SetLastSet(
        paths, QString::fromStdString(print::SchemeLabel(request.scheme, request.n, request.k)));
    // RegisterImageName returns the index each share took. The first one is kept to select and
    // show.
    int first = -1;
    for (const std::string& share : result.shares) {
        const QString name = QString::fromStdString(share);
        const int index = RegisterImageName(name, name);
        if (first < 0)
            first = index;
    }
    ImageSelector().setCurrentIndex(first);
    ShowSelectedImage();
    // The first share is the picture shown now: its size is the shares' size.
    statusBar()->showMessage(
        WrittenFiguresLine(request, result.m, result.contrast,
                           QSize(m_pCurrentImage->Width(), m_pCurrentImage->Height())));
    const int written = static_cast<int>(result.shares.size());
    QString text = QStringLiteral("Imagen ENCRIPTADA\nLas imagenes han sido "
                                  "almacenadas\ncon los nombres:\ncapa1.bmp, "
                                  "capa2.bmp,.., capan.bmp");
    text += QStringLiteral("\n\n") + WrittenLine(written, QDir::currentPath());
    // The left-over line is added only when LeftOverLine finds something to report for that
    // folder.
    if (const auto older = LeftOverLine(written, QDir::currentPath()))
        text += QStringLiteral("\n") + *older;
    m_interaction.ShowMessage(asker.owner, text, QStringLiteral("Encriptación Realizada"));
    // The lab receives the absolute share paths, the secret, the scheme and the job's counts.
    m_pLab->OfferSet({.sharePaths = paths,
                      .secretPath = secretPath,
                      .scheme = request,
                      .counts = result.counts,
                      .chosen = {}},
                     asker);
}

void CShareFrame::OnCombineShares() {
    CombineShares(Self(), std::nullopt, {});
}

void CShareFrame::CombineShares(const Asker& asker, std::optional<int> layers,
                                const std::function<void(const QString&)>& showResult) {
    const CCommandScope command(m_bCommandRunning);
    if (command.Refused())
        return;
    // The outcome starts as kFailed. StackChosenLayers sets kCancelled or kDone, and any end other
    // than kDone leaves a stop line.
    m_lastOutcome = CommandEnd::kFailed; // until the result is shown
    m_strFailedFile.clear();
    StackChosenLayers(asker, layers, showResult);
    if (m_lastOutcome != CommandEnd::kDone)
        ShowStop(CommandStop{Command::kCombine, m_lastOutcome == CommandEnd::kCancelled
                                                    ? Ending::kCancelled
                                                    : Ending::kFailed});
}

void CShareFrame::StackChosenLayers(const Asker& asker, std::optional<int> layers,
                                    const std::function<void(const QString&)>& showResult) {
    // Without a given count, the dialog starts at the scheme bar's number of participants.
    CCoalesceDialog count(m_interaction, layers.value_or(m_pSchemeBar->m_nParticipants),
                          asker.owner);
    if (!m_interaction.RunDialog(count)) {
        m_lastOutcome = CommandEnd::kCancelled;
        return;
    }
    const std::optional<QStringList> layerPaths = PickLayers(count.m_nLayers, asker);
    // PickLayers has already shown why and set the outcome: kCancelled for a cancelled dialog,
    // otherwise left kFailed.
    if (!layerPaths)
        return;
    std::vector<std::string> locals;
    for (const QString& path : *layerPaths)
        locals.push_back(LocalName(path));

    CDesktopHost host(m_interaction, asker.owner, {}, asker.language);
    const jobs::StackResult result =
        jobs::RunStack({.layers = locals, .output = kResultName}, host);
    ShowJobEnd(m_interaction, asker.owner, result, asker.language);
    if (!result.Done()) {
        if (result.cancelled)
            m_lastOutcome = CommandEnd::kCancelled;
        else
            m_strFailedFile = FaultFile(result.failures.front());
        return; // refused and shown, or cancelled: no result written
    }
    auto image = std::make_unique<CBmpImage>();
    std::string local = LocalName(QString::fromLatin1(kResultName));
    // Refused only when the file changed meanwhile: shown, and the view stays white.
    ShownIfRefused(m_interaction, asker.owner, image->Read(local), asker.language);
    ImageSelector().setCurrentIndex(
        RegisterImageName(QString::fromLatin1(kResultName), QString::fromLatin1(kResultName)));
    ShowImage(std::move(image), std::move(local));
    m_lastOutcome = CommandEnd::kDone;
    // Seen where it was asked for before anything else is asked.
    if (showResult)
        showResult(QString::fromLatin1(kResultName));
    StartViewers(*layerPaths);
    m_pLab->OfferCombined(*layerPaths, asker);
}

std::optional<QStringList> CShareFrame::PickLayers(int count, const Asker& asker) {
    QStringList layerPaths;
    QString previous;
    for (int i = 0; i < count; ++i) {
        const auto path = m_interaction.AskFile(
            asker.owner,
            OpenBitmapDialog(QStringLiteral("Seleccione la capa ") + Digit(i), previous));
        if (!path) {
            m_interaction.ShowMessage(asker.owner,
                                      QStringLiteral("No se pueden combinar las imágenes. "));
            m_lastOutcome = CommandEnd::kCancelled;
            return std::nullopt;
        }
        EnterFolderOf(*path);
        previous = *path;
        // A layer that cannot be read stops the command before anything is
        // stacked; an interrupted share set there is completed or undone first.
        const std::string local = LocalName(*path);
        // An interrupted share set in the layer's folder is completed or undone first. Its notes
        // are shown before its faults, and a recovery that fails stops the picking.
        const ShareSetWrite recovered =
            RecoverShareSet(QFileInfo(*path).absolutePath().toStdString());
        for (const std::vector<Fault>* list : {&recovered.notes, &recovered.faults})
            for (const Fault& fault : *list)
                ShowFault(m_interaction, asker.owner, fault, asker.language);
        if (!recovered)
            return std::nullopt;
        m_strFailedFile = *path;
        // Only a file taken as BMP has its header checked now. Other pictures go to the stack job
        // as they are.
        if (TakenAsBmp(local) && ShownIfRefused(m_interaction, asker.owner,
                                                CBmpImage::ReadHeader(local), asker.language))
            return std::nullopt;
        layerPaths << *path;
    }
    // Each layer named m_strFailedFile while it was checked. The name is cleared once every layer
    // is accepted.
    m_strFailedFile.clear();
    return layerPaths;
}

void CShareFrame::StartViewers(const QStringList& layerPaths) {
    for (int i = 0; i < layerPaths.size(); ++i) {
        // The hand-off file names the layer for a viewer started without a
        // file; each viewer here is given its own, so one started late
        // cannot show another's share.
        QFile handOff(QString::fromLatin1(kHandOffName));
        // Each start first rewrites the hand-off file with the one-based layer digit, so for i = 0
        // it holds "1".
        if (handOff.open(QIODevice::WriteOnly | QIODevice::Truncate))
            handOff.write(Digit(i).toLatin1());
        handOff.close(); // written out before the viewer starts and reads it
        // Each viewer a step off the last; a failed start is not reported.
        m_interaction.StartDetached(
            ViewerProgram(), {QStringLiteral("--cascade"), QString::number(i), layerPaths.at(i)});
    }
}

void CShareFrame::OnCloseImage() {
    if (m_nCount == 0)
        return;
    QComboBox& selector = ImageSelector();
    const int selected = std::clamp(selector.currentIndex(), 0, m_nCount - 1);
    // Later names move down one slot to close the gap, matching the selector item removed next.
    for (int i = selected; i < m_nCount - 1; ++i)
        m_strImageNames.at(static_cast<std::size_t>(i)) =
            m_strImageNames.at(static_cast<std::size_t>(i + 1));
    selector.removeItem(selected);
    // The selection returns to the first entry, which ShowSelectedImage draws, or it clears the
    // canvas when none are left.
    selector.setCurrentIndex(0);
    --m_nCount;
    ShowSelectedImage();
}

void CShareFrame::OnCloseAll() {
    // A zero count hides every stored name, and later registrations overwrite them from slot 0.
    m_nCount = 0;
    ImageSelector().clear();
    ShowSelectedImage();
}

void CShareFrame::OnSaveCurrentAs() {
    if (m_nCount == 0 || !m_pCurrentImage)
        return;
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.title = QStringLiteral("Save Image As...");
    request.filter = kBitmapFilter;
    request.mustExist = false;
    request.confirmOverwrite = true;
    const auto chosen = m_interaction.AskFile(this, request);
    if (!chosen)
        return;
    EnterFolderOf(*chosen);

    const QFileInfo info(*chosen);
    // A name whose suffix is not exactly "bmp" gets ".bmp" appended, so "copy" is written as
    // "copy.bmp".
    const QString path = info.suffix() == QLatin1String("bmp") ? *chosen : *chosen + ".bmp";
    std::string local = LocalName(path);
    // The picture in memory is what gets written, not a copy of its file.
    if (ShownIfRefused(m_interaction, this, m_pCurrentImage->Write(local)))
        return; // the entry keeps naming a file that exists
    m_strCurrentImagePath = std::move(local);
    QComboBox& selector = ImageSelector();
    const int selected = std::clamp(selector.currentIndex(), 0, m_nCount - 1);
    // The selected entry is renamed to the saved file rather than a new one being added.
    m_strImageNames.at(static_cast<std::size_t>(selected)) = path;
    selector.setItemText(selected, info.fileName());
}

void CShareFrame::OnPrintShares() {
    // A nullopt stop clears an earlier stop line that is still showing.
    ShowStop(m_pPrinting->PrintShares());
}

void CShareFrame::OnExportShares() {
    ShowStop(m_pPrinting->ExportShares());
}

void CShareFrame::OnPrintCalibration() {
    ShowStop(m_pPrinting->PrintCalibration());
}

void CShareFrame::OnReadPrintedShare() {
    const CCommandScope command(m_bCommandRunning);
    if (command.Refused())
        return;
    // Until the scan is read, the command counts as cancelled, so closing either dialog needs no
    // further step.
    m_lastOutcome = CommandEnd::kCancelled; // until a share is read
    const auto page = m_interaction.AskFile(
        this, OpenPictureDialog(QStringLiteral("Select a scan or photograph of a printed share")));
    if (!page)
        return;
    EnterFolderOf(*page);
    const QFileInfo info(*page);
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.title = QStringLiteral("Save the share read as");
    request.filter = kBitmapFilter;
    request.mustExist = false;
    request.confirmOverwrite = true;
    // The save dialog proposes a name beside the scan: "scan.jpg" gives "scan.share.bmp".
    request.startPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".share.bmp"));
    const auto chosen = m_interaction.AskFile(this, request);
    if (!chosen)
        return;
    const QString output =
        QFileInfo(*chosen).suffix() == QLatin1String("bmp") ? *chosen : *chosen + ".bmp";

    CDesktopHost host(m_interaction, this);
    // No module size and no set folder are given, so the scan job works without them.
    const jobs::ScanResult result = jobs::RunScan({.page = LocalName(*page),
                                                   .output = LocalName(output),
                                                   .moduleMm = std::nullopt,
                                                   .setFolder = std::nullopt},
                                                  host);
    ShowJobEnd(m_interaction, this, result);
    if (!result.Done()) {
        // Only a refusal names the scanned page as the failed file; a cancel keeps kCancelled.
        if (!result.cancelled) {
            m_lastOutcome = CommandEnd::kFailed;
            m_strFailedFile = *page;
        }
        ShowStop(CommandStop{Command::kReadShare,
                             result.cancelled ? Ending::kCancelled : Ending::kFailed});
        return;
    }
    auto image = std::make_unique<CBmpImage>();
    std::string local = LocalName(output);
    if (ShownIfRefused(m_interaction, this, image->Read(local)))
        return; // changed on the disk meanwhile
    ImageSelector().setCurrentIndex(RegisterImageName(output, QFileInfo(output).fileName()));
    ShowImage(std::move(image), std::move(local));
    m_lastOutcome = CommandEnd::kDone;
    // The scan's report is shown last, trimmed of surrounding whitespace.
    m_interaction.ShowMessage(this, QString::fromStdString(jobs::ScanText(result)).trimmed());
}

void CShareFrame::ShowStop(const std::optional<CommandStop>& stop) {
    if (stop) {
        m_strStopLine = StopLine(*stop);
        statusBar()->showMessage(m_strStopLine);
    } else if (!m_strStopLine.isEmpty() && statusBar()->currentMessage() == m_strStopLine) {
        ShowSchemeStatus(); // what an earlier command did not do is no longer news
    }
}

void CShareFrame::OnExit() {
    // Ends the application's event loop with code 0.
    QCoreApplication::exit(0);
}

void CShareFrame::OnHelp() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    // The readme is looked for in the program's folder. When it is missing, the message names the
    // folder that was searched.
    const std::optional<QString> readme = FindReadme(programFolder);
    if (!readme) {
        m_interaction.ShowMessage(this, MissingReadmeText(programFolder));
        return;
    }
    CHelpDialog help(*readme, this);
    m_interaction.RunDialog(help);
}

void CShareFrame::OnAbout() {
    m_interaction.ShowMessage(
        this,
        QStringLiteral("Lumisplit, a visual cryptography tool.\nVersion ") +
            QString::fromLatin1(kVersion) +
            QStringLiteral("\n\n"
                           "It splits a black-and-white image into shares that reveal it\n"
                           "only when enough of them are stacked.\n\n"
                           "Created by the Lumisplit developers, with the help of its testers.\n"
                           "Thanks to everyone who tried it and reported what they found."));
}

} // namespace lumisplit
