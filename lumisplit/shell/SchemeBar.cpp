/*
 * Builds the main window's toolbar and holds the scheme selection state. Four icon actions are
 * found later through Button, by their id used as object name. Three combo boxes follow; the
 * scheme and method combos list the vocabulary terms in value order, so an index casts straight to
 * Scheme or Method. Picking a structure runs its parameter dialogs through the seam and either
 * keeps the new state or reverts the selector. Every change emits SelectionChanged, and Request
 * packs the state for the core.
 */
#include "shell/SchemeBar.h"

#include "base/Vocabulary.h"
#include "shell/Interaction.h"
#include "shell/MinQualSetDialog.h"
#include "shell/ParamDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QSignalBlocker>
#include <algorithm>

// The images are compiled into this static library: register them explicitly,
// the linker would otherwise drop their unreferenced initializer.
static void InitToolbarImages() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this wrapper sits at file scope.
    Q_INIT_RESOURCE(lumisplit);
}

namespace lumisplit {

namespace {

QComboBox* AddSelector(QToolBar& bar, int id, int width, int visibleItems,
                       const QStringList& entries) {
    auto* selector = new QComboBox(&bar);
    selector->setObjectName(QString::number(id));
    selector->setProperty("id", id);
    selector->setEditable(false);
    selector->setMaxVisibleItems(visibleItems);
    selector->addItems(entries);
    // The width drawn for the bar, or more where a larger font needs it for
    // the longest entry.
    selector->setFixedWidth(std::max(width, selector->sizeHint().width()));
    // The image selector starts empty, so it gets no current index and shows nothing until entries
    // are added.
    if (!entries.isEmpty())
        selector->setCurrentIndex(0);
    bar.addWidget(selector);
    return selector;
}

// The selector's entries in value order, so an entry's index is its value.
template <class Terms> QStringList Labels(const Terms& terms) {
    QStringList labels;
    for (const auto& term : terms)
        labels << QString::fromUtf8(term.label.data(), static_cast<qsizetype>(term.label.size()));
    return labels;
}

} // namespace

CSchemeBar::CSchemeBar(CInteraction& interaction, QWidget* parent)
    : QToolBar(parent), m_interaction(interaction) {
    InitToolbarImages();
    setObjectName(QStringLiteral("3000"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 15));

    struct ButtonEntry {
        int id;
        const char* icon;
        const char* command; // named in the button's tooltip
    };
    for (const ButtonEntry& entry :
         {ButtonEntry{kOpenButton, ":/lumisplit/open.xpm", "Open SI"},
          ButtonEntry{kSaveButton, ":/lumisplit/save.xpm", "Save current as"},
          ButtonEntry{0, nullptr, nullptr},
          ButtonEntry{kEncryptButton, ":/lumisplit/encrypt.xpm", "Encrypt SI"},
          ButtonEntry{kCombineButton, ":/lumisplit/combine.xpm", "Combine shares"}}) {
        // The entry with a null icon stands for the separator between the file buttons and the
        // scheme buttons.
        if (entry.icon == nullptr) {
            addSeparator();
            continue;
        }
        // The empty text leaves only the icon on the button; the command name appears only as the
        // tooltip.
        QAction* action = addAction(QIcon(QString::fromLatin1(entry.icon)), QString());
        action->setObjectName(QString::number(entry.id));
        action->setData(entry.id);
        action->setToolTip(QString::fromLatin1(entry.command));
    }
    addSeparator();

    // An open list of 120 or 160 pixels shows about six or eight entries.
    m_wndSchemeSelector = AddSelector(*this, kSchemeSelectorId, 200, 6, Labels(kSchemeTerms));
    m_wndMethodSelector = AddSelector(*this, kMethodSelectorId, 270, 8, Labels(kMethodTerms));
    m_wndImageSelector = AddSelector(*this, kImageSelectorId, 240, 8, {});

    connect(m_wndSchemeSelector, &QComboBox::activated, this, &CSchemeBar::OnSchemeSelChange);
    connect(m_wndMethodSelector, &QComboBox::activated, this, &CSchemeBar::OnMethodSelChange);
    connect(m_wndImageSelector, &QComboBox::activated, this, &CSchemeBar::ImageSelChanged);
}

CSchemeBar::~CSchemeBar() = default;

QAction& CSchemeBar::Button(int id) const {
    auto* action = findChild<QAction*>(QString::number(id));
    Q_ASSERT(action != nullptr);
    return *action;
}

void CSchemeBar::Revert() {
    // The blocker keeps this programmatic change from reaching index-change listeners. The
    // activated connections fire only on user choices anyway.
    const QSignalBlocker quiet(m_wndSchemeSelector);
    m_wndSchemeSelector->setCurrentIndex(m_nScheme);
}

// activated fires even when the user picks the current entry again, so reselecting a structure
// reopens its dialogs.
void CSchemeBar::OnSchemeSelChange() {
    const auto scheme = static_cast<Scheme>(m_wndSchemeSelector->currentIndex());
    if (AskParameters(scheme))
        m_nScheme = scheme;
    else
        Revert();
    emit SelectionChanged(); // a cancelled general structure keeps its new n
}

void CSchemeBar::SetThreshold(int n, int k) {
    m_nParticipants = n;
    m_nThreshold = k;
    m_nScheme = kSchemeKN;
    // setCurrentIndex does not emit activated, so no parameter dialog runs here; the state above
    // is set directly.
    m_wndSchemeSelector->setCurrentIndex(m_nScheme);
    emit SelectionChanged();
}

bool CSchemeBar::AskParameters(Scheme scheme) {
    // The dialogs are parented to the bar's top-level window.
    QWidget* owner = window();
    switch (scheme) {
    case kScheme22:
        m_nParticipants = 2;
        return true;
    case kScheme2N: {
        C2xNDialog dialog(m_interaction, m_nParticipants, owner);
        if (!m_interaction.RunDialog(dialog))
            return false;
        // The (2,n) dialog asks only for n; the threshold is fixed at 2.
        m_nParticipants = dialog.m_nN;
        m_nThreshold = 2;
        return true;
    }
    case kSchemeNN: {
        CNxNDialog dialog(m_interaction, m_nParticipants, owner);
        if (!m_interaction.RunDialog(dialog))
            return false;
        m_nParticipants = dialog.m_nN;
        m_nThreshold = dialog.m_nN;
        return true;
    }
    case kSchemeKN: {
        // The dialog starts from the current k and n, and its OK has already checked that k does
        // not exceed n.
        CKxNDialog dialog(m_interaction, m_nThreshold, m_nParticipants, owner);
        if (!m_interaction.RunDialog(dialog))
            return false;
        m_nParticipants = dialog.m_nN;
        m_nThreshold = dialog.m_nK;
        return true;
    }
    case kSchemeGeneral: {
        CGenDialog count(m_interaction, m_nParticipants, owner);
        if (!m_interaction.RunDialog(count))
            return false;
        // n is taken at once: a cancelled list keeps it.
        m_nParticipants = count.m_nN;
        CMinQualSetDialog sets(m_interaction, m_nParticipants, owner);
        if (!m_interaction.RunDialog(sets))
            return false;
        // Only a completed list replaces the qualified sets. For example, choosing the general
        // structure with n = 3 and then cancelling the list leaves n at 3 and keeps the old scheme
        // and sets.
        m_pQualifiedSets = sets.m_pChosenSets;
        return true;
    }
    default:
        // An index outside the known schemes is refused, so the selector reverts.
        return false;
    }
}

SchemeRequest CSchemeBar::Request() const {
    return {.scheme = m_nScheme,
            .n = m_nParticipants,
            .k = m_nThreshold,
            .qualifiedSets = m_pQualifiedSets.value_or(CMatrix()),
            .method = m_nMethod};
}

void CSchemeBar::OnMethodSelChange() {
    // The index is cast directly, relying on the method selector listing kMethodTerms in value
    // order.
    m_nMethod = static_cast<Method>(m_wndMethodSelector->currentIndex());
    emit SelectionChanged();
}

} // namespace lumisplit
