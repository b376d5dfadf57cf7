/*
 * Builds fixed-size dialogs whose controls are placed in dialog units, which are turned into
 * pixels from the font. Each control is recorded with its rectangle in units and, optionally, a
 * text that must show whole. Every addition calls Relayout, which recomputes the geometry of all
 * recorded controls and the window size. Relayout widens the whole layout by one common factor,
 * the largest that any must-show text needs, and widens the window further if the title needs it,
 * centring the layout in it. ReadInt checks a number typed into an edit and reports problems in
 * the dialog's language.
 */
#include "shell/UnitDialog.h"

#include "shell/DialogUnits.h"
#include "shell/Interaction.h"
#include "shell/TitleBar.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <cmath>

namespace lumisplit {

CUnitDialog::CUnitDialog(CInteraction& interaction, const QString& title, int widthDu, int heightDu,
                         QWidget* parent, Language language)
    : QDialog(parent), m_interaction(interaction), m_sizeUnits(widthDu, heightDu),
      m_language(language) {
    // The title must be set before Relayout, because Relayout sizes the window to fit it.
    setWindowTitle(title);
    Relayout();
}

// Multi-line texts are given an empty must-show text, so Relayout does not widen the layout for
// them.
QLabel* CUnitDialog::AddStatic(const QString& text, int x, int y, int width, int height) {
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // One-line texts must show whole; longer ones wrap.
    Add(*label, QRect(x, y, width, height), text.contains(u'\n') ? QString() : text);
    return label;
}

QLineEdit* CUnitDialog::AddEdit(int id, int value, int x, int y, int width, int height) {
    auto* edit = new QLineEdit(QString::number(value), this);
    edit->setObjectName(QString::number(id));
    // Only digits can be typed, so negative values cannot be entered. An empty text still passes
    // the validator and is rejected later by ReadInt.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    Add(*edit, QRect(x, y, width, height), {});
    edit->selectAll(); // typing replaces the proposed value
    return edit;
}

QPushButton* CUnitDialog::AddOk(int x, int y, int width, int height) {
    // As the default button, OK is what Enter triggers.
    QPushButton* button = AddButton(QStringLiteral("OK"), kOkId, QRect(x, y, width, height));
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    return button;
}

QPushButton* CUnitDialog::AddCancel(int x, int y, int width, int height) {
    QPushButton* button = AddButton(InLanguage(m_language, "Cancel", "Cancelar"), kCancelId,
                                    QRect(x, y, width, height));
    button->setAutoDefault(false); // Enter keeps meaning OK whatever has the focus
    connect(button, &QPushButton::clicked, this, &QDialog::reject);
    return button;
}

void CUnitDialog::Place(QWidget& control, int x, int y, int width, int height) {
    Add(control, QRect(x, y, width, height), {});
}

QPushButton* CUnitDialog::AddButton(const QString& text, int id, QRect units) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    // A button's text needs room for its frame too: one character each side.
    Add(*button, units, QStringLiteral(" %1 ").arg(text));
    return button;
}

void CUnitDialog::Add(QWidget& control, QRect units, const QString& mustShow) {
    m_placed.push_back({&control, units, mustShow});
    Relayout();
}

// The widening factor never falls below 1, so the layout never shrinks. For example, if a button's
// text needs 110 px but its rectangle gives 100 px, widen becomes 1.1, and every control and the
// client width grow by 10 %.
void CUnitDialog::Relayout() {
    // How much wider than drawn the layout must be for its texts.
    double widen = 1.0;
    for (const Placed& placed : m_placed) {
        if (placed.mustShow.isEmpty())
            continue;
        const int room =
            DialogUnitsRect(placed.control->font(), 0, 0, placed.units.width(), 0).width();
        // The text's fractions of a pixel count, and a pixel more: each edge
        // of a widened control is rounded on its own.
        const double needed =
            QFontMetricsF(placed.control->font()).horizontalAdvance(placed.mustShow) + 1;
        // A control with zero width in units gives no room, and is skipped so that it cannot
        // divide by zero.
        if (room > 0)
            widen = std::max(widen, needed / room);
    }
    const auto wide = [widen](int pixels) { return static_cast<int>(std::ceil(pixels * widen)); };
    const QRect client = DialogUnitsRect(font(), 0, 0, m_sizeUnits.width(), m_sizeUnits.height());
    const int width = std::max(wide(client.width()), TitleBarWidth(windowTitle()));
    // For example, a client width of 200 px widened to 220 px, with a title that needs 300 px,
    // gives a 300 px window and left = 40.
    const int left = (width - wide(client.width())) / 2; // the layout centred in a wider window
    for (const Placed& placed : m_placed) {
        const QRect at = DialogUnitsRect(font(), placed.units.x(), placed.units.y(),
                                         placed.units.width(), placed.units.height());
        // Both edges widened alike: controls that did not overlap still do not.
        const int x = left + wide(at.x());
        // Widening each edge separately keeps the widths consistent. For example, x = 10 and width
        // 20 with widen 1.05 give edges ceil(10.5) = 11 and ceil(31.5) = 32, so the width becomes
        // 21. Heights are not widened.
        placed.control->setGeometry(x, at.y(), left + wide(at.x() + at.width()) - x, at.height());
    }
    // The height stays the client height in units. Only the width grows with the texts and the
    // title.
    setFixedSize(width, client.height());
}

std::optional<int> CUnitDialog::ReadInt(QLineEdit& edit, int low, int high) {
    bool isNumber = false;
    // Empty text, non-digits, and values that overflow an int all leave isNumber false.
    const int value = edit.text().trimmed().toInt(&isNumber);
    if (!isNumber) {
        m_interaction.ShowMessage(
            this, InLanguage(m_language, "Please enter an integer.", "Escriba un número entero."));
    } else if (value < low || value > high) {
        m_interaction.ShowMessage(this, InLanguage(m_language,
                                                   "Please enter an integer between %1 and %2.",
                                                   "Escriba un número entero entre %1 y %2.")
                                            .arg(low)
                                            .arg(high));
    } else {
        return value;
    }
    // After a rejection, the focus and the selection return to the edit, so the user's next typing
    // replaces the bad value.
    edit.setFocus();
    edit.selectAll();
    return std::nullopt;
}

} // namespace lumisplit
