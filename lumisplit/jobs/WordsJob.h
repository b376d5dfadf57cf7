#pragma once
// Secrets made from words: a QR code written as a black-and-white picture,
// ready to be split.

#include "jobs/JobEnd.h"
#include "secrets/QrPicture.h"

#include <string>

namespace lumisplit::jobs {

struct QrSecretRequest {
    QrRequest qr;
    std::string output; // BMP, or 1-bit PNG for a name ending in .png
};

struct QrSecretResult : JobEnd {
    int side = 0; // pixels
};

QrSecretResult RunQrSecret(const QrSecretRequest& request);

} // namespace lumisplit::jobs
