// The least a program can do to count the bytes of files: read each in large blocks and add
// one to a counter per byte. Prints the number of distinct bytes so the work is not lost.
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc < 2)
        return 2;
    std::vector<char> buffer(1 << 20);
    std::uint64_t histogram[256] = {};
    for (int k = 1; k < argc; ++k) {
        const int fd = open(argv[k], O_RDONLY);
        if (fd < 0)
            return 1;
        for (;;) {
            const ssize_t got = read(fd, buffer.data(), buffer.size());
            if (got <= 0)
                break;
            for (ssize_t j = 0; j < got; ++j)
                ++histogram[static_cast<unsigned char>(buffer[static_cast<std::size_t>(j)])];
        }
        close(fd);
    }
    int distinct = 0;
    for (const std::uint64_t count : histogram)
        distinct += count != 0;
    std::printf("%d\n", distinct);
    return 0;
}
