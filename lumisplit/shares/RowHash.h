#pragma once
// PixelHash worked out as the rows go by, for pictures never held whole: the
// same hash of the same black and white.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct XXH3_state_s;

namespace lumisplit {

class RowHash {
public:
    RowHash(std::uint64_t width, std::uint64_t height);
    ~RowHash();
    RowHash(RowHash&&) noexcept;
    RowHash& operator=(RowHash&&) noexcept;

    // The next piece of the picture: rows from the top down, each row's
    // pieces from the left; `columns` pixels packed as a 1-bit row (1 white,
    // most significant bit leftmost), a multiple of 8 except at a row's end.
    void Add(const std::uint8_t* white, std::size_t columns);
    // PixelHash's text for everything added.
    std::string Digest() const;

private:
    struct Deleter {
        void operator()(XXH3_state_s* state) const;
    };
    std::unique_ptr<XXH3_state_s, Deleter> m_state;
    std::unique_ptr<std::uint8_t[]> m_black; // a piece turned to PixelHash's 1 = black
    std::size_t m_capacity = 0;
};

} // namespace lumisplit
