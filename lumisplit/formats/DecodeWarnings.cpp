#include "formats/DecodeWarnings.h"

#include <QStringList>
#include <cstdio>

namespace lumisplit {

namespace {

// Decoding runs on one thread at a time, so one record serves.
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

// What the decoders' warnings say when pixels are missing or garbled, as
// opposed to harmless remarks (an odd colour profile, say).
bool SaysDamaged(const QString& message) {
    static const QStringList kSigns = {"Premature end", "Corrupt", "truncated", "incomplete",
                                       "Read Error"};
    for (const QString& sign : kSigns)
        if (message.contains(sign, Qt::CaseInsensitive))
            return true;
    return false;
}

void Catch(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg) {
        g_warnings.append(message.trimmed());
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
    else if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

DecodeWarnings::DecodeWarnings() {
    g_warnings.clear();
    g_previous = qInstallMessageHandler(Catch);
}

DecodeWarnings::~DecodeWarnings() {
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

QString DecodeWarnings::Damage() const {
    for (const QString& warning : g_warnings)
        if (SaysDamaged(warning))
            return warning;
    return {};
}

QString DecodeWarnings::All() const {
    return g_warnings.join("; ");
}

} // namespace lumisplit
