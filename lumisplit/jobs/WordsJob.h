#pragma once
// Secrets made from words: a QR code, or the words themselves drawn as
// letters, written as a black-and-white picture ready to be split.

#include "base/Progress.h"
#include "jobs/JobEnd.h"
#include "secrets/QrPicture.h"
#include "secrets/TextPicture.h"

#include <string>

namespace lumisplit::jobs {

struct QrSecretRequest {
    QrRequest qr;
    std::string output; // BMP, or 1-bit PNG for a name ending in .png
};

struct QrSecretResult : JobEnd {
    int side = 0; // pixels
};

// A stop asked of progress while the picture is made ends the job
// cancelled, with nothing written.
QrSecretResult RunQrSecret(const QrSecretRequest& request, const Progress& progress = {});

// The text drawn (through the text module, loaded only when the request
// passes the checks that need no font), or its refusal. Split and the
// desktop program's preview draw through this too.
Result<TextPicture> DrawTextSecret(const TextRequest& request);

struct TextSecretRequest {
    TextRequest text;
    std::string output; // BMP, or 1-bit PNG for a name ending in .png
};

struct TextSecretResult : JobEnd {
    int width = 0, height = 0; // pixels
    std::string family;        // the font family used
};

// As RunQrSecret: a stop asked while the text is drawn writes nothing.
TextSecretResult RunTextSecret(const TextSecretRequest& request, const Progress& progress = {});

} // namespace lumisplit::jobs
