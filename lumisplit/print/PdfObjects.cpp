/*
 * Reads and writes the plain-text object syntax of a PDF. Tokens splits the text into tokens,
 * skipping whitespace and % comments, and ReadValueAfter builds a PdfValue tree from them,
 * recursing into dictionaries and arrays. WritePdfValue turns a tree back into one line of text.
 * ReadPdfObject also checks the "N 0 obj ... endobj" frame around the value, while ReadPdfValue
 * reads a bare value. A malformed token, a generation other than 0, or nesting past kMaxDepth
 * makes the whole read empty rather than partial.
 */
#include "print/PdfObjects.h"

#include <charconv>
#include <cstring>

namespace lumisplit::print {

namespace {

// cairo's text objects nest two or three levels; anything deeper is not its.
constexpr int kMaxDepth = 8;

// PDF's whitespace set, NUL and form feed included; SkipSpace consumes these between tokens.
bool IsWhite(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
// Delimiters end a regular token. A lone ')', '>', '{' or '}' cannot start a token, so Next
// answers the empty token there.
bool IsDelimiter(char c) {
    return std::strchr("()<>[]{}/%", c) != nullptr;
}

// Only a whole non-negative decimal counts, because from_chars must reach the end of the text:
// "12" gives 12, while "1.5", "-3" and "12a" give empty.
std::optional<long> Whole(std::string_view text) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// Tokens of PDF's plain-text syntax, comments skipped. A token is empty at
// the end of the text or at anything malformed.
class Tokens {
public:
    Tokens(std::string_view text, std::size_t at) : m_text(text), m_at(at) {}

    std::string_view Next() {
        SkipSpace();
        if (m_at >= m_text.size())
            return {};
        const std::size_t start = m_at;
        const char c = m_text[m_at];
        // The two-character "<<" and ">>" are tested before a single '<', which would otherwise be
        // read as a hex string.
        if ((c == '<' || c == '>') && m_at + 1 < m_text.size() && m_text[m_at + 1] == c) {
            m_at += 2;
        } else if (c == '[' || c == ']') {
            ++m_at;
        } else if (c == '<') {
            // A hex string runs to the first '>'; an unclosed one gives the empty token.
            const std::size_t end = m_text.find('>', m_at);
            if (end == std::string_view::npos)
                return {};
            m_at = end + 1;
        } else if (c == '(') {
            if (!SkipString())
                return {};
        } else if (c == '/' || !IsDelimiter(c)) {
            ++m_at;
            while (m_at < m_text.size() && !IsWhite(m_text[m_at]) && !IsDelimiter(m_text[m_at]))
                ++m_at;
        } else {
            return {};
        }
        return m_text.substr(start, m_at - start);
    }
    // Peek(0) is the next token and Peek(1) the one after it; the position is restored, so nothing
    // is consumed.
    std::string_view Peek(int ahead) {
        const std::size_t saved = m_at;
        std::string_view token;
        for (int i = 0; i <= ahead; ++i)
            token = Next();
        m_at = saved;
        return token;
    }

private:
    void SkipSpace() {
        while (m_at < m_text.size()) {
            if (IsWhite(m_text[m_at])) {
                ++m_at;
            } else if (m_text[m_at] == '%') {
                // A comment runs to the line break, which the next pass of the loop skips as
                // whitespace.
                while (m_at < m_text.size() && m_text[m_at] != '\n' && m_text[m_at] != '\r')
                    ++m_at;
            } else {
                return;
            }
        }
    }
    // A literal string: balanced parentheses, backslash escapes.
    bool SkipString() {
        // Called with m_at on the opening '(', so the first pass makes open 1. A backslash skips
        // the escaped character, so "\)" never closes the string. An unterminated string answers
        // false.
        int open = 0;
        for (; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            if (c == '\\')
                ++m_at;
            else if (c == '(')
                ++open;
            else if (c == ')' && --open == 0) {
                ++m_at;
                return true;
            }
        }
        return false;
    }

    std::string_view m_text;
    std::size_t m_at;
};

std::optional<PdfValue> ReadValue(Tokens& tokens, int depth);

std::optional<PdfValue> ReadValueAfter(Tokens& tokens, std::string_view token, int depth) {
    // Depth counts one per dictionary value or array item, so levels 0 to 8 are accepted. The
    // empty token from the end of the text or from a malformed token is refused here.
    if (depth > kMaxDepth || token.empty())
        return std::nullopt;
    PdfValue value;
    if (token == "<<") {
        value.kind = PdfValue::Kind::kDictionary;
        // An unclosed dictionary reaches the end of the text, where the empty key fails the '/'
        // check, so it is refused.
        for (std::string_view key = tokens.Next(); key != ">>"; key = tokens.Next()) {
            if (key.size() < 2 || key.front() != '/')
                return std::nullopt;
            std::optional<PdfValue> entry = ReadValue(tokens, depth + 1);
            if (!entry)
                return std::nullopt;
            value.entries.push_back({std::string(key), std::move(*entry)});
        }
        return value;
    }
    if (token == "[") {
        value.kind = PdfValue::Kind::kArray;
        for (std::string_view item = tokens.Next(); item != "]"; item = tokens.Next()) {
            std::optional<PdfValue> read = ReadValueAfter(tokens, item, depth + 1);
            if (!read)
                return std::nullopt;
            value.items.push_back(std::move(*read));
        }
        return value;
    }
    // Closers and object keywords met where a value should start are refused instead of being kept
    // as tokens.
    if (token == ">>" || token == "]" || token == "R" || token == "obj" || token == "endobj" ||
        token == "stream")
        return std::nullopt;
    // For "12 0 R", the token is "12", Peek(1) is "R", and the two Next calls consume "0" and "R"
    // to give reference 12.
    if (const std::optional<long> number = Whole(token); number && tokens.Peek(1) == "R") {
        if (tokens.Next() != "0") // an older generation: not what cairo writes
            return std::nullopt;
        tokens.Next();
        value.kind = PdfValue::Kind::kReference;
        value.reference = *number;
        return value;
    }
    // Anything else, strings included, is kept verbatim so that it can be written back unchanged.
    value.token = token;
    return value;
}

std::optional<PdfValue> ReadValue(Tokens& tokens, int depth) {
    return ReadValueAfter(tokens, tokens.Next(), depth);
}

} // namespace

// With duplicate keys, the first entry wins.
const PdfValue* PdfValue::Find(std::string_view key) const {
    for (const auto& [name, value] : entries)
        if (name == key)
            return &value;
    return nullptr;
}

std::optional<PdfValue> ReadPdfObject(std::string_view pdf, std::size_t offset, long number) {
    // The offset must start a token: in "112 0 obj", an offset pointing at the "12" is refused,
    // because the character before it is not whitespace.
    if (offset >= pdf.size() || (offset > 0 && !IsWhite(pdf[offset - 1])))
        return std::nullopt;
    Tokens tokens(pdf, offset);
    // The comparison is between optionals, so a token that is not a whole number never equals
    // number.
    if (Whole(tokens.Next()) != number || tokens.Next() != "0" || tokens.Next() != "obj")
        return std::nullopt;
    std::optional<PdfValue> value = ReadValue(tokens, 0);
    // The value must be followed at once by "endobj", so a stream object, whose dictionary is
    // followed by "stream", is refused.
    if (!value || tokens.Next() != "endobj")
        return std::nullopt;
    return value;
}

std::optional<PdfValue> ReadPdfValue(std::string_view pdf, std::size_t offset) {
    Tokens tokens(pdf, offset);
    return ReadValue(tokens, 0);
}

// The output uses single spaces: "[ 1 2 ]", "<< /Type /Page >>", and an empty array "[ ]".
std::string WritePdfValue(const PdfValue& value) {
    switch (value.kind) {
    case PdfValue::Kind::kToken:
        return value.token;
    case PdfValue::Kind::kReference:
        return std::to_string(value.reference) + " 0 R";
    case PdfValue::Kind::kArray: {
        std::string text = "[";
        for (const PdfValue& item : value.items)
            text += " " + WritePdfValue(item);
        return text + " ]";
    }
    case PdfValue::Kind::kDictionary:
        break;
    }
    std::string text = "<<";
    for (const auto& [key, entry] : value.entries)
        text += " " + key + " " + WritePdfValue(entry);
    return text + " >>";
}

} // namespace lumisplit::print
