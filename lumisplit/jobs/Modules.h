#pragma once
// The parts of the core a job loads only when it needs them: the decoders of
// pictures other than BMP and the 1-bit PNG writer (Qt, lumisplit-formats.so),
// the renderer of sheets (cairo, lumisplit-print.so), the drawing of text
// (Pango, lumisplit-text.so) and the aligner of shares (FFTW,
// lumisplit-align.so). A BMP split, a stack of BMP shares and --version
// never start Qt, cairo, Pango or FFTW.

#include "align/AlignModule.h"
#include "base/Failure.h"
#include "formats/FormatsModule.h"
#include "print/PrintModule.h"
#include "secrets/TextModule.h"

namespace lumisplit::jobs {

// Each module's functions, loaded on first use, once for the process and from
// any thread; a module that cannot be loaded is refused (kFormatsModuleMissing,
// kPrintModuleMissing, kTextModuleMissing, kAlignModuleMissing) with its path and the loader's
// reason, every time it is
// asked for.
//
// Where the modules are: the folder LUMISPLIT_MODULE_DIR names, when set;
// else the program's own folder followed by the path from the installed bin/
// to lib/.../lumisplit/, which the build tree lays out the same way.
Result<const FormatsFunctions*> FormatsModule();
Result<const print::PrintFunctions*> PrintModule();
Result<const TextFunctions*> TextModule();
Result<const align::AlignFunctions*> AlignModule();

} // namespace lumisplit::jobs
