#pragma once
// The language a window speaks. The front dialog and everything it opens
// speak Spanish like its own texts; the main window, its dialogs, the lab and
// printing speak English like theirs. A text shown on behalf of a window
// follows that window.

#include <QString>

namespace lumisplit {

enum class Language { kEnglish, kSpanish };

// The text in the given language; both are UTF-8.
inline QString InLanguage(Language language, const char* english, const char* spanish) {
    return QString::fromUtf8(language == Language::kSpanish ? spanish : english);
}

} // namespace lumisplit
