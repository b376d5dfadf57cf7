// Every failure's exact words, with its particulars in place: the one test of
// each text. The other tests assert codes.

#include "base/Failure.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace lumisplit::test {
namespace {

// Checks the text FailureText builds for each Failure code against a table of exact expected
// strings, one row per code. Each TextCase row pairs a code with the particulars passed in and the
// whole text expected back. The parameterized suite turns every row into its own test, named after
// the code's number. A separate test ties the table to the enum: row i must hold code i, and there
// must be one row for every value up to Failure::kLast, so a code added to the enum fails until
// its row is written in its place. A last test checks that an Outcome tests true only when it
// holds no fault.
struct TextCase {
    // The code whose text this row fixes. Its integer value must equal the row's index in kTexts,
    // which EveryCodeHasItsCase checks. The same value names the generated test, so the row for
    // kNone, value 0, runs as code0, and any later row runs as code followed by its own value.
    Failure code;
    // Particulars handed to FailureText, as string views into string literals that last the whole
    // run. Where each one lands is decided by FailureText, not by its position here. The
    // kDescriptionThreshold row passes {"s.json", "3", "4"} and gets back "k = 4 is not between 2
    // and n = 3", so the third particular is placed before the second. Read a row's text before
    // reordering its particulars. Rows whose text takes none, such as kNone, kStopped or
    // kImageNoMemory, pass an empty vector.
    std::vector<std::string_view> particulars;
    // The whole expected text, compared character for character. Prefixes such as "ERROR: " or
    // "Note: ", final full stops, embedded newlines (as in kBmpPaletteCutShort or
    // kBmpPixelsCutShort), quotes, and the em dash of kScanMarksMissing all count. Any change to a
    // message's wording therefore needs this row changed with it, or the row's test fails. kNone's
    // row expects the empty text, and kStopped's expects "Stopped." with no particulars.
    std::string_view text;
};

// Googletest finds this through argument-dependent lookup, because it sits in TextCase's
// namespace, and calls it whenever a parameter must be printed, as in a failure report. It prints
// only the code as a number, so a failing row is named by the same number that appears in its test
// name. The expected and actual texts themselves already appear in the EXPECT_EQ message. Without
// this overload, googletest would fall back to printing the struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << "code " << static_cast<int>(c.code);
}

// One row per Failure code, in the enum's order: kNone at index 0, then each following code,
// through kLast. There may be no gap or duplicate, and EveryCodeHasItsCase fails on any row out of
// place, so a new code's row goes exactly where the code sits in the enum. Particulars are sample
// values, and the texts show where FailureText puts each one. Bytes that are not valid UTF-8, as
// in the kPrintNameReplaced name "a\xFF.bmp", are expected back exactly as passed.
const TextCase kTexts[] = {
    {Failure::kNone, {}, ""},
    {Failure::kStopped, {}, "Stopped."},
    {Failure::kBmpCannotOpen,
     {"a.bmp", "No such file or directory"},
     "ERROR: Cannot open a.bmp: No such file or directory"},
    {Failure::kBmpIsFolder, {"a.bmp"}, "ERROR: Cannot open a.bmp: it is a folder, not a picture"},
    {Failure::kBmpNotAFile,
     {"a.bmp"},
     "ERROR: Cannot open a.bmp: it is not a file (a pipe, socket or device cannot be a picture)"},
    {Failure::kBmpCannotRead, {"a.bmp"}, "ERROR: Cannot read a.bmp: the file cannot be read"},
    {Failure::kBmpEmpty, {"a.bmp"}, "ERROR: Cannot read a.bmp: the file is empty"},
    {Failure::kBmpNotBmp,
     {"a.bmp"},
     "ERROR: Cannot read a.bmp: not a BMP file (it does not start with \"BM\")"},
    {Failure::kBmpShortHeaders,
     {"a.bmp"},
     "ERROR: Cannot read a.bmp: the file is shorter than its headers"},
    {Failure::kBmpInfoHeaderSize,
     {"a.bmp", "12"},
     "ERROR: Cannot read a.bmp: its info header of 12 bytes is not supported (40 or more "
     "expected)"},
    {Failure::kBmpDepth,
     {"a.bmp", "16"},
     "ERROR: Cannot read a.bmp: 16 bits per pixel is not supported (1, 2, 4, 8 or 24 expected)"},
    {Failure::kBmpPlanes,
     {"a.bmp", "2"},
     "ERROR: Cannot read a.bmp: 2 colour planes is not supported (1 expected)"},
    {Failure::kBmpCompressed,
     {"a.bmp", "1"},
     "ERROR: Cannot read a.bmp: compressed pixel data (compression 1) is not supported"},
    {Failure::kBmpPaletteTooLarge,
     {"a.bmp", "257"},
     "ERROR: Cannot read a.bmp: its colour table of 257 entries is too large (256 at most)"},
    {Failure::kBmpNegativeWidth,
     {"a.bmp", "-4"},
     "ERROR: Cannot read a.bmp: its width -4 is negative"},
    {Failure::kBmpTooLarge,
     {"a.bmp", "40000", "30000"},
     "ERROR: Cannot read a.bmp: its 40000 x 30000 pixels need more than 1 GiB of memory"},
    {Failure::kBmpPaletteCutShort,
     {"a.bmp"},
     "ERROR: Can't read bitmap's color palette!\na.bmp: the file ends inside its colour table."},
    {Failure::kBmpOffsetBeyondEnd,
     {"a.bmp", "5000"},
     "ERROR: Cannot read a.bmp: its pixel data offset 5000 lies beyond the end of the file"},
    {Failure::kBmpPixelsCutShort,
     {"a.bmp", "2000", "62", "1062"},
     "ERROR: Can't read in image!\na.bmp: the file ends inside its pixels (2000 bytes of pixels "
     "from byte 62, in a file of 1062 bytes)."},
    {Failure::kImageNoMemory, {}, "ERROR: Can't allocate memory for image!"},
    {Failure::kBmpWriteDepth,
     {"a.bmp", "16"},
     "ERROR: Can't write a.bmp: 16 bits per pixel is not supported"},
    {Failure::kBmpWritePaletteTooLarge,
     {"a.bmp", "300"},
     "ERROR: Can't write a.bmp: its colour table of 300 entries is too large (256 at most)"},
    {Failure::kBmpWriteNoPixels, {"a.bmp"}, "ERROR: Can't write a.bmp: the image has no pixels"},
    {Failure::kBmpWritePixelsMismatch,
     {"a.bmp"},
     "ERROR: Can't write a.bmp: its pixels do not match its width and height"},
    {Failure::kBmpWriteCannotOpen,
     {"a.bmp", "Permission denied"},
     "ERROR: Can't open a.bmp: Permission denied"},
    {Failure::kBmpWriteFailed,
     {"a.bmp", "File too large"},
     "ERROR: Can't write image!\na.bmp: File too large; the file was left as it was."},
    {Failure::kBmpWritePaletteFailed,
     {"a.bmp", "No space left on device"},
     "ERROR: Can't write bitmap's color palette!\na.bmp: No space left on device; the file was "
     "left as it was."},
    {Failure::kFileNotRegular,
     {"/dev/null"},
     "ERROR: /dev/null is not a regular file (a device, pipe or socket): nothing was written"},
    {Failure::kBasisUnknownScheme,
     {"5"},
     "Unknown access structure 5: the schemes are numbered 0 to 4."},
    {Failure::kBasisParticipants,
     {"2", "9", "10"},
     "The number of participants n must be from 2 to 9, not 10."},
    {Failure::kBasisThreshold, {"4", "5"}, "The threshold k must be from 2 to n = 4, not 5."},
    {Failure::kBasisKNTooLarge,
     {"9", "4", "70000", "65536"},
     "The (k,n) scheme with n = 9, k = 4 needs 70000 subpixels per share, more than this tool "
     "can build (limit 65536)."},
    {Failure::kBasisKNUncountable,
     {"9", "4"},
     "The (k,n) scheme with n = 9, k = 4 needs more subpixels per share than this tool can "
     "count."},
    {Failure::kBasisQualifiedColumns,
     {"3", "4"},
     "The table of qualified sets has 3 columns, but there are n = 4 participants."},
    {Failure::kBasisQualifiedNotBinary, {}, "The table of qualified sets may hold only 0 and 1."},
    {Failure::kBasisQualifiedEmptySet, {}, "A qualified set must name at least one participant."},
    {Failure::kBasisGeneralTooLarge,
     {"9", "126", "2^125", "65536"},
     "The general access structure with n = 9 has t = 126 maximal forbidden sets and needs 2^125 "
     "subpixels per share, more than this tool can build (limit 65536)."},
    {Failure::kBasisNoQualifiedSet,
     {},
     "No minimal qualified set was chosen: the scheme has no subpixels to share."},
    {Failure::kBasisWideMethod,
     {"12", "square", "9"},
     "A threshold scheme of n = 12 participants takes only the random-column method; square "
     "takes at most 9 participants."},
    {Failure::kSplitUnknownMethod,
     {"7"},
     "Cannot split: there is no method 7 (the methods are 0 to 6)."},
    {Failure::kSplitBasisShape,
     {"2", "2", "2", "3"},
     "Cannot split: the white and black basis matrices differ in shape (2 x 2 and 2 x 3)."},
    {Failure::kSplitParticipants,
     {"2", "9", "1"},
     "Cannot split: a share set has 2 to 9 participants, one per row of the basis matrices, not "
     "1."},
    {Failure::kSplitNoColumns,
     {},
     "Cannot split: the basis matrices have no column, so there is no subpixel to draw."},
    {Failure::kSplitSecretEmpty, {"s.bmp"}, "Cannot split: the secret image s.bmp has no pixels."},
    {Failure::kSplitCoverCount,
     {"2", "1"},
     "Cannot split: this method needs one cover image per participant (2), but 1 were given."},
    {Failure::kSplitCoverEmpty,
     {"2", "c2.bmp"},
     "Cannot split: the cover image of participant 2 (c2.bmp) has no pixels."},
    {Failure::kSplitCoverSmaller,
     {"1", "c1.bmp", "3", "9", "4", "4"},
     "Cannot split: the cover image of participant 1 (c1.bmp) is 3 x 9 pixels, smaller than the "
     "secret (4 x 4)."},
    {Failure::kSplitCoversOverBudget,
     {"3072", "2048"},
     "Cannot split: the cover pictures hold 3072 MiB of pixels together, over the limit of 2048 "
     "MiB; use smaller covers (they need be no larger than the secret)."},
    {Failure::kSplitSecretBelowBlock,
     {"2", "1", "5"},
     "Cannot split: pixel sampling reads the secret in blocks of 2 x 2 pixels, but the secret is "
     "1 x 5."},
    {Failure::kSplitSharesTooWide,
     {"2147483648", "256", "2147483647"},
     "Cannot split: the shares would be 2147483648 x 256 pixels each, beyond the largest BMP side "
     "of 2147483647 pixels."},
    {Failure::kSplitSharesTooLarge,
     {"256000", "256000", "70313", "9", "1024", "2048"},
     "Cannot split: the shares would be 256000 x 256000 pixels each (70313 MiB for 9 shares), "
     "over the limit of 1024 MiB per share and 2048 MiB per share set."},
    {Failure::kSplitSecondSize,
     {"b.bmp", "5 x 3", "a.bmp", "5 x 4"},
     "Cannot split: the second secret b.bmp is 5 x 3 pixels, but the first, a.bmp, is 5 x 4; "
     "both secrets must be of one size."},
    {Failure::kSplitSecondNotSquare,
     {"a.bmp", "5 x 4", "turn-90"},
     "Cannot split: a.bmp is 5 x 4 pixels, not square, so a share turned by turn-90 would not "
     "lie on the other; use turn-180, a flip or a shift."},
    {Failure::kSplitSecondUnmoved,
     {"shift:0,0"},
     "Cannot split: the reveal transform shift:0,0 leaves the share where it is, so both "
     "secrets would show in one stack."},
    {Failure::kSplitSecondNoOverlap,
     {"shift:5,0", "5 x 4"},
     "Cannot split: the shift:5,0 moves the share off a secret of 5 x 4 pixels, so nothing of "
     "it would lie on the other share."},
    {Failure::kSplitSecondScheme,
     {"(2,3)"},
     "Cannot split: a second secret is shared by two participants, scheme 2-2, not (2,3)."},
    {Failure::kSplitSecondMethod,
     {"square"},
     "Cannot split: a second secret is made by the size-preserving method random-column, not "
     "square."},
    {Failure::kSplitRevealUnknown,
     {"shift:a,1"},
     "Cannot split: 'shift:a,1' is not a reveal transform (flip-h, flip-v, turn-90, turn-180, "
     "turn-270 or shift:DX,DY with whole numbers)."},
    {Failure::kSplitKeyNotShare,
     {"k.bmp", "24"},
     "Cannot split with the key k.bmp: it is not a share (24 bits per pixel; a share is a 1-bit "
     "BMP picture)."},
    {Failure::kSplitKeyMethod,
     {"extended-size"},
     "Cannot split with a key by the method extended-size: only random-column, sampling, square, "
     "smallest-filler and smallest take a key, and threshold schemes of up to 9 shares."},
    {Failure::kSplitKeyParticipant,
     {"4", "3"},
     "Cannot split with a key as share 4: the scheme has shares 1 to 3."},
    {Failure::kSplitKeySize,
     {"k.bmp", "8", "8", "16", "16"},
     "Cannot split with the key k.bmp: it is 8 x 8 pixels, but this split's shares are 16 x 16 "
     "(a key of another secret size, module or pixel expansion)."},
    {Failure::kSplitKeyPixel,
     {"k.bmp", "3", "5", "2"},
     "Cannot split with the key k.bmp: its pixel at (3, 5) has a colour this scheme never gives "
     "share 2."},
    {Failure::kSplitKeyBlockWeight,
     {"k.bmp", "0", "2", "2", "1"},
     "Cannot split with the key k.bmp: its block at (0, 2) has 2 black subpixels, where this "
     "scheme gives the share 1 (a key made by another scheme or pixel expansion)."},
    {Failure::kSplitKeyBlockRepeat,
     {"k.bmp", "4", "0"},
     "Cannot split with the key k.bmp: the copies of the subpixels in its block at (4, 0) "
     "differ, which this method never makes (a key made by another method)."},
    {Failure::kSplitKeyScheme,
     {"k.bmp", "D813-550E", "square, m = 3", "square, m = 2"},
     "Cannot split with the key k.bmp: it is a share of set D813-550E, made by square, m = 3; a "
     "key for this split must be made by square, m = 2."},
    {Failure::kSplitKeyCountNotWritten,
     {"k.bmp.uses", "Permission denied"},
     "The key's use count k.bmp.uses could not be written: Permission denied."},
    {Failure::kShareSetNoFolder,
     {"out", "No such file or directory"},
     "Cannot write the shares into out; no share file was changed: No such file or directory."},
    {Failure::kShareSetBusy,
     {"out"},
     "Cannot write the shares into out; no share file was changed: another run is writing a "
     "share set there."},
    {Failure::kShareSetNotAFile,
     {"out", "out/capa1.bmp"},
     "Cannot write the shares into out; no share file was changed: out/capa1.bmp is not a file."},
    {Failure::kShareSetNotWritten,
     {"out", "capa2.bmp"},
     "Cannot write the shares into out; no share file was changed: capa2.bmp could not be "
     "written."},
    {Failure::kShareSetJournal,
     {"out", "No space left on device"},
     "Cannot write the shares into out; no share file was changed: its journal cannot be "
     "written (No space left on device)."},
    {Failure::kShareSetRenameFailed,
     {"out", "capa3.bmp", "Permission denied"},
     "Cannot write the shares into out; no share file was changed: capa3.bmp: Permission "
     "denied."},
    {Failure::kShareSetCannotComplete,
     {"out", "capa3.bmp: Permission denied"},
     "An interrupted share set in out cannot be completed: capa3.bmp: Permission denied. "
     "Nothing was written."},
    {Failure::kShareSetCompleted,
     {"out"},
     "Note: a share set whose writing was interrupted in out has been completed; its shares are "
     "all the new ones."},
    {Failure::kShareSetUndone,
     {"out"},
     "Note: a share set whose writing was interrupted in out has been removed; the shares there "
     "are all the older ones."},
    {Failure::kShareSetReadBusy,
     {"out"},
     "Cannot read the shares in out: another run has been writing a share set there for several "
     "seconds; nothing was read. Try again when it has finished."},
    {Failure::kShareSetNoSpace,
     {"out", "2", "0"},
     "Cannot write the share set into out: it takes 2 MiB and the disk there has only 0 MiB "
     "free; nothing was written. Free some space or choose another folder."},
    {Failure::kDescriptionCannotRead,
     {"out/lumisplit-set.json", "Permission denied"},
     "The share-set description out/lumisplit-set.json cannot be read: Permission denied."},
    {Failure::kDescriptionTooLarge,
     {"s.json", "2000000", "1048576"},
     "The share-set description s.json is refused: 2000000 bytes, over the limit of 1048576."},
    {Failure::kDescriptionNotJson,
     {"s.json", "syntax error"},
     "The share-set description s.json is refused: it is not JSON (syntax error)."},
    {Failure::kDescriptionFormat,
     {"s.json", "2"},
     "The share-set description s.json is refused: its format 2 is not one this version reads."},
    {Failure::kDescriptionMalformed,
     {"s.json", "\"n\" is not a whole number"},
     "The share-set description s.json is refused: \"n\" is not a whole number."},
    {Failure::kDescriptionUnknownToken,
     {"s.json", "method", "\"fastest\""},
     "The share-set description s.json is refused: \"fastest\" is not a known method."},
    {Failure::kDescriptionParticipants,
     {"s.json", "2", "9", "10"},
     "The share-set description s.json is refused: a share set has 2 to 9 participants, not 10."},
    {Failure::kDescriptionThreshold,
     {"s.json", "3", "4"},
     "The share-set description s.json is refused: its threshold k = 4 is not between 2 and n = "
     "3."},
    {Failure::kDescriptionShareCount,
     {"s.json", "3", "4"},
     "The share-set description s.json is refused: it lists 3 shares for 4 participants."},
    {Failure::kDescriptionShareName,
     {"s.json", "\"../capa1.bmp\""},
     "The share-set description s.json is refused: \"../capa1.bmp\" is not the bare name of a "
     "file beside it."},
    {Failure::kDescriptionNotWritten,
     {"out", "No space left on device"},
     "Cannot write the shares into out; no share file was changed: their description cannot be "
     "written (No space left on device)."},
    {Failure::kStackNoLayers, {}, "ERROR: There are no layers to stack."},
    {Failure::kStackLayerMissing, {"2"}, "ERROR: Layer 2 cannot be read."},
    {Failure::kStackLayerUnread, {"1", "a.bmp"}, "ERROR: Layer 1 (a.bmp) cannot be read."},
    {Failure::kStackLayerSmaller,
     {"2", "b.bmp", "7", "4", "8", "4"},
     "ERROR: Layer 2 (b.bmp) is smaller than the first layer (7 x 4 against 8 x 4)."},
    {Failure::kStackOverBudget,
     {"9", "9217", "2048"},
     "ERROR: Stacking these 9 layers needs 9217 MiB for their pixels and the result, over the "
     "limit of 2048 MiB."},
    {Failure::kPrintModuleBelowDot,
     {"out.pdf", "12"},
     "Cannot print: a module of out.pdf is smaller than one printer dot at 12 dpi"},
    {Failure::kPrintDotGainTooLarge,
     {"out.pdf", "12"},
     "Cannot print: a dot-gain allowance of out.pdf on each side leaves nothing of a module of 12"},
    {Failure::kPrintPaperTooSmall,
     {"out.pdf"},
     "Cannot print on out.pdf: the paper leaves no room for a picture besides the margins, marks "
     "and labels"},
    {Failure::kPrintDoesNotFit,
     {"out.pdf", "12", "a4", "0.5 mm"},
     "Cannot print out.pdf on 12 with a module of a4: it does not fit; the largest module that "
     "fits is 0.5 mm"},
    {Failure::kPrintNeverFits,
     {"out.pdf", "12", "a4"},
     "Cannot print out.pdf on 12: it does not fit even at one printer dot per module at a4 dpi"},
    {Failure::kPrintNoPixels, {"out.pdf"}, "Cannot print out.pdf: it has no pixels"},
    {Failure::kPrintPageTooLarge,
     {"out.pdf", "12", "a4"},
     "Cannot write out.pdf: a page of 12 x a4 pixels is too large (at most 32767 pixels each way "
     "and 1 GiB)"},
    {Failure::kPrintCannotWrite, {"out.pdf", "12"}, "Cannot write out.pdf: 12"},
    {Failure::kPrintCannotDraw,
     {"out.pdf", "invalid value"},
     "Cannot write out.pdf: drawing its sheet failed (invalid value)"},
    {Failure::kPrintPdfUnexpected,
     {"out.pdf", "pages of more than one size"},
     "Cannot write out.pdf: the PDF cairo made cannot be marked to print opaque at 100 % (pages "
     "of more than one size)"},
    {Failure::kPrintNameReplaced,
     {"a\xFF.bmp"},
     "The name of a\xFF.bmp is not valid UTF-8: its sheet's label shows each byte that is not "
     "as U+FFFD"},
    {Failure::kPrintSystemPaperUnknown,
     {"PAPERSIZE", "b7"},
     "PAPERSIZE names the paper 'b7', which is not one we lay out: the sheets are on A4"},
    {Failure::kPrintSystemPaperUnread,
     {"/etc/papersize", "Is a directory"},
     "Cannot read the system's paper from /etc/papersize (Is a directory): the sheets are on A4"},
    {Failure::kPrintQueueNoDefault,
     {"No default destination."},
     "No default printer queue is set (No default destination.)"},
    {Failure::kPrintQueueNotFound,
     {"office", "The printer or class does not exist."},
     "Cannot use the printer queue office: The printer or class does not exist."},
    {Failure::kPrintQueuePaperUnknown,
     {"office", "A4"},
     "The printer queue office does not say which paper it holds: the sheets are on A4"},
    {Failure::kPrintQueuePaperTooSmall,
     {"A4 (210 x 297 mm)", "office", "Letter (215.9 x 279.4 mm)"},
     "The sheets are A4 (210 x 297 mm), larger than the paper of the printer queue office, Letter "
     "(215.9 x 279.4 mm): they would be cut or rescaled there. Make them for that paper, or set "
     "the queue's paper"},
    {Failure::kPrintQueueRefused,
     {"office", "Printer not accepting jobs"},
     "The printer queue office did not take the sheets: Printer not accepting jobs"},
    {Failure::kOptimalNoSolution,
     {"out.pdf", "12"},
     "No optimal-contrast scheme for out.pdf was found within the time bound of 12 ms."},
    {Failure::kPairUnverified,
     {"out.pdf"},
     "The basis matrices computed for out.pdf did not pass the exact check, so they are not used."},
    {Failure::kOptimalTooManyColumns,
     {"the general access structure {1,2}", "1000000", "27371700"},
     "The optimal-contrast scheme for the general access structure {1,2} has 27371700 columns a "
     "side, more than the 1000000 that the methods expanding a pixel into subpixels build; the "
     "random basis column method (random-column) takes this structure, or choose the classic "
     "construction."},
    {Failure::kHalftoneBadWidth,
     {"out.pdf"},
     "ERROR: Cannot convert to black and white: the width out.pdf is not a number of pixels from 1 "
     "to 65535"},
    {Failure::kHalftoneTooLarge,
     {"out.pdf", "12"},
     "ERROR: Cannot convert to black and white: out.pdf x 12 pixels are more than this tool takes "
     "(268435456 pixels at most)"},
    {Failure::kPictureCannotOpen, {"out.pdf", "12"}, "ERROR: Cannot open out.pdf: 12"},
    {Failure::kPictureUnsupported,
     {"out.pdf", "12"},
     "ERROR: Cannot read out.pdf: it is not a picture in a format this tool reads (12)"},
    {Failure::kPictureCorrupt,
     {"out.pdf", "; the decoder says: 12"},
     "ERROR: Cannot read out.pdf: its picture data is damaged, or stored in a way this tool "
     "cannot decode; the decoder says: 12"},
    {Failure::kPictureTooLarge,
     {"out.pdf", "12", "a4"},
     "ERROR: Cannot read out.pdf: its 12 x a4 pixels are more than this tool takes (268435456 "
     "pixels at most); nothing was decoded"},
    {Failure::kPictureCutShort,
     {"a.gif", ""},
     "ERROR: Cannot read a.gif: the file ends before its picture data does (it was cut short, "
     "perhaps by an interrupted download or copy)"},
    {Failure::kPictureOverBudget,
     {"a.tif", "16384", "16384", "2304", "2048"},
     "ERROR: Cannot read a.tif: decoding its 16384 x 16384 pixels would take 2304 MiB of memory, "
     "over the limit of 2048 MiB; nothing was decoded"},
    {Failure::kPictureNoMemory,
     {"a.tif", "12", "34"},
     "ERROR: Cannot read a.tif: there is not enough memory to decode its 12 x 34 pixels"},
    {Failure::kPictureWriteFailed, {"out.pdf", "12"}, "ERROR: Can't write out.pdf: 12"},
    {Failure::kFormatsModuleMissing,
     {"lumisplit-formats.so", "/x/lumisplit-formats.so: cannot open shared object file"},
     "ERROR: Pictures other than BMP cannot be read or written: lumisplit-formats.so cannot be "
     "loaded (/x/lumisplit-formats.so: cannot open shared object file); nothing was written. "
     "Reinstall lumisplit."},
    {Failure::kPrintModuleMissing,
     {"lumisplit-print.so", "undefined symbol: f"},
     "ERROR: Sheets cannot be printed: lumisplit-print.so cannot be loaded (undefined symbol: f); "
     "nothing was written. Reinstall lumisplit."},
    {Failure::kTextModuleMissing,
     {"lumisplit-text.so", "No such file or directory"},
     "ERROR: Text cannot be drawn: lumisplit-text.so cannot be loaded (No such file or "
     "directory); nothing was written. Reinstall lumisplit."},
    {Failure::kAlignModuleMissing,
     {"lumisplit-align.so", "undefined symbol: f"},
     "ERROR: Shares cannot be aligned: lumisplit-align.so cannot be loaded (undefined symbol: f); "
     "nothing was written. Reinstall lumisplit."},
    {Failure::kSplitOverwritesInput,
     {"s.bmp", "out/capa1.bmp"},
     "Cannot split: the share set would be written over s.bmp, which this split reads "
     "(out/capa1.bmp is the same file); nothing was written. Choose another folder for the "
     "shares."},
    {Failure::kSplitCannotMakeFolder,
     {"out", "Not a directory"},
     "Cannot make the folder out for the shares: Not a directory."},
    {Failure::kConvertOverwritesSource,
     {"p.png"},
     "ERROR: Cannot convert p.png: the result would be written over the picture itself; choose "
     "another output file."},
    {Failure::kStackOverwritesLayer,
     {"2", "capa2.bmp"},
     "ERROR: Cannot stack: the result would be written over layer 2 (capa2.bmp); choose another "
     "output file."},
    {Failure::kStackMixedSets,
     {"layers 1 and 2 of set D813-550E, layer 3 of set 7F3A-92C1"},
     "Note: the layers come from different share sets (layers 1 and 2 of set D813-550E, layer 3 "
     "of set 7F3A-92C1); stacked, they show nothing of either secret."},
    {Failure::kStackForbiddenGroup,
     {"shares 1 and 2", "D813-550E", "(3,5)"},
     "Note: shares 1 and 2 of set D813-550E: a forbidden group of (3,5), it shows nothing."},
    {Failure::kStackShareChanged,
     {"2", "capa2.bmp", "D813-550E"},
     "Note: layer 2 (capa2.bmp) is not the share set D813-550E was written with: its pixels have "
     "changed since."},
    {Failure::kInfoNoDescription,
     {"old/capa1.bmp", "old/lumisplit-set.json"},
     "old/capa1.bmp says nothing of its share set: there is no old/lumisplit-set.json (a set "
     "written by an older version or another tool)."},
    {Failure::kInfoNotInSet,
     {"set/copy.bmp", "set/lumisplit-set.json"},
     "set/copy.bmp is not one of the shares that set/lumisplit-set.json describes."},
    {Failure::kQrEmpty, {}, "There is no text to make a QR code of."},
    {Failure::kQrTooLong,
     {"3000", "H", "1273"},
     "The text is 3000 bytes long: a QR code with error correction H holds at most 1273; "
     "shorten it or choose a lower correction."},
    {Failure::kQrModulePixels,
     {"65", "64"},
     "A QR module of 65 pixels cannot be made: it is 1 to 64 pixels."},
    {Failure::kQrCannotEncode,
     {"Cannot allocate memory"},
     "The QR code cannot be made: Cannot allocate memory"},
    {Failure::kTextEmpty, {}, "There is no text to draw: it is empty or blank."},
    {Failure::kTextTooLong,
     {"5000", "4096"},
     "The text is 5000 bytes long: at most 4096 are drawn."},
    {Failure::kTextNotUtf8, {}, "The text cannot be drawn: it is not valid UTF-8."},
    {Failure::kTextHeight,
     {"5", "6", "4000"},
     "Letters 5 pixels high cannot be drawn: a capital is 6 to 4000 pixels high."},
    {Failure::kTextTooLarge,
     {"40000", "90", "32767", "268435456"},
     "The text's picture would be 40000 x 90 pixels, past the largest side of 32767 or the most "
     "pixels, 268435456; nothing was written. Use smaller letters or less text."},
    {Failure::kTextCannotDraw, {"out of memory"}, "The text cannot be drawn: out of memory"},
    {Failure::kAlignShareTooSmall,
     {"b.bmp", "3", "40", "16"},
     "Cannot align b.bmp: it has 3 x 40 modules, and a share needs at least 16 a side; nothing "
     "was written."},
    {Failure::kAlignModulesDiffer,
     {"a.bmp", "3", "b.bmp", "5"},
     "Cannot align a.bmp and b.bmp: the first is enlarged 3 x 3 pixels a module, the second "
     "5 x 5; shares of one set have the same modules. Nothing was written."},
    {Failure::kAlignOverBudget,
     {"2100", "1024"},
     "Cannot align the shares: it would take 2100 MiB of memory, over the limit of 1024 MiB; "
     "nothing was written."},
    {Failure::kAlignNothingShows,
     {"a.bmp", "b.bmp", "0.4", "5"},
     "No alignment of a.bmp and b.bmp shows anything: the best place stands only 0.4 standard "
     "deviations above the next best, and 5 are needed. Nothing was written."},
    {Failure::kAlignOverwritesShare,
     {"a.bmp"},
     "Cannot align: the stack would be written over a.bmp, one of the shares; nothing was "
     "written. Choose another name with -o."},
    {Failure::kAlignEvenStack,
     {"a.bmp", "b.bmp", "1.1", "2.0"},
     "No alignment of a.bmp and b.bmp shows anything: where they match best they differ alike all "
     "over, their differences gathering only 1.1 times as much as unrelated shares' (2.0 "
     "needed). Nothing was written."},
    {Failure::kScanNoMarks,
     {"cat.jpg"},
     "cat.jpg shows no registration marks: is it a whole sheet printed by lumisplit-cli print?"},
    {Failure::kScanMarksMissing,
     {"scan.png", "top left and top right", "the bottom ones are missing"},
     "scan.png: found the marks at top left and top right; the bottom ones are missing — is the "
     "page cut?"},
    {Failure::kScanMarksAskew,
     {"scan.png"},
     "scan.png: the registration marks found do not stand at the corners of one printed share."},
    {Failure::kScanNoGrid,
     {"scan.png"},
     "scan.png: no grid of modules shows between the registration marks; is the picture sharp "
     "and fine enough (at least 3 pixels a module)?"},
    {Failure::kScanOverwritesPage,
     {"scan.bmp"},
     "The share read would replace the page it is read from, scan.bmp."},
};

// An empty fixture. TestWithParam<TextCase> supplies GetParam(), so each row of kTexts is reported
// as a separate test that can be run or filtered on its own, and one wrong text does not hide the
// others.
class FailureTextTest : public testing::TestWithParam<TextCase> {};

// Runs once for each row of kTexts, as registered by INSTANTIATE_TEST_SUITE_P below. A failure is
// reported under the row's generated name, which carries the code's integer value.
TEST_P(FailureTextTest, ReadsExactlyWithItsParticulars) {
    // GetParam returns a const reference to googletest's copy of the row, valid for the whole test
    // body, so binding it by reference avoids copying the particulars vector.
    const TextCase& c = GetParam();
    // FailureText's result is compared with the expected string_view through operator==, so length
    // and every character must match. On a mismatch googletest prints both texts, and the row's
    // code through PrintTo.
    EXPECT_EQ(FailureText(c.code, c.particulars), c.text);
}

// ValuesIn takes every element of kTexts, in table order, as the suite's parameters, under the
// prefix Table. The lambda names each test codeN after the row's integer code, for instance code0
// for kNone. Googletest requires these names to be unique and made only of letters, digits and
// underscores. That holds as long as the table passes EveryCodeHasItsCase, since that check makes
// every row's code distinct.
INSTANTIATE_TEST_SUITE_P(Table, FailureTextTest, testing::ValuesIn(kTexts), [](const auto& info) {
    // std::to_string of the enum's integer value gives the digits of the name. The const auto&
    // parameter receives googletest's TestParamInfo<TextCase>, whose param field is the row being
    // named.
    return "code" + std::to_string(static_cast<int>(info.param.code));
});

// Ties the table to the enum, so that a new Failure value, or a row moved or left out, fails here
// instead of leaving a text unchecked. The parameterized test alone could not catch a missing row,
// since it only runs the rows that exist.
TEST(FailureTextTest, EveryCodeHasItsCase) {
    // The codes must run from 0 to kLast with no gaps; the loop below checks that. Under that
    // rule, if kLast's value is V, the table needs V + 1 rows, indices 0 to V. ASSERT stops the
    // test on a wrong count, so the per-row messages below, which would only echo the miscount,
    // are not printed. The loop stays within the table either way, since it is bounded by the
    // table's own size.
    ASSERT_EQ(std::size(kTexts), static_cast<std::size_t>(Failure::kLast) + 1);
    // Row i must hold the code whose integer value is i, so kTexts[0] is kNone and each later row
    // follows the enum's order. Together with the count above, this makes every code from 0 to
    // kLast appear exactly once. Each misplaced row is reported on its own, because EXPECT lets
    // the loop go on.
    for (std::size_t i = 0; i < std::size(kTexts); ++i)
        EXPECT_EQ(static_cast<std::size_t>(kTexts[i].code), i);
}

// An Outcome converts to bool. It is true when default-constructed, and false when built from a
// fault, whose code is still readable through failure().
TEST(OutcomeTest, AnOutcomeIsTrueOnlyWithoutAFailure) {
    // A default-constructed Outcome holds no fault and tests true.
    EXPECT_TRUE(Outcome());
    // MakeFault pairs a code with its particulars. An Outcome built from the result tests false.
    EXPECT_FALSE(Outcome(MakeFault(Failure::kBmpNotBmp, {"x.bmp"})));
    // The code given to MakeFault comes back unchanged from failure(): here kBmpNotBmp, with the
    // single file-name particular its text takes.
    EXPECT_EQ(Outcome(MakeFault(Failure::kBmpNotBmp, {"x.bmp"})).failure(), Failure::kBmpNotBmp);
}

} // namespace
} // namespace lumisplit::test
