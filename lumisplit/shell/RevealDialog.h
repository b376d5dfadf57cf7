#pragma once
// Encrypt -> Second secret: how the second share is laid on the first to show
// the second secret. Answers the transform as split's --reveal names it
// ("flip-h", "turn-90", "shift:3,-2").

#include "shell/UnitDialog.h"

#include <QString>

class QComboBox;
class QLineEdit;

namespace lumisplit {

class CRevealDialog final : public CUnitDialog {
    Q_OBJECT
public:
    static constexpr int kTransformId = 3101; // the transform's list
    static constexpr int kShiftXId = 3102;    // a shift's pixels to the right
    static constexpr int kShiftYId = 3103;    // and down

    CRevealDialog(CInteraction& interaction, QWidget* parent = nullptr);
    void accept() override;

    QString m_strReveal; // once accepted

private:
    QComboBox* m_pTransform;
    QLineEdit* m_pShiftX;
    QLineEdit* m_pShiftY;
};

} // namespace lumisplit
