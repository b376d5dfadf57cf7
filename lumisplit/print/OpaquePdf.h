#pragma once
// cairo gives every PDF page a transparency group, which makes a printing
// system rasterise the page (and print it darker), and its PDF says nothing
// about scaling, so a print dialog fits it to the paper. Our sheets are opaque
// ink on white and must print at 100 %: this makes the incremental update
// that rewrites cairo's finished file's pages without the group and its
// catalog with /PrintScaling /None. It reads only the objects' plain text,
// never a stream, and refuses whatever cairo does not write for our sheets
// rather than guess at it.

#include <string>
#include <string_view>

namespace lumisplit::print {

struct OpaqueUpdate {
    std::string bytes;   // to append to the file; empty when refused
    std::string refusal; // what was not as expected, when refused
};

// The update for pdf, cairo's complete output. Refused: a file that does not
// end in one classic cross-reference table and trailer (or already has an
// update, encryption or a stream of objects), pages of more than one size, a
// page or resource holding anything but paths, text and full opacity.
OpaqueUpdate OpaquePagesUpdate(std::string_view pdf);

} // namespace lumisplit::print
