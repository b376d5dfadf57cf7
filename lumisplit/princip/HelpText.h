#pragma once
// Where Help -> Help... finds the README, relative to the running program so
// that it is found under any install prefix and in the build tree, and what
// it says when there is none.

#include <QString>
#include <QStringList>
#include <optional>

namespace lumisplit {

// The places looked in, in order: programFolder/../share/doc/lumisplit/
// README.md, which an install puts there and the build tree holds a copy of;
// then the source tree's README this program was built from.
QStringList ReadmeCandidates(const QString& programFolder);

// The first candidate that is a file; nothing when none is.
std::optional<QString> FindReadme(const QString& programFolder);

// The notice that no README was found, naming every place looked in.
QString MissingReadmeText(const QString& programFolder);

} // namespace lumisplit
