/*
 * Reads a compound file's sector tables and directory straight from its bytes, apart from libgsf,
 * to learn which streams the directory declares and with what sizes. CompoundReader::open must
 * succeed before find: it takes the sector size from the header and gathers the numbers of the
 * FAT's sectors, first the header's own list and then the chain that continues it. find walks the
 * directory's chain of sectors, following each link through the FAT, and hands each stream entry's
 * name and size to a test. Every read is bounded by the file's size, and every chain walk by the
 * file's sector count, so a looping chain still ends.
 */
#include "documents/CompoundDirectory.h"

#include "documents/DocumentFailures.h"
#include "documents/GsfHandles.h"
#include "documents/LittleEndian.h"

#include <QString>

#include <vector>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr qint64 HeaderSize = 512;
constexpr qsizetype HeaderFatSectors = 109;
constexpr quint32 LastSectorNumber = 0xFFFFFFFA; // larger numbers mark chain ends and the like
constexpr qsizetype EntrySize = 128;
constexpr char StreamEntry = 2;

class CompoundReader
{
public:
    explicit CompoundReader(GsfInput* input) : input_(input), fileSize_(gsf_input_size(input)) {}

    bool open()
    {
        if (fileSize_ < HeaderSize)
            return false;
        header_ = readRange(input_, 0, HeaderSize, u"its header"_s);
        const quint16 shift = readU16(header_, 0x1E);
        if (shift != 9 && shift != 12)
            return false;
        // A shift of 9 gives 512-byte sectors and 12 gives 4096-byte ones; only the latter keep a
        // 64-bit stream size in each directory entry.
        sectorSize_ = qint64(1) << shift;
        wideSizes_ = shift == 12;
        for (qsizetype i = 0; i < HeaderFatSectors; ++i)
            fatSectors_.push_back(readU32(header_, 0x4C + i * 4));
        // More FAT sector numbers follow in a chain of their own.
        quint32 next = readU32(header_, 0x44);
        // A sector of this chain that lies past the end of the file ends it early, keeping the FAT
        // sector numbers gathered so far.
        for (qint64 step = 0; next < LastSectorNumber && step < sectorCount(); ++step) {
            const QByteArray sector = sectorAt(next);
            if (sector.isEmpty())
                break;
            // The last four bytes of each such sector are not a FAT sector number but the link to
            // the next one, read below.
            for (qsizetype i = 0; i + 4 < sector.size(); i += 4)
                fatSectors_.push_back(readU32(sector, i));
            next = readU32(sector, sector.size() - 4);
        }
        return true;
    }

    // The size and name of the first stream that the test picks, or -1.
    template <typename Picks> std::pair<qint64, QString> find(Picks picks)
    {
        quint32 sector = readU32(header_, 0x30);
        for (qint64 step = 0; sector < LastSectorNumber && step < sectorCount(); ++step) {
            const QByteArray entries = sectorAt(sector);
            if (entries.isEmpty())
                break;
            for (qsizetype at = 0; at + EntrySize <= entries.size(); at += EntrySize) {
                // Only stream entries are offered to the test; every other entry type is passed
                // over.
                if (entries[at + 0x42] != StreamEntry)
                    continue;
                // The high half of the size is read only from 4096-byte-sector files; in 512-byte
                // ones those bytes are not part of the size.
                const qint64 high = wideSizes_ ? qint64(readU32(entries, at + 0x7C)) << 32 : 0;
                const qint64 size = high | readU32(entries, at + 0x78);
                QString name = nameAt(entries, at);
                if (picks(name, size))
                    return {size, std::move(name)};
            }
            sector = nextSector(sector);
        }
        return {-1, QString()};
    }

    qint64 fileSize() const { return fileSize_; }

private:
    // The + 1 counts the header; this caps how many links any chain walk follows.
    qint64 sectorCount() const { return fileSize_ / sectorSize_ + 1; }

    QByteArray sectorAt(quint32 sector) const
    {
        // Sector 0 lies just after the header, so sector n starts at (n + 1) × sectorSize: with
        // 512-byte sectors, sector 3 starts at byte 2048. A sector running past the file's end
        // gives an empty array, which ends the caller's walk.
        const qint64 offset = (qint64(sector) + 1) * sectorSize_;
        if (offset + sectorSize_ > fileSize_)
            return {};
        return readRange(input_, offset, sectorSize_, u"a sector"_s);
    }

    quint32 nextSector(quint32 sector) const
    {
        // Each FAT sector holds sectorSize / 4 links: with 512-byte sectors that is 128, so the
        // link of sector 300 is entry 44 of the third FAT sector, at its byte 176. A FAT sector
        // past the gathered list, or one marked unused, ends the chain.
        const qint64 perSector = sectorSize_ / 4;
        const qint64 fatIndex = sector / perSector;
        if (fatIndex >= qint64(fatSectors_.size()) || fatSectors_[std::size_t(fatIndex)] >= LastSectorNumber)
            return LastSectorNumber;
        const qint64 offset = (qint64(fatSectors_[std::size_t(fatIndex)]) + 1) * sectorSize_ + (sector % perSector) * 4;
        if (offset + 4 > fileSize_)
            return LastSectorNumber;
        return readU32(readRange(input_, offset, 4, u"its sector table"_s), 0);
    }

    static QString nameAt(const QByteArray& entries, qsizetype at)
    {
        // The declared byte count includes the terminating zero and is capped at the 64 bytes an
        // entry gives its name; a zero unit ends the name early.
        const qsizetype bytes = std::min<qsizetype>(readU16(entries, at + 0x40), 64);
        QString name;
        for (qsizetype i = 0; i + 1 < bytes; i += 2) {
            const char16_t unit = readU16(entries, at + i);
            if (unit == 0)
                break;
            name.append(QChar(unit));
        }
        return name;
    }

    GsfInput* input_;
    qint64 fileSize_;
    QByteArray header_;
    qint64 sectorSize_ = 512;
    bool wideSizes_ = false;
    std::vector<quint32> fatSectors_;
};

template <typename Picks> std::pair<qint64, QString> findStream(GsfInput* compoundFile, Picks picks)
{
    try {
        CompoundReader reader(compoundFile);
        if (reader.open())
            return reader.find(picks);
    } catch (const Failure&) {
        // a directory that cannot be read declares nothing
    }
    return {-1, QString()};
}

} // namespace

qint64 declaredStreamSize(GsfInput* compoundFile, QStringView name)
{
    return findStream(compoundFile,
                      [&](const QString& entry, qint64) { return entry.compare(name, Qt::CaseInsensitive) == 0; })
        .first;
}

Failure missingStream(GsfInput* compoundFile, QStringView name)
{
    // Dropping one entry can take others of the directory's tree with it.
    const qint64 fileSize = gsf_input_size(compoundFile);
    const auto [size, impossible] =
        findStream(compoundFile, [&](const QString&, qint64 declared) { return declared > fileSize; });
    if (size > fileSize)
        return documentfailures::damaged(u"its "_s + impossible +
                                         u" stream declares a size larger than the whole file"_s);
    // Listed but not given: libgsf found its chain of sectors broken.
    if (declaredStreamSize(compoundFile, name) >= 0)
        return documentfailures::damaged(u"its "_s + name.toString() +
                                         u" stream cannot be read, as its chain of sectors is broken"_s);
    return documentfailures::damaged(u"its "_s + name.toString() + u" stream is missing"_s);
}

} // namespace glyphtally
