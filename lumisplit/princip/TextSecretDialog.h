#pragma once
// CTextSecretDialog: File -> New secret from text. Words typed in, drawn as
// letters or as a QR code, with a live preview drawn by the same job as the
// command line's text command.

#include "secrets/QrPicture.h"
#include "secrets/TextPicture.h"

#include <QDialog>
#include <variant>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace lumisplit {

class CTextSecretDialog : public QDialog {
    Q_OBJECT
public:
    // Object names of the controls, for scripts and tests.
    static constexpr const char* kTextName = "text";
    static constexpr const char* kQrName = "qr";
    static constexpr const char* kCorrectionName = "correction";
    static constexpr const char* kFontName = "font";
    static constexpr const char* kBoldName = "bold";
    static constexpr const char* kSizeName = "size";
    static constexpr const char* kModuleName = "module";
    static constexpr const char* kPreviewName = "preview";
    static constexpr const char* kDescriptionName = "description";
    static constexpr const char* kOkName = "1";

    explicit CTextSecretDialog(QWidget* parent = nullptr);

    // What the controls ask for: letters or a QR code.
    using Request = std::variant<TextRequest, QrRequest>;
    Request Chosen() const;
    // The preview's account: the picture's size and font, or why it cannot be drawn.
    QString Description() const;

private:
    void Refresh();

    QPlainTextEdit* m_pText = nullptr;
    QCheckBox* m_pQr = nullptr;
    QComboBox* m_pCorrection = nullptr;
    QFontComboBox* m_pFont = nullptr;
    QCheckBox* m_pBold = nullptr;
    QSpinBox* m_pSize = nullptr;
    QSpinBox* m_pModule = nullptr;
    QLabel* m_pPreview = nullptr;
    QLabel* m_pDescription = nullptr;
    QPushButton* m_pOk = nullptr;
};

} // namespace lumisplit
