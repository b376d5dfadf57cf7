/*
 * Builds the English or Spanish texts shown around an encryption: questions on low contrast, disk
 * size and key reuse, the readable size figures they use, and the Spanish lines after a success
 * that say where the shares went and which older capaN.bmp files remain.
 */
#include "princip/EncryptWarnings.h"

#include "base/Limits.h"
#include "base/Vocabulary.h"
#include "jobs/KeyUse.h"
#include "princip/SchemeStatus.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace lumisplit {

QString ContrastWarning(const jobs::SplitQuestion& question, Language language) {
    const std::uint64_t m = question.m;
    // Rounds m over the darker subpixels to the nearest whole, half up: m = 9 with 2 darker
    // subpixels gives (9 + 1) / 2 = 5, read as 1 in 5.
    const std::uint64_t oneIn = (m + question.contrastSubpixels / 2) / question.contrastSubpixels;
    // Methods that keep the secret's size take one column per pixel: m then
    // only counts the columns, as in the status bar.
    const QString figure =
        EnlargesShares(question.method, m, question.shares)
            ? InLanguage(language, "pixel expansion m = %1", "expansión de píxel m = %1").arg(m)
            : InLanguage(language, "basis matrices of %1 columns", "matrices base de %1 columnas")
                  .arg(m);
    return InLanguage(language,
                      "The stacked shares will hardly show the secret: over its black, a "
                      "qualified group sees only 1 in %1 subpixels darker than over its "
                      "white (%2).\n\nEncrypt all the same?",
                      "Las capas combinadas apenas dejarán ver el secreto: sobre su negro, un "
                      "grupo cualificado solo ve 1 de cada %1 subpíxeles más oscuro que sobre su "
                      "blanco (%2).\n\n¿Encriptar de todos modos?")
        .arg(oneIn)
        .arg(figure);
}

QString SizeWarning(int shares, std::uint64_t totalBytes, Language language) {
    // A share count of 0 divides by 1, so the each-share figure is then the whole total.
    return InLanguage(language,
                      "The %1 shares will take %2 on disk (%3 each).\n\nEncrypt all the same?",
                      "Las %1 capas ocuparán %2 en disco (%3 cada una).\n\n¿Encriptar de todos "
                      "modos?")
        .arg(shares)
        .arg(SizeText(totalBytes, language))
        .arg(SizeText(totalBytes / static_cast<std::uint64_t>(std::max(shares, 1)), language));
}

QString KeyReuseWarning(std::uint64_t uses, Language language) {
    const QString warning =
        language == Language::kSpanish
            ? QStringLiteral("Las hojas hechas con la misma clave muestran, superpuestas sin la "
                             "clave, dónde difieren sus secretos. Use una clave solo para mensajes "
                             "que puedan verse juntos.")
            : QString::fromUtf8(jobs::kKeyReuseWarning);
    // The use count is shown as given; the wording treats it as including this split.
    return InLanguage(language, "%1\n\nThis will be use %2 of this key.\n\nEncrypt all the same?",
                      "%1\n\nSerá el uso %2 de esta clave.\n\n¿Encriptar de todos modos?")
        .arg(warning)
        .arg(uses);
}

QString SizeText(std::uint64_t bytes, Language language) {
    constexpr double kKilo = 1000.0;
    const char* const units[] = {"bytes", "kB", "MB", "GB", "TB"};
    auto value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // Divides by 1000 a step until below 1000 or at TB: 1,800,000,000 bytes becomes 1.8 GB, while
    // 5,000,000,000,000,000 bytes stays 5000 TB.
    while (value >= kKilo && unit + 1 < std::size(units)) {
        value /= kKilo;
        ++unit;
    }
    // Plain bytes and values of 100 or more get no decimal: 120,000 bytes gives "120 kB" and
    // 196,200,000 gives "196 MB".
    const int decimals = unit == 0 || value >= 100 ? 0 : 1;
    // Spanish writes a decimal comma; English keeps the point whatever the system's locale.
    const QString number = language == Language::kSpanish
                               ? QLocale(QLocale::Spanish).toString(value, 'f', decimals)
                               : QString::number(value, 'f', decimals);
    return QStringLiteral("%1 %2").arg(number, QLatin1String(units[unit]));
}

QString WrittenLine(int shares, const QString& folder) {
    // The folder is shown with the platform's own separators.
    return QStringLiteral("Se han escrito %1 capas en %2")
        .arg(shares)
        .arg(QDir::toNativeSeparators(folder));
}

std::optional<QString> LeftOverLine(int shares, const QString& folder) {
    QStringList older;
    // Looks for capa files numbered above the new set up to the participant limit; with shares = 3
    // the first name checked is capa4.bmp.
    for (int i = shares; i < kMaxParticipants; ++i) {
        const QString name = QStringLiteral("capa%1.bmp").arg(i + 1);
        if (QFileInfo::exists(QDir(folder).filePath(name)))
            older << name;
    }
    if (older.isEmpty())
        return std::nullopt;
    return QStringLiteral("En la carpeta quedan %1 de un juego anterior; no forman parte de este.")
        .arg(older.join(QStringLiteral(", ")));
}

} // namespace lumisplit
