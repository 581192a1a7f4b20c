#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace glyphtally {

// A zeroed counter for each of the 65,536 code units. The memory comes from calloc, which
// takes fresh pages from the system already zeroed, so a tally pays in time and memory only
// for the pages its text touches: a tally of a small file, of which a run keeps several
// per thread, touches a few of its 128 pages instead of zeroing all of them.
class UnitCounts
{
public:
    static constexpr std::size_t Size = 65536;

    UnitCounts() : counts_(allocate()) {}
    ~UnitCounts() { std::free(counts_); }
    UnitCounts(const UnitCounts& other) : counts_(allocate())
    {
        if (other.counts_)
            std::memcpy(counts_, other.counts_, Size * sizeof(std::int64_t));
    }
    UnitCounts(UnitCounts&& other) noexcept : counts_(other.counts_) { other.counts_ = nullptr; }
    UnitCounts& operator=(UnitCounts other) noexcept
    {
        std::swap(counts_, other.counts_);
        return *this;
    }

    // False once moved from.
    bool isAllocated() const { return counts_ != nullptr; }

    std::int64_t* data() { return counts_; }
    const std::int64_t* data() const { return counts_; }
    std::int64_t& operator[](std::size_t unit) { return counts_[unit]; }
    std::int64_t operator[](std::size_t unit) const { return counts_[unit]; }

private:
    static std::int64_t* allocate()
    {
        auto* counts = static_cast<std::int64_t*>(std::calloc(Size, sizeof(std::int64_t)));
        if (!counts)
            throw std::bad_alloc();
        return counts;
    }

    std::int64_t* counts_;
};

} // namespace glyphtally
