/*
 * Reads the zip central directory apart from libgsf to learn each entry's packed size and
 * encryption, and uses them to refuse parts that unpack too far. ZipArchive's constructor parses
 * the directory into entries_ before libgsf opens the container. open then walks the entry's
 * folders, refuses encrypted entries and checks the declared size at once. Afterwards each read
 * reported to bytesRead adds to the part's and the archive's totals, and check compares both with
 * the ReadLimits. A missing or unreadable directory leaves entries_ empty, so each part is then
 * measured against the whole archive's size.
 */
#include "documents/ZipPart.h"

#include "documents/DocumentFailures.h"
#include "documents/LittleEndian.h"

#include <QtEndian>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr qint64 EndRecordBytes = 22;
constexpr qint64 MaxCommentBytes = 0xFFFF;
constexpr qint64 Zip64LocatorBytes = 20;
constexpr qint64 Zip64EndRecordBytes = 56;
constexpr qint64 DirectoryEntryBytes = 46;
constexpr quint32 Unknown32 = 0xFFFFFFFF;
constexpr quint16 EncryptedFlag = 0x0001;
constexpr quint16 AesMethod = 99;

quint64 readU64(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<quint64>(bytes.data() + offset);
}

struct DirectoryPlace
{
    qint64 offset = 0;
    qint64 size = 0;
};

// Where the central directory lies, from the end record (or its Zip64 form); nothing
// when the archive has no readable end record, which libgsf then reports.
std::optional<DirectoryPlace> directoryPlace(GsfInput* input)
{
    const qint64 archiveBytes = gsf_input_size(input);
    // The end record, its longest comment and a Zip64 locator before it: 22 + 65535 + 20 = 65577
    // bytes, or the whole archive when it is smaller.
    const qint64 tailBytes = std::min(archiveBytes, EndRecordBytes + MaxCommentBytes + Zip64LocatorBytes);
    const QByteArray tail = readRange(input, archiveBytes - tailBytes, tailBytes, u"its zip directory"_s);
    // The last match in the tail is taken as the end record.
    const qsizetype end = tail.lastIndexOf("PK\x05\x06");
    // The fields read below need all 22 bytes of the record after its signature.
    if (end < 0 || tail.size() - end < EndRecordBytes)
        return std::nullopt;
    // In the end record the directory's size sits at byte 12 and its offset at byte 16.
    DirectoryPlace place{readU32(tail, end + 16), readU32(tail, end + 12)};
    // The Zip64 locator lies directly before the end record, and its byte 8 holds the offset of
    // the Zip64 end record.
    if ((place.offset == Unknown32 || place.size == Unknown32) && end >= Zip64LocatorBytes &&
        tail.sliced(end - Zip64LocatorBytes, 4) == "PK\x06\x07") {
        const quint64 recordOffset = readU64(tail, end - Zip64LocatorBytes + 8);
        // The whole 56-byte record must lie inside the archive.
        if (recordOffset > quint64(archiveBytes - Zip64EndRecordBytes))
            return std::nullopt;
        const QByteArray record = readRange(input, qint64(recordOffset), Zip64EndRecordBytes, u"its zip directory"_s);
        if (!record.startsWith("PK\x06\x06"))
            return std::nullopt;
        // Offset 48 and size 40 of the Zip64 record; clamping to the qint64 maximum keeps a huge
        // value from turning negative, so the test below refuses it.
        place = {qint64(std::min<quint64>(readU64(record, 48), std::numeric_limits<qint64>::max())),
                 qint64(std::min<quint64>(readU64(record, 40), std::numeric_limits<qint64>::max()))};
    }
    // Written as a subtraction so that offset plus size cannot overflow.
    if (place.offset > archiveBytes || place.size > archiveBytes - place.offset)
        return std::nullopt;
    return place;
}

// The packed size of an entry whose directory record gives Unknown32, from its Zip64
// extra field: the unpacked size comes first when it is unknown too.
qint64 zip64PackedBytes(QByteArrayView extra, bool unpackedUnknown)
{
    // Extra fields follow one another as a 2-byte id, a 2-byte data size and that data.
    for (qsizetype at = 0; at + 4 <= extra.size();) {
        const quint16 id = readU16(extra, at);
        const quint16 size = readU16(extra, at + 2);
        // In the Zip64 field (id 1) the 8-byte sizes appear only for values given as Unknown32,
        // unpacked first. For example, with both unknown the packed size starts 12 bytes into the
        // field, and the field needs at least 16 data bytes.
        const qsizetype field = at + 4 + (unpackedUnknown ? 8 : 0);
        if (id == 0x0001 && field + 8 <= at + 4 + size && field + 8 <= extra.size())
            return qint64(std::min<quint64>(readU64(extra, field), std::numeric_limits<qint64>::max()));
        // A field whose declared size runs past the buffer ends the loop at the next test.
        at += 4 + size;
    }
    // -1 is the same "not known" as EntryFacts' default.
    return -1;
}

// Each entry's packed size and encryption by its lower-case name; when a name occurs
// twice, the smaller size, and encrypted if either is.
QHash<QString, ZipArchive::EntryFacts> directoryEntries(GsfInput* input, const ReadLimits& limits)
{
    QHash<QString, ZipArchive::EntryFacts> entries;
    const std::optional<DirectoryPlace> place = directoryPlace(input);
    if (!place)
        return entries;
    if (place->size > limits.maxTableBytes)
        throw documentfailures::refused(u"its zip directory is larger than "_s +
                                        documentfailures::sizeText(limits.maxTableBytes));
    const QByteArray directory = readRange(input, place->offset, place->size, u"its zip directory"_s);
    // The scan stops at the first record that lacks the signature or is too short for its fixed
    // part.
    for (qsizetype at = 0; at + DirectoryEntryBytes <= directory.size() && directory.sliced(at, 4) == "PK\x01\x02";) {
        // General-purpose flag bit 0 at byte 8 marks classic encryption; method 99 at byte 10
        // marks AES.
        const bool encrypted = (readU16(directory, at + 8) & EncryptedFlag) || readU16(directory, at + 10) == AesMethod;
        const quint32 packed = readU32(directory, at + 20);
        const quint32 unpacked = readU32(directory, at + 24);
        const qsizetype nameBytes = readU16(directory, at + 28);
        const qsizetype extraBytes = readU16(directory, at + 30);
        const qsizetype commentBytes = readU16(directory, at + 32);
        const qsizetype next = at + DirectoryEntryBytes + nameBytes + extraBytes + commentBytes;
        // A record whose name, extra or comment runs past the directory ends the scan, and the
        // entries read so far are kept.
        if (next > directory.size())
            break;
        // Lower-cased so that open, which lower-cases its lookup, matches regardless of case.
        const QString name = QString::fromUtf8(directory.sliced(at + DirectoryEntryBytes, nameBytes)).toLower();
        const qint64 size =
            packed == Unknown32
                ? zip64PackedBytes(QByteArrayView(directory).sliced(at + DirectoryEntryBytes + nameBytes, extraBytes),
                                   unpacked == Unknown32)
                : qint64(packed);
        // A new name starts as packedBytes -1, not encrypted.
        ZipArchive::EntryFacts& facts = entries[name];
        if (size >= 0)
            facts.packedBytes = facts.packedBytes < 0 ? size : std::min(facts.packedBytes, size);
        facts.encrypted = facts.encrypted || encrypted;
        at = next;
    }
    return entries;
}

} // namespace

ZipPart::ZipPart(InputHandle input, QString name, qint64 packedBytes, ZipArchive& archive)
    : input_(std::move(input)), name_(std::move(name)), packedBytes_(packedBytes), archive_(archive)
{}

void ZipPart::bytesRead(qint64 count)
{
    // Both totals grow before the check, so the read that crosses a cap is the one that throws.
    unpackedBytes_ += count;
    archive_.unpackedBytes_ += count;
    check(unpackedBytes_, archive_.unpackedBytes_);
}

void ZipPart::check(qint64 unpackedBytes, qint64 archiveUnpackedBytes) const
{
    const ReadLimits& limits = archive_.limits_;
    if (unpackedBytes > limits.maxZipEntryBytes)
        throw documentfailures::refused(u"its part "_s + name_ + u" would unpack to more than "_s +
                                        documentfailures::sizeText(limits.maxZipEntryBytes));
    // The ratio counts only past ratioCheckedFromBytes and uses integer division. The max with 1
    // avoids division by zero for an entry packed to nothing. For example, 1,000,000 bytes
    // unpacked from 1,000 packed gives 1000.
    if (unpackedBytes > limits.ratioCheckedFromBytes &&
        unpackedBytes / std::max<qint64>(packedBytes_, 1) > limits.maxCompressionRatio)
        throw documentfailures::refused(u"its part "_s + name_ + u" is compressed more than "_s +
                                        QString::number(limits.maxCompressionRatio) + u" to 1, as zip bombs are"_s);
    if (archiveUnpackedBytes > limits.maxInflatedBytes)
        throw documentfailures::refused(u"its parts would unpack to more than "_s +
                                        documentfailures::sizeText(limits.maxInflatedBytes) + u" together"_s);
}

// Members start in declaration order, so the directory is parsed, and an oversized one refused,
// before libgsf opens the container. limits_ is a reference, so the limits must outlive the
// archive.
ZipArchive::ZipArchive(GsfInput* input, const ReadLimits& limits)
    : limits_(limits), archiveBytes_(gsf_input_size(input)), entries_(directoryEntries(input, limits)),
      zip_(openContainer(gsf_infile_zip_new, input, u"its zip archive"_s))
{}

InputHandle ZipArchive::find(QStringView partName) const
{
    // Folders on the way are kept open until the part is found.
    std::vector<InputHandle> path;
    GsfInfile* folder = zip_.get();
    // Empty parts are skipped, so "a//b" and "/a/b" both name a/b.
    for (const QStringView name : partName.split(u'/', Qt::SkipEmptyParts)) {
        if (!folder)
            return nullptr;
        InputHandle child = childByName(folder, name);
        if (!child)
            return nullptr;
        // A child counts as a folder only when it is an infile reporting a non-negative child
        // count; anything else is a leaf, and a further name after a leaf gives null.
        folder = GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0
                     ? GSF_INFILE(child.get())
                     : nullptr;
        path.push_back(std::move(child));
    }
    // An empty name, or one ending on a folder, gives null, so only leaf entries open.
    if (path.empty() || folder)
        return nullptr;
    return std::move(path.back());
}

std::unique_ptr<ZipPart> ZipArchive::open(QStringView partName)
{
    InputHandle input = find(partName);
    if (!input)
        return nullptr;
    // A name missing from the directory gets the default facts: size unknown, not encrypted.
    const EntryFacts facts = entries_.value(partName.toString().toLower());
    if (facts.encrypted)
        throw documentfailures::encrypted();
    // An entry missing from the directory read here is measured against the whole
    // archive, which only ever understates its ratio.
    const qint64 packedBytes = facts.packedBytes >= 0 ? facts.packedBytes : archiveBytes_;
    auto part = std::make_unique<ZipPart>(std::move(input), partName.toString(), packedBytes, *this);
    const qint64 declaredBytes = gsf_input_size(part->input());
    // The declared size is checked against the total so far but is not added to it; unpackedBytes_
    // grows only as bytesRead reports real reads.
    part->check(declaredBytes, unpackedBytes_ + declaredBytes);
    return part;
}

} // namespace glyphtally
