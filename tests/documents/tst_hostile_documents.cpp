// Files made to hurt a reader: each gives a clear failure, never a crash, a hang or an
// unbounded allocation.
#include "WordTestDocuments.h"

#include "documents/DocumentFailures.h"
#include "documents/Gsf.h"
#include "documents/NativeDocumentReader.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;
using namespace glyphtally;
using namespace glyphtally::test;

namespace {

const QByteArray PackageRelationships =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";

// Builds a minimal .docx holding only the relationships part and the main part with its bytes
// exactly as given, so a test controls the whole XML, prolog and unclosed elements included.
QByteArray docxWithDocumentXml(const QByteArray& documentXml)
{
    return zipArchive({{u"_rels/.rels"_s, PackageRelationships}, {u"word/document.xml"_s, documentXml}});
}

const QByteArray WordNamespace = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

// Keeps only the low 16 bits of value, least significant byte first: 0x0201 gives the bytes 01 02,
// and 0x10201 gives the same two bytes.
QByteArray le16(quint32 value)
{
    const char bytes[2] = {char(value & 0xFF), char((value >> 8) & 0xFF)};
    return QByteArray(bytes, 2);
}
// Two le16 halves, low half first: 0x04030201 gives 01 02 03 04.
QByteArray le32(quint32 value)
{
    return le16(value) + le16(value >> 16);
}

// A zip entry as it is stored: its data already packed (method 8) or not (method 0).
struct PackedEntry
{
    QByteArray name;
    // Written into the headers as it stands: 0 and 8 are the methods the comment names, and the
    // encryption test also writes 99 here.
    int method = 0;
    // The bytes as they sit in the archive, already packed; their length becomes the compressed
    // size.
    QByteArray data;
    // CRC-32 of the unpacked bytes, written to both headers as given.
    quint32 crc = 0;
    // Written as the declared unpacked size even when it disagrees with the data, as the
    // understated-size row does with 100.
    qint64 size = 0; // unpacked
    // The general-purpose flag word; the encryption test sets bit 0 here.
    quint16 flags = 0;
};

// Method 0, so the packed bytes are the data itself and both sizes equal data.size(); flags stay
// 0.
PackedEntry storedEntry(const QByteArray& name, const QByteArray& data)
{
    return {name, 0, data, quint32(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()))),
            data.size()};
}

// Lays out each entry as local header, name and data, and collects one central directory record
// per entry that points back at its local header, then appends the end record. There are no extra
// fields or comments, and every size and offset is cut to 32 bits, so no zip64 record is ever
// written.
QByteArray zipOfPackedEntries(const QList<PackedEntry>& entries)
{
    QByteArray zip;
    QByteArray directory;
    for (const PackedEntry& entry : entries) {
        // Fields shared, in the same order, by the local header and the central record: version
        // needed 20, flags, method, a fixed time and date, CRC, packed size, unpacked size, name
        // length and an extra-field length of 0.
        const QByteArray common = le16(20) + le16(entry.flags) + le16(quint32(entry.method)) + le16(0) + le16(0x21) +
                                  le32(entry.crc) + le32(quint32(entry.data.size())) + le32(quint32(entry.size)) +
                                  le16(quint32(entry.name.size())) + le16(0);
        // The central record adds version-made-by 20 before the shared fields, and zeroed comment
        // length, disk and attributes after them. The local header's offset is zip.size() taken
        // before this entry is appended below, which is why this line comes first.
        directory += "PK\x01\x02" + le16(20) + common + le16(0) + le16(0) + le16(0) + le32(0) +
                     le32(quint32(zip.size())) + entry.name;
        zip += "PK\x03\x04" + common + entry.name + entry.data;
    }
    // Written both as the count on this disk and as the total; le16 keeps only the low 16 bits.
    const auto count = quint32(entries.size());
    // End record: disk numbers 0, the two counts, the directory's size, and its offset, which
    // equals the length of all the local parts, then a comment length of 0.
    return zip + directory + "PK\x05\x06" + le16(0) + le16(0) + le16(count) + le16(count) +
           le32(quint32(directory.size())) + le32(quint32(zip.size())) + le16(0);
}

// Raw deflate data ending with a flush to a byte boundary, or with the last block.
QByteArray deflated(QByteArrayView bytes, bool last)
{
    z_stream stream{};
    // Window bits of -15 give raw deflate with no zlib header or trailer, which is what a zip
    // entry holds.
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    // deflateBound plus some headroom leaves room for the flush marker, so the single deflate call
    // below can consume all the input.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size())) + 64), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // A full flush aligns the output to a byte and resets the history, so no later piece refers
    // back into this one. That is what lets repeatedEntry concatenate packed pieces and repeat one
    // packed copy.
    deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// The entry head + copies x block + tail, deflated without deflating every copy: each
// piece is packed on its own up to a byte boundary, so a packed copy can be repeated.
// A gigabyte of text fits in a megabyte or so.
PackedEntry repeatedEntry(const QByteArray& name, QByteArrayView head, QByteArrayView block, int copies,
                          QByteArrayView tail)
{
    const auto crcOf = [](QByteArrayView bytes) {
        return crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()));
    };
    uLong crc = crcOf(head);
    const uLong blockCrc = crcOf(block);
    // crc32_combine extends the running CRC by the block's CRC and length, so the CRC of the whole
    // gigabyte is found without running over the unpacked bytes.
    for (int i = 0; i < copies; ++i)
        crc = crc32_combine(crc, blockCrc, z_off_t(block.size()));
    crc = crc32_combine(crc, crcOf(tail), z_off_t(tail.size()));
    // Only the tail is finished with the last-block bit. The unpacked size is head + block ×
    // copies + tail; with 600 one-MiB copies that is 600 MiB plus the head and tail.
    return {name, 8, deflated(head, false) + deflated(block, false).repeated(copies) + deflated(tail, true),
            quint32(crc), head.size() + block.size() * copies + tail.size()};
}

// A .docx whose one text node holds copies x 1 MiB of "a".
QByteArray docxWithHugeTextNode(int copies)
{
    return zipOfPackedEntries(
        {storedEntry("_rels/.rels", PackageRelationships),
         repeatedEntry("word/document.xml", "<w:document " + WordNamespace + "><w:body><w:p><w:r><w:t>",
                       QByteArray(1 << 20, 'a'), copies, "</w:t></w:r></w:p></w:body></w:document>")});
}

// Standard error, redirected into a file while it lives.
class StandardErrorCapture
{
public:
    // The original standard error is duplicated before it is redirected, so it can be put back.
    StandardErrorCapture() : saved_(::dup(STDERR_FILENO))
    {
        // open() creates the temporary file; its descriptor then replaces descriptor 2.
        file_.open();
        std::fflush(stderr);
        ::dup2(file_.handle(), STDERR_FILENO);
    }
    // Restores standard error if finish() was never called, for example when a check fails early.
    ~StandardErrorCapture() { restore(); }
    // What was written, with standard error restored.
    QByteArray finish()
    {
        // Restoring first also flushes whatever stdio still buffers into the file before it is
        // read back from the start.
        restore();
        file_.seek(0);
        return file_.readAll();
    }

private:
    void restore()
    {
        // Safe to call twice: after the first restore saved_ is -1 and nothing more happens.
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    QTemporaryFile file_;
    // The duplicate of the original standard error, or -1 once it has been restored.
    int saved_;
};

// The code takes ru_maxrss as kibibytes. It is the process's high-water mark, so a later reading
// minus an earlier one only shows growth above the highest peak so far.
qint64 peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// Writes into the FIFO at path from another thread: bytes once, or endlessly when
// endless, until the reader closes it. Gives up when no reader opens it within seconds,
// so that a reader that never opens it fails the test instead of hanging it.
class FifoWriter
{
public:
    // The thread starts inside the initializer list and uses written_ through this; written_ is
    // declared before thread_, so it is constructed first.
    FifoWriter(const QString& path, QByteArray bytes, bool endless)
        : thread_([this, path = QFile::encodeName(path), bytes = std::move(bytes), endless] {
              int fd = -1;
              // A non-blocking write-only open of a FIFO fails while no reader has it open, so it
              // retries every 10 ms, up to 1000 tries, about ten seconds.
              for (int tries = 0; fd < 0 && tries < 1000; ++tries) {
                  fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd < 0)
                      std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
              // Without a reader the thread just ends, so the destructor's join still returns.
              if (fd < 0)
                  return;
              ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
              do {
                  for (qsizetype at = 0; at < bytes.size();) {
                      const ssize_t written = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
                      // A failed write, such as EPIPE once the reader has closed its end, closes
                      // the FIFO and ends the thread.
                      if (written <= 0) {
                          ::close(fd);
                          return;
                      }
                      at += written;
                      // Counts bytes across every round; it is atomic because the test thread may
                      // read it while the writer thread adds to it.
                      written_ += written;
                  }
              } while (endless);
              ::close(fd);
          })
    {}
    // Joining waits until the data is written or a write fails, so in endless mode it only returns
    // after the reader has closed the FIFO.
    ~FifoWriter() { thread_.join(); }
    qint64 written() const { return written_; }

private:
    std::atomic<qint64> written_ = 0;
    std::thread thread_;
};

} // namespace

// QtTest runs each test function once per row that its _data function adds, fetching the columns
// with QFETCH.
class HostileDocumentsTest : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void textCapHoldsInEveryFormat_data();
    void textCapHoldsInEveryFormat();
    void capOfTheRealReaderIsNamedInMebibytes();
    void compoundFileChainsAreChecked_data();
    void compoundFileChainsAreChecked();
    void libgsfComplaintsStayOffStandardError();
    void truncatedDocumentsFailClearly_data();
    void truncatedDocumentsFailClearly();
    void corruptedDocumentsGiveTextOrFailure_data();
    void corruptedDocumentsGiveTextOrFailure();
    void paddedZipBombIsRefusedByItsOwnRatio();
    void encryptedZipEntriesAreSaidToBe_data();
    void encryptedZipEntriesAreSaidToBe();
    void namespacesUpToTheCapsAreRead();
    void hugeTextNodeIsNeverHeldWhole();
    void textCutIntoPiecesReadsTheSame_data();
    void textCutIntoPiecesReadsTheSame();
    void longMarkupIsRefused_data();
    void longMarkupIsRefused();
    void endlessStreamIsRefusedAtItsLimit();
    void documentFromFifoIsRead();
    void endlessFifoIsRefusedWithoutHanging();
};

// Each row pairs a hostile document and the limits to read it under with a piece of the failure
// description it must produce.
void HostileDocumentsTest::refused_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<ReadLimits>("limits");
    QTest::addColumn<QString>("description");

    // 32 MiB of one repeated letter packs far beyond 200 to 1, so the default limits refuse it.
    const QByteArray bomb = "<w:document " + WordNamespace + "><w:body><w:p><w:r><w:t>" + QByteArray(32 << 20, 'a') +
                            "</w:t></w:r></w:p></w:body></w:document>";
    QTest::newRow("zip bomb") << docxWithDocumentXml(bomb) << ReadLimits{}
                              << u"its part word/document.xml is compressed more than 200 to 1, as zip bombs are"_s;
    ReadLimits smallEntries;
    smallEntries.maxZipEntryBytes = 1000;
    // 2000 x's in one paragraph unpack to well over the 1000-byte cap for one entry.
    QTest::newRow("entry larger than the cap")
        << docx(u"<w:p><w:r><w:t>"_s + QString(2000, u'x') + u"</w:t></w:r></w:p>"_s) << smallEntries
        << u"its part word/document.xml would unpack to more than 1000 bytes"_s;

    // Three nested entities would expand to 10 × 10 × 10 letters; the expected failure names the
    // DOCTYPE itself, so nothing is ever expanded.
    const QByteArray laughs =
        R"(<?xml version="1.0"?><!DOCTYPE w:document [<!ENTITY a "aaaaaaaaaa">)"
        R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>)"
        "<w:document " +
        WordNamespace + "><w:body><w:p><w:r><w:t>&c;</w:t></w:r></w:p></w:body></w:document>";
    QTest::newRow("entity expansion in the main part")
        << docxWithDocumentXml(laughs) << ReadLimits{}
        << u"its part word/document.xml has a document type declaration, which documents never need"_s;
    // Refused for the DOCTYPE alone, so the SYSTEM entity is never resolved.
    const QByteArray external =
        R"(<?xml version="1.0"?><!DOCTYPE office:document-content [<!ENTITY x SYSTEM "file:///etc/passwd">]>)"
        R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0">&x;</office:document-content>)";
    QTest::newRow("external entity in OpenDocument content")
        << zipArchive({{u"content.xml"_s, external}}) << ReadLimits{}
        << u"its part content.xml has a document type declaration, which documents never need"_s;

    // 100,000 open levels that never close; the failure names depth, so it comes before the
    // missing end tags matter.
    QByteArray deep = "<w:document " + WordNamespace + "><w:body>";
    for (int i = 0; i < 100000; ++i)
        deep += "<w:sdt><w:sdtContent>";
    QTest::newRow("elements nested without end")
        << docxWithDocumentXml(deep) << ReadLimits{} << u"its part word/document.xml nests elements too deeply"_s;
    // An RTF header followed by one MiB of opening braces.
    QTest::newRow("RTF groups nested without end")
        << QByteArray("{\\rtf1" + QByteArray(1 << 20, '{')) << ReadLimits{} << u"its groups are nested too deeply"_s;

    // The declared size says 100 bytes; libgsf stops there, and the XML ends early.
    PackedEntry understated =
        repeatedEntry("word/document.xml", "<w:document " + WordNamespace + "><w:body><w:p><w:r><w:t>",
                      QByteArray(1 << 20, 'a'), 8, "</w:t></w:r></w:p></w:body></w:document>");
    // The data really unpacks to a little over 8 MiB, but only 100 bytes are declared, so the XML
    // seen ends inside the text node.
    understated.size = 100;
    QTest::newRow("declared size understated")
        << zipOfPackedEntries({storedEntry("_rels/.rels", PackageRelationships), understated}) << ReadLimits{}
        << u"The document is damaged: its part word/document.xml"_s;

    // n0 through n1000 are 1001 declarations on one element besides w, past the 1000 that the
    // expected message names.
    QByteArray crowded = "<w:document " + WordNamespace;
    for (int i = 0; i <= 1000; ++i)
        crowded += " xmlns:n" + QByteArray::number(i) + "=\"urn:n\"";
    QTest::newRow("namespaces crowded on one element")
        << docxWithDocumentXml(crowded + "><w:body/></w:document>") << ReadLimits{}
        << u"its part word/document.xml declares more than 1000 namespaces on one element"_s;
    ReadLimits fewNamespaces;
    fewNamespaces.maxXmlNamespacesInForce = 50;
    QByteArray nested = "<w:document " + WordNamespace + "><w:body>";
    // Ten levels with ten declarations each put 100 in force at once, plus w, past the cap of 50,
    // while no single element comes near the per-element cap.
    for (int level = 0; level < 10; ++level) {
        nested += "<w:sdt";
        for (int i = 0; i < 10; ++i)
            nested += " xmlns:n" + QByteArray::number(i) + "=\"urn:n\"";
        nested += "><w:sdtContent>";
    }
    QTest::newRow("namespaces in force across elements")
        << docxWithDocumentXml(nested) << fewNamespaces
        << u"its part word/document.xml has more than 50 namespace declarations in force at once"_s;
    ReadLimits fewStyles;
    fewStyles.maxStyles = 10;
    QString styles;
    // s0 through s10 are 11 styles against a cap of 10.
    for (int i = 0; i <= 10; ++i)
        styles += u"<w:style w:styleId=\"s"_s + QString::number(i) + u"\"/>"_s;
    QTest::newRow("more styles than the cap")
        << docx(u"<w:p/>"_s, styles) << fewStyles << u"its part word/styles.xml defines more than 10 styles"_s;

    const QByteArray paragraphs = QByteArray("<w:p><w:r><w:t>Some words.</w:t></w:r></w:p>").repeated(2000);
    const QByteArray plain = documentXml(QString::fromUtf8(paragraphs));
    ReadLimits together;
    // The cap leaves 100 bytes beyond the main part, and the relationships part alone is longer
    // than that. The expected text stops at "more than " because a number follows.
    together.maxInflatedBytes = plain.size() + 100; // the relationships push it over
    QTest::newRow("all parts together") << docxWithDocumentXml(plain) << together
                                        << u"its parts would unpack to more than "_s;
    ReadLimits ratio;
    // The ratio is checked once 1000 bytes have unpacked, and 2000 copies of one paragraph pack
    // far better than 20 to 1.
    ratio.ratioCheckedFromBytes = 1000;
    ratio.maxCompressionRatio = 20;
    QTest::newRow("ratio after a small grace")
        << docxWithDocumentXml(plain) << ratio << u"its part word/document.xml is compressed more than 20 to 1"_s;
}

void HostileDocumentsTest::refused()
{
    QFETCH(QByteArray, document);
    QFETCH(ReadLimits, limits);
    QFETCH(QString, description);
    // contains() rather than equality, since each row gives only part of the description.
    const QString failure = failureOf(document, limits);
    QVERIFY2(failure.contains(description), qPrintable(failure));
}

void HostileDocumentsTest::textCapHoldsInEveryFormat_data()
{
    QTest::addColumn<QByteArray>("fits");
    QTest::addColumn<QByteArray>("tooLong");
    // The cap below is 32 code units: 31 characters and the last paragraph mark fit.
    const QString fits(31, u'x');
    const QString tooLong(32, u'x');
    QTest::newRow("plain text") << fits.toUtf8() << tooLong.toUtf8();
    QTest::newRow("RTF") << ("{\\rtf1 " + fits.toUtf8() + "}") << ("{\\rtf1 " + tooLong.toUtf8() + "}");
    const auto paragraph = [](const QString& text) { return u"<w:p><w:r><w:t>"_s + text + u"</w:t></w:r></w:p>"_s; };
    QTest::newRow("Office Open XML") << docx(paragraph(fits)) << docx(paragraph(tooLong));
    QTest::newRow("OpenDocument") << odt(u"<text:p>"_s + fits + u"</text:p>"_s)
                                  << odt(u"<text:p>"_s + tooLong + u"</text:p>"_s);
    // Binary Word text carries its paragraph mark as an explicit carriage return.
    QTest::newRow("binary Word") << wordDocument({{fits + u'\r'}}) << wordDocument({{tooLong + u'\r'}});
}

void HostileDocumentsTest::textCapHoldsInEveryFormat()
{
    QFETCH(QByteArray, fits);
    QFETCH(QByteArray, tooLong);
    ReadLimits limits;
    limits.maxTextBytes = 64;
    // 31 x's plus the paragraph mark are 32 code units, exactly the 64-byte cap; tooLong gives 33
    // units, 66 bytes, and must fail.
    QCOMPARE(textOf(fits, limits).size(), 32);
    QCOMPARE(failureOf(tooLong, limits),
             u"The document holds more than 64 bytes of text, more than Glyphtally reads."_s);
}

void HostileDocumentsTest::capOfTheRealReaderIsNamedInMebibytes()
{
    // The default cap is stated as 256 MiB, while the 64-byte cap in the previous test is stated
    // in bytes.
    QCOMPARE(documentfailures::tooMuchText(ReadLimits{}.maxTextBytes).description(),
             u"The document holds more than 256 MiB of text, more than Glyphtally reads."_s);
}

void HostileDocumentsTest::compoundFileChainsAreChecked_data()
{
    // Each row is written as the next-sector value in the file's sector chain, damaging it in the
    // way the row's name says.
    QTest::addColumn<quint32>("next");
    QTest::newRow("sector chained to itself") << quint32(0);
    QTest::newRow("sector chained out of range") << quint32(0x00FFFFFF);
    QTest::newRow("chain ends at once") << quint32(0xFFFFFFFE);
    QTest::newRow("free sector in the chain") << quint32(0xFFFFFFFF);
}

void HostileDocumentsTest::compoundFileChainsAreChecked()
{
    QFETCH(quint32, next);
    // libgsf checks the chains; the damage reaches the user as a failure.
    QVERIFY(!failureOf(wordDocumentWithNextSector(next)).isEmpty());
}

void HostileDocumentsTest::libgsfComplaintsStayOffStandardError()
{
    // A small WordDocument stream lives in the mini stream; its chain there loops.
    QByteArray file = wordDocument(wordDocumentParts({{u"text\r"_s}}));
    // The stream's name as stored in its directory entry: UTF-16LE, 12 characters, 24 bytes.
    const QByteArray name = QByteArray("W\0o\0r\0d\0D\0o\0c\0u\0m\0e\0n\0t\0", 24);
    const qsizetype entry = file.indexOf(name);
    QVERIFY(entry > 0);
    // The directory entry's starting-sector field lies 0x74 bytes past the start of its name.
    const quint32 start = qFromLittleEndian<quint32>(file.constData() + entry + 0x74);
    // The header field at 0x3C gives the first sector of the mini FAT.
    const quint32 miniFatSector = qFromLittleEndian<quint32>(file.constData() + 0x3C);
    // With 512-byte sectors after a 512-byte header, the mini FAT sits at (sector + 1) × 512, and
    // each entry takes 4 bytes. Writing start into start's own entry makes that mini sector point
    // to itself.
    qToLittleEndian(start, file.data() + (miniFatSector + 1) * 512 + start * 4);

    // A zip entry whose local header is not one.
    QByteArray zip = docx(u"<w:p/>"_s);
    // The search begins at 4 to skip the first local header at offset 0; the next signature loses
    // its leading 'P'.
    zip[zip.indexOf("PK\x03\x04", 4)] = 'X';

    // Capture begins only after both damaged files are built, so it holds just what reading them
    // and the two calls below print.
    StandardErrorCapture capture;
    QCOMPARE(failureOf(file),
             u"The document is damaged: its WordDocument stream cannot be read, as its chain of sectors is broken."_s);
    QVERIFY(!failureOf(zip).isEmpty());
    // Outside a document's reading, such messages reach standard error as before.
    g_log(nullptr, G_LOG_LEVEL_WARNING, "not about a document");
    g_printerr("printed\n");
    const QByteArray captured = capture.finish();
    // Exactly one WARNING, the one logged here by hand: the complaints raised while reading the
    // two damaged files must not reach the capture.
    QCOMPARE(captured.count("WARNING"), 1);
    QVERIFY2(captured.endsWith("printed\n"), captured.constData());
    QVERIFY2(!captured.contains("Expected"), captured.constData());
}

void HostileDocumentsTest::truncatedDocumentsFailClearly_data()
{
    QTest::addColumn<QByteArray>("document");
    const QString paragraphs = QString(u"<w:p><w:r><w:t>Some text here.</w:t></w:r></w:p>"_s).repeated(200);
    const QByteArray samples[] = {
        docx(paragraphs),
        odt(QString(u"<text:p>Some text here.</text:p>"_s).repeated(200)),
        wordDocument({{QString(u"Some text here.\r"_s).repeated(200)}}),
    };
    // Three samples cut at four points make 12 rows; a 1000-byte sample cut at 99% keeps 990
    // bytes.
    const char* names[] = {"docx", "odt", "doc"};
    for (int i = 0; i < 3; ++i)
        for (const int percent : {10, 50, 90, 99})
            QTest::addRow("%s cut at %d%%", names[i], percent) << samples[i].left(samples[i].size() * percent / 100);
}

void HostileDocumentsTest::truncatedDocumentsFailClearly()
{
    QFETCH(QByteArray, document);
    // Must start with the damaged prefix, rather than be a refusal, another failure or empty.
    QVERIFY(failureOf(document).startsWith(u"The document is damaged: "_s));
}

void HostileDocumentsTest::corruptedDocumentsGiveTextOrFailure_data()
{
    QTest::addColumn<QByteArray>("document");
    // The rows cover each format's reader, binary Word with formatting, styles and the Word 6.0/95
    // layout among them, so random damage reaches varied parsing code.
    QTest::newRow("docx") << docx(QString(u"<w:p><w:r><w:t>Text</w:t></w:r></w:p>"_s).repeated(50));
    QTest::newRow("odt") << odt(QString(u"<text:p>Text</text:p>"_s).repeated(50));
    QTest::newRow("doc") << wordDocument({{QString(u"Text\r"_s).repeated(50)}, {u"more\x07\x07"_s, true}},
                                         {{0, 3, 0x083C, 1}});
    const QList<WordStyle> styles{{true, -1, {}}, {true, 0, QByteArray("\x3C\x08\x81", 3)}, {false, 1, {}}};
    QTest::newRow("doc with styles") << wordDocument(
        wordDocumentParts({{QString(u"Text\r"_s).repeated(20)}}, {{0, 3, 0, 0, QByteArray("\x30\x4A\x02\x00", 4)}}, -1,
                          {styles, {{0, 5, 1}, {5, 50, 0}}}));
    WordSixOptions wordSix;
    wordSix.fastSaved = true;
    wordSix.lid = 0x0411;
    wordSix.fontCharacterSets = {0, 204, 128};
    QTest::newRow("Word 6.0/95 doc") << wordSixDocument(
        {QByteArray("Text\x8A\xBF\r").repeated(10), "more\x07\x07"}, wordSix,
        {{0, 3, 93, 1}, {5, 2, 0, 0, QByteArray("\x5D\x02\x00", 3)}, {12, 2, 92, 1}},
        {{{true, -1, {}}, {true, 0, QByteArray("\x5C\x01\x5D\x01\x00", 5)}}, {{0, 8, 1}}});
    QTest::newRow("rtf") << QByteArray(
        "{\\rtf1{\\fonttbl{\\f0 A;}}\\uc1\\u1046?{\\field{\\*\\fldinst X}{\\fldrslt y}}\\cell\\row}");
}

void HostileDocumentsTest::corruptedDocumentsGiveTextOrFailure()
{
    QFETCH(QByteArray, document);
    // Bytes changed at random (from a fixed seed, so a failure repeats).
    QRandomGenerator random(20260101);
    // Each of 300 rounds changes four bytes at random positions; a change may leave a byte as it
    // was. Returned text is ignored. A Failure must be UnreadableDocument with a description, and
    // any other exception escapes the loop.
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = document;
        for (int flips = 0; flips < 4; ++flips)
            damaged[random.bounded(damaged.size())] = char(random.bounded(256));
        try {
            textOf(damaged);
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), documentfailures::UnreadableDocument);
            QVERIFY(!failure.description().isEmpty());
        }
    }
}

void HostileDocumentsTest::paddedZipBombIsRefusedByItsOwnRatio()
{
    // A stored entry of noise makes the archive large, so that the bomb unpacks to less
    // than 200 times the whole archive; against its own packed size it is far beyond.
    QByteArray noise(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(11);
    // fillRange takes a count of 32-bit words, so size / 4 fills the whole MiB; random bytes
    // barely pack, which is why the entry is stored.
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const QByteArray document = zipOfPackedEntries(
        {storedEntry("_rels/.rels", PackageRelationships), storedEntry("padding.bin", noise),
         repeatedEntry("word/document.xml", "<w:document " + WordNamespace + "><w:body><w:p><w:r><w:t>",
                       QByteArray(1 << 20, 'a'), 150, "</w:t></w:r></w:p></w:body></w:document>")});
    // 150 MiB unpacked over a document of a little over one MiB is a ratio of about 140, under
    // 200, so only the part's own ratio can refuse it.
    QVERIFY(150 * (qint64(1) << 20) / document.size() < 200);
    QCOMPARE(
        failureOf(document),
        u"The document was refused: its part word/document.xml is compressed more than 200 to 1, as zip bombs are."_s);
}

void HostileDocumentsTest::encryptedZipEntriesAreSaidToBe_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("flags");
    QTest::newRow("AES (method 99)") << 99 << 0;
    QTest::newRow("traditional encryption (flag bit 0)") << 8 << 1;
}

// The data is random noise under a zero CRC, so reading it would fail as damage; the expected
// message shows the encryption is recognised first.
void HostileDocumentsTest::encryptedZipEntriesAreSaidToBe()
{
    QFETCH(int, method);
    QFETCH(int, flags);
    QRandomGenerator random(5);
    QByteArray noise(4096, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    PackedEntry main{"word/document.xml", method, noise, 0, noise.size(), quint16(flags)};
    QCOMPARE(failureOf(zipOfPackedEntries({storedEntry("_rels/.rels", PackageRelationships), main})),
             u"The document is encrypted; Glyphtally cannot read password-protected documents."_s);
}

void HostileDocumentsTest::namespacesUpToTheCapsAreRead()
{
    // Ten levels of 999 declarations each, the last of them rebinding "w", around text
    // whose every element looks its prefix up: each lookup takes one step.
    const ReadLimits limits;
    QByteArray document = "<w:document " + WordNamespace + "><w:body>";
    for (int level = 0; level < 10; ++level) {
        document += "<w:sdt";
        // 998 l-prefixed declarations plus the rebound w make 999 on each element, under the 1000
        // per element; across ten levels nearly 10,000 are in force, which default limits must
        // accept.
        for (int i = 0; i < 998; ++i)
            document += " xmlns:l" + QByteArray::number(level) + "n" + QByteArray::number(i) + "=\"urn:n\"";
        document += " " + WordNamespace + "><w:sdtContent>";
    }
    // 5000 paragraphs in the innermost level, each read as "x" and a paragraph mark.
    document += QByteArray("<w:p><w:r><w:t>x</w:t></w:r></w:p>").repeated(5000);
    for (int level = 0; level < 10; ++level)
        document += "</w:sdtContent></w:sdt>";
    document += "<w:p><w:r><w:t>end</w:t></w:r></w:p></w:body></w:document>";
    QCOMPARE(textOf(docxWithDocumentXml(document), limits), QString(u"x\r"_s).repeated(5000) + u"end\r"_s);
}

void HostileDocumentsTest::hugeTextNodeIsNeverHeldWhole()
{
    // 600 MiB of text in one node, in about 600 KB; held whole it would take 1.2 GB.
    const QByteArray document = docxWithHugeTextNode(600);
    // 2 << 20 is 2 MiB, checking that the packed document really stays small.
    QVERIFY(document.size() < 2 << 20);
    ReadLimits limits;
    // The ratio cap is set to 2^40 to 1.
    limits.maxCompressionRatio = qint64(1) << 40; // let the ratio pass, so the text cap decides
    limits.maxTextBytes = qint64(8) << 20;
    const qint64 peakBefore = peakResidentBytes();
    QCOMPARE(failureOf(document, limits), u"The document holds more than 8 MiB of text, more than Glyphtally reads."_s);
    // Text held whole would push the peak well beyond the 200 MiB allowed here.
    const qint64 growth = peakResidentBytes() - peakBefore;
    QVERIFY2(growth < qint64(200) << 20, qPrintable(QString::number(growth >> 20) + u" MiB"_s));
}

void HostileDocumentsTest::textCutIntoPiecesReadsTheSame_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("text");
    // &#x4E2D; and &#20013; are the same character, hex 4E2D being 20013. CDATA, a comment, a
    // processing instruction and '>' inside quoted attribute values must not end text or tags
    // early.
    QTest::newRow("docx: references, UTF-8, CDATA, comments, quoted '>'")
        << docx(u"<w:p><w:r><w:t xml:space=\"preserve\">a&amp;b &#x4E2D;&#20013;&lt;\u00E9\u6F22\U0001F600 z</w:t>"
                "<w:t><![CDATA[c]]d]]><!-- c<>--><?pi x?>e\U0001F600\u00E9</w:t></w:r>"
                "<w:r><w:rPr><w:rFonts w:ascii=\"a>b\" w:hAnsi='c\">d'/></w:rPr><w:t>fin</w:t></w:r></w:p>"_s)
        << u"a&b \u4E2D\u4E2D<\u00E9\u6F22\U0001F600 zc]]de\U0001F600\u00E9fin\r"_s;
    // Longer than a chunk of input, so pieces also end where the input was cut.
    QTest::newRow("docx: a text node across chunks")
        << docx(u"<w:p><w:r><w:t>"_s + QString(u"\u00E9&amp;\u4E2D\U0001F600a\r\n"_s).repeated(20000) +
                u"</w:t></w:r></w:p>"_s)
        << QString(u"\u00E9&\u4E2D\U0001F600a\n"_s).repeated(20000) + u"\r"_s;
    // Runs of spaces fold to one, even across the span, and spaces at each paragraph's ends are
    // dropped: "  a  &amp;  b" reads as "a & b".
    QTest::newRow("odt: white space collapsing across pieces")
        << odt(u"<text:p>  a  &amp;  b<text:span>  \u00E9  </text:span>c  </text:p><text:p>\U0001F600 x</text:p>"_s)
        << u"a & b \u00E9 c\r\U0001F600 x\r"_s;
}

void HostileDocumentsTest::textCutIntoPiecesReadsTheSame()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, text);
    QCOMPARE(textOf(document), text);
    // At one byte a piece splits every multi-byte UTF-8 sequence and every reference, and each
    // size through 12 must still give the same text as the default.
    for (int pieceBytes = 1; pieceBytes <= 12; ++pieceBytes) {
        ReadLimits limits;
        limits.xmlTextPieceBytes = pieceBytes;
        QCOMPARE(textOf(document, limits), text);
    }
}

void HostileDocumentsTest::longMarkupIsRefused_data()
{
    QTest::addColumn<QString>("body");
    // 5000 x's inside one piece of markup of each row's kind, against a 1000-byte cap.
    const QString filler(5000, u'x');
    QTest::newRow("attribute value") << u"<w:p w:rsidR=\""_s + filler + u"\"/>"_s;
    QTest::newRow("comment") << u"<!--"_s + filler + u"-->"_s;
    QTest::newRow("instruction") << u"<?pi "_s + filler + u"?>"_s;
    QTest::newRow("element name") << u"<w:"_s + filler + u"/>"_s;
}

void HostileDocumentsTest::longMarkupIsRefused()
{
    QFETCH(QString, body);
    ReadLimits limits;
    limits.maxXmlMarkupBytes = 1000;
    // Small chunks' worth of markup is fine; only what goes beyond the cap is refused.
    QCOMPARE(textOf(docx(u"<w:p w:rsidR=\"00AB12CD\"><w:r><w:t>ok</w:t></w:r></w:p>"_s), limits), u"ok\r"_s);
    QCOMPARE(failureOf(docx(body), limits), u"The document was refused: its part word/document.xml holds a tag, "
                                            u"comment or instruction longer than 1000 bytes."_s);
}

void HostileDocumentsTest::endlessStreamIsRefusedAtItsLimit()
{
    // Skipped where the device is missing; /dev/zero never reaches an end of file.
    if (!QFile::exists(u"/dev/zero"_s))
        QSKIP("no /dev/zero");
    ReadLimits limits;
    limits.maxStreamBytes = qint64(4) << 20;
    NativeDocumentReader reader(AnsiCodePage(u"windows-1252"_s), limits);
    try {
        // Returning at all fails the test, and a Failure with any other description fails the
        // comparison.
        reader.readDocument(u"/dev/zero"_s);
        QFAIL("read an endless stream");
    } catch (const Failure& failure) {
        QCOMPARE(failure.description(), u"The document was refused: it is read from a pipe or device and goes on "
                                        u"beyond 4 MiB, the most Glyphtally reads from one."_s);
    }
}

void HostileDocumentsTest::documentFromFifoIsRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"fifo"_s);
    // A named pipe in a temporary directory, which removes it when the test ends.
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    // The writer starts before reading, and its retry loop waits until the reader opens the pipe.
    FifoWriter writer(path, docx(u"<w:p><w:r><w:t>streamed</w:t></w:r></w:p>"_s), false);
    NativeDocumentReader reader(AnsiCodePage(u"windows-1252"_s));
    QCOMPARE(reader.readDocument(path), u"streamed\r"_s);
}

void HostileDocumentsTest::endlessFifoIsRefusedWithoutHanging()
{
    std::signal(SIGPIPE, SIG_IGN); // the writer learns of the closed FIFO from write()
    QTemporaryDir dir;
    const QString path = dir.filePath(u"fifo"_s);
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    ReadLimits limits;
    // The cap is 2 MiB, so the endless writer must be cut off there.
    limits.maxStreamBytes = qint64(2) << 20;
    NativeDocumentReader reader(AnsiCodePage(u"windows-1252"_s), limits);
    QString description;
    {
        // This scope closes before the check, so the destructor's join returns only once the
        // reader has closed the FIFO and a write has failed; a reader keeping it open would hang
        // the test here.
        FifoWriter writer(path, "plain text that never ends ", true);
        try {
            reader.readDocument(path);
        } catch (const Failure& failure) {
            description = failure.description();
        }
    }
    // description stays empty when no Failure is thrown, so a read that returned fails this check.
    QVERIFY2(description.contains(u"goes on beyond 2 MiB"_s), qPrintable(description));
}

// Runs the tests without a GUI application object; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(HostileDocumentsTest)
#include "tst_hostile_documents.moc"
