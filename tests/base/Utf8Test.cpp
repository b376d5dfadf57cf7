// What may be drawn as text: well-formed UTF-8 kept, anything else replaced
// by U+FFFD, one per bad stretch, so a name stays recognisable.

#include "base/Utf8.h"

#include <gtest/gtest.h>

namespace lumisplit {
namespace {

#define FFFD "\xEF\xBF\xBD"

struct Utf8Case {
    const char* what;
    std::string_view text;
    std::string_view replaced; // == text when valid
};

const Utf8Case kCases[] = {
    {"empty", "", ""},
    {"ASCII", "Share 1 of 2", "Share 1 of 2"},
    {"two-, three- and four-byte forms", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
     "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"the last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    {"a Latin-1 byte in a name",
     "capa\xF1"
     "a.bmp",
     "capa" FFFD "a.bmp"},
    {"a stray continuation byte", "a\x80z", "a" FFFD "z"},
    {"a sequence cut short by the end", "a\xE2\x82", "a" FFFD},
    {"a sequence cut short by ASCII", "\xE2\x82z", FFFD "z"},
    {"an overlong slash", "\xC0\xAF", FFFD FFFD},
    {"an overlong three-byte form", "\xE0\x80\xAF", FFFD FFFD FFFD},
    {"a surrogate", "\xED\xA0\x80", FFFD FFFD FFFD},
    {"past U+10FFFF", "\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},
    {"bytes never in UTF-8", "\xFE\xFF", FFFD FFFD},
    {"a NUL is text", std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
};

TEST(Utf8, ValidTextIsKeptAndBadBytesReplaced) {
    for (const Utf8Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsValidUtf8(c.text), c.text == c.replaced);
        EXPECT_EQ(ReplaceInvalidUtf8(c.text), c.replaced);
        EXPECT_TRUE(IsValidUtf8(ReplaceInvalidUtf8(c.text)));
    }
}

} // namespace
} // namespace lumisplit
