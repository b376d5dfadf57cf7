/* The least a stack of two 1-bit shares must do, as the yardstick of
 * lumisplit-cli's start-up and writing: read both BMPs, lay one on the other
 * (black wins: a pixel is white only where both are) and write the result.
 *   stack2 SHARE1.bmp SHARE2.bmp RESULT.bmp
 * No checks beyond what keeps it from reading past its buffers. */
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

static unsigned char* slurp(const char* path, size_t* size) {
    const int fd = open(path, O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0)
        return NULL;
    unsigned char* bytes = malloc((size_t)st.st_size);
    size_t got = 0;
    while (bytes && got < (size_t)st.st_size) {
        const ssize_t n = read(fd, bytes + got, (size_t)st.st_size - got);
        if (n <= 0)
            return NULL;
        got += (size_t)n;
    }
    close(fd);
    *size = got;
    return bytes;
}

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
    const int fd = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return 1;
    for (size_t done = 0; done < one;) {
        const ssize_t n = write(fd, a + done, one - done);
        if (n <= 0)
            return 1;
        done += (size_t)n;
    }
    return close(fd) != 0;
}
