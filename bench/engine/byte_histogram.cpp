// The least a program can do to count the bytes of files: read each in large blocks and add
// one to a counter per byte. Prints the number of distinct bytes so the work is not lost.
// With --jobs N, N threads take the files a few at a time: the least a program on all cores
// can do, with its list of files given and no order kept.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Histogram = std::array<std::uint64_t, 256>;

bool countFile(const char* path, std::vector<char>& buffer, Histogram& histogram)
{
    const int fd = open(path, O_RDONLY);
    if (fd < 0)
        return false;
    for (;;) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got <= 0)
            break;
        for (ssize_t j = 0; j < got; ++j)
            ++histogram[static_cast<unsigned char>(buffer[static_cast<std::size_t>(j)])];
    }
    close(fd);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    int first = 1;
    int jobs = 1;
    if (argc > 2 && std::strcmp(argv[1], "--jobs") == 0) {
        jobs = std::max(1, std::atoi(argv[2]));
        first = 3;
    }
    if (first >= argc)
        return 2;

    constexpr int Batch = 16;
    std::atomic<int> next = first;
    std::atomic<bool> failed = false;
    std::mutex totalMutex;
    Histogram total{};
    const auto work = [&] {
        std::vector<char> buffer(1 << 20);
        Histogram histogram{};
        for (int k = next.fetch_add(Batch); k < argc; k = next.fetch_add(Batch)) {
            for (const int end = std::min(k + Batch, argc); k < end; ++k)
                failed = failed || !countFile(argv[k], buffer, histogram);
        }
        const std::lock_guard lock(totalMutex);
        for (int b = 0; b < 256; ++b)
            total[static_cast<std::size_t>(b)] += histogram[static_cast<std::size_t>(b)];
    };
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    if (failed)
        return 1;

    int distinct = 0;
    for (const std::uint64_t count : total)
        distinct += count != 0;
    std::printf("%d\n", distinct);
    return 0;
}
