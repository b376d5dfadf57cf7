#pragma once
// CUnitDialog: the common ground of the parameter and count dialogs. Controls
// are placed in dialog units (x * average character width / 4, y * line
// height / 8) and whole-number edits are checked when OK is pressed. The
// layouts were drawn for a narrower font than most desktops use: rather than
// shrink the application's font, the whole layout widens until every one-line
// text fits, and the window until its title shows beside the title bar's buttons.

#include "shell/Language.h"

#include <QDialog>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumisplit {

class CInteraction;

class CUnitDialog : public QDialog {
    Q_OBJECT
public:
    // The OK and Cancel buttons' ids, as their object names.
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

protected:
    // widthDu x heightDu is the client size in dialog units; language is that
    // of the dialog's texts, which the Cancel button follows.
    CUnitDialog(CInteraction& interaction, const QString& title, int widthDu, int heightDu,
                QWidget* parent, Language language = Language::kEnglish);

    QLabel* AddStatic(const QString& text, int x, int y, int width, int height);
    // A digits-only edit named by its control id, proposing value.
    QLineEdit* AddEdit(int id, int value, int x, int y, int width, int height);
    // The default button.
    QPushButton* AddOk(int x, int y, int width, int height);
    // Ends the dialog as cancelled; added last, it is last in the tab order.
    QPushButton* AddCancel(int x, int y, int width, int height);
    // Any other control, placed in dialog units.
    void Place(QWidget& control, int x, int y, int width, int height);

    // The edit's number when it is a whole number from low to high; otherwise
    // the refusal is shown, the edit takes the focus and nothing is answered.
    std::optional<int> ReadInt(QLineEdit& edit, int low, int high);

    CInteraction& m_interaction;

private:
    struct Placed {
        QWidget* control;
        QRect units;
        QString mustShow; // a one-line text the control must show whole
    };
    QPushButton* AddButton(const QString& text, int id, QRect units);
    void Add(QWidget& control, QRect units, const QString& mustShow);
    // Places every control again, widened as its texts and the title need.
    void Relayout();

    QSize m_sizeUnits;
    Language m_language;
    std::vector<Placed> m_placed;
};

} // namespace lumisplit
