/*
 * Picks the status-bar sentence for a command that wrote nothing, from the command and from
 * whether it was cancelled or failed.
 */
#include "princip/CommandStops.h"

namespace lumisplit {

QString StopLine(const CommandStop& stop) {
    // Any ending other than kCancelled takes the failed wording; fromLatin1 is enough because
    // every sentence is plain ASCII.
    const auto line = [&stop](const char* cancelled, const char* failed) {
        return QString::fromLatin1(stop.ending == Ending::kCancelled ? cancelled : failed);
    };
    switch (stop.command) {
    case Command::kEncrypt:
        return line("Encryption cancelled; nothing was written.",
                    "Encryption failed; nothing was written.");
    case Command::kCombine:
        return line("Combine cancelled; nothing was written.",
                    "Combine failed; nothing was written.");
    case Command::kConvert:
        return line("Conversion cancelled; nothing was written.",
                    "Conversion failed; nothing was written.");
    case Command::kPrint: // cancelled: the words its message box has always used
        return line("Printing was cancelled.", "Printing failed; nothing was printed.");
    case Command::kReadShare:
        return line("Reading the printed share cancelled; nothing was written.",
                    "Reading the printed share failed; nothing was written.");
    case Command::kExport:
        // Export breaks out to the shared return below, which also answers any Command value
        // outside the listed cases.
        break;
    }
    return line("Export cancelled; nothing was written.", "Export failed; nothing was written.");
}

} // namespace lumisplit
