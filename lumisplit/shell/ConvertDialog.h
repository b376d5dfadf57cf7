#pragma once
// CConvertDialog: how a picture that is not black and white becomes so, with a
// live preview: the method, the threshold, Otsu's level, inversion and width.
// It speaks the language of the window it is opened for.

#include "halftone/Halftone.h"
#include "shell/Language.h"

#include <QDialog>
#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace lumisplit {

class CConvertDialog : public QDialog {
    Q_OBJECT
public:
    // Object names of the controls, for scripts and tests.
    static constexpr const char* kMethodName = "method";
    static constexpr const char* kThresholdName = "threshold";
    static constexpr const char* kInvertName = "invert";
    static constexpr const char* kWidthName = "width";
    static constexpr const char* kPreviewName = "preview";
    static constexpr const char* kOkName = "1";

    // picture: the grey levels of `fileName`; saveName: where the result goes.
    CConvertDialog(const GreyImage& picture, const QString& fileName, const QString& saveName,
                   QWidget* parent = nullptr, Language language = Language::kEnglish);

    // The options as the controls stand.
    BwOptions Options() const;
    // The last preview's account of what was done ("blue-noise dithering").
    QString Description() const;

private:
    void Refresh();

    const GreyImage& m_picture;
    Language m_language;
    std::optional<GreyImage> m_resized; // the picture at the width last previewed
    QComboBox* m_pMethod = nullptr;
    QSlider* m_pThreshold = nullptr;
    QLabel* m_pThresholdValue = nullptr;
    QCheckBox* m_pInvert = nullptr;
    QSpinBox* m_pWidth = nullptr;
    QLabel* m_pPreview = nullptr;
    QLabel* m_pDescription = nullptr;
};

} // namespace lumisplit
