/* The least a stack of two 1-bit shares must do, as the yardstick of
 * lumisplit-cli's start-up and writing: read both BMPs, lay one on the other
 * (black wins: a pixel is white only where both are) and write the result.
 *   stack2 SHARE1.bmp SHARE2.bmp RESULT.bmp
 * No checks beyond what keeps it from reading past its buffers. */
#include "whole_file.h"

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    size_t one = 0, two = 0;
    unsigned char* a = slurp(argv[1], &one);
    unsigned char* b = slurp(argv[2], &two);
    if (!a || !b || one != two || one < 62)
        return 1;
    const uint32_t offset = (uint32_t)a[10] | (uint32_t)a[11] << 8 | (uint32_t)a[12] << 16 |
                            (uint32_t)a[13] << 24;
    if (offset > one)
        return 1;
    for (size_t i = offset; i < one; ++i)
        a[i] &= b[i];
    return spill(argv[3], a, one) != 0;
}
