#include "random/RandomSource.h"

#include <cerrno>
#include <cstring>
#include <sodium.h>
#include <stdexcept>
#include <sys/random.h>
#include <system_error>

namespace lumisplit {

namespace {

// libsodium picks its fastest ChaCha20 for this processor once initialised.
void InitialiseSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
}

StreamKey SystemKey() {
    StreamKey key;
    std::size_t filled = 0;
    while (filled < key.size()) {
        const ssize_t got = getrandom(key.data() + filled, key.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // Never fall back to something predictable.
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
    return key;
}

StreamKey SeedKey(std::uint64_t seed) {
    StreamKey key{};
    for (std::size_t i = 0; i < sizeof seed; ++i)
        key[i] = static_cast<unsigned char>(seed >> (8 * i));
    return key;
}

// The nonce of the source's own stream, apart from every block's.
constexpr std::uint64_t kOwnStream = ~std::uint64_t{0};

} // namespace

ChaChaStream::ChaChaStream(const StreamKey& key, std::uint64_t nonce) : m_key(key), m_nonce(nonce) {
    InitialiseSodium();
    static_assert(sizeof(StreamKey) == crypto_stream_chacha20_KEYBYTES);
    static_assert(sizeof(std::uint64_t) == crypto_stream_chacha20_NONCEBYTES);
    static_assert(kKeyWords * sizeof(std::uint64_t) == sizeof(StreamKey));
}

ChaChaStream::~ChaChaStream() {
    sodium_memzero(m_key.data(), m_key.size());
    sodium_memzero(m_words.data(), sizeof m_words);
    sodium_memzero(&m_pool, sizeof m_pool);
}

ChaChaStream::ChaChaStream(ChaChaStream&& other) noexcept
    : m_key(other.m_key), m_nonce(other.m_nonce), m_words(other.m_words), m_next(other.m_next),
      m_pool(other.m_pool), m_poolBits(other.m_poolBits) {}

void ChaChaStream::Refill() {
    // One run of the keystream: its first 32 bytes are the next key (never
    // handed out), the rest is output.
    unsigned char nonce[crypto_stream_chacha20_NONCEBYTES];
    for (std::size_t i = 0; i < sizeof nonce; ++i)
        nonce[i] = static_cast<unsigned char>(m_nonce >> (8 * i));
    crypto_stream_chacha20(reinterpret_cast<unsigned char*>(m_words.data()), sizeof m_words, nonce,
                           m_key.data());
    std::memcpy(m_key.data(), m_words.data(), m_key.size());
    sodium_memzero(m_words.data(), m_key.size());
    m_next = kKeyWords;
}

std::uint64_t ChaChaStream::TakeBitsRefilling(unsigned count) {
    // Keep the leftover bits and top up from a fresh word.
    const unsigned have = m_poolBits;
    const std::uint64_t low = m_pool;
    m_pool = Word();
    const unsigned need = count - have;
    const std::uint64_t high = m_pool & LowMask(need);
    m_pool = need == 64 ? 0 : m_pool >> need;
    m_poolBits = 64 - need;
    return have == 0 ? high : low | (high << have);
}

KeyedRandom::KeyedRandom(const StreamKey& key) : m_key(key), m_own(key, kOwnStream) {}

// Counted down from the source's own stream, far from any block's.
KeyedRandom::KeyedRandom(const KeyedRandom& from, std::uint64_t first)
    : m_key(from.m_key), m_first(from.m_first + first),
      m_own(from.m_key, kOwnStream - 1 - from.m_first - first) {}

KeyedRandom::~KeyedRandom() {
    sodium_memzero(m_key.data(), m_key.size());
}

SystemRandom::SystemRandom() : KeyedRandom(SystemKey()) {}

SeededRandom::SeededRandom(std::uint64_t seed) : KeyedRandom(SeedKey(seed)) {}

} // namespace lumisplit
