#pragma once
// Every refusal has an identity: a Failure code beside its text. The texts
// live in one table (Failure.cpp), each with the places {0}, {1}, ... that the
// particulars of one failure fill (a file name, a number, the system's reason).
// Callers and tests branch on the code, never on the text.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumisplit {

enum class Failure : int {
    kNone = 0,
    kStopped, // the person asked the work to stop: no failure, nothing to show
    // Reading a BMP file.
    kBmpCannotOpen,      // {0} file, {1} reason
    kBmpIsFolder,        // {0} file
    kBmpNotAFile,        // {0} file: a pipe, socket or device
    kBmpCannotRead,      // {0} file
    kBmpEmpty,           // {0} file
    kBmpNotBmp,          // {0} file
    kBmpShortHeaders,    // {0} file
    kBmpInfoHeaderSize,  // {0} file, {1} size
    kBmpDepth,           // {0} file, {1} bits
    kBmpPlanes,          // {0} file, {1} planes
    kBmpCompressed,      // {0} file, {1} compression
    kBmpPaletteTooLarge, // {0} file, {1} entries
    kBmpNegativeWidth,   // {0} file, {1} width
    kBmpTooLarge,        // {0} file, {1} width, {2} height
    kBmpPaletteCutShort, // the palette cannot be read
    kBmpOffsetBeyondEnd, // {0} file, {1} offset
    kBmpPixelsCutShort,  // the pixels cannot be read
    kImageNoMemory,      // an image's pixels cannot be allocated
    // Writing a BMP file.
    kBmpWriteDepth,           // {0} file, {1} bits
    kBmpWritePaletteTooLarge, // {0} file, {1} entries
    kBmpWriteNoPixels,        // {0} file
    kBmpWritePixelsMismatch,  // {0} file
    kBmpWriteCannotOpen,      // {0} file
    kBmpWriteFailed,          // the header or the pixels could not be written
    kBmpWritePaletteFailed,   // the colour table could not be written
    // Writing any file.
    kFileNotRegular, // {0} file: a device, pipe or socket, never replaced
    // A scheme's parameters (refused alike by both constructions) and its classic pair.
    kBasisUnknownScheme,      // {0} scheme
    kBasisParticipants,       // {0} least, {1} most, {2} n
    kBasisThreshold,          // {0} n, {1} k
    kBasisKNTooLarge,         // {0} n, {1} k, {2} subpixels, {3} limit
    kBasisKNUncountable,      // {0} n, {1} k
    kBasisQualifiedColumns,   // {0} columns, {1} n
    kBasisQualifiedNotBinary, // a value other than 0 and 1
    kBasisQualifiedEmptySet,  // a set without participant
    kBasisGeneralTooLarge,    // {0} n, {1} t, {2} subpixels, {3} limit
    kBasisNoQualifiedSet,     // nothing was chosen
    kBasisWideMethod,         // {0} n, {1} method, {2} most for the other methods
    // Splitting a secret into shares.
    kSplitUnknownMethod,      // {0} method
    kSplitBasisShape,         // {0} x {1} rows and columns of S0, {2} x {3} of S1
    kSplitParticipants,       // {0} least, {1} most, {2} rows
    kSplitNoColumns,          // the basis has no subpixel
    kSplitSecretEmpty,        // {0} file
    kSplitCoverCount,         // {0} needed, {1} given
    kSplitCoverEmpty,         // {0} participant, {1} file
    kSplitCoverSmaller,       // {0} participant, {1} file, {2} x {3} cover, {4} x {5} secret
    kSplitCoversOverBudget,   // {0} MiB of covers, {1} MiB limit
    kSplitSecretBelowBlock,   // {0} block side, {1} x {2} secret
    kSplitSharesTooWide,      // {0} x {1} share, {2} largest side
    kSplitSharesTooLarge,     // {0} x {1} share, {2} MiB for {3} shares, {4} and {5} MiB limits
    kSplitSecondSize,         // {0} second secret, {1} its size, {2} first secret, {3} its size
    kSplitSecondNotSquare,    // {0} secret, {1} its size, {2} the turn
    kSplitSecondUnmoved,      // {0} the reveal transform
    kSplitSecondNoOverlap,    // {0} the shift, {1} the secret's size
    kSplitSecondScheme,       // {0} participants asked for
    kSplitSecondMethod,       // {0} method
    kSplitRevealUnknown,      // {0} the text given
    kSplitKeyNotShare,        // {0} file, {1} bits per pixel
    kSplitKeyMethod,          // {0} method
    kSplitKeyParticipant,     // {0} participant, {1} n
    kSplitKeySize,            // {0} file, {1} x {2} the key, {3} x {4} the shares
    kSplitKeyPixel,           // {0} file, {1} x, {2} y, {3} participant
    kSplitKeyBlockWeight,     // {0} file, {1} x, {2} y of the block, {3} black, {4} the scheme's
    kSplitKeyBlockRepeat,     // {0} file, {1} x, {2} y of the block
    kSplitKeyScheme,          // {0} file, {1} set id, {2} its set's method and m, {3} this split's
    kSplitKeyCountNotWritten, // {0} the count file, {1} reason: a note
    // Writing a share set.
    kShareSetNoFolder,       // {0} folder, {1} reason
    kShareSetBusy,           // {0} folder
    kShareSetNotAFile,       // {0} folder, {1} the path in the way
    kShareSetNotWritten,     // {0} folder (the share has said why)
    kShareSetJournal,        // {0} folder, {1} reason
    kShareSetRenameFailed,   // {0} folder, {1} reason
    kShareSetCannotComplete, // {0} folder, {1} reason
    kShareSetCompleted,      // {0} folder: a note, not a failure
    kShareSetUndone,         // {0} folder: a note, not a failure
    kShareSetReadBusy,       // {0} folder: a writer kept it past the wait
    kShareSetNoSpace,        // {0} folder, {1} MiB needed, {2} MiB free
    // A share set's description.
    kDescriptionCannotRead,   // {0} file, {1} reason
    kDescriptionTooLarge,     // {0} file, {1} bytes, {2} limit
    kDescriptionNotJson,      // {0} file, {1} the parser's reason
    kDescriptionFormat,       // {0} file, {1} format
    kDescriptionMalformed,    // {0} file, {1} what is wrong
    kDescriptionUnknownToken, // {0} file, {1} field, {2} token
    kDescriptionParticipants, // {0} file, {1} least, {2} most, {3} n
    kDescriptionThreshold,    // {0} file, {1} n, {2} k
    kDescriptionShareCount,   // {0} file, {1} shares, {2} n
    kDescriptionShareName,    // {0} file, {1} name
    kDescriptionNotWritten,   // {0} folder, {1} reason
    // Stacking layers.
    kStackNoLayers,     // nothing to stack
    kStackLayerMissing, // {0} layer number
    kStackLayerUnread,  // {0} layer number, {1} file
    kStackLayerSmaller, // {0} layer number, {1} file, {2} x {3} its size, {4} x {5} the first's
    kStackOverBudget,   // {0} layers, {1} MiB needed, {2} MiB limit
    // Printing shares.
    kPrintModuleBelowDot,     // {0} module, {1} dpi
    kPrintDotGainTooLarge,    // {0} dot gain, {1} module
    kPrintPaperTooSmall,      // {0} paper
    kPrintDoesNotFit,         // {0} picture, {1} paper, {2} module, {3} largest module that fits
    kPrintNeverFits,          // {0} picture, {1} paper, {2} dpi
    kPrintNoPixels,           // {0} file
    kPrintPageTooLarge,       // {0} file, {1} width, {2} height (pixels)
    kPrintCannotWrite,        // {0} file, {1} the system's reason
    kPrintCannotDraw,         // {0} file, {1} cairo's reason: the sheet would lack some of it
    kPrintPdfUnexpected,      // {0} file, {1} what in cairo's PDF was not as expected
    kPrintNameReplaced,       // {0} file: a note, its name not UTF-8, shown with U+FFFD
    kPrintSystemPaperUnknown, // {0} PAPERSIZE or a file, {1} the name: a note, A4 taken
    kPrintSystemPaperUnread,  // {0} file, {1} the reason: a note, A4 taken
    kPrintQueueNoDefault,     // {0} the print service's reason
    kPrintQueueNotFound,      // {0} queue, {1} the print service's reason
    kPrintQueuePaperUnknown,  // {0} queue, {1} paper taken instead: a note
    kPrintQueuePaperTooSmall, // {0} the sheets' paper, {1} queue, {2} the queue's paper
    kPrintQueueRefused,       // {0} queue, {1} the print service's reason
    // Optimal-contrast schemes.
    kOptimalNoSolution,     // {0} structure, {1} milliseconds
    kPairUnverified,        // {0} structure
    kOptimalTooManyColumns, // {0} structure, {1} the most columns a side, {2} m
    // Pictures of any format and their conversion to black and white.
    kHalftoneBadWidth,   // {0} width
    kHalftoneTooLarge,   // {0} width, {1} height
    kPictureCannotOpen,  // {0} file, {1} reason
    kPictureUnsupported, // {0} file, {1} the formats that are read
    kPictureCorrupt,     // {0} file, {1} the decoder's words ("; the decoder says: ...") or empty
    kPictureTooLarge,    // {0} file, {1} width, {2} height
    kPictureCutShort,    // {0} file, {1} the decoder's words as for kPictureCorrupt
    kPictureOverBudget,  // {0} file, {1} width, {2} height, {3} MiB needed, {4} MiB limit
    kPictureNoMemory,    // {0} file, {1} width, {2} height
    kPictureWriteFailed, // {0} file, {1} reason
    // The parts the command line loads only when a command needs them.
    kFormatsModuleMissing, // {0} the module's file, {1} the loader's reason
    kPrintModuleMissing,   // {0} the module's file, {1} the loader's reason
    kTextModuleMissing,    // {0} the module's file, {1} the loader's reason
    kAlignModuleMissing,   // {0} the module's file, {1} the loader's reason
    // The jobs: an output that would replace an input, a folder that cannot be made.
    kSplitOverwritesInput,    // {0} the input (secret or cover), {1} the output in its place
    kSplitCannotMakeFolder,   // {0} folder, {1} reason
    kConvertOverwritesSource, // {0} file
    kStackOverwritesLayer,    // {0} layer number, {1} file
    // Notes on a stack: what its layers' descriptions say of it.
    kStackMixedSets,      // {0} which layers of which set
    kStackForbiddenGroup, // {0} "shares 1 and 2", {1} set id, {2} scheme
    kStackShareChanged,   // {0} layer number, {1} file, {2} set id
    kInfoNoDescription,   // {0} the share or folder, {1} the description's path
    kInfoNotInSet,        // {0} the share, {1} the description's path
    // A secret made from words.
    kQrEmpty,        // no text to encode
    kQrTooLong,      // {0} bytes, {1} correction letter, {2} the most it holds
    kQrModulePixels, // {0} pixels asked, {1} the most
    kQrCannotEncode, // {0} the library's reason
    kTextEmpty,      // nothing to draw: empty or blank
    kTextTooLong,    // {0} bytes, {1} the most
    kTextNotUtf8,    // the text's bytes are not UTF-8
    kTextHeight,     // {0} pixels asked, {1} the least, {2} the most
    kTextTooLarge,   // {0} width, {1} height, {2} the largest side, {3} the most pixels
    kTextCannotDraw, // {0} the library's reason
    // Aligning two found shares.
    kAlignShareTooSmall,   // {0} file, {1} x {2} modules, {3} the fewest a side
    kAlignModulesDiffer,   // {0} file, {1} its module, {2} file, {3} its module (pixels)
    kAlignOverBudget,      // {0} MiB needed, {1} MiB limit
    kAlignNothingShows,    // {0} file, {1} file, {2} margin, {3} the margin needed
    kAlignOverwritesShare, // {0} the share the stack would replace
    kAlignEvenStack,       // {0} file, {1} file, {2} spread, {3} the spread needed
    // Reading a printed share back from a scan or photograph of its sheet.
    kScanNoMarks,        // {0} file
    kScanMarksMissing,   // {0} file, {1} the corners whose marks were found, {2} the missing ones
    kScanMarksAskew,     // {0} file
    kScanNoGrid,         // {0} file
    kScanOverwritesPage, // {0} file
    kLast = kScanOverwritesPage, // a new code goes in its layer's group; a new last one moves this
};

// Whether a code only tells what happened on the way (a share set completed
// or undone after a crash, what a stack's descriptions say of it) rather than
// why something was refused: a note, which the job goes on after.
constexpr bool IsNote(Failure code) {
    return code == Failure::kShareSetCompleted || code == Failure::kShareSetUndone ||
           code == Failure::kStackMixedSets || code == Failure::kStackForbiddenGroup ||
           code == Failure::kStackShareChanged || code == Failure::kPrintNameReplaced ||
           code == Failure::kPrintSystemPaperUnknown || code == Failure::kPrintSystemPaperUnread ||
           code == Failure::kPrintQueuePaperUnknown || code == Failure::kSplitKeyCountNotWritten;
}

// The text of a failure with its particulars in place.
std::string FailureText(Failure code, std::span<const std::string_view> particulars = {});

// A failure's text in any language with its places {0}, {1}, ... filled from
// particulars; a place without its particular stays as written.
std::string FillPlaces(std::string_view text, std::span<const std::string_view> particulars);

// One line of a table of failure texts in some language.
struct FailureTextEntry {
    Failure code;
    std::string_view text;
};

// Whether a table of texts holds every code once, at its own index, so that a
// code added later cannot be built without its words in every language.
template <std::size_t N>
constexpr bool ListsEveryFailureInOrder(const FailureTextEntry (&table)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(table[i].code) != i)
            return false;
    return static_cast<std::size_t>(Failure::kLast) + 1 == N;
}

// One failure as a value: its code and the particulars its text names. What
// the core hands up; only the programs' edges turn it into words (Text()).
struct Fault {
    Failure code = Failure::kNone;
    std::vector<std::string> particulars;

    std::string Text() const;
    // The text given with the particulars in its places.
    std::string Fill(std::string_view text) const;
    friend bool operator==(const Fault&, const Fault&) = default;
};

// A fault from its code and particulars as they come (names, numbers already
// in words), so that a refusal reads as one line where it is made.
Fault MakeFault(Failure code, std::initializer_list<std::string_view> particulars = {});

// What an operation that can be refused answers when it has nothing else to
// give: nothing, or the fault that refused it. True on success, so
// `if (!image.Read(path))` reads as it says.
class [[nodiscard]] Outcome {
public:
    Outcome() = default; // success
    Outcome(Fault fault) : m_fault(std::move(fault)) {}
    explicit operator bool() const { return !m_fault; }
    Failure failure() const { return m_fault ? m_fault->code : Failure::kNone; }
    // Only when refused.
    const Fault& fault() const& { return *m_fault; }
    Fault&& fault() && { return std::move(*m_fault); }

private:
    std::optional<Fault> m_fault;
};

// What an operation that can be refused answers: its value, or the fault
// that refused it, never both.
template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : m_answer(std::in_place_index<0>, std::move(value)) {}
    Result(Fault fault) : m_answer(std::in_place_index<1>, std::move(fault)) {}
    explicit operator bool() const { return m_answer.index() == 0; }
    Failure failure() const { return *this ? Failure::kNone : fault().code; }

    // Only when answered.
    T& operator*() & { return std::get<0>(m_answer); }
    const T& operator*() const& { return std::get<0>(m_answer); }
    T&& operator*() && { return std::get<0>(std::move(m_answer)); }
    T* operator->() { return &std::get<0>(m_answer); }
    const T* operator->() const { return &std::get<0>(m_answer); }
    // Only when refused.
    const Fault& fault() const& { return std::get<1>(m_answer); }
    Fault&& fault() && { return std::get<1>(std::move(m_answer)); }
    // Success or the fault, the value left behind.
    Outcome outcome() const { return *this ? Outcome() : Outcome(fault()); }

private:
    std::variant<T, Fault> m_answer;
};

} // namespace lumisplit
