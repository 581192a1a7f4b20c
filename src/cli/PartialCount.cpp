/*
 * Writes and reads the partial-count format: a 12-byte start (eight magic bytes and a
 * little-endian version), then records made of a kind byte, a 32-bit payload size, the payload,
 * and a CRC-32 over all three. PartialCountWriter is a CountConsumer. It writes a Header record on
 * construction, then File and Tally records as they arrive, and an End record holding the file
 * count. PartialCountReader checks the start and the Header when it is built, and readCount
 * replays the remaining records into another consumer in the same order. FieldWriter and
 * FieldReader hold the little-endian field encoding that both sides share. Every reading fault
 * ends as a PartialCountError that names the path.
 */
#include "PartialCount.h"

#include "CountOutput.h"
#include "platform/Failure.h"
#include "platform/seams/FileSystem.h"

#include <QtEndian>

#include <array>
#include <cstring>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// PNG's trick: a high first byte and a line break catch a file mangled as text.
constexpr std::array<char, 8> Magic{'\x89', 'G', 'T', 'P', 'A', 'R', 'T', '\n'};
// The reader refuses any other number as a usage error, so a file in another layout is named
// instead of parsed.
constexpr std::uint32_t Version = 1;
// No record of a sound file comes near this: a tally of every code point is 22 MB.
constexpr std::uint32_t LongestPayload = 64u << 20;

namespace records {
constexpr char Header = 'H';
constexpr char File = 'F';
constexpr char Tally = 'T';
constexpr char End = 'E';
} // namespace records

// CRC-32 as zlib and PNG compute it.
std::uint32_t crc32(QByteArrayView bytes, std::uint32_t crc = 0)
{
    // Built once at compile time: entry n is byte n taken through eight shift steps, so the loop
    // below needs only one lookup per byte.
    static constexpr auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting before and after lets a call continue from an earlier result: crc32(b, crc32(a))
    // equals the CRC of a followed by b, and readRecord relies on this.
    crc = ~crc;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// The fields of a record, little-endian.
class FieldWriter
{
public:
    void u8(std::uint8_t value) { bytes_.append(static_cast<char>(value)); }
    void u32(std::uint32_t value) { append(qToLittleEndian(value)); }
    void i64(std::int64_t value) { append(qToLittleEndian(value)); }
    // A string is the u32 byte count of its UTF-8 followed by those bytes, with no terminator; "é"
    // becomes 02 00 00 00 C3 A9.
    void string(const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        u32(static_cast<std::uint32_t>(utf8.size()));
        bytes_ += utf8;
    }
    const QByteArray& bytes() const { return bytes_; }

private:
    template <typename T> void append(T value) { bytes_.append(reinterpret_cast<const char*>(&value), sizeof value); }

    QByteArray bytes_;
};

// Reads fields back; any read past the end leaves it not sound, and zeros.
class FieldReader
{
public:
    explicit FieldReader(QByteArrayView bytes) : rest_(bytes) {}
    // It reads in place: the bytes must outlive it.
    explicit FieldReader(QByteArray&&) = delete;

    std::uint8_t u8() { return take<std::uint8_t>(); }
    std::uint32_t u32() { return qFromLittleEndian(take<std::uint32_t>()); }
    std::int64_t i64() { return qFromLittleEndian(take<std::int64_t>()); }
    QString string()
    {
        const std::uint32_t size = u32();
        // A size beyond the bytes left marks the reader unsound and returns an empty string, so
        // isWhole is false from then on.
        if (size > rest_.size()) {
            sound_ = false;
            return {};
        }
        const QByteArrayView utf8 = rest_.first(size);
        rest_ = rest_.sliced(size);
        return QString::fromUtf8(utf8);
    }
    // Every field read, and nothing left over.
    bool isWhole() const { return sound_ && rest_.isEmpty(); }
    bool isSound() const { return sound_; }
    qsizetype remaining() const { return rest_.size(); }

private:
    // A short read empties rest_, so every later read also fails and yields zero instead of
    // reading misaligned bytes.
    template <typename T> T take()
    {
        T value{};
        if (rest_.size() < qsizetype(sizeof value)) {
            sound_ = false;
            rest_ = {};
            return value;
        }
        std::memcpy(&value, rest_.data(), sizeof value);
        rest_ = rest_.sliced(sizeof value);
        return value;
    }

    QByteArrayView rest_;
    bool sound_ = true;
};

// The layout is length, lastCounted and the entry count, then for each entry its character (u32),
// count and first position (i64), 20 bytes per entry, in the tally's first-occurrence order.
QByteArray tallyPayload(const CharacterTally& tally)
{
    const CharacterTally::Snapshot snapshot = tally.snapshot();
    FieldWriter fields;
    fields.i64(snapshot.length);
    fields.i64(snapshot.lastCounted);
    fields.u32(static_cast<std::uint32_t>(snapshot.entries.size()));
    for (const auto& entry : snapshot.entries) {
        fields.u32(entry.character);
        fields.i64(entry.count);
        fields.i64(entry.firstAt);
    }
    return fields.bytes();
}

bool restoreTally(const QByteArray& payload, CharacterTally& tally)
{
    FieldReader fields(payload);
    CharacterTally::Snapshot snapshot;
    snapshot.length = fields.i64();
    snapshot.lastCounted = fields.i64();
    const std::uint32_t entries = fields.u32();
    constexpr qsizetype EntrySize = 4 + 8 + 8;
    // The entry count is checked against the bytes actually present before anything is reserved.
    // With 3 entries, exactly 60 bytes must remain, so a damaged count cannot cause a huge
    // reservation.
    if (!fields.isSound() || fields.remaining() != qsizetype(entries) * EntrySize)
        return false;
    snapshot.entries.reserve(entries);
    for (std::uint32_t k = 0; k < entries; ++k) {
        const char32_t character = fields.u32();
        const std::int64_t count = fields.i64();
        snapshot.entries.push_back({character, count, fields.i64()});
    }
    // CharacterTally::restore does the semantic checks (rising positions, positive counts, no
    // repeats, no removed units). Bytes that parse but describe no possible tally are therefore
    // still refused.
    return fields.isWhole() && tally.restore(snapshot);
}

// Each file record holds a path and a flag byte. Only an unreadable file also carries its failure
// number and description, and fileOf rebuilds the FailureRecord with the path as its file.
QByteArray filePayload(const CountedFile& file)
{
    FieldWriter fields;
    fields.string(file.path);
    fields.u8(file.unreadable ? 1 : 0);
    if (file.unreadable) {
        fields.u32(static_cast<std::uint32_t>(file.unreadable->number));
        fields.string(file.unreadable->description);
    }
    return fields.bytes();
}

std::optional<CountedFile> fileOf(const QByteArray& payload)
{
    FieldReader fields(payload);
    CountedFile file;
    file.path = fields.string();
    const std::uint8_t unreadable = fields.u8();
    if (unreadable == 1) {
        const int number = static_cast<int>(fields.u32());
        file.unreadable = FailureRecord{number, fields.string(), file.path};
    }
    // A flag above 1 is refused instead of being read as true, so each file has exactly one valid
    // encoding.
    if (!fields.isWhole() || unreadable > 1)
        return std::nullopt;
    return file;
}

// Each enum is stored as a single 0/1 byte, and kindOf reads the fields back in this same order,
// so the two functions must change together.
QByteArray headerPayload(const PartialCountKind& kind)
{
    FieldWriter fields;
    fields.u8(kind.run == CountRunKind::Documents ? 1 : 0);
    fields.u8(kind.mode == CountMode::SeparateCountsPerFile ? 1 : 0);
    fields.string(kind.codePage);
    fields.u8(kind.readsByContent ? 1 : 0);
    fields.string(kind.readingPage);
    return fields.bytes();
}

std::optional<PartialCountKind> kindOf(const QByteArray& payload)
{
    FieldReader fields(payload);
    const std::uint8_t run = fields.u8();
    const std::uint8_t mode = fields.u8();
    PartialCountKind kind;
    kind.run = run == 1 ? CountRunKind::Documents : CountRunKind::TextFiles;
    kind.mode = mode == 1 ? CountMode::SeparateCountsPerFile : CountMode::OneCountForAllFiles;
    kind.codePage = fields.string();
    const std::uint8_t byContent = fields.u8();
    kind.readsByContent = byContent == 1;
    kind.readingPage = fields.string();
    // As in fileOf, any flag byte other than 0 or 1 makes the header unsound.
    if (!fields.isWhole() || run > 1 || mode > 1 || byContent > 1)
        return std::nullopt;
    return kind;
}

} // namespace

// For example, text files, one count, readsByContent, readingPage "windows-1252" and codePage
// "utf-8" give "text files, one count, each read in its own encoding, else in windows-1252, code
// page utf-8".
QString PartialCountKind::describe() const
{
    QString text = run == CountRunKind::Documents ? u"documents"_s : u"text files"_s;
    text += mode == CountMode::SeparateCountsPerFile ? u", separate counts"_s : u", one count"_s;
    if (run == CountRunKind::Documents)
        text += u", read with code page "_s + readingPage;
    else if (readsByContent)
        text += u", each read in its own encoding, else in "_s + readingPage;
    else
        text += u", read in "_s + readingPage;
    return text + u", code page "_s + codePage;
}

PartialCountWriter::PartialCountWriter(const PartialCountKind& kind, CharacterTally emptyTally, CountOutput& output)
    : mode_(kind.mode), runTally_(std::move(emptyTally)), output_(output)
{
    // The magic and the version go out bare, before any record, so the reader can recognise the
    // file before it trusts any record's size field.
    FieldWriter start;
    for (const char byte : Magic)
        start.u8(static_cast<std::uint8_t>(byte));
    start.u32(Version);
    output_.write(start.bytes());
    writeRecord(records::Header, headerPayload(kind));
}

void PartialCountWriter::writeRecord(char kind, const QByteArray& payload)
{
    FieldWriter record;
    record.u8(static_cast<std::uint8_t>(kind));
    record.u32(static_cast<std::uint32_t>(payload.size()));
    // The CRC covers the kind byte and the size as well as the payload, so a changed kind or size
    // is caught too.
    QByteArray bytes = record.bytes() + payload;
    FieldWriter check;
    check.u32(crc32(bytes));
    output_.write(bytes + check.bytes());
}

void PartialCountWriter::addFile(const CountedFile& file)
{
    // Counted so that finish can store how many File records were written; readCount compares that
    // number with the records it sees.
    ++fileCount_;
    writeRecord(records::File, filePayload(file));
}

void PartialCountWriter::addTally(const CharacterTally& tally)
{
    // With one count, each tally is merged into runTally_, which starts as the constructor's
    // emptyTally, and finish writes it as a single record.
    if (mode_ == CountMode::SeparateCountsPerFile)
        writeRecord(records::Tally, tallyPayload(tally));
    else
        runTally_.merge(tally);
}

// Must run once, after the last addFile and addTally. Without the End record, readCount runs out
// of bytes and refuses the file as truncated.
void PartialCountWriter::finish()
{
    if (mode_ == CountMode::OneCountForAllFiles)
        writeRecord(records::Tally, tallyPayload(runTally_));
    FieldWriter end;
    end.i64(static_cast<std::int64_t>(fileCount_));
    writeRecord(records::End, end.bytes());
}

PartialCountReader::PartialCountReader(FileSystem& fileSystem, const QString& path) : path_(path)
{
    try {
        // A failure to open becomes a PartialCountError naming the path. Because refuse never
        // returns, file_ is set whenever construction continues.
        file_ = fileSystem.openForReading(path);
    } catch (const Failure& failure) {
        refuse(failure.description());
    }
    // Short reads are allowed so that a file under eight bytes, or one with other leading bytes,
    // is reported as "not a partial count" (a usage error) and not as truncated.
    const QByteArray start = readBytes(Magic.size() + 4, true);
    if (start.size() < qsizetype(Magic.size()) || QByteArrayView(start).first(Magic.size()) != QByteArrayView(Magic))
        refuse(u"not a partial count"_s, true);
    FieldReader version(QByteArrayView(start).sliced(Magic.size()));
    const std::uint32_t number = version.u32();
    if (!version.isWhole())
        refuse(u"truncated partial count"_s);
    if (number != Version)
        refuse(u"partial count of format version %1; this glyphtally reads version %2"_s.arg(number).arg(Version),
               true);
    const Record header = readRecord();
    // The Header must be the very first record; any other kind, or a header that does not parse,
    // is refused.
    const std::optional<PartialCountKind> kind = header.kind == records::Header ? kindOf(header.payload) : std::nullopt;
    if (!kind)
        refuse(u"damaged partial count (no sound header)"_s);
    kind_ = *kind;
}

PartialCountReader::~PartialCountReader() = default;

void PartialCountReader::refuse(const QString& why, bool usage) const
{
    throw PartialCountError{path_ + u": "_s + why, usage};
}

bool PartialCountReader::fillBuffer()
{
    constexpr qsizetype Piece = 1 << 16;
    // Consumed bytes are dropped first, so buffer_ holds only unread data plus the new piece. A
    // payload larger than 64 KiB is gathered over several calls.
    buffer_.remove(0, buffered_);
    buffered_ = 0;
    const qsizetype kept = buffer_.size();
    buffer_.resize(kept + Piece);
    std::int64_t read = 0;
    try {
        read = file_->read(buffer_.data() + kept, Piece);
    } catch (const Failure& failure) {
        refuse(failure.description());
    }
    // The buffer shrinks to what was actually read, so a read of 0 leaves it unchanged and reports
    // the end.
    buffer_.resize(kept + qsizetype(read));
    return read > 0;
}

QByteArray PartialCountReader::readBytes(qsizetype size, bool shortAllowed)
{
    while (buffer_.size() - buffered_ < size && fillBuffer()) {
    }
    if (buffer_.size() - buffered_ < size && !shortAllowed)
        refuse(u"truncated partial count"_s);
    // Only with shortAllowed can fewer than size bytes come back, and the caller must check the
    // length.
    QByteArray bytes = buffer_.sliced(buffered_, std::min(size, buffer_.size() - buffered_));
    buffered_ += bytes.size();
    return bytes;
}

bool PartialCountReader::atEnd()
{
    // True only when every buffered byte has been consumed and one more read yields nothing; the
    // call may pull further data into the buffer.
    return buffered_ == buffer_.size() && !fillBuffer();
}

PartialCountReader::Record PartialCountReader::readRecord()
{
    const QByteArray start = readBytes(5);
    FieldReader fields(start);
    const char kind = static_cast<char>(fields.u8());
    const std::uint32_t size = fields.u32();
    // Checked before the payload is read, so a damaged size is refused without being buffered.
    if (size > LongestPayload)
        refuse(u"damaged partial count (a record of %1 bytes)"_s.arg(size));
    QByteArray payload = readBytes(size);
    const QByteArray crc = readBytes(4);
    FieldReader check(crc);
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION // a fuzzer would hardly ever get past the check
    // crc32(start) covers the five kind and size bytes, and continuing it over the payload gives
    // the writer's CRC of their concatenation.
    if (check.u32() != crc32(payload, crc32(start)))
        refuse(u"damaged partial count (a record fails its check)"_s);
#endif
    return {kind, std::move(payload)};
}

void PartialCountReader::readCount(CountConsumer& consumer, CharacterTally& scratch)
{
    // Separate counts accept File, Tally, File, Tally, … then End. One count accepts any number of
    // Files, one Tally, then End. tallyDue and tallyRead track how far the stream has got.
    const bool separate = kind_.mode == CountMode::SeparateCountsPerFile;
    std::uint64_t files = 0;
    bool tallyDue = false;  // separate counts: the file just read awaits its tally
    bool tallyRead = false; // one count: the tally of all the files came
    // refuse always throws, so every damaged call ends readCount, and no code after it runs on a
    // bad record.
    const auto damaged = [this](const QString& what) { refuse(u"damaged partial count ("_s + what + u')'); };
    for (;;) {
        const Record record = readRecord();
        if (record.kind == records::File) {
            const std::optional<CountedFile> file = fileOf(record.payload);
            if (!file || tallyDue || (!separate && tallyRead))
                damaged(u"a file out of place"_s);
            consumer.addFile(*file);
            ++files;
            tallyDue = separate;
        } else if (record.kind == records::Tally) {
            if (separate ? !tallyDue : tallyRead)
                damaged(u"a tally out of place"_s);
            // scratch is reset and refilled for each tally, so the consumer must take what it
            // needs from it during addTally.
            if (!restoreTally(record.payload, scratch))
                damaged(u"a tally that no count gives"_s);
            consumer.addTally(scratch);
            tallyDue = false;
            tallyRead = true;
        } else if (record.kind == records::End) {
            FieldReader fields(record.payload);
            const std::int64_t count = fields.i64();
            // The End's count must equal the File records seen, no tally may still be owed, and a
            // one-count file must have had its tally. For example, three File records followed by
            // an End of 2 are refused.
            if (!fields.isWhole() || count < 0 || std::uint64_t(count) != files || tallyDue ||
                (!separate && !tallyRead))
                damaged(u"its end does not match its files"_s);
            // Anything after the End record, even a single byte, makes the whole file refused.
            if (!atEnd())
                damaged(u"bytes after its end"_s);
            return;
        } else {
            damaged(u"an unknown record"_s);
        }
    }
}

} // namespace glyphtally
