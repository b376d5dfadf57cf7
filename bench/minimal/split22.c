/* The least a (2,2) split by random basis column must do, as the yardstick of
 * lumisplit-cli's start-up and writing: read a 1-bit BMP, key ChaCha20 with
 * 256 bits from getrandom, draw one column (one bit) per pixel from a stream
 * of its own per block of 64 rows, rekeyed from its own output after every
 * 16 KiB as lumisplit's are, and write the two shares as 1-bit BMPs. As
 * lumisplit does for (2,2), the bits of one keystream word are the columns
 * of 64 pixels, and a row is worked a word at a time.
 *   split22 SECRET.bmp SHARE1.bmp SHARE2.bmp
 * No checks beyond what keeps it from reading past its buffers: it measures,
 * it does not defend. */
#include <fcntl.h>
#include <sodium.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "whole_file.h"

enum { kRowsPerBlock = 64, kRunBytes = 16384, kKeyBytes = 32 };

struct stream {
    unsigned char key[kKeyBytes];
    uint64_t nonce;
    unsigned char run[kRunBytes];
    size_t next;
};

static void refill(struct stream* s) {
    unsigned char nonce[crypto_stream_chacha20_NONCEBYTES];
    for (size_t i = 0; i < sizeof nonce; ++i)
        nonce[i] = (unsigned char)(s->nonce >> (8 * i));
    crypto_stream_chacha20(s->run, sizeof s->run, nonce, s->key);
    memcpy(s->key, s->run, kKeyBytes);
    s->next = kKeyBytes;
}

static uint64_t word(struct stream* s) {
    if (s->next == kRunBytes)
        refill(s);
    uint64_t w;
    memcpy(&w, s->run + s->next, 8);
    s->next += 8;
    return w;
}

static uint32_t u32(const unsigned char* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

int main(int argc, char** argv) {
    if (argc != 4 || sodium_init() < 0)
        return 2;
    size_t size = 0;
    unsigned char* secret = slurp(argv[1], &size);
    if (!secret || size < 62 || secret[28] != 1)
        return 1;
    const uint32_t offset = u32(secret + 10), width = u32(secret + 18), height = u32(secret + 22);
    /* Whole words a row: a width of a multiple of 64 pixels. */
    const size_t stride = ((size_t)width + 31) / 32 * 4;
    if (width % 64 != 0 || offset + stride * height > size)
        return 1;
    unsigned char* one = malloc(size);
    unsigned char* two = malloc(size);
    if (!one || !two)
        return 1;
    memcpy(one, secret, offset);
    memcpy(two, secret, offset);
    unsigned char master[kKeyBytes];
    if (getrandom(master, sizeof master, 0) != (ssize_t)sizeof master)
        return 1;
    struct stream s;
    for (uint32_t top = 0; top < height; top += kRowsPerBlock) {
        memcpy(s.key, master, kKeyBytes);
        s.nonce = top / kRowsPerBlock;
        s.next = kRunBytes;
        for (uint32_t y = top; y < height && y < top + kRowsPerBlock; ++y) {
            const unsigned char* in = secret + offset + stride * y;
            unsigned char* a = one + offset + stride * y;
            unsigned char* b = two + offset + stride * y;
            /* Column bit 1 is black. White: both shares take the column;
             * black: the second takes the other. Stored bit 1 is white. */
            for (size_t x = 0; x < stride; x += 8) {
                const uint64_t column = word(&s);
                uint64_t white;
                memcpy(&white, in + x, 8);
                const uint64_t first = ~column, second = column ^ white;
                memcpy(a + x, &first, 8);
                memcpy(b + x, &second, 8);
            }
        }
    }
    sodium_memzero(master, sizeof master);
    sodium_memzero(&s, sizeof s);
    return spill(argv[2], one, offset + stride * height) != 0 ||
           spill(argv[3], two, offset + stride * height) != 0;
}
