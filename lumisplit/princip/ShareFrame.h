#pragma once
// CShareFrame: the main window. It holds the workspace (image list, current
// image, canvas, layer slots; the selection state lives in its scheme bar) and
// runs every command. All modal exchanges go through the CInteraction seam.

#include "basis/SchemeRequest.h"
#include "imaging/BmpImage.h"
#include "jobs/KeyUse.h"
#include "princip/CommandStops.h"
#include "shell/FrameCommands.h"

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;

namespace lumisplit {

class CInteraction;
class CSchemeBar;
class CFrameLab;
class CSharePrinting;

class CShareFrame : public QMainWindow, public CFrameCommands {
    Q_OBJECT
public:
    static constexpr int kMaxImages = 25;
    static constexpr int kMaxLayers = 9;
    static constexpr int kCanvasWidth = 1024;
    static constexpr int kCanvasHeight = 768;
    static constexpr int kImageTopRow = 30; // rows above stay white under the bar
    static constexpr int kOptimalContrastId = 2011;
    static constexpr int kSecondSecretId = 2012;
    static constexpr int kEncryptWithKeyId = 2013;

    explicit CShareFrame(CInteraction& interaction, QWidget* parent = nullptr); // created hidden
    ~CShareFrame() override;

    // Commands of the menus and the toolbar, asked by this window. The front
    // dialog asks for its own through CFrameCommands.
    void OnOpenSecretImage(); // Open SI; the file dialog changes the current folder
    // Words typed in, drawn as letters or a QR code, into a picture in the
    // current folder that becomes the secret as an opened one does.
    void OnNewSecretFromText();
    void OnEncrypt();
    // Encrypt -> Second secret: a second picture, shown when share 2 is laid
    // on share 1 flipped, turned or shifted; each secret at half the contrast.
    void OnSecondSecret();
    // Encrypt with a share of an earlier set kept as one share of the new set:
    // asks for the key's file and which share it becomes.
    void OnEncryptWithKey();
    // The picture the image selector shows, to encrypt; none open: said, and nothing.
    std::optional<QString> SecretToEncrypt();
    void OnCombineShares();
    void OnCloseImage();
    void OnCloseAll();
    void OnSaveCurrentAs();
    void OnPrintShares();  // the printer's dialog with a preview
    void OnExportShares(); // PDF, SVG or PNG sheets
    void OnPrintCalibration();
    void OnReadPrintedShare(); // a scan or photograph of a printed sheet back to a share file
    void OnExit();             // ends the whole program cleanly: QCoreApplication::exit(0)
    void OnHelp();
    void OnAbout();

    void OpenSecretImage(const Asker& asker) override;
    void EncryptSecret(const Asker& asker) override;
    void CombineShares(const Asker& asker, std::optional<int> layers,
                       const std::function<void(const QString&)>& showResult) override;
    // m_nParticipants = n, m_nThreshold = k, m_nScheme = kSchemeKN, shown in the scheme bar
    void SetThresholdScheme(int n, int k) override;
    QString SecretPath() const override { return m_strSecretPath; }
    CInteraction& Interaction() const override { return m_interaction; }
    QWidget& Window() override { return *this; }
    CommandEnd LastOutcome() const override { return m_lastOutcome; }
    QString FailedFile() const override { return m_strFailedFile; }
    QImage ReadPicture(const QString& path) const override;

    // Adds a name to the image list (the last of 25 gives way); answers its
    // index. A name already listed is not added again: its index is the answer.
    int RegisterImageName(const QString& name, const QString& text);
    // Reads the selected entry's file into the current image and draws it.
    void ShowSelectedImage();

    // Workspace, for the front dialog and the tests.
    CSchemeBar& SchemeBar() const { return *m_pSchemeBar; }
    QComboBox& ImageSelector() const;
    int ImageCount() const { return m_nCount; }
    QString ImageName(int index) const { return m_strImageNames.at(index); }
    const CBmpImage* CurrentImage() const { return m_pCurrentImage.get(); }
    // The file the current image was read from or last saved to.
    const std::string& CurrentImagePath() const { return m_strCurrentImagePath; }
    const QImage& Canvas() const { return m_canvas; }
    // Encrypt -> Optimal contrast: checked, Encrypt builds the optimal matrices.
    QAction& OptimalContrastAction() const { return *m_pOptimalContrast; }
    // The canvas's scrolling, zooming view and the stacking lab.
    CFrameLab& Lab() const { return *m_pLab; }

private:
    void CreateMenus();
    // The status bar's lasting part, the scheme, and beside it the shares'
    // size for the picture shown; kept up to date by every change of either.
    void CreateSchemeStatus();
    void ShowSchemeStatus();
    // The scheme bar's choice with the construction the Encrypt menu asks for.
    SchemeRequest ChosenRequest() const;
    void ClearCanvas();
    // Says in the status bar that a command wrote nothing, whichever window
    // asked for it; the line stays until the picture or scheme shown changes.
    // Nothing (a print command went through): an earlier stop's line still
    // shown gives way to the scheme's.
    void ShowStop(const std::optional<CommandStop>& stop);
    // This window asking for a command of its menus or toolbar.
    Asker Self() { return {this, Language::kEnglish}; }
    // One file dialog per participant: the black-and-white files of the
    // pictures chosen; nothing when one is cancelled or cannot be converted.
    std::optional<std::vector<std::string>> ChooseInnocentImages(int count, const Asker& asker);
    struct BwFile {
        std::optional<QString> path; // nothing when cancelled or refused (shown)
        bool cancelled = false;
    };
    // The black-and-white BMP file for a chosen picture: a BMP file itself; any
    // other picture converted (asking how, unless it is black and white
    // already) and written beside it as NAME.bw.bmp.
    BwFile BlackAndWhiteFile(const QString& path, const Asker& asker);
    // Reads the black-and-white picture at secret and makes it the secret
    // shown; a refusal is shown, and m_lastOutcome says how it ended.
    void TakeSecret(const QString& secret, const Asker& asker);
    void DrawImage(const CBmpImage& image);
    // Makes the image, read from path, the current one and draws it.
    void ShowImage(std::unique_ptr<CBmpImage> image, std::string path);
    // The Encrypt command on the picture at path. When the new shares would
    // replace the picture itself, the user chooses another folder for them.
    // A second secret given, the pair holds it too (scheme (2,2), random column).
    struct SecondSecret {
        std::string file; // black and white
        std::string reveal;
    };
    // What an encryption takes besides the secret: a second secret, or a key
    // share kept as one participant's share.
    struct EncryptAlso {
        std::optional<SecondSecret> second;
        std::optional<jobs::KeyRequest> key;
    };
    void EncryptImage(const QString& path, const Asker& asker, const EncryptAlso& also = {});
    // Combine's count dialog, layer picks and stacking; m_lastOutcome says how it ended.
    void StackChosenLayers(const Asker& asker, std::optional<int> layers,
                           const std::function<void(const QString&)>& showResult);
    // The layers of a combine, each picked and checked; nothing when a pick
    // is cancelled (kCancelled) or a layer is refused (shown, kFailed).
    std::optional<QStringList> PickLayers(int count, const Asker& asker);
    // Starts a viewer for each layer, each given its own file.
    void StartViewers(const QStringList& layerPaths);
    // Stays beside the chosen file: later relative names land there.
    static void EnterFolderOf(const QString& path);

    CInteraction& m_interaction;
    QString m_strSecretPath;
    std::unique_ptr<CBmpImage> m_pCurrentImage;
    std::string m_strCurrentImagePath;
    QImage m_canvas;
    CSchemeBar* m_pSchemeBar = nullptr;    // owned by the window
    CFrameLab* m_pLab = nullptr;           // owned by the window
    QLabel* m_pSchemeStatus = nullptr;     // owned by the status bar
    QAction* m_pOptimalContrast = nullptr; // owned by the Encrypt menu
    std::array<QString, kMaxImages> m_strImageNames;
    int m_nCount = 0;
    std::unique_ptr<CSharePrinting> m_pPrinting; // knows the last share set
    bool m_bCommandRunning = false;              // see CCommandScope
    CommandEnd m_lastOutcome = CommandEnd::kDone;
    QString m_strFailedFile;
    QString m_strStopLine; // the last one ShowStop showed
};

} // namespace lumisplit
