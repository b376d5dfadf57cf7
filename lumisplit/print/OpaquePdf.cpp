/*
 * Reads a finished cairo PDF only as far as needed to rewrite its catalog and pages, and returns
 * the bytes of an incremental update that holds them. Constructing CairoPdf checks the header, the
 * startxref line, the one cross-reference table and the trailer, and records each object's offset.
 * Update then reads the catalog, the flat page tree and each page through it, and writes the
 * changed objects, a new table and a trailer chained to the old one. Every check throws
 * Unexpected, which OpaquePagesUpdate turns into a refusal.
 */
#include "print/OpaquePdf.h"

#include "print/PdfObjects.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <optional>

namespace lumisplit::print {

namespace {

// More objects than a run of sheets could ever make: a table claiming more is
// not cairo's.
constexpr long kMaxObjects = 10'000'000;
// A classic table entry: ten offset digits, a space, five generation digits, a space, the type
// letter and a two-byte line end.
constexpr std::size_t kXrefEntryBytes = 20;

// Thrown on the first thing that is not as cairo writes it; caught at the top.
struct Unexpected {
    std::string what;
};

// Parses a non-negative decimal at `at` and moves `at` past its digits; on failure or a minus
// sign, `at` is left where it was.
std::optional<long> WholeAt(std::string_view text, std::size_t& at) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (ec != std::errc() || value < 0)
        return std::nullopt;
    at = static_cast<std::size_t>(end - text.data());
    return value;
}

void Expect(std::string_view text, std::size_t& at, std::string_view literal, const char* what) {
    if (text.substr(at, literal.size()) != literal)
        throw Unexpected{what};
    at += literal.size();
}

// Refused unless the dictionary's keys are all among `known`.
void OnlyKeys(const PdfValue& dictionary, std::initializer_list<std::string_view> known,
              const std::string& what) {
    if (dictionary.kind != PdfValue::Kind::kDictionary)
        throw Unexpected{what + " is not a dictionary"};
    for (const auto& [key, value] : dictionary.entries)
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw Unexpected{what + " has " + key};
}

// Holds a view of the caller's bytes, not a copy, so that buffer must outlive the object;
// construction validates the file's tail and fills the offset map, throwing Unexpected at the
// first mismatch.
class CairoPdf {
public:
    explicit CairoPdf(std::string_view pdf) : m_pdf(pdf) { ReadTrailer(); }

    // The object numbered `number`, as a dictionary.
    PdfValue Dictionary(long number, const std::string& what) const {
        const auto found = m_offsets.find(number);
        if (found == m_offsets.end())
            throw Unexpected{what + " is not in the cross-reference table"};
        std::optional<PdfValue> value = ReadPdfObject(m_pdf, found->second, number);
        if (!value || value->kind != PdfValue::Kind::kDictionary)
            throw Unexpected{what + " cannot be read"};
        return std::move(*value);
    }
    // value itself, or the dictionary it refers to.
    PdfValue Resolve(const PdfValue& value, const std::string& what) const {
        return value.kind == PdfValue::Kind::kReference ? Dictionary(value.reference, what) : value;
    }
    long Reference(const PdfValue* value, const std::string& what) const {
        if (!value || value->kind != PdfValue::Kind::kReference)
            throw Unexpected{what + " is not a reference"};
        return value->reference;
    }

    std::string_view pdf() const { return m_pdf; }
    std::size_t xref() const { return m_xref; }
    const PdfValue& trailer() const { return m_trailer; }

private:
    // "startxref N %%EOF" closing the file, the one table it names and its trailer.
    void ReadTrailer() {
        if (m_pdf.substr(0, 7) != "%PDF-1.")
            throw Unexpected{"no PDF header"};
        // The last startxref must fall within the final 64 bytes, which leaves room only for its
        // offset and %%EOF.
        const std::size_t tail = m_pdf.rfind("startxref");
        if (tail == std::string_view::npos || m_pdf.size() - tail > 64)
            throw Unexpected{"no startxref at the end"};
        std::size_t at = tail + 9;
        Expect(m_pdf, at, "\n", "startxref's line");
        const std::optional<long> xref = WholeAt(m_pdf, at);
        if (!xref)
            throw Unexpected{"startxref's offset"};
        Expect(m_pdf, at, "\n%%EOF", "the end of the file");
        // Nothing but a single newline may follow %%EOF.
        if (m_pdf.substr(at) != "\n" && !m_pdf.substr(at).empty())
            throw Unexpected{"bytes after %%EOF"};
        m_xref = static_cast<std::size_t>(*xref);
        if (m_xref >= tail)
            throw Unexpected{"startxref's offset"};
        ReadTable();
    }
    // One subsection from object 0, entries of 20 bytes, in use at generation 0.
    void ReadTable() {
        std::size_t at = m_xref;
        Expect(m_pdf, at, "xref\n0 ", "the cross-reference table");
        const std::optional<long> size = WholeAt(m_pdf, at);
        // At least object 0's free entry; the upper bound also keeps entries * kXrefEntryBytes far
        // from overflowing.
        if (!size || *size < 1 || *size > kMaxObjects)
            throw Unexpected{"the cross-reference table's size"};
        Expect(m_pdf, at, "\n", "the cross-reference table");
        const auto entries = static_cast<std::size_t>(*size);
        if (m_pdf.size() - at < entries * kXrefEntryBytes)
            throw Unexpected{"a cross-reference table past the end"};
        for (long number = 0; number < *size; ++number, at += kXrefEntryBytes) {
            const std::string_view entry = m_pdf.substr(at, kXrefEntryBytes);
            // An in-use entry at generation 0, whose ten offset characters must all be digits and
            // point before the table; any other entry is refused unless it is object 0's free-list
            // head, so no object is ever free.
            if (entry.substr(10, 7) == " 00000 " && entry.substr(17) == "n \n") {
                std::size_t digits = 0;
                const std::optional<long> offset = WholeAt(entry.substr(0, 10), digits);
                if (!offset || digits != 10 || static_cast<std::size_t>(*offset) >= m_xref)
                    throw Unexpected{"object " + std::to_string(number) + "'s offset"};
                m_offsets[number] = static_cast<std::size_t>(*offset);
            } else if (entry != "0000000000 65535 f \n" || number != 0) {
                throw Unexpected{"cross-reference entry " + std::to_string(number)};
            }
        }
        Expect(m_pdf, at, "trailer\n", "the trailer");
        std::optional<PdfValue> trailer = ReadPdfValue(m_pdf, at);
        if (!trailer)
            throw Unexpected{"the trailer cannot be read"};
        // Any other key, such as /Prev from an earlier update or /Encrypt, is refused.
        OnlyKeys(*trailer, {"/Size", "/Root", "/Info"}, "the trailer");
        const PdfValue* declared = trailer->Find("/Size");
        // /Size must be written exactly as the subsection's count: "xref\n0 12" needs the token
        // 12.
        if (!declared || !declared->IsToken(std::to_string(*size)))
            throw Unexpected{"the trailer's /Size"};
        m_trailer = std::move(*trailer);
    }

    std::string_view m_pdf;
    std::size_t m_xref = 0;
    std::map<long, std::size_t> m_offsets;
    PdfValue m_trailer;
};

// Resources that draw paths and text at full opacity, nothing else.
void CheckResources(const CairoPdf& pdf, const PdfValue& page, const std::string& what) {
    // A page without /Resources passes; resources with any key but /ExtGState and /Font, for
    // instance /XObject or /Shading, are refused.
    const PdfValue* given = page.Find("/Resources");
    if (!given)
        return;
    const PdfValue resources = pdf.Resolve(*given, what + "'s resources");
    OnlyKeys(resources, {"/ExtGState", "/Font"}, what + "'s resources");
    const PdfValue* states = resources.Find("/ExtGState");
    if (!states)
        return;
    const PdfValue all = pdf.Resolve(*states, what + "'s graphics states");
    if (all.kind != PdfValue::Kind::kDictionary)
        throw Unexpected{what + "'s graphics states are not a dictionary"};
    for (const auto& [name, value] : all.entries) {
        const PdfValue state = pdf.Resolve(value, what + "'s graphics state " + name);
        const std::string named = what + "'s graphics state " + name;
        // A graphics state may set only the stroke and fill alphas, and each must be the token 1.
        OnlyKeys(state, {"/CA", "/ca"}, named);
        for (const auto& [key, alpha] : state.entries)
            if (!alpha.IsToken("1"))
                throw Unexpected{named + " is not opaque"};
    }
}

struct Rewritten {
    long number = 0;
    PdfValue value;
};

// The pages without their transparency group, all of one size.
std::vector<Rewritten> OpaquePages(const CairoPdf& pdf, long pagesNumber) {
    const PdfValue pages = pdf.Dictionary(pagesNumber, "the page tree");
    OnlyKeys(pages, {"/Type", "/Kids", "/Count"}, "the page tree");
    const PdfValue* kids = pages.Find("/Kids");
    const PdfValue* count = pages.Find("/Count");
    // Only a single-level tree is accepted: every kid must be a page of this node, and /Count must
    // be written as the number of kids.
    if (!pages.Find("/Type") || !pages.Find("/Type")->IsToken("/Pages") || !kids ||
        kids->kind != PdfValue::Kind::kArray || kids->items.empty() || !count ||
        !count->IsToken(std::to_string(kids->items.size())))
        throw Unexpected{"the page tree is not one list of pages"};
    std::vector<Rewritten> rewritten;
    std::string mediaBox;
    for (const PdfValue& kid : kids->items) {
        const long number = pdf.Reference(&kid, "a page");
        const std::string what = "page object " + std::to_string(number);
        PdfValue page = pdf.Dictionary(number, what);
        OnlyKeys(page, {"/Type", "/Parent", "/MediaBox", "/Contents", "/Group", "/Resources"},
                 what);
        const PdfValue* type = page.Find("/Type");
        if (!type || !type->IsToken("/Page") ||
            pdf.Reference(page.Find("/Parent"), what + "'s parent") != pagesNumber)
            throw Unexpected{what + " is not a page of the tree"};
        const PdfValue* box = page.Find("/MediaBox");
        if (!box || box->kind != PdfValue::Kind::kArray)
            throw Unexpected{what + " has no media box"};
        // Boxes are compared as written text, so the first page's box fixes the size that every
        // later page must match character for character.
        if (mediaBox.empty())
            mediaBox = WritePdfValue(*box);
        else if (WritePdfValue(*box) != mediaBox)
            throw Unexpected{"pages of more than one size"};
        CheckResources(pdf, page, what);
        // Dropping /Group is the only change made to a page.
        std::erase_if(page.entries, [](const auto& entry) { return entry.key == "/Group"; });
        rewritten.push_back({number, std::move(page)});
    }
    return rewritten;
}

PdfValue PrintAtFullSize(const CairoPdf& pdf, long root, long& pagesNumber) {
    PdfValue catalog = pdf.Dictionary(root, "the catalog");
    OnlyKeys(catalog, {"/Type", "/Pages"}, "the catalog");
    if (!catalog.Find("/Type") || !catalog.Find("/Type")->IsToken("/Catalog"))
        throw Unexpected{"the catalog is not one"};
    pagesNumber = pdf.Reference(catalog.Find("/Pages"), "the catalog's pages");
    // Adds /ViewerPreferences carrying /PrintScaling /None; the OnlyKeys check above guarantees
    // the catalog had no viewer preferences of its own.
    catalog.entries.push_back(
        {"/ViewerPreferences", PdfValue::Entry("/PrintScaling", PdfValue::Token("/None"))});
    return catalog;
}

std::string Update(const CairoPdf& pdf) {
    const long root = pdf.Reference(pdf.trailer().Find("/Root"), "the trailer's /Root");
    long pagesNumber = 0;
    // The catalog comes first, then the pages; sorting writes the objects and their one-entry
    // subsections in ascending number order.
    std::vector<Rewritten> objects{{root, PrintAtFullSize(pdf, root, pagesNumber)}};
    for (Rewritten& page : OpaquePages(pdf, pagesNumber))
        objects.push_back(std::move(page));
    std::sort(objects.begin(), objects.end(),
              [](const Rewritten& a, const Rewritten& b) { return a.number < b.number; });

    const std::size_t base = pdf.pdf().size();
    // A newline is added when the original does not end in one, so the first object starts on a
    // fresh line; it counts in every offset because update.size() includes it.
    std::string update = pdf.pdf().back() == '\n' ? "" : "\n";
    std::string table = "xref\n";
    for (const Rewritten& object : objects) {
        char entry[48];
        // Each object gets its own subsection "N 1" and a 20-byte entry whose offset counts from
        // the start of the original file; e.g. with a 1000-byte original ending in a newline,
        // object 1 written first gives "1 1\n0000001000 00000 n \n".
        std::snprintf(entry, sizeof entry, "%ld 1\n%010zu 00000 n \n", object.number,
                      base + update.size());
        table += entry;
        update +=
            std::to_string(object.number) + " 0 obj\n" + WritePdfValue(object.value) + "\nendobj\n";
    }
    const std::size_t xref = base + update.size();
    PdfValue trailer = pdf.trailer();
    // /Prev chains the new trailer to the original table; /Size, /Root and /Info stay as they
    // were, since no object numbers are added.
    trailer.entries.push_back({"/Prev", PdfValue::Token(std::to_string(pdf.xref()))});
    return update + table + "trailer\n" + WritePdfValue(trailer) + "\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}

} // namespace

OpaqueUpdate OpaquePagesUpdate(std::string_view pdf) {
    // Only Unexpected becomes a refusal; anything else thrown propagates to the caller.
    try {
        return {Update(CairoPdf(pdf)), {}};
    } catch (const Unexpected& unexpected) {
        return {{}, unexpected.what};
    }
}

} // namespace lumisplit::print
