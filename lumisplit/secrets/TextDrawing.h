#pragma once
// Words laid out by Pango (Unicode, shaping, fallback to another font for a
// letter the chosen one lacks) and drawn by cairo, then made black and white
// at half ink. Reached through the text module (TextModule.h).

#include "secrets/TextPicture.h"

namespace lumisplit {

// The picture of request's text: lines centred, capitals capPixels high, a
// margin of TextMargin() on every side of the ink. Refuses what
// TextRequestRefusal refuses, a text with no ink (kTextEmpty), and a picture
// past the limits (kTextTooLarge) before it is allocated.
Result<TextPicture> DrawText(const TextRequest& request);

} // namespace lumisplit
