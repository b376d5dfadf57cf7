/*
 * Exports the module's one entry: a static table of the build's kVersion and DrawText.
 */
#include "secrets/TextModule.h"

#include "base/Version.h"
#include "secrets/TextDrawing.h"

extern "C" const lumisplit::TextFunctions* lumisplit_text_functions() {
    static const lumisplit::TextFunctions functions{lumisplit::kVersion, &lumisplit::DrawText};
    return &functions;
}
