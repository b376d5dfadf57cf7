// Build-time helper: copies the bash completion template from stdin to stdout
// with its word lists filled in from the vocabulary and the limits, so that
// the completion offers exactly the tokens the parser accepts.

#include "base/Limits.h"
#include "base/Vocabulary.h"

#include <iostream>
#include <string>

namespace {

template <typename Terms> std::string Tokens(const Terms& terms) {
    std::string words;
    for (const auto& term : terms)
        words += (words.empty() ? "" : " ") + std::string(term.token);
    return words;
}

std::string Participants() {
    std::string words;
    for (int n = lumisplit::kMinParticipants; n <= lumisplit::kMaxParticipants; ++n)
        words += (words.empty() ? "" : " ") + std::to_string(n);
    return words;
}

void ReplaceAll(std::string& line, const std::string& key, const std::string& words) {
    for (std::size_t at; (at = line.find(key)) != std::string::npos;)
        line.replace(at, key.size(), words);
}

} // namespace

int main() {
    const std::string schemes = Tokens(lumisplit::kSchemeTerms);
    const std::string methods = Tokens(lumisplit::kMethodTerms);
    const std::string participants = Participants();
    for (std::string line; std::getline(std::cin, line);) {
        ReplaceAll(line, "@SCHEME_TOKENS@", schemes);
        ReplaceAll(line, "@METHOD_TOKENS@", methods);
        ReplaceAll(line, "@PARTICIPANTS@", participants);
        std::cout << line << '\n';
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
