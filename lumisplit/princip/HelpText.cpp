/*
 * Lists the places the README may be, returns the first that exists, and names all of them when
 * none does.
 */
#include "princip/HelpText.h"

#include <QDir>
#include <QFileInfo>

namespace lumisplit {

namespace {

// Relative to the program's folder: bin/ -> share/doc/lumisplit/.
const char* const kReadmeFromProgram = "../share/doc/lumisplit/README.md";

} // namespace

QStringList ReadmeCandidates(const QString& programFolder) {
    // cleanPath folds the bin/.. step: a program in /usr/bin gives
    // /usr/share/doc/lumisplit/README.md.
    return {QDir::cleanPath(QDir(programFolder).filePath(QString::fromLatin1(kReadmeFromProgram))),
            QStringLiteral(LUMISPLIT_SOURCE_README)};
}

std::optional<QString> FindReadme(const QString& programFolder) {
    // isFile skips a folder of that name, and the installed copy is preferred over the source
    // tree's.
    for (const QString& candidate : ReadmeCandidates(programFolder))
        if (QFileInfo(candidate).isFile())
            return candidate;
    return std::nullopt;
}

QString MissingReadmeText(const QString& programFolder) {
    return QStringLiteral("The help for Lumisplit is its README, which was not found. It was "
                          "looked for at\n\n") +
           ReadmeCandidates(programFolder).join(QStringLiteral("\n")) +
           QStringLiteral("\n\nThe manual pages lumisplit(1), oculet(1) and lumisplit-cli(1)\n"
                          "describe the programs too.");
}

} // namespace lumisplit
