#pragma once
// The plain-text objects of a PDF file (dictionaries, arrays, references and
// single tokens), read at a known offset and written back. Enough to rewrite
// the few objects cairo writes as text; streams are never read.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumisplit::print {

struct PdfEntry;

struct PdfValue {
    enum class Kind { kToken, kReference, kArray, kDictionary };
    Kind kind = Kind::kToken;
    std::string token;           // a name, number, keyword or string, as written
    long reference = 0;          // the object number of "N 0 R"
    std::vector<PdfValue> items; // an array's
    // A dictionary's. Entries of their own type, not pairs: a pair of a type
    // still being defined is refused by some standard libraries.
    std::vector<PdfEntry> entries;

    static PdfValue Token(std::string text);
    // A dictionary of one entry.
    static PdfValue Entry(std::string key, PdfValue entry);

    // The dictionary's value under key ("/Type"); null when there is none.
    const PdfValue* Find(std::string_view key) const;
    bool IsToken(std::string_view text) const { return kind == Kind::kToken && token == text; }
};

struct PdfEntry {
    std::string key; // with its '/'
    PdfValue value;
};

// Defined once PdfEntry is: a PdfValue made here destroys its entries.
inline PdfValue PdfValue::Token(std::string text) {
    PdfValue value;
    value.token = std::move(text);
    return value;
}

inline PdfValue PdfValue::Entry(std::string key, PdfValue entry) {
    PdfValue value;
    value.kind = Kind::kDictionary;
    value.entries.push_back({std::move(key), std::move(entry)});
    return value;
}

// The object numbered `number` (generation 0) at offset: "N 0 obj VALUE
// endobj". Empty when anything else is there, a stream included, or the
// value nests deeper than a few levels.
std::optional<PdfValue> ReadPdfObject(std::string_view pdf, std::size_t offset, long number);

// The one value at offset (a trailer's dictionary); empty as above.
std::optional<PdfValue> ReadPdfValue(std::string_view pdf, std::size_t offset);

// The value as PDF text on one line.
std::string WritePdfValue(const PdfValue& value);

} // namespace lumisplit::print
