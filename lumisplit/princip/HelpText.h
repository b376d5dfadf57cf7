#pragma once
// The text of Help -> Help...: where the README lies relative to the running
// program, so that it is found in the build tree and under any install prefix.

#include <QString>
#include <optional>

namespace lumisplit {

// The README for a program in programFolder: programFolder/../share/doc/lumisplit/
// README.md, which an install puts there and the build tree holds a copy of.
// Nothing when that file does not exist.
std::optional<QString> FindReadme(const QString& programFolder);

// The help notice naming the README found for programFolder, or saying that
// none was found and where it was looked for.
QString HelpText(const QString& programFolder);

} // namespace lumisplit
