#pragma once

#include "documents/GsfHandles.h"
#include "documents/InputStream.h"
#include "documents/ReadLimits.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>

namespace glyphtally {

class ZipArchive;

// One entry of a zip archive, open for reading. It refuses the entry, as it opens and
// again as it unpacks, when the entry unpacks beyond the size cap or like a zip bomb
// (far more than its own packed size), or when all the entries the document reads
// together unpack beyond their cap.
class ZipPart final : public ReadWatcher
{
public:
    ZipPart(InputHandle input, QString name, qint64 packedBytes, ZipArchive& archive);

    GsfInput* input() const { return input_.get(); }
    const QString& name() const { return name_; }
    void bytesRead(qint64 count) override;

private:
    friend class ZipArchive;
    void check(qint64 unpackedBytes, qint64 archiveUnpackedBytes) const;

    InputHandle input_;
    QString name_;
    qint64 packedBytes_;
    qint64 unpackedBytes_ = 0;
    ZipArchive& archive_;
};

// A zip archive with its central directory, which tells each entry's packed size and
// whether it is encrypted (libgsf keeps both to itself).
class ZipArchive
{
public:
    struct EntryFacts
    {
        qint64 packedBytes = -1; // -1: not known
        bool encrypted = false;
    };

    ZipArchive(GsfInput* input, const ReadLimits& limits);

    // The entry at partName ('/'-separated, matched regardless of case as package part
    // names are), or null when there is none. libgsf never unpacks an entry beyond its
    // declared size, so that size is checked at once. Throws Failure for an encrypted
    // entry.
    std::unique_ptr<ZipPart> open(QStringView partName);

private:
    friend class ZipPart;

    InputHandle find(QStringView partName) const;

    const ReadLimits& limits_;
    qint64 archiveBytes_;
    QHash<QString, EntryFacts> entries_; // by lower-case entry name
    InfileHandle zip_;
    qint64 unpackedBytes_ = 0; // by all entries so far
};

} // namespace glyphtally
