// A share set's description as JSON, written and parsed back. Scheme, method
// and construction are written as their command-line tokens and the contrast
// as "1/4", so that the file reads as the command that made the set.

#include "shares/SetDescription.h"

#include "base/Limits.h"
#include "basis/Construction.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <set>

namespace lumisplit {

namespace {

using Json = nlohmann::json;

// The only format FromJson accepts and the one DescriptionText writes; a file of any other number
// is refused with kDescriptionFormat, which carries the number read.
constexpr std::uint64_t kFormat = 1;
// Bounds both the length of a ShortText field and how much of a quoted text a message shows.
constexpr std::size_t kMostTextBytes = 64;
constexpr std::string_view kHashPrefix = kPixelHashPrefix;
// IsPixelHash wants exactly the prefix followed by this many hex digits, four bits each.
constexpr std::size_t kHashDigits = 32; // 128 bits

// Why a description is refused is thrown inside the parser as a Fault whose
// particulars come after the file's name, and answered once at its top.

[[noreturn]] void Malformed(std::string what) {
    // The single particular is the reason; ParseDescription later inserts the file's name before
    // it.
    throw Fault{Failure::kDescriptionMalformed, {std::move(what)}};
}

// A text from the file, quoted and escaped for a message, and cut when long.
std::string Quoted(const std::string& text) {
    // At most 64 bytes are quoted. The cut may split a UTF-8 character, and the replace handler
    // keeps dump from throwing on that or on any other invalid byte. The "..." goes outside the
    // closing quote.
    const Json shown = text.substr(0, kMostTextBytes);
    return shown.dump(-1, ' ', false, Json::error_handler_t::replace) +
           (text.size() > kMostTextBytes ? "..." : "");
}

// Every caller has already made sure `object` is a JSON object: FromJson, Shares and the key
// branch each check this first.
const Json& Field(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end())
        Malformed(std::string("the field \"") + key + "\" is missing");
    return *found;
}

// A JSON integer that is negative, or a number written with a fraction such as 2.0, is not
// unsigned, so "n": -2 and "n": 2.0 are both refused here.
std::uint64_t Whole(const Json& object, const char* key) {
    const Json& value = Field(object, key);
    if (!value.is_number_unsigned())
        Malformed(std::string("\"") + key + "\" is not a whole number");
    return value.get<std::uint64_t>();
}

// The reference points into the parsed tree, so it is valid only while that Json lives; FromJson
// copies it into the description before returning.
const std::string& Text(const Json& object, const char* key) {
    const Json& value = Field(object, key);
    if (!value.is_string())
        Malformed(std::string("\"") + key + "\" is not a text");
    return value.get_ref<const std::string&>();
}

const Json& List(const Json& object, const char* key) {
    const Json& value = Field(object, key);
    if (!value.is_array())
        Malformed(std::string("\"") + key + "\" is not a list");
    return value;
}

// Ids and versions end up on sheets and terminals: short, printable ASCII.
const std::string& ShortText(const Json& object, const char* key) {
    // Bytes of 0x80 and above fail the test whether char is signed (they are negative, below 0x20)
    // or unsigned (they are not below 0x7F). Any non-ASCII character is therefore refused.
    const std::string& text = Text(object, key);
    const bool printable =
        std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    if (text.size() > kMostTextBytes || !printable)
        Malformed(std::string("\"") + key + "\" is not up to 64 printable characters");
    return text;
}

// An unrecognised token is refused as unknown rather than malformed, with the key and the quoted
// text as particulars.
template <class Value>
Value Token(const Json& object, const char* key,
            std::optional<Value> (*fromText)(std::string_view)) {
    const std::string& text = Text(object, key);
    const std::optional<Value> value = fromText(text);
    if (!value)
        throw Fault{Failure::kDescriptionUnknownToken, {key, Quoted(text)}};
    return *value;
}

// Exactly "a/b" as FractionText writes it, between 0 and 1.
Fraction Contrast(const Json& object) {
    // "1/4" splits at index 1, and each from_chars must consume its whole side. The final round
    // trip through FractionText also refuses texts that parse but are not written that way, such
    // as "01/4".
    const std::string& text = Text(object, "contrast");
    const std::size_t slash = text.find('/');
    std::int64_t numerator = 0, denominator = 0;
    const char* end = text.data() + text.size();
    const bool read =
        slash != std::string::npos &&
        std::from_chars(text.data(), text.data() + slash, numerator).ptr == text.data() + slash &&
        std::from_chars(text.data() + slash + 1, end, denominator).ptr == end;
    if (!read || denominator <= 0 || numerator < 0 || numerator > denominator ||
        FractionText(MakeFraction(numerator, denominator)) != text)
        Malformed("\"contrast\" is not a reduced fraction between 0/1 and 1/1");
    return {numerator, denominator};
}

// A whole number of up to kLongestDigits decimal digits, as a wide set's m
// and the terms of its contrast are written.
constexpr std::size_t kLongestDigits = 200;

// A single "0" passes, but any longer text with a leading zero does not. NotAbove relies on this
// rule.
bool IsDecimal(std::string_view text) {
    return !text.empty() && text.size() <= kLongestDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           (text.size() == 1 || text.front() != '0');
}

// a <= b for decimal texts without leading zeros.
bool NotAbove(std::string_view a, std::string_view b) {
    // Without leading zeros, a shorter text is the smaller number, and texts of equal length
    // compare digit by digit: "99" is not above "100", and "250" is not above "300".
    return a.size() != b.size() ? a.size() < b.size() : a <= b;
}

// A wide set's figures: "m" a decimal text, "contrast" "a/b" of decimal
// texts between 0 and 1 (not checked for lowest terms: that needs the
// numbers, which pass 64 bits).
WideFigures WideFiguresOf(const Json& object) {
    // Without a slash, the whole text becomes the numerator and the denominator is empty, so
    // IsDecimal refuses it. "3/10" passes; "10/3" fails NotAbove because "10" is longer than "3".
    WideFigures wide{Text(object, "m"), Text(object, "contrast")};
    if (!IsDecimal(wide.m) || wide.m == "0")
        Malformed("\"m\" is not a whole number of columns");
    const std::size_t slash = wide.contrast.find('/');
    const std::string_view text = wide.contrast;
    const std::string_view numerator = text.substr(0, slash);
    const std::string_view denominator =
        slash == std::string::npos ? std::string_view() : text.substr(slash + 1);
    if (!IsDecimal(numerator) || !IsDecimal(denominator) || denominator == "0" ||
        !NotAbove(numerator, denominator))
        Malformed("\"contrast\" is not a fraction between 0/1 and 1/1");
    return wide;
}

// The minimal qualified sets of a general scheme: participants 1 to n, none twice in a set.
std::vector<std::vector<int>> QualifiedSets(const Json& object, Scheme scheme, int n) {
    // A set that is not general may omit "qualifiedSets" or give an empty list. A non-empty list
    // is refused, and a value that is not a list is refused by List.
    if (scheme != kSchemeGeneral) {
        if (object.contains("qualifiedSets") && !List(object, "qualifiedSets").empty())
            Malformed("\"qualifiedSets\" belong to a general scheme only");
        return {};
    }
    const Json& list = List(object, "qualifiedSets");
    if (list.empty())
        Malformed("a general scheme has no \"qualifiedSets\"");
    std::vector<std::vector<int>> sets;
    for (const Json& members : list) {
        std::vector<int> set;
        // A member set that is not an array is read as empty and is then refused at the check
        // below. Any member that is not an unsigned number, or is above n, becomes 0. With n = 3,
        // [1,3] passes, while [1,1], [4] and [0] are refused.
        for (const Json& member : members.is_array() ? members : Json::array()) {
            const std::uint64_t p = member.is_number_unsigned() ? member.get<std::uint64_t>() : 0;
            // Comparing with n while still 64-bit keeps a huge number from being narrowed into
            // int.
            const int participant = p <= static_cast<std::uint64_t>(n) ? static_cast<int>(p) : 0;
            if (participant < 1 || std::find(set.begin(), set.end(), participant) != set.end())
                Malformed("\"qualifiedSets\" holds a set that is not of participants 1 to n");
            set.push_back(participant);
        }
        if (set.empty())
            Malformed("\"qualifiedSets\" holds a set that is not of participants 1 to n");
        sets.push_back(std::move(set));
    }
    return sets;
}

// The leading-dot test refuses ".", ".." and hidden names. The two-character string_view is needed
// so that the NUL counts as a character to search for instead of ending the literal.
bool IsBareName(const std::string& name) {
    return !name.empty() && name.size() <= 255 && name[0] != '.' &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

// Only lowercase hex passes, so a hash written in uppercase is refused.
bool IsPixelHash(const std::string& text) {
    return text.size() == kHashPrefix.size() + kHashDigits && text.starts_with(kHashPrefix) &&
           std::all_of(text.begin() + kHashPrefix.size(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The number of shares must equal n exactly, and the fault carries the count found and then n.
// Names are compared byte for byte through the set, so a repeated file name is refused.
std::vector<ShareRecord> Shares(const Json& object, int n) {
    const Json& list = List(object, "shares");
    if (list.size() != static_cast<std::size_t>(n))
        throw Fault{Failure::kDescriptionShareCount,
                    {std::to_string(list.size()), std::to_string(n)}};
    std::vector<ShareRecord> shares;
    std::set<std::string> names;
    for (const Json& entry : list) {
        if (!entry.is_object())
            Malformed("a share is not an object");
        ShareRecord share;
        share.file = Text(entry, "file");
        if (!IsBareName(share.file))
            throw Fault{Failure::kDescriptionShareName, {Quoted(share.file)}};
        if (!names.insert(share.file).second)
            Malformed("two shares are named " + Quoted(share.file));
        share.width = Whole(entry, "width");
        share.height = Whole(entry, "height");
        share.pixelHash = Text(entry, "pixelHash");
        if (!IsPixelHash(share.pixelHash))
            Malformed("a share's \"pixelHash\" is not " + std::string(kHashPrefix) + " and " +
                      std::to_string(kHashDigits) + " lowercase hex digits");
        shares.push_back(std::move(share));
    }
    return shares;
}

// "YYYY-MM-DDThh:mm:ssZ", digits where the letters are.
bool IsUtcDate(const std::string& date) {
    // Only the shape is compared character by character; the digits are not checked against any
    // calendar range.
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
    if (date.size() != kShape.size())
        return false;
    for (std::size_t i = 0; i < kShape.size(); ++i)
        if (kShape[i] == 'd' ? (date[i] < '0' || date[i] > '9') : date[i] != kShape[i])
            return false;
    return true;
}

// The secretKind tokens.
constexpr const char* kQrToken = "qr";
constexpr const char* kTextToken = "text";

SetDescription FromJson(const Json& object) {
    // The format is read before any other field, so a file of another format is refused for its
    // format. After that, fields are read in a fixed order and the first bad one throws.
    if (!object.is_object())
        Malformed("it is not a JSON object");
    const std::uint64_t format = Whole(object, "format");
    if (format != kFormat)
        throw Fault{Failure::kDescriptionFormat, {std::to_string(format)}};

    SetDescription d;
    d.setId = ShortText(object, "setId");
    d.scheme = Token<Scheme>(object, "scheme", SchemeFromText);
    const std::uint64_t n = Whole(object, "n");
    // Threshold sets of the random basis column method go up to 64.
    const bool wide = d.scheme != kSchemeGeneral && d.scheme != kScheme22 &&
                      n > static_cast<std::uint64_t>(kMaxParticipants);
    // A general or 2-of-2 scheme never counts as wide, so its n is held to kMaxParticipants.
    const int most = wide ? kMaxWideParticipants : kMaxParticipants;
    if (n < kMinParticipants || n > static_cast<std::uint64_t>(most))
        throw Fault{Failure::kDescriptionParticipants,
                    {std::to_string(kMinParticipants), std::to_string(most), std::to_string(n)}};
    d.n = static_cast<int>(n);
    const std::uint64_t k = Whole(object, "k");
    // n is already in range here, so k runs from 2 to n. The fault carries n and then k.
    if (k < 2 || k > n)
        throw Fault{Failure::kDescriptionThreshold, {std::to_string(n), std::to_string(k)}};
    d.k = static_cast<int>(k);
    // This needs d.n set first, because members are checked against it.
    d.qualifiedSets = QualifiedSets(object, d.scheme, d.n);
    d.method = Token<Method>(object, "method", MethodFromText);
    d.construction = Token<Construction>(object, "construction", ConstructionFromText);
    if (wide) {
        if (d.method != kRandomBasisColumn)
            Malformed("a set of more than " + std::to_string(kMaxParticipants) +
                      " shares is made by the random-column method");
        d.wide = WideFiguresOf(object);
        // The short forms, as the split gave them.
        if (d.wide->m.size() < 20 || NotAbove(d.wide->m, "18446744073709551615"))
            d.m = std::stoull(d.wide->m);
        const std::size_t slash = d.wide->contrast.find('/');
        std::int64_t numerator = 0, denominator = 0;
        const char* text = d.wide->contrast.data();
        const char* end = text + d.wide->contrast.size();
        // WideFiguresOf has already ensured the slash exists. If either term overflows int64, its
        // error code is set and d.contrast stays at its default.
        const auto top = std::from_chars(text, text + slash, numerator);
        const auto bottom = std::from_chars(text + slash + 1, end, denominator);
        if (top.ec == std::errc{} && bottom.ec == std::errc{})
            d.contrast = MakeFraction(numerator, denominator);
    } else {
        // A set that is not wide stores m and contrast as a number and an exact "a/b" text.
        d.m = Whole(object, "m");
        d.contrast = Contrast(object);
    }
    d.secretWidth = Whole(object, "secretWidth");
    d.secretHeight = Whole(object, "secretHeight");
    // When the field is absent, the kind stays kPicture.
    if (object.contains("secretKind")) {
        const std::string& kind = Text(object, "secretKind");
        if (kind == kQrToken)
            d.secretKind = SecretKind::kQrCode;
        else if (kind == kTextToken)
            d.secretKind = SecretKind::kText;
        else
            Malformed("\"secretKind\" is neither \"qr\" nor \"text\"");
    }
    if (object.contains("reveal"))
        d.reveal = Token<LayerTransform>(object, "reveal", TransformFromToken);
    // Shares need d.n, which has been read by now.
    d.shares = Shares(object, d.n);
    if (object.contains("key")) {
        const Json& key = Field(object, "key");
        if (!key.is_object())
            Malformed("\"key\" is not an object");
        // The participant must be a share of this set, from 1 to n.
        const std::uint64_t participant = Whole(key, "participant");
        if (participant < 1 || participant > static_cast<std::uint64_t>(d.n))
            Malformed("\"key\" names no share of the set");
        d.key =
            KeyOrigin{ShortText(key, "setId"), static_cast<int>(participant), Whole(key, "use")};
    }
    d.version = ShortText(object, "version");
    d.date = Text(object, "date");
    // Only the shape is checked; see IsUtcDate.
    if (!IsUtcDate(d.date))
        Malformed("\"date\" is not a UTC time as 2026-12-13T06:30:00Z");
    return d;
}

} // namespace

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // gmtime_r is the POSIX reentrant form. For a four-digit year, the 20-character result fits
    // the buffer and has the shape IsUtcDate accepts.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string DescriptionText(const SetDescription& d) {
    // ordered_json keeps fields in insertion order, so the file lists them in the order written
    // here.
    nlohmann::ordered_json json;
    json["format"] = kFormat;
    json["setId"] = d.setId;
    json["scheme"] = TermOf(d.scheme).token;
    json["n"] = d.n;
    json["k"] = d.k;
    // Optional fields are written only when they apply: qualifiedSets for a general scheme,
    // secretKind for anything but a picture, and reveal and key when set. A file without them
    // parses back to the same defaults.
    if (d.scheme == kSchemeGeneral)
        json["qualifiedSets"] = d.qualifiedSets;
    json["method"] = TermOf(d.method).token;
    json["construction"] = ConstructionToken(d.construction);
    // A wide set writes its exact decimal texts in place of the 64-bit m and contrast, matching
    // how FromJson reads it.
    if (d.wide) {
        json["m"] = d.wide->m;
        json["contrast"] = d.wide->contrast;
    } else {
        json["m"] = d.m;
        json["contrast"] = FractionText(d.contrast);
    }
    json["secretWidth"] = d.secretWidth;
    json["secretHeight"] = d.secretHeight;
    if (d.secretKind != SecretKind::kPicture)
        json["secretKind"] = d.secretKind == SecretKind::kQrCode ? kQrToken : kTextToken;
    if (d.reveal)
        json["reveal"] = TransformToken(*d.reveal);
    json["shares"] = nlohmann::ordered_json::array();
    for (const ShareRecord& share : d.shares)
        json["shares"].push_back({{"file", share.file},
                                  {"width", share.width},
                                  {"height", share.height},
                                  {"pixelHash", share.pixelHash}});
    if (d.key)
        json["key"] = {
            {"setId", d.key->setId}, {"participant", d.key->participant}, {"use", d.key->use}};
    json["version"] = d.version;
    json["date"] = d.date;
    // Text fields are not validated on this side, so the replace handler keeps dump from throwing
    // on invalid UTF-8. The output is indented by two spaces and ends with a newline.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Result<SetDescription> ParseDescription(std::string_view text, const std::string& file) {
    // The size is checked before parsing, so a text over 1 MiB is never handed to the parser.
    if (text.size() > kMaxDescriptionBytes)
        return MakeFault(Failure::kDescriptionTooLarge,
                         {file, std::to_string(text.size()), std::to_string(kMaxDescriptionBytes)});
    try {
        return FromJson(Json::parse(text));
    } catch (const Json::exception& error) {
        // A syntax error, or a number beyond any double (out_of_range):
        // "[json.exception.parse_error.101] parse error at ...", the part after the tag.
        const std::string what = error.what();
        // When no tag is found, the whole message is kept.
        const std::size_t tag = what.find("] ");
        return MakeFault(Failure::kDescriptionNotJson,
                         {file, tag == std::string::npos ? what : what.substr(tag + 2)});
    } catch (const Fault& refusal) {
        // The caught Fault is const, so a copy is made to insert the file's name as the first
        // particular, ahead of those the parser gave.
        Fault named = refusal;
        named.particulars.insert(named.particulars.begin(), file);
        return named;
    }
}

} // namespace lumisplit
