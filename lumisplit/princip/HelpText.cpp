#include "princip/HelpText.h"

#include <QDir>
#include <QFileInfo>

namespace lumisplit {

namespace {

// Relative to the program's folder: bin/ -> share/doc/lumisplit/.
const char* const kReadmeFromProgram = "../share/doc/lumisplit/README.md";

QString ReadmeCandidate(const QString& programFolder) {
    return QDir::cleanPath(QDir(programFolder).filePath(QString::fromLatin1(kReadmeFromProgram)));
}

} // namespace

std::optional<QString> FindReadme(const QString& programFolder) {
    const QString candidate = ReadmeCandidate(programFolder);
    if (!QFileInfo(candidate).isFile())
        return std::nullopt;
    return candidate;
}

QString HelpText(const QString& programFolder) {
    const QString intro = QStringLiteral("No help file was made for Lumisplit.\n\n");
    const QString manuals =
        QStringLiteral("\n\nThe manual pages lumisplit(1), oculet(1) and lumisplit-cli(1)\n"
                       "describe the programs too.");
    if (const std::optional<QString> readme = FindReadme(programFolder))
        return intro +
               QStringLiteral("The README installed with it explains how to open a secret "
                              "image,\nchoose a scheme and a method, encrypt the image into "
                              "shares\nand combine shares again:\n\n") +
               *readme + manuals;
    return intro + QStringLiteral("Its README was not found: it should be at\n\n") +
           ReadmeCandidate(programFolder) +
           QStringLiteral("\n\nbut this copy of Lumisplit was installed without it.") + manuals;
}

} // namespace lumisplit
