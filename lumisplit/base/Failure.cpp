/*
 * Keeps the single table of words for every Failure code and fills the numbered places {0}, {1}
 * and so on with particulars, such as a file name or a size. kTexts is indexed directly by the
 * code's numeric value, so its entries must follow the enum's order, and the static assertion
 * guards that order at build time. FailureText fills a code's text from string views it only
 * borrows for one call. Fault carries a code together with owned copies of its particulars, so it
 * can be kept and turned into words later through Text or Fill. Every path ends in FillPlaces,
 * which does the substitution.
 */
#include "base/Failure.h"

#include <cstddef>

namespace lumisplit {

namespace {

// The one place where a failure's words are written.
constexpr FailureTextEntry kTexts[] = {
    {Failure::kNone, ""},
    {Failure::kStopped, "Stopped."},
    {Failure::kBmpCannotOpen, "ERROR: Cannot open {0}: {1}"},
    {Failure::kBmpIsFolder, "ERROR: Cannot open {0}: it is a folder, not a picture"},
    {Failure::kBmpNotAFile,
     "ERROR: Cannot open {0}: it is not a file (a pipe, socket or device cannot be a picture)"},
    {Failure::kBmpCannotRead, "ERROR: Cannot read {0}: the file cannot be read"},
    {Failure::kBmpEmpty, "ERROR: Cannot read {0}: the file is empty"},
    {Failure::kBmpNotBmp, "ERROR: Cannot read {0}: not a BMP file (it does not start with \"BM\")"},
    {Failure::kBmpShortHeaders, "ERROR: Cannot read {0}: the file is shorter than its headers"},
    {Failure::kBmpInfoHeaderSize,
     "ERROR: Cannot read {0}: its info header of {1} bytes is not supported (40 or more "
     "expected)"},
    {Failure::kBmpDepth,
     "ERROR: Cannot read {0}: {1} bits per pixel is not supported (1, 2, 4, 8 or 24 expected)"},
    {Failure::kBmpPlanes,
     "ERROR: Cannot read {0}: {1} colour planes is not supported (1 expected)"},
    {Failure::kBmpCompressed,
     "ERROR: Cannot read {0}: compressed pixel data (compression {1}) is not supported"},
    {Failure::kBmpPaletteTooLarge,
     "ERROR: Cannot read {0}: its colour table of {1} entries is too large (256 at most)"},
    {Failure::kBmpNegativeWidth, "ERROR: Cannot read {0}: its width {1} is negative"},
    {Failure::kBmpTooLarge,
     "ERROR: Cannot read {0}: its {1} x {2} pixels need more than 1 GiB of memory"},
    {Failure::kBmpPaletteCutShort,
     "ERROR: Can't read bitmap's color palette!\n{0}: the file ends inside its colour table."},
    {Failure::kBmpOffsetBeyondEnd,
     "ERROR: Cannot read {0}: its pixel data offset {1} lies beyond the end of the file"},
    {Failure::kBmpPixelsCutShort,
     "ERROR: Can't read in image!\n{0}: the file ends inside its pixels ({1} bytes of pixels "
     "from byte {2}, in a file of {3} bytes)."},
    {Failure::kImageNoMemory, "ERROR: Can't allocate memory for image!"},
    {Failure::kBmpWriteDepth, "ERROR: Can't write {0}: {1} bits per pixel is not supported"},
    {Failure::kBmpWritePaletteTooLarge,
     "ERROR: Can't write {0}: its colour table of {1} entries is too large (256 at most)"},
    {Failure::kBmpWriteNoPixels, "ERROR: Can't write {0}: the image has no pixels"},
    {Failure::kBmpWritePixelsMismatch,
     "ERROR: Can't write {0}: its pixels do not match its width and height"},
    {Failure::kBmpWriteCannotOpen, "ERROR: Can't open {0}: {1}"},
    {Failure::kBmpWriteFailed, "ERROR: Can't write image!\n{0}: {1}; the file was left as it was."},
    {Failure::kBmpWritePaletteFailed,
     "ERROR: Can't write bitmap's color palette!\n{0}: {1}; the file was left as it was."},
    {Failure::kFileNotRegular,
     "ERROR: {0} is not a regular file (a device, pipe or socket): nothing was written"},
    {Failure::kBasisUnknownScheme,
     "Unknown access structure {0}: the schemes are numbered 0 to 4."},
    {Failure::kBasisParticipants, "The number of participants n must be from {0} to {1}, not {2}."},
    {Failure::kBasisThreshold, "The threshold k must be from 2 to n = {0}, not {1}."},
    {Failure::kBasisKNTooLarge,
     "The (k,n) scheme with n = {0}, k = {1} needs {2} subpixels per share, more than this tool "
     "can build (limit {3})."},
    {Failure::kBasisKNUncountable,
     "The (k,n) scheme with n = {0}, k = {1} needs more subpixels per share than this tool can "
     "count."},
    {Failure::kBasisQualifiedColumns,
     "The table of qualified sets has {0} columns, but there are n = {1} participants."},
    {Failure::kBasisQualifiedNotBinary, "The table of qualified sets may hold only 0 and 1."},
    {Failure::kBasisQualifiedEmptySet, "A qualified set must name at least one participant."},
    {Failure::kBasisGeneralTooLarge,
     "The general access structure with n = {0} has t = {1} maximal forbidden sets and needs {2} "
     "subpixels per share, more than this tool can build (limit {3})."},
    {Failure::kBasisNoQualifiedSet,
     "No minimal qualified set was chosen: the scheme has no subpixels to share."},
    {Failure::kBasisWideMethod,
     "A threshold scheme of n = {0} participants takes only the random-column method; {1} "
     "takes at most {2} participants."},
    {Failure::kSplitUnknownMethod,
     "Cannot split: there is no method {0} (the methods are 0 to 6)."},
    {Failure::kSplitBasisShape,
     "Cannot split: the white and black basis matrices differ in shape ({0} x {1} and {2} x "
     "{3})."},
    {Failure::kSplitParticipants,
     "Cannot split: a share set has {0} to {1} participants, one per row of the basis matrices, "
     "not {2}."},
    {Failure::kSplitNoColumns,
     "Cannot split: the basis matrices have no column, so there is no subpixel to draw."},
    {Failure::kSplitSecretEmpty, "Cannot split: the secret image {0} has no pixels."},
    {Failure::kSplitCoverCount,
     "Cannot split: this method needs one cover image per participant ({0}), but {1} were "
     "given."},
    {Failure::kSplitCoverEmpty,
     "Cannot split: the cover image of participant {0} ({1}) has no pixels."},
    {Failure::kSplitCoverSmaller,
     "Cannot split: the cover image of participant {0} ({1}) is {2} x {3} pixels, smaller than "
     "the secret ({4} x {5})."},
    {Failure::kSplitCoversOverBudget,
     "Cannot split: the cover pictures hold {0} MiB of pixels together, over the limit of {1} "
     "MiB; use smaller covers (they need be no larger than the secret)."},
    {Failure::kSplitSecretBelowBlock,
     "Cannot split: pixel sampling reads the secret in blocks of {0} x {0} pixels, but the "
     "secret is {1} x {2}."},
    {Failure::kSplitSharesTooWide,
     "Cannot split: the shares would be {0} x {1} pixels each, beyond the largest BMP side of "
     "{2} pixels."},
    {Failure::kSplitSharesTooLarge,
     "Cannot split: the shares would be {0} x {1} pixels each ({2} MiB for {3} shares), over "
     "the limit of {4} MiB per share and {5} MiB per share set."},
    {Failure::kSplitSecondSize,
     "Cannot split: the second secret {0} is {1} pixels, but the first, {2}, is {3}; both "
     "secrets must be of one size."},
    {Failure::kSplitSecondNotSquare,
     "Cannot split: {0} is {1} pixels, not square, so a share turned by {2} would not lie on "
     "the other; use turn-180, a flip or a shift."},
    {Failure::kSplitSecondUnmoved,
     "Cannot split: the reveal transform {0} leaves the share where it is, so both secrets "
     "would show in one stack."},
    {Failure::kSplitSecondNoOverlap,
     "Cannot split: the {0} moves the share off a secret of {1} pixels, so nothing of it would "
     "lie on the other share."},
    {Failure::kSplitSecondScheme,
     "Cannot split: a second secret is shared by two participants, scheme 2-2, not {0}."},
    {Failure::kSplitSecondMethod,
     "Cannot split: a second secret is made by the size-preserving method random-column, not "
     "{0}."},
    {Failure::kSplitRevealUnknown,
     "Cannot split: '{0}' is not a reveal transform (flip-h, flip-v, turn-90, turn-180, "
     "turn-270 or shift:DX,DY with whole numbers)."},
    {Failure::kSplitKeyNotShare,
     "Cannot split with the key {0}: it is not a share ({1} bits per pixel; a share is a 1-bit "
     "BMP picture)."},
    {Failure::kSplitKeyMethod,
     "Cannot split with a key by the method {0}: only random-column, sampling, square, "
     "smallest-filler and smallest take a key, and threshold schemes of up to 9 shares."},
    {Failure::kSplitKeyParticipant,
     "Cannot split with a key as share {0}: the scheme has shares 1 to {1}."},
    {Failure::kSplitKeySize,
     "Cannot split with the key {0}: it is {1} x {2} pixels, but this split's shares are {3} x "
     "{4} (a key of another secret size, module or pixel expansion)."},
    {Failure::kSplitKeyPixel,
     "Cannot split with the key {0}: its pixel at ({1}, {2}) has a colour this scheme never "
     "gives share {3}."},
    {Failure::kSplitKeyBlockWeight,
     "Cannot split with the key {0}: its block at ({1}, {2}) has {3} black subpixels, where this "
     "scheme gives the share {4} (a key made by another scheme or pixel expansion)."},
    {Failure::kSplitKeyBlockRepeat,
     "Cannot split with the key {0}: the copies of the subpixels in its block at ({1}, {2}) "
     "differ, which this method never makes (a key made by another method)."},
    {Failure::kSplitKeyScheme,
     "Cannot split with the key {0}: it is a share of set {1}, made by {2}; a key for this split "
     "must be made by {3}."},
    {Failure::kSplitKeyCountNotWritten, "The key's use count {0} could not be written: {1}."},
    {Failure::kShareSetNoFolder,
     "Cannot write the shares into {0}; no share file was changed: {1}."},
    {Failure::kShareSetBusy,
     "Cannot write the shares into {0}; no share file was changed: another run is writing a "
     "share set there."},
    {Failure::kShareSetNotAFile,
     "Cannot write the shares into {0}; no share file was changed: {1} is not a file."},
    {Failure::kShareSetNotWritten,
     "Cannot write the shares into {0}; no share file was changed: {1} could not be written."},
    {Failure::kShareSetJournal,
     "Cannot write the shares into {0}; no share file was changed: its journal cannot be "
     "written ({1})."},
    {Failure::kShareSetRenameFailed,
     "Cannot write the shares into {0}; no share file was changed: {1}: {2}."},
    {Failure::kShareSetCannotComplete,
     "An interrupted share set in {0} cannot be completed: {1}. Nothing was written."},
    {Failure::kShareSetCompleted,
     "Note: a share set whose writing was interrupted in {0} has been completed; its shares "
     "are all the new ones."},
    {Failure::kShareSetUndone,
     "Note: a share set whose writing was interrupted in {0} has been removed; the shares "
     "there are all the older ones."},
    {Failure::kShareSetReadBusy,
     "Cannot read the shares in {0}: another run has been writing a share set there for "
     "several seconds; nothing was read. Try again when it has finished."},
    {Failure::kShareSetNoSpace,
     "Cannot write the share set into {0}: it takes {1} MiB and the disk there has only {2} MiB "
     "free; nothing was written. Free some space or choose another folder."},
    {Failure::kDescriptionCannotRead, "The share-set description {0} cannot be read: {1}."},
    {Failure::kDescriptionTooLarge,
     "The share-set description {0} is refused: {1} bytes, over the limit of {2}."},
    {Failure::kDescriptionNotJson,
     "The share-set description {0} is refused: it is not JSON ({1})."},
    {Failure::kDescriptionFormat,
     "The share-set description {0} is refused: its format {1} is not one this version reads."},
    {Failure::kDescriptionMalformed, "The share-set description {0} is refused: {1}."},
    {Failure::kDescriptionUnknownToken,
     "The share-set description {0} is refused: {2} is not a known {1}."},
    {Failure::kDescriptionParticipants,
     "The share-set description {0} is refused: a share set has {1} to {2} participants, not {3}."},
    {Failure::kDescriptionThreshold,
     "The share-set description {0} is refused: its threshold k = {2} is not between 2 and n = "
     "{1}."},
    {Failure::kDescriptionShareCount,
     "The share-set description {0} is refused: it lists {1} shares for {2} participants."},
    {Failure::kDescriptionShareName,
     "The share-set description {0} is refused: {1} is not the bare name of a file beside it."},
    {Failure::kDescriptionNotWritten,
     "Cannot write the shares into {0}; no share file was changed: their description cannot be "
     "written ({1})."},
    {Failure::kStackNoLayers, "ERROR: There are no layers to stack."},
    {Failure::kStackLayerMissing, "ERROR: Layer {0} cannot be read."},
    {Failure::kStackLayerUnread, "ERROR: Layer {0} ({1}) cannot be read."},
    {Failure::kStackLayerSmaller,
     "ERROR: Layer {0} ({1}) is smaller than the first layer ({2} x {3} against {4} x {5})."},
    {Failure::kStackOverBudget,
     "ERROR: Stacking these {0} layers needs {1} MiB for their pixels and the result, over the "
     "limit of {2} MiB."},
    {Failure::kPrintModuleBelowDot,
     "Cannot print: a module of {0} is smaller than one printer dot at {1} dpi"},
    {Failure::kPrintDotGainTooLarge,
     "Cannot print: a dot-gain allowance of {0} on each side leaves nothing of a module of {1}"},
    {Failure::kPrintPaperTooSmall,
     "Cannot print on {0}: the paper leaves no room for a picture besides the margins, marks "
     "and labels"},
    {Failure::kPrintDoesNotFit,
     "Cannot print {0} on {1} with a module of {2}: it does not fit; the largest module that "
     "fits is {3}"},
    {Failure::kPrintNeverFits,
     "Cannot print {0} on {1}: it does not fit even at one printer dot per module at {2} dpi"},
    {Failure::kPrintNoPixels, "Cannot print {0}: it has no pixels"},
    {Failure::kPrintPageTooLarge,
     "Cannot write {0}: a page of {1} x {2} pixels is too large (at most 32767 pixels each way "
     "and 1 GiB)"},
    {Failure::kPrintCannotWrite, "Cannot write {0}: {1}"},
    {Failure::kPrintCannotDraw, "Cannot write {0}: drawing its sheet failed ({1})"},
    {Failure::kPrintPdfUnexpected,
     "Cannot write {0}: the PDF cairo made cannot be marked to print opaque at 100 % ({1})"},
    {Failure::kPrintNameReplaced,
     "The name of {0} is not valid UTF-8: its sheet's label shows each byte that is not as "
     "U+FFFD"},
    {Failure::kPrintSystemPaperUnknown,
     "{0} names the paper '{1}', which is not one we lay out: the sheets are on A4"},
    {Failure::kPrintSystemPaperUnread,
     "Cannot read the system's paper from {0} ({1}): the sheets are on A4"},
    {Failure::kPrintQueueNoDefault, "No default printer queue is set ({0})"},
    {Failure::kPrintQueueNotFound, "Cannot use the printer queue {0}: {1}"},
    {Failure::kPrintQueuePaperUnknown,
     "The printer queue {0} does not say which paper it holds: the sheets are on {1}"},
    {Failure::kPrintQueuePaperTooSmall,
     "The sheets are {0}, larger than the paper of the printer queue {1}, {2}: they would be "
     "cut or rescaled there. Make them for that paper, or set the queue's paper"},
    {Failure::kPrintQueueRefused, "The printer queue {0} did not take the sheets: {1}"},
    {Failure::kOptimalNoSolution,
     "No optimal-contrast scheme for {0} was found within the time bound of {1} ms."},
    {Failure::kPairUnverified,
     "The basis matrices computed for {0} did not pass the exact check, so they are not "
     "used."},
    {Failure::kOptimalTooManyColumns,
     "The optimal-contrast scheme for {0} has {2} columns a side, more than the {1} that the "
     "methods expanding a pixel into subpixels build; the random basis column method "
     "(random-column) takes this structure, or choose the classic construction."},
    {Failure::kHalftoneBadWidth,
     "ERROR: Cannot convert to black and white: the width {0} is not a number of pixels from 1 "
     "to 65535"},
    {Failure::kHalftoneTooLarge,
     "ERROR: Cannot convert to black and white: {0} x {1} pixels are more than this tool takes "
     "(268435456 pixels at most)"},
    {Failure::kPictureCannotOpen, "ERROR: Cannot open {0}: {1}"},
    {Failure::kPictureUnsupported,
     "ERROR: Cannot read {0}: it is not a picture in a format this tool reads ({1})"},
    {Failure::kPictureCorrupt,
     "ERROR: Cannot read {0}: its picture data is damaged, or stored in a way this tool cannot "
     "decode{1}"},
    {Failure::kPictureTooLarge,
     "ERROR: Cannot read {0}: its {1} x {2} pixels are more than this tool takes (268435456 "
     "pixels at most); nothing was decoded"},
    {Failure::kPictureCutShort,
     "ERROR: Cannot read {0}: the file ends before its picture data does (it was cut short, "
     "perhaps by an interrupted download or copy){1}"},
    {Failure::kPictureOverBudget,
     "ERROR: Cannot read {0}: decoding its {1} x {2} pixels would take {3} MiB of memory, over "
     "the limit of {4} MiB; nothing was decoded"},
    {Failure::kPictureNoMemory,
     "ERROR: Cannot read {0}: there is not enough memory to decode its {1} x {2} pixels"},
    {Failure::kPictureWriteFailed, "ERROR: Can't write {0}: {1}"},
    {Failure::kFormatsModuleMissing,
     "ERROR: Pictures other than BMP cannot be read or written: {0} cannot be loaded ({1}); "
     "nothing was written. Reinstall lumisplit."},
    {Failure::kPrintModuleMissing,
     "ERROR: Sheets cannot be printed: {0} cannot be loaded ({1}); nothing was written. "
     "Reinstall lumisplit."},
    {Failure::kTextModuleMissing,
     "ERROR: Text cannot be drawn: {0} cannot be loaded ({1}); nothing was written. "
     "Reinstall lumisplit."},
    {Failure::kAlignModuleMissing,
     "ERROR: Shares cannot be aligned: {0} cannot be loaded ({1}); nothing was written. "
     "Reinstall lumisplit."},
    {Failure::kSplitOverwritesInput,
     "Cannot split: the share set would be written over {0}, which this split reads ({1} is the "
     "same file); nothing was written. Choose another folder for the shares."},
    {Failure::kSplitCannotMakeFolder, "Cannot make the folder {0} for the shares: {1}."},
    {Failure::kConvertOverwritesSource,
     "ERROR: Cannot convert {0}: the result would be written over the picture itself; choose "
     "another output file."},
    {Failure::kStackOverwritesLayer,
     "ERROR: Cannot stack: the result would be written over layer {0} ({1}); choose another "
     "output file."},
    {Failure::kStackMixedSets,
     "Note: the layers come from different share sets ({0}); stacked, they show nothing of "
     "either secret."},
    {Failure::kStackForbiddenGroup,
     "Note: {0} of set {1}: a forbidden group of {2}, it shows nothing."},
    {Failure::kStackShareChanged,
     "Note: layer {0} ({1}) is not the share set {2} was written with: its pixels have changed "
     "since."},
    {Failure::kInfoNoDescription,
     "{0} says nothing of its share set: there is no {1} (a set written by an older version or "
     "another tool)."},
    {Failure::kInfoNotInSet, "{0} is not one of the shares that {1} describes."},
    {Failure::kQrEmpty, "There is no text to make a QR code of."},
    {Failure::kQrTooLong,
     "The text is {0} bytes long: a QR code with error correction {1} holds at most {2}; "
     "shorten it or choose a lower correction."},
    {Failure::kQrModulePixels, "A QR module of {0} pixels cannot be made: it is 1 to {1} pixels."},
    {Failure::kQrCannotEncode, "The QR code cannot be made: {0}"},
    {Failure::kTextEmpty, "There is no text to draw: it is empty or blank."},
    {Failure::kTextTooLong, "The text is {0} bytes long: at most {1} are drawn."},
    {Failure::kTextNotUtf8, "The text cannot be drawn: it is not valid UTF-8."},
    {Failure::kTextHeight,
     "Letters {0} pixels high cannot be drawn: a capital is {1} to {2} pixels high."},
    {Failure::kTextTooLarge,
     "The text's picture would be {0} x {1} pixels, past the largest side of {2} or the most "
     "pixels, {3}; nothing was written. Use smaller letters or less text."},
    {Failure::kTextCannotDraw, "The text cannot be drawn: {0}"},
    {Failure::kAlignShareTooSmall,
     "Cannot align {0}: it has {1} x {2} modules, and a share needs at least {3} a side; nothing "
     "was written."},
    {Failure::kAlignModulesDiffer,
     "Cannot align {0} and {2}: the first is enlarged {1} x {1} pixels a module, the second "
     "{3} x {3}; shares of one set have the same modules. Nothing was written."},
    {Failure::kAlignOverBudget,
     "Cannot align the shares: it would take {0} MiB of memory, over the limit of {1} MiB; "
     "nothing was written."},
    {Failure::kAlignNothingShows,
     "No alignment of {0} and {1} shows anything: the best place stands only {2} standard "
     "deviations above the next best, and {3} are needed. Nothing was written."},
    {Failure::kAlignOverwritesShare,
     "Cannot align: the stack would be written over {0}, one of the shares; nothing was "
     "written. Choose another name with -o."},
    {Failure::kAlignEvenStack,
     "No alignment of {0} and {1} shows anything: where they match best they differ alike all "
     "over, their differences gathering only {2} times as much as unrelated shares' ({3} "
     "needed). Nothing was written."},
    {Failure::kScanNoMarks,
     "{0} shows no registration marks: is it a whole sheet printed by lumisplit-cli print?"},
    {Failure::kScanMarksMissing, "{0}: found the marks at {1}; {2} — is the page cut?"},
    {Failure::kScanMarksAskew,
     "{0}: the registration marks found do not stand at the corners of one printed share."},
    {Failure::kScanNoGrid,
     "{0}: no grid of modules shows between the registration marks; is the picture sharp and "
     "fine enough (at least 3 pixels a module)?"},
    {Failure::kScanOverwritesPage, "The share read would replace the page it is read from, {0}."},
};

// FailureText and Fault::Text look an entry up as kTexts[code], with no search, so entry i must be
// the text of the code whose value is i. One missing, repeated or swapped row would give every
// later code its neighbour's words. The build stops here unless ListsEveryFailureInOrder accepts
// the table, so a new Failure needs a row at its own position in the list above.
static_assert(ListsEveryFailureInOrder(kTexts), "kTexts lists every Failure once, in enum order");

} // namespace

// Fills the text of `code` with `particulars`, which are only borrowed for the call. The result
// owns its characters, so the views may point into temporaries. Particular i replaces each {i} in
// the text. A text with fewer places ignores the extra particulars, and a text with more keeps the
// unfilled places literally. kNone has an empty text and so gives an empty string whatever is
// passed.
std::string FailureText(Failure code, std::span<const std::string_view> particulars) {
    // The code's numeric value is the index, with no check, so `code` must be one of the listed
    // enum values. For example, kStopped gives "Stopped.", which has no places and needs no
    // particulars.
    return FillPlaces(kTexts[static_cast<std::size_t>(code)].text, particulars);
}

// Copies `text` character by character. Each place, written as a '{', one character and a '}', is
// replaced by the particular that character names. Only one digit fits between the braces, so at
// most ten particulars, {0} to {9}, can be placed. "Cannot open {0}: {1}" with "a.bmp" and
// "denied" gives "Cannot open a.bmp: denied", while with only "a.bmp" it gives "Cannot open a.bmp:
// {1}". A place may appear several times and in any order, as in the texts that use {0} twice or
// {2} before {1}.
std::string FillPlaces(std::string_view text, std::span<const std::string_view> particulars) {
    std::string out;
    // The pattern's length is a first guess at the size. A particular longer or shorter than its
    // three-character place makes the result longer or shorter than this.
    out.reserve(text.size());
    // The index i walks the pattern, not the result, so inserted particulars are never scanned
    // again. A particular that itself contains "{0}" is copied as it stands.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A place needs a '{' at i and a '}' two characters later. The i + 2 < size test keeps
        // text[i + 2] inside the string, so a '{' among the last two characters is plain text. A
        // character that does not open a place gets the index particulars.size(), which the test
        // below reads as "no particular". The middle character minus '0' gives the digit's value,
        // so '1' gives 1. A character below '0' gives a negative value, which wraps to a huge
        // index when converted to size_t and so is also read as plain text.
        const std::size_t index = i + 2 < text.size() && text[i] == '{' && text[i + 2] == '}'
                                      ? static_cast<std::size_t>(text[i + 1] - '0')
                                      : particulars.size();
        // Both the "not a place" marker and a digit naming a particular that was not passed fail
        // this test. With two particulars, for example, "{5}" gives 5, which is not below 2. In
        // either case only the current character is copied, and the scan goes on from the next
        // one.
        if (index < particulars.size()) {
            // The particular is appended whole, whatever its length. An empty particular simply
            // removes the place.
            out += particulars[index];
            // Skips the digit and the closing brace, so together with the loop's ++i the scan
            // moves past all three characters of the place.
            i += 2;
        } else {
            // Copies one character, which may be the '{' of an unfilled place. Its digit and '}'
            // then follow as ordinary characters on the next two steps.
            out += text[i];
        }
    }
    return out;
}

// Gives the same words FailureText would give for the stored code, filled from strings the fault
// owns. It can therefore be called long after the values the fault was made from are gone.
std::string Fault::Text() const {
    // Indexes kTexts by the stored code, so it relies on the same order rule and on `code` being a
    // listed value.
    return Fill(kTexts[static_cast<std::size_t>(code)].text);
}

// Fills any pattern with this fault's particulars, not only the fault's own table text. Text
// passes the table entry, and a caller may pass other words that use the same numbered places.
std::string Fault::Fill(std::string_view text) const {
    // FillPlaces takes a span of views, so a vector of views is built over the owned strings. Each
    // view points into `particulars`, which is not changed during the call. The vector is
    // destroyed when Fill returns, so no view outlives the strings it refers to.
    const std::vector<std::string_view> views(particulars.begin(), particulars.end());
    return FillPlaces(text, views);
}

// Builds a Fault whose particulars are std::string copies of the given views, so it may be
// returned and kept after the buffers those views point into are gone. The order of the list is
// the order of the places: the first string fills {0} and the second fills {1}.
Fault MakeFault(Failure code, std::initializer_list<std::string_view> particulars) {
    return Fault{code, std::vector<std::string>(particulars.begin(), particulars.end())};
}

} // namespace lumisplit
