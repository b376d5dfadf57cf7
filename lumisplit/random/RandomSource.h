#pragma once
// Where every random choice of a split comes from: ChaCha20 keystreams. The
// default key comes from the operating system's cryptographic generator:
// shares are only as secret as the column choices are unpredictable.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace lumisplit {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform over 0 .. bound-1 without modulo bias; bound must be at least 1.
    virtual std::uint32_t Below(std::uint32_t bound) = 0;
    // The same for bounds beyond 32 bits.
    virtual std::uint64_t Below64(std::uint64_t bound) = 0;
    // One fair bit.
    virtual bool Bit() = 0;
};

using StreamKey = std::array<unsigned char, 32>;

// One ChaCha20 keystream, read as 64-bit words and as bits. After every block
// of output the stream takes its next key from its own keystream and forgets
// the old one, so a copy of its state taken later does not reveal what it drew
// before. Draws are inline: code that holds a ChaChaStream& draws without a
// call per pixel.
class ChaChaStream final : public RandomSource {
public:
    ChaChaStream(const StreamKey& key, std::uint64_t nonce);
    ~ChaChaStream() override;
    ChaChaStream(const ChaChaStream&) = delete;
    ChaChaStream& operator=(const ChaChaStream&) = delete;
    ChaChaStream(ChaChaStream&& other) noexcept;
    ChaChaStream& operator=(ChaChaStream&&) = delete;

    std::uint64_t Word() {
        if (m_next == m_words.size())
            Refill();
        return m_words[m_next++];
    }
    std::uint32_t Below(std::uint32_t bound) final {
        return static_cast<std::uint32_t>(Below64(bound));
    }
    std::uint64_t Below64(std::uint64_t bound) final {
        if (bound <= 1)
            return 0;
        // Just enough bits to cover bound-1, rejecting the values beyond it:
        // uniform, and fewer than two tries on average.
        const auto bits = static_cast<unsigned>(std::bit_width(bound - 1));
        for (;;) {
            const std::uint64_t value = TakeBits(bits);
            if (value < bound)
                return value;
        }
    }
    bool Bit() final { return TakeBits(1) != 0; }
    // count fair bits (1 <= count <= 64) in the low bits of the answer.
    std::uint64_t TakeBits(unsigned count) {
        if (m_poolBits < count)
            return TakeBitsRefilling(count);
        const std::uint64_t value = m_pool & LowMask(count);
        m_pool = count == 64 ? 0 : m_pool >> count;
        m_poolBits -= count;
        return value;
    }

private:
    static constexpr std::size_t kWords = 2048; // 16 KiB of output per key
    static constexpr std::size_t kKeyWords = 4; // the next key, ahead of the output
    static std::uint64_t LowMask(unsigned count) {
        return count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    }
    void Refill();
    std::uint64_t TakeBitsRefilling(unsigned count);

    StreamKey m_key;
    std::uint64_t m_nonce;
    std::array<std::uint64_t, kKeyWords + kWords> m_words;
    std::size_t m_next = kKeyWords + kWords;
    std::uint64_t m_pool = 0;
    unsigned m_poolBits = 0;
};

// A family of independent streams under one key: Stream(i) is the same
// keystream every time for the same key and i, and unrelated to any other i.
// A split gives each block of rows its own stream, so its shares do not
// depend on how the blocks are shared among threads. The source's own draws
// (Below, Bit) come from a stream of their own.
class KeyedRandom : public RandomSource {
public:
    ~KeyedRandom() override;
    KeyedRandom(const KeyedRandom&) = delete;
    KeyedRandom& operator=(const KeyedRandom&) = delete;

    ChaChaStream Stream(std::uint64_t index) const { return ChaChaStream(m_key, m_first + index); }

    std::uint32_t Below(std::uint32_t bound) final { return m_own.Below(bound); }
    std::uint64_t Below64(std::uint64_t bound) final { return m_own.Below64(bound); }
    bool Bit() final { return m_own.Bit(); }

protected:
    explicit KeyedRandom(const StreamKey& key);
    KeyedRandom(const KeyedRandom& from, std::uint64_t first);

private:
    StreamKey m_key;
    std::uint64_t m_first = 0; // Stream(i) is the key's stream first + i
    ChaChaStream m_own;
};

// The streams of `from` from `first` on: Stream(i) is from.Stream(first + i),
// for work done a part at a time whose blocks are numbered from the part's
// first. Its own draws (Below, Bit) come from a stream of their own, apart
// from those of `from`.
class LaterStreams final : public KeyedRandom {
public:
    LaterStreams(const KeyedRandom& from, std::uint64_t first) : KeyedRandom(from, first) {}
};

// Keyed from the operating system's generator (getrandom): a fresh 256-bit
// key for every object.
class SystemRandom final : public KeyedRandom {
public:
    SystemRandom();
};

// Keyed from the seed alone: the same seed gives the same draws. For tests and
// reproducible runs only; it is NOT secret, anyone who knows the seed can
// recompute a split.
class SeededRandom final : public KeyedRandom {
public:
    explicit SeededRandom(std::uint64_t seed);
};

} // namespace lumisplit
