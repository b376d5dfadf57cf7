#pragma once
// The drawing of words as a module of its own (lumisplit-text.so), so that a
// program loads Pango, its fonts and cairo only when it draws text. The
// module hands out one table of functions; it is built with the program, so
// the table's types are the project's own.

#include "secrets/TextPicture.h"

namespace lumisplit {

struct TextFunctions {
    const char* version; // the build's kVersion: a module of another build is refused
    Result<TextPicture> (*drawText)(const TextRequest& request);
};

// The module's file name and the one symbol it exports.
inline constexpr const char* kTextModuleFile = "lumisplit-text.so";
inline constexpr const char* kTextModuleEntry = "lumisplit_text_functions";

} // namespace lumisplit

extern "C" const lumisplit::TextFunctions* lumisplit_text_functions();
