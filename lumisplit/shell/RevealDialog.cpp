/*
 * Offers five fixed transforms and a pixel shift for laying share 2 on share 1. On OK the choice
 * is stored as a token in m_strReveal. The combo's index selects the matching entry of kEntries,
 * so the list order and the token order stay together. The two shift edits are enabled only while
 * the shift entry is current.
 */
#include "shell/RevealDialog.h"

#include "shell/Interaction.h"

#include <QComboBox>
#include <QLineEdit>

namespace lumisplit {

namespace {

// The list's entries: what it shows, the token it answers.
struct RevealEntry {
    const char* label;
    const char* token;
};
constexpr RevealEntry kEntries[] = {
    {"Flip horizontally", "flip-h"},     {"Flip vertically", "flip-v"},
    {"Turn 90° clockwise", "turn-90"},   {"Turn 180°", "turn-180"},
    {"Turn 270° clockwise", "turn-270"}, {"Shift by DX, DY pixels", "shift"},
};
// Index of the shift entry in kEntries; it must follow that entry if the table changes.
constexpr int kShiftEntry = 5;

QLineEdit* ShiftEdit(int id, QWidget* parent) {
    auto* edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(QString::number(id));
    return edit;
}

} // namespace

CRevealDialog::CRevealDialog(CInteraction& interaction, QWidget* parent)
    : CUnitDialog(interaction, QStringLiteral("Second secret"), 220, 80, parent) {
    setObjectName(QStringLiteral("REVEAL"));
    AddStatic(QStringLiteral("Share 2, laid on share 1:"), 10, 10, 100, 8);
    m_pTransform = new QComboBox(this);
    m_pTransform->setObjectName(QString::number(kTransformId));
    for (const RevealEntry& entry : kEntries)
        m_pTransform->addItem(QString::fromUtf8(entry.label));
    Place(*m_pTransform, 110, 8, 100, 14);
    AddStatic(QStringLiteral("DX, DY (right, down):"), 10, 32, 100, 8);
    m_pShiftX = ShiftEdit(kShiftXId, this);
    Place(*m_pShiftX, 110, 30, 40, 12);
    m_pShiftY = ShiftEdit(kShiftYId, this);
    Place(*m_pShiftY, 160, 30, 40, 12);
    const auto shiftShown = [this](int entry) {
        m_pShiftX->setEnabled(entry == kShiftEntry);
        m_pShiftY->setEnabled(entry == kShiftEntry);
    };
    connect(m_pTransform, &QComboBox::currentIndexChanged, this, shiftShown);
    // The connection fires only on later index changes, so the starting state for entry 0 is set
    // by hand.
    shiftShown(0);
    AddOk(47, 58, 60, 15);
    AddCancel(113, 58, 60, 15);
}

void CRevealDialog::accept() {
    const int entry = m_pTransform->currentIndex();
    if (entry != kShiftEntry) {
        m_strReveal = QString::fromUtf8(kEntries[entry].token);
        CUnitDialog::accept();
        return;
    }
    bool xRead = false, yRead = false;
    // With trimmed and toInt, " 3 " and "-2" give "shift:3,-2". An empty edit or "1.5" fails to
    // read.
    const int dx = m_pShiftX->text().trimmed().toInt(&xRead);
    const int dy = m_pShiftY->text().trimmed().toInt(&yRead);
    if (!xRead || !yRead) {
        m_interaction.ShowMessage(this, QStringLiteral("The shift takes whole numbers of pixels."));
        (xRead ? m_pShiftY : m_pShiftX)->setFocus();
        return;
    }
    m_strReveal = QStringLiteral("shift:%1,%2").arg(dx).arg(dy);
    CUnitDialog::accept();
}

} // namespace lumisplit
