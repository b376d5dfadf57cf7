#pragma once
// What the user is told before and after an encryption that may not be worth
// it: a scheme whose stacked shares will hardly show the secret, a share set
// that takes much room on disk, and older shares left beside a new set.
// The questions speak the language of the window they are asked for; the
// lines after a success complete a message that is Spanish everywhere.

#include "jobs/JobHost.h"
#include "shell/Language.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace lumisplit {

// The question the split job asks before a basis whose contrast is low, with
// the figures: the basis matrices' m columns (the pixel expansion, for a
// method that enlarges the shares) and how many of the m subpixels a
// qualified group sees darker over the secret's black (at least one).
QString ContrastWarning(const jobs::SplitQuestion& question,
                        Language language = Language::kEnglish);

// The question the split job asks before writing a large share set.
QString SizeWarning(int shares, std::uint64_t totalBytes, Language language = Language::kEnglish);

// The warning before a split with a key share: what stacking sheets made
// with the same key shows, and how many times the key will have been used.
QString KeyReuseWarning(std::uint64_t uses, Language language = Language::kEnglish);

// "120 kB", "196.2 MB", "1.8 GB" (in Spanish "196,2 MB"): sizes as a user reads them.
QString SizeText(std::uint64_t bytes, Language language = Language::kEnglish);

// The line after the success message: how many shares went where.
QString WrittenLine(int shares, const QString& folder);

// The line that names older shares capaN.bmp (N above shares) still in the
// folder; none when there are none. Nothing is deleted.
std::optional<QString> LeftOverLine(int shares, const QString& folder);

} // namespace lumisplit
