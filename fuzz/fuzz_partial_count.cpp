// libFuzzer entry point for the partial count reader: whatever the bytes, --merge either
// takes them as a sound partial count or refuses them, and never reads out of bounds.
#include "cli/CountConsumer.h"
#include "cli/PartialCount.h"
#include "counting/CharacterTally.h"
#include "counting/FileTallies.h"
#include "platform/Failure.h"
#include "platform/seams/FileSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// One file, the fuzzer's bytes; nothing else is there.
class OneFileSystem final : public FileSystem
{
public:
    // The view points into the fuzzer's buffer without a copy, so it holds only for the one call
    // that built this object.
    OneFileSystem(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), qsizetype(size))
    {}

    // Every other query answers as if nothing but the one readable file exists, and any attempt to
    // write or list folders is refused with a Failure.
    int attributes(const QString&) override { throw Failure::fileNotFound(); }
    bool canReadModificationTime(const QString&) override { return false; }
    bool probeOpenExisting(const QString&) override { return true; }
    QStringList listFiles(const QString&, const QString&) override { return {}; }
    QStringList listSubFolders(const QString&) override { throw Failure::pathNotFound(); }
    bool isRootFolder(const QString&) override { return false; }
    std::optional<DirectoryIdentity> directoryIdentity(const QString&) override { return std::nullopt; }
    std::optional<FileIdentity> fileIdentity(const QString&) override { return std::nullopt; }
    std::unique_ptr<ByteWriter> createFile(const QString&) override { throw Failure::permissionDenied(); }

    std::unique_ptr<ByteReader> openForReading(const QString&) override
    {
        class Reader final : public ByteReader
        {
        public:
            explicit Reader(QByteArrayView bytes) : rest_(bytes) {}
            std::int64_t read(char* buffer, std::int64_t max) override
            {
                // Copies at most max bytes and moves the view on: with 10 bytes left and max 4, it
                // copies 4 and leaves 6, and once none are left each read returns 0.
                const qsizetype size = std::min<qsizetype>(qsizetype(max), rest_.size());
                std::memcpy(buffer, rest_.data(), std::size_t(size));
                rest_ = rest_.sliced(size);
                return size;
            }

        private:
            QByteArrayView rest_;
        };
        return std::make_unique<Reader>(bytes_);
    }

private:
    QByteArrayView bytes_;
};

// Takes what the reader hands on and judges each tally as a merge would.
class JudgingConsumer final : public CountConsumer
{
public:
    void addFile(const CountedFile&) override {}
    void addTally(const CharacterTally& tally) override
    {
        try {
            // Asking for the entries is the step that can refuse a tally with a Failure; the
            // refusal is dropped, because only a crash counts as a finding.
            tally.entries();
        } catch (const Failure&) {
        }
    }
    void finish() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OneFileSystem fileSystem(data, size);
    try {
        PartialCountReader reader(fileSystem, u"fuzzed.partial"_s);
        // The kind comes from what the reader has already read, so the scratch tally is of the
        // same run kind as the count it will receive.
        CharacterTally scratch = emptyTallyFor(reader.kind().run);
        JudgingConsumer consumer;
        // A PartialCountError thrown anywhere from the constructor to here is a refusal of the
        // bytes and ends the run quietly.
        reader.readCount(consumer, scratch);
    } catch (const PartialCountError&) {
    }
    return 0;
}
