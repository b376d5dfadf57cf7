/* Whole files in and out, for the minimal programs: read a file into memory,
 * write bytes as a file. No checks beyond what keeps them from reading past
 * their buffers. */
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

static int spill(const char* path, const unsigned char* bytes, size_t size) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return -1;
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n <= 0)
            return -1;
        done += (size_t)n;
    }
    return close(fd);
}
