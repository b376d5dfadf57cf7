#pragma once
// A share set's description: the file beside the shares that says which set
// they form (its id, scheme, method, contrast) and which pictures belong to
// it, so that shares of two sets are never stacked or printed as one. It
// names the shares and the hash of their black and white, never a pixel of
// the secret.
//
// A description found beside shares may come from anywhere: reading it is
// bounded (kMaxDescriptionBytes, checked before anything is allocated) and
// anything malformed is refused with a fault that names the file.

#include "base/Failure.h"
#include "base/Version.h"
#include "base/Vocabulary.h"
#include "basis/Fraction.h"
#include "basis/SchemeRequest.h"
#include "basis/ThresholdWeights.h"
#include "imaging/BmpImage.h"
#include "imaging/LayerTransform.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumisplit {

inline constexpr const char* kSetDescriptionName = "lumisplit-set.json";
inline constexpr std::uint64_t kMaxDescriptionBytes = std::uint64_t{1} << 20;

struct ShareRecord {
    std::string file; // bare name, in the description's folder
    std::uint64_t width = 0, height = 0;
    std::string pixelHash; // PixelHash of the share

    bool operator==(const ShareRecord&) const = default;
};

// What the secret was made from. A secret made from words is named as such,
// never by its words.
enum class SecretKind { kPicture, kQrCode, kText };

// The share of an earlier set that a set was made with as one participant's
// share (a key used again).
struct KeyOrigin {
    std::string setId;     // the key's own set; empty when no description named it
    int participant = 1;   // which share of this set the key is, from 1
    std::uint64_t use = 1; // how many sets the key has now been used for

    bool operator==(const KeyOrigin&) const = default;
};

struct SetDescription {
    std::string setId; // e.g. "D813-550E", the id printed on the sheets
    Scheme scheme = kScheme22;
    int n = 2;
    int k = 2;
    std::vector<std::vector<int>> qualifiedSets; // general only: minimal qualified sets, from 1
    Method method = kRandomBasisColumn;
    Construction construction = Construction::kClassic;
    std::uint64_t m = 0; // 0 when it passes 64 bits: then only `wide` holds it
    Fraction contrast;   // 0/1 when it passes 64 bits: then only `wide` holds it
    // Threshold sets beyond kMaxParticipants: m and the contrast exactly
    // (written as decimal texts in place of the two above).
    std::optional<WideFigures> wide;
    std::uint64_t secretWidth = 0, secretHeight = 0;
    // Written as "secretKind": "qr" or "text"; a picture (and a set of an
    // older version) has no such field.
    SecretKind secretKind = SecretKind::kPicture;
    // A pair holding a second secret: how share 2 is laid on share 1 to show it.
    std::optional<LayerTransform> reveal;
    std::vector<ShareRecord> shares; // participant order
    std::optional<KeyOrigin> key;    // made with a key share
    std::string version = kVersion;  // of the program that wrote the set
    std::string date;                // when it was written, ISO 8601 UTC: "2026-12-13T06:30:00Z"

    bool operator==(const SetDescription&) const = default;
};

// "xxh3-128:" and the lowercase hex of the XXH3 128-bit hash (canonical,
// big-endian) of the picture's black and white: width and height as 8-byte
// little-endian, then each row from the top, 1 bit per pixel (1 = black) from
// the most significant bit, padded to whole bytes. The same pixels give the
// same hash whatever the depth or format of the file they were read from. It
// tells a share changed by accident or mixed up from one that is as written;
// the description is not a seal against someone who rewrites both, so a
// fast hash serves where a cryptographic one would only cost time.
inline constexpr std::string_view kPixelHashPrefix = "xxh3-128:";
std::string PixelHash(const CBmpImage& image);
// Bytes as lowercase hex.
std::string HexOf(const unsigned char* bytes, std::size_t count);

// The current time as the description writes it.
std::string UtcNow();

// The description as JSON text, with "format": 1.
std::string DescriptionText(const SetDescription& description);

// The description in `text`, or the fault that refuses it, naming `file`.
Result<SetDescription> ParseDescription(std::string_view text, const std::string& file);

// The description's path in `folder` (empty: the current one).
std::string DescriptionPath(const std::string& folder);

// The description kSetDescriptionName in `folder` (empty: the current one),
// or the fault when one is there but cannot be read or is refused. Only a
// regular file is read; a folder without one answers nothing, without a
// fault.
Result<std::optional<SetDescription>> ReadSetDescription(const std::string& folder);

} // namespace lumisplit
