/*
 * Builds the sentences the main window's status bar shows for a scheme request. SchemeLine joins
 * the structure text and the method's label, and PlannedSizeLine asks the share geometry for the
 * size of one share of a picture. WrittenFiguresLine reports the figures of a set once it is
 * written. EnlargesShares decides whether m is called a pixel expansion. It does this by asking
 * the geometry what a one-pixel picture becomes. The functions keep no state between calls.
 */
#include "princip/SchemeStatus.h"

#include "base/Vocabulary.h"
#include "basis/Construction.h"
#include "basis/PatternCounts.h"
#include "print/PageLayout.h"
#include "shares/ShareGeometry.h"

namespace lumisplit {

namespace {

// A general access structure is named only by its share count. Every other scheme takes the label
// print::SchemeLabel builds from scheme, n and k, followed by "-threshold".
QString StructureText(const SchemeRequest& request) {
    if (request.scheme == kSchemeGeneral)
        return QStringLiteral("general access structure, %1 shares").arg(request.n);
    return QString::fromStdString(print::SchemeLabel(request.scheme, request.n, request.k)) +
           QStringLiteral("-threshold");
}

// The selector's label in a sentence: "random basis column", "extended VCS:
// preserve size" (the dots only say that covers will be asked for).
QString MethodText(Method method) {
    // TermOf gives a string_view that need not end in a null, so its data and size are passed
    // together.
    const std::string_view term = TermOf(method).label;
    QString text = QString::fromUtf8(term.data(), static_cast<qsizetype>(term.size()));
    // The trailing dots are cut, so "extended VCS: preserve size..." loses its last three
    // characters.
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    // Only the first letter is lowered, and only when the second is lower case. "Random basis
    // column" becomes "random basis column", while a label opening with a run of capitals keeps
    // its first one.
    if (text.size() > 1 && text.at(1).isLower())
        text[0] = text.at(0).toLower();
    return text;
}

} // namespace

// A one-pixel picture gives larger shares only under a method that enlarges them.
bool EnlargesShares(Method method, std::uint64_t m, int n) {
    // A 1 x 1 secret gives a share of width 1 unless each pixel becomes several subpixels. Any
    // width above 1 therefore means the method enlarges the shares.
    return ShareDimensions(method, m, n, 1, 1).width > 1;
}

QString SchemeLine(const SchemeRequest& request) {
    QString line = QStringLiteral("Scheme: ") + StructureText(request) + QStringLiteral(", ") +
                   MethodText(request.method);
    if (request.construction == Construction::kOptimal)
        line += QStringLiteral(", optimal contrast");
    return line;
}

std::optional<QString> PlannedSizeLine(const SchemeRequest& request, QSize picture) {
    // The optimal construction's column count is known only after its matrices are built, so no
    // size is computed here.
    if (request.construction == Construction::kOptimal)
        return QStringLiteral("Shares' size known once the optimal matrices are built");
    const std::optional<std::uint64_t> m = PairColumnCount(request);
    // A request the core refuses has no column count; the caller then clears the message rather
    // than showing a size.
    if (!m)
        return std::nullopt;
    const ShareSize size =
        ShareDimensions(request.method, *m, request.n, static_cast<std::uint64_t>(picture.width()),
                        static_cast<std::uint64_t>(picture.height()));
    return QStringLiteral("Shares of this picture: %1 x %2 pixels each")
        .arg(size.width)
        .arg(size.height);
}

QString WrittenFiguresLine(const SchemeRequest& request, std::uint64_t m, Fraction contrast,
                           QSize share) {
    const std::string_view token = ConstructionToken(request.construction);
    // With m = 216 an enlarging method reads "Pixel expansion m = 216". A method taking one column
    // per pixel reads "Basis matrices of 216 columns".
    const QString figures = EnlargesShares(request.method, m, request.n)
                                ? QStringLiteral("Pixel expansion m = %1").arg(m)
                                : QStringLiteral("Basis matrices of %1 columns").arg(m);
    // The two-string arg fills %1 with the contrast fraction and %2 with the construction token in
    // one pass. The next two args then fill %3 and %4 with the share's width and height.
    return figures + QStringLiteral(", contrast %1 (%2); shares %3 x %4 pixels")
                         .arg(QString::fromStdString(FractionText(contrast)),
                              QString::fromUtf8(token.data(), static_cast<qsizetype>(token.size())))
                         .arg(share.width())
                         .arg(share.height());
}

} // namespace lumisplit
