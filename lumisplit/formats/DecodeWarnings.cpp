#include "formats/DecodeWarnings.h"

#include <QStringList>
#include <cstdio>
#include <unistd.h>

namespace lumisplit {

namespace {

// Decoding runs on one thread at a time, so one record serves.
QStringList g_messages;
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

void Catch(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_messages.append(message.trimmed());
}

// The fuzzing build leaves stderr alone: a sanitizer's report of a fault
// inside a decoder must reach the terminal.
#ifdef LUMISPLIT_FUZZ_BUILD
constexpr bool kCatchStderr = false;
#else
constexpr bool kCatchStderr = true;
#endif

// What went to the scratch file, at most its first few KiB: enough for a
// reason, never a flood.
QStringList ScratchLines(int scratch) {
    if (scratch < 0)
        return {};
    char text[4096];
    const ssize_t got = pread(scratch, text, sizeof text, 0);
    if (got <= 0)
        return {};
    QStringList lines;
    for (QString line : QString::fromLocal8Bit(text, got).split('\n', Qt::SkipEmptyParts)) {
        // Qt's TIFF plugin hands libtiff the name "foo", which it repeats.
        line = line.trimmed().replace(": foo: ", ": ");
        if (line.startsWith("foo: "))
            line.remove(0, 5);
        lines.append(line);
    }
    return lines;
}

} // namespace

DecodeWarnings::DecodeWarnings() {
    g_messages.clear();
    g_previous = qInstallMessageHandler(Catch);
    if (!kCatchStderr)
        return;
    std::fflush(stderr);
    std::FILE* scratch = std::tmpfile();
    if (!scratch)
        return;
    m_scratch = dup(fileno(scratch));
    std::fclose(scratch);
    m_savedStderr = m_scratch < 0 ? -1 : dup(STDERR_FILENO);
    if (m_savedStderr < 0 || dup2(m_scratch, STDERR_FILENO) < 0) {
        if (m_savedStderr >= 0)
            close(m_savedStderr);
        if (m_scratch >= 0)
            close(m_scratch);
        m_savedStderr = m_scratch = -1;
    }
}

DecodeWarnings::~DecodeWarnings() {
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    if (m_savedStderr >= 0) {
        std::fflush(stderr);
        dup2(m_savedStderr, STDERR_FILENO);
        close(m_savedStderr);
    }
    if (m_scratch >= 0)
        close(m_scratch);
}

QString DecodeWarnings::Damage() const {
    for (const QString& message : g_messages + ScratchLines(m_scratch))
        if (SaysDamaged(message))
            return message;
    return {};
}

QString DecodeWarnings::All() const {
    std::fflush(stderr);
    return (g_messages + ScratchLines(m_scratch)).join("; ");
}

} // namespace lumisplit
