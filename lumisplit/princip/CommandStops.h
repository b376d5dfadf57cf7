#pragma once
// What the main window's status bar says of a command that wrote nothing:
// cancelled (a dialog, a file choice, the progress or a question answered
// Stop) or refused, the message box having said why. Always in English: the
// bar belongs to the main window, whichever window asked for the command.

#include <QString>

namespace lumisplit {

enum class Command { kEncrypt, kCombine, kConvert, kPrint, kExport, kReadShare };
enum class Ending { kCancelled, kFailed };

struct CommandStop {
    Command command;
    Ending ending;
};

// "Combine cancelled; nothing was written.", "Printing failed; nothing was printed."
QString StopLine(const CommandStop& stop);

} // namespace lumisplit
