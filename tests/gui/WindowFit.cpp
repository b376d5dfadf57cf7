#include "WindowFit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace lumisplit::test {

namespace {

// Taller than any window: the room a word-wrapped text may take downwards.
constexpr int kUnbounded = 100000;

// Qt's own inner controls (a spin box's edit) are named after their owner.
QString NameOf(const QWidget& control) {
    const QWidget* named = &control;
    while (named->parentWidget() != nullptr &&
           (named->objectName().isEmpty() || named->objectName().startsWith("qt_")))
        named = named->parentWidget();
    return named->objectName().isEmpty() ? QString(control.metaObject()->className())
                                         : named->objectName();
}

// The part of the control that shows, in its own coordinates: what lies
// outside a parent is cut off with it.
QRect ShownPart(const QWidget& control, const QWidget& window) {
    const QPoint origin = control.mapTo(&window, QPoint(0, 0));
    QRect shown(origin, control.size());
    for (const QWidget* w = control.parentWidget(); w != nullptr && w != &window;
         w = w->parentWidget())
        shown &= QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
    shown &= window.rect();
    return shown.translated(-origin);
}

bool Fits(QSize needed, const QRect& room) {
    return needed.width() <= room.width() && needed.height() <= room.height();
}

QSize RichTextSize(const QLabel& label, int width) {
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    document.setHtml(label.text());
    if (label.wordWrap())
        document.setTextWidth(width);
    return {static_cast<int>(std::ceil(document.idealWidth())),
            static_cast<int>(std::ceil(document.size().height()))};
}

// The text's lines as drawn: each as high as the font (the bounding
// rectangle rounds every line up a pixel), no leading below the last.
QSize LinesSize(const QFontMetrics& metrics, int flags, const QString& text, int width) {
    const QSize bounds = metrics.boundingRect(QRect(0, 0, width, kUnbounded), flags, text).size();
    const int lines = std::max(1, bounds.height() / metrics.lineSpacing());
    return {bounds.width(), lines * metrics.lineSpacing() - std::max(0, metrics.leading())};
}

bool LabelFits(const QLabel& label, const QRect& shown) {
    if (!label.pixmap().isNull())
        return true;
    const int margin = label.margin();
    const QRect room =
        label.contentsRect().adjusted(margin, margin, -margin, -margin).intersected(shown);
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    if (rich)
        return Fits(RichTextSize(label, room.width()), room);
    int flags = Qt::TextExpandTabs | (label.buddy() != nullptr ? Qt::TextShowMnemonic : 0);
    // A word longer than the line sticks out to the right.
    if (label.wordWrap())
        flags |= Qt::TextWordWrap;
    return Fits(LinesSize(label.fontMetrics(), flags, label.text(), room.width()), room);
}

// The frame and the margins a push button's style draws around its text.
bool PushButtonFits(const QPushButton& button, const QRect& shown) {
    const QStyle& style = *button.style();
    QStyleOptionButton option;
    option.initFrom(&button);
    int around = style.pixelMetric(QStyle::PM_ButtonMargin, &option, &button) +
                 2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
    if (button.autoDefault() || button.isDefault())
        around += 2 * style.pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, &button);
    QSize needed = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    if (!button.icon().isNull())
        needed.rwidth() += button.iconSize().width() + 4;
    return Fits(needed, shown.adjusted(around / 2, 0, -(around - around / 2), 0));
}

// Check and radio boxes: the text beside the indicator.
bool IndicatorButtonFits(const QAbstractButton& button, QStyle::SubElement contents,
                         const QRect& shown) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect room =
        button.style()->subElementRect(contents, &option, &button).intersected(shown);
    return Fits(button.fontMetrics().size(Qt::TextShowMnemonic, button.text()), room);
}

// The title is drawn where the style puts it, which it sizes for the text.
bool GroupBoxTitleFits(const QGroupBox& box, const QRect& shown) {
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box.isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    option.features = box.isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    const QRect label =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    return shown.contains(label);
}

// A combo box that cannot be typed in draws its item in the edit field,
// a pixel in from either side.
bool ComboBoxFits(const QComboBox& combo, const QRect& shown) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.currentText = combo.currentText();
    option.frame = combo.hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field =
        combo.style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo)
            .adjusted(1, 0, -1, 0)
            .intersected(shown);
    QSize needed = combo.fontMetrics().size(0, combo.currentText());
    if (!combo.itemIcon(combo.currentIndex()).isNull())
        needed.rwidth() += combo.iconSize().width() + 4;
    return Fits(needed, field);
}

// A line edit scrolls a long text rather than cut it; what is proposed must
// still show whole, and so must the hint of an empty one.
bool LineEditFits(const QLineEdit& edit, const QRect& shown) {
    constexpr int kHorizontalMargin = 2; // Qt's own, beside the frame
    const QStyle& style = *edit.style();
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth =
        edit.hasFrame() ? style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QRect room = style.subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                           .marginsRemoved(edit.textMargins())
                           .adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0)
                           .intersected(shown);
    const QString text = edit.text().isEmpty() ? edit.placeholderText() : edit.displayText();
    return Fits(QSize(edit.fontMetrics().horizontalAdvance(text), edit.fontMetrics().height()),
                room);
}

// Whether the control's text shows whole, or nothing when it has none this
// checker measures; its text.
std::optional<std::pair<bool, QString>> Measured(const QWidget& control, const QRect& shown) {
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return std::pair{label->text().isEmpty() || LabelFits(*label, shown), label->text()};
    if (const auto* button = qobject_cast<const QPushButton*>(&control))
        return std::pair{button->text().isEmpty() || PushButtonFits(*button, shown),
                         button->text()};
    if (const auto* box = qobject_cast<const QCheckBox*>(&control))
        return std::pair{IndicatorButtonFits(*box, QStyle::SE_CheckBoxContents, shown),
                         box->text()};
    if (const auto* radio = qobject_cast<const QRadioButton*>(&control))
        return std::pair{IndicatorButtonFits(*radio, QStyle::SE_RadioButtonContents, shown),
                         radio->text()};
    if (const auto* group = qobject_cast<const QGroupBox*>(&control))
        return std::pair{group->title().isEmpty() || GroupBoxTitleFits(*group, shown),
                         group->title()};
    if (const auto* combo = qobject_cast<const QComboBox*>(&control); combo && !combo->isEditable())
        return std::pair{ComboBoxFits(*combo, shown), combo->currentText()};
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        return std::pair{LineEditFits(*edit, shown),
                         edit->text().isEmpty() ? edit->placeholderText() : edit->text()};
    return std::nullopt;
}

} // namespace

QStringList CutTexts(const QWidget& window) {
    QStringList cut;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window))
            continue;
        const auto measured = Measured(*control, ShownPart(*control, window));
        if (measured && !measured->first)
            cut << NameOf(*control) + ": " + measured->second;
    }
    return cut;
}

QStringList OutsideScreen(const QWidget& window, QRect screen) {
    // A window manager's title bar and borders, wider than those the
    // offscreen platform reports.
    constexpr int kTitleBar = 30;
    constexpr int kBorder = 4;
    const QSize frame(2 * kBorder, kTitleBar + kBorder);
    QStringList outside;
    const QSize framed = window.size() + frame;
    if (framed.width() > screen.width() || framed.height() > screen.height())
        outside
            << QStringLiteral("%1 x %2 px with its frame").arg(framed.width()).arg(framed.height());
    const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint()) + frame;
    if (least.width() > screen.width() || least.height() > screen.height())
        outside << QStringLiteral("at least %1 x %2 px with its frame")
                       .arg(least.width())
                       .arg(least.height());
    if (!screen.contains(window.frameGeometry()))
        outside << QStringLiteral("placed at %1, %2").arg(window.x()).arg(window.y());
    return outside;
}

bool TitleShowsWhole(const QWidget& window) {
    // About an icon and three buttons.
    constexpr int kTitleBarButtons = 120;
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + kTitleBarButtons <=
           window.width();
}

} // namespace lumisplit::test
