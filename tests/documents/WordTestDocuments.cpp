/*
 * Builds test documents in memory: ZIP packages for DOCX and ODT with minimal XML parts, and Word
 * 97 and Word 6.0/95 binary documents inside compound files, plus helpers that read a document
 * back. ZIP and compound files are written through libgsf into a memory output, which is closed
 * before its bytes are copied out. Binary Word streams are assembled by hand: a file information
 * block, the text pieces, a piece table, and optional character and paragraph formatting pages, a
 * style sheet and a font table. Each table's offset and size are then patched into the block's
 * pointer slots. textOf and failureOf decode a finished document with windows-1252 as the ANSI
 * page.
 */
#include "WordTestDocuments.h"

#include "documents/DocumentText.h"
#include "documents/GsfHandles.h"
#include "platform/AnsiCodePage.h"
#include "platform/Failure.h"

#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace glyphtally::test {

namespace {

using OutputHandle = std::unique_ptr<GsfOutput, GObjectUnref>;

// Callers close the archive first, so everything has been written into the memory output before it
// is copied.
QByteArray contentsOf(GsfOutputMemory* memory)
{
    return QByteArray(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(memory)),
                      static_cast<qsizetype>(gsf_output_size(GSF_OUTPUT(memory))));
}

void write(GsfOutput* output, const QByteArray& bytes)
{
    // QByteArray's size is signed while gsf takes a size_t.
    gsf_output_write(output, static_cast<size_t>(bytes.size()), reinterpret_cast<const guint8*>(bytes.constData()));
}

// Writes entries into an archive, opening folders for names with '/'.
void writeEntries(GsfOutfile* root, const QList<NamedBytes>& entries, bool deflate)
{
    for (const auto& [name, bytes] : entries) {
        // Each part but the last becomes a folder under the previous one; e.g.
        // "word/_rels/document.xml.rels" opens word, then _rels. The folders are opened anew for
        // each entry.
        const QStringList parts = name.split(u'/');
        std::vector<OutputHandle> folders;
        GsfOutfile* parent = root;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            folders.emplace_back(gsf_outfile_new_child(parent, parts[i].toUtf8().constData(), true));
            parent = GSF_OUTFILE(folders.back().get());
        }
        // Without deflate the entry is created with compression level 0; compound files always
        // pass true and take the plain child.
        OutputHandle entry(deflate ? gsf_outfile_new_child(parent, parts.last().toUtf8().constData(), false)
                                   : gsf_outfile_new_child_full(parent, parts.last().toUtf8().constData(), false,
                                                                "compression-level", 0, nullptr));
        write(entry.get(), bytes);
        // The entry is closed before its folders, innermost folder first, so each output is closed
        // before its parent; the handles release them when folders goes out of scope.
        gsf_output_close(entry.get());
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            gsf_output_close(it->get());
    }
}

QByteArray le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

void put32(QByteArray& bytes, int offset, quint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

// A compressed piece is one windows-1252 byte per character; any other piece is two little-endian
// bytes per UTF-16 unit, e.g. "ab" gives 61 00 62 00.
QByteArray pieceBytes(const WordPiece& piece)
{
    if (piece.compressed)
        return AnsiCodePage(u"windows-1252"_s).encode(piece.text);
    QByteArray bytes;
    for (QChar c : piece.text)
        bytes += le16(c.unicode());
    return bytes;
}

constexpr int FibSize = 1024;
constexpr int PageSize = 512;

// A block of 1024 zero bytes with a few fields set; ccpText goes in the fourth 32-bit value from
// 0x40, which is at 0x4C.
QByteArray fileInformationBlock(int ccpText)
{
    QByteArray fib(FibSize, '\0');
    qToLittleEndian<quint16>(0xA5EC, fib.data());
    qToLittleEndian<quint16>(0xC1, fib.data() + 2);
    qToLittleEndian<quint16>(0x0200, fib.data() + FibFlagsOffset); // tables in 1Table
    qToLittleEndian<quint16>(14, fib.data() + 0x20);               // csw
    qToLittleEndian<quint16>(22, fib.data() + 0x3E);               // cslw
    put32(fib, 0x40 + 3 * 4, static_cast<quint32>(ccpText));
    qToLittleEndian<quint16>(0x5D, fib.data() + 0x98); // cbRgFcLcb
    return fib;
}

// A character formatting page: run boundaries, then each run's offset to its
// properties (stored from the page's end down), and the run count in the last byte.
QByteArray formattingPage(const QList<quint32>& boundaries, const QList<QByteArray>& properties)
{
    QByteArray page(PageSize, '\0');
    const auto runs = static_cast<int>(properties.size());
    for (int i = 0; i <= runs; ++i)
        put32(page, i * 4, boundaries[i]);
    // Boundaries must number one more than properties. Properties are placed from byte 511
    // downward, each start rounded down to even, and its halved start goes in the byte after the
    // boundaries; e.g. two runs of 3 and 5 bytes land at 508 and 502, with 254 at byte 12 and 251
    // at byte 13. An empty property leaves its byte 0.
    int next = PageSize - 1;
    for (int i = 0; i < runs; ++i) {
        if (properties[i].isEmpty())
            continue;
        next = (next - static_cast<int>(properties[i].size())) & ~1;
        page.replace(next, properties[i].size(), properties[i]);
        page[(runs + 1) * 4 + i] = char(next / 2);
    }
    page[PageSize - 1] = char(runs);
    return page;
}

constexpr int SectorSize = 512; // of a compound file as compoundFile() writes it

// Where the table pointers of each version's file information block begin.
constexpr int Word97Pointers = 0x9A;
constexpr int WordSixPointers = 0x58;
constexpr int WordSixFibSize = 0x300;
// Slot i lies at pointers + i × 8, e.g. ClxIndex in Word 97 at 0x9A + 264 = 0x1A2.
constexpr int StylesheetIndex = 1;
constexpr int CharacterIndex = 12;
constexpr int ParagraphIndex = 13;
constexpr int FontTableIndex = 15;
constexpr int ClxIndex = 33;

// Writes the table's offset, then its byte size, into slot index.
void setPointer(QByteArray& fib, int pointers, int index, quint32 offset, const QByteArray& table)
{
    put32(fib, pointers + index * 8, offset);
    put32(fib, pointers + index * 8 + 4, static_cast<quint32>(table.size()));
}

// The stream offset of every character, and the offset just past it.
struct CharacterOffsets
{
    QList<quint32> of;
    QList<quint32> after;

    // Indexed by character position across all pieces; e.g. fc 1024, width 2 and 3 characters give
    // of 1024, 1026, 1028 and after 1026, 1028, 1030.
    void add(quint32 fc, quint32 width, quint32 characters)
    {
        for (quint32 i = 0; i < characters; ++i) {
            of.append(fc + i * width);
            after.append(fc + (i + 1) * width);
        }
    }
};

// Runs over stretches of characters, with gaps between them as runs of their own.
struct PageRuns
{
    QList<quint32> boundaries;
    QList<QByteArray> properties; // empty for a gap

    // The run covers offsets.of[first] up to offsets.after[first + count − 1], so count must be at
    // least 1 and runs must come in stream order. A run that starts away from the last boundary is
    // preceded by an empty-property gap; e.g. characters 0–1 and 4–5 of a 2-byte piece at 1024
    // give boundaries 1024, 1028, 1032, 1036.
    void add(const CharacterOffsets& offsets, int first, int count, const QByteArray& runProperties)
    {
        const quint32 start = offsets.of[first];
        if (boundaries.isEmpty()) {
            boundaries.append(start);
        } else if (boundaries.last() != start) {
            properties.append(QByteArray());
            boundaries.append(start);
        }
        properties.append(runProperties);
        boundaries.append(offsets.after[first + count - 1]);
    }
};

// A paragraph formatting page: run boundaries, then per run the offset of its properties
// (a style index after a word count) and a height cache left empty.
QByteArray paragraphPage(const PageRuns& runs, bool wordSix)
{
    QByteArray page(PageSize, '\0');
    const auto count = static_cast<int>(runs.properties.size());
    // Each run's entry is one offset byte followed by the empty height cache: 13 bytes in Word 97,
    // 7 in Word 6.0/95.
    const int entrySize = wordSix ? 7 : 13;
    for (int i = 0; i <= count; ++i)
        put32(page, i * 4, runs.boundaries[i]);
    int next = PageSize - 1;
    for (int i = 0; i < count; ++i) {
        // The word count byte (2, or 1 in Word 6.0/95) is followed by the style index, 0 for a
        // gap, and in Word 97 by one zero byte; e.g. Word 97 style 3 is 02 03 00 00, placed at
        // (511 − 4) & ~1 = 506, with 253 stored.
        const QByteArray papx = char(wordSix ? 1 : 2) + (runs.properties[i].isEmpty() ? le16(0) : runs.properties[i]) +
                                (wordSix ? QByteArray() : QByteArray(1, '\0'));
        next = (next - static_cast<int>(papx.size())) & ~1;
        page.replace(next, papx.size(), papx);
        page[(count + 1) * 4 + i * entrySize] = char(next / 2);
    }
    page[PageSize - 1] = char(count);
    return page;
}

// A style sheet: its header (the style count and the size of each style's fixed part),
// then each style with its name and property lists.
QByteArray stylesheet(const QList<WordStyle>& styles, bool wordSix)
{
    // The fixed part is 8 bytes in Word 6.0/95 and 10 in Word 97, matching the extra le16 that
    // Word 97 entries get below.
    const quint16 baseSize = wordSix ? 8 : 10;
    QByteArray sheet = le16(4) + le16(static_cast<quint16>(styles.size())) + le16(baseSize);
    for (qsizetype istd = 0; istd < styles.size(); ++istd) {
        const WordStyle& style = styles[istd];
        const quint16 base = style.base < 0 ? 0x0FFF : static_cast<quint16>(style.base);
        // A negative base is written as 0x0FFF and shifted above the low 4 bits, which hold 1 for
        // a paragraph style and 2 for a character style. The following value counts the property
        // lists written below: 2 or 1.
        QByteArray entry = le16(0) + le16(static_cast<quint16>((base << 4) | (style.paragraphStyle ? 1 : 2))) +
                           le16(style.paragraphStyle ? 2 : 1) + le16(0);
        if (!wordSix)
            entry += le16(0);
        // The name "S": Word 6.0/95 writes a length byte, the letter and a zero byte; Word 97
        // writes a 16-bit length, the UTF-16 letter and a 16-bit zero.
        entry += wordSix ? QByteArray("\1S\0", 3) : le16(1) + le16(u'S') + le16(0);
        if (entry.size() % 2)
            entry += '\0';
        // A paragraph style's first list holds only its own index as a 16-bit value.
        if (style.paragraphStyle)
            entry += le16(2) + le16(static_cast<quint16>(istd));
        entry += le16(static_cast<quint16>(style.chpx.size())) + style.chpx;
        if (entry.size() % 2)
            entry += '\0';
        // Each entry is preceded by its size, padding included.
        sheet += le16(static_cast<quint16>(entry.size())) + entry;
    }
    return sheet;
}

// Appends a formatting page to the stream on a page boundary and gives its index: the
// stretch it covers and its page number.
QByteArray appendPage(QByteArray& stream, const QByteArray& page, const PageRuns& runs, bool wordSix)
{
    // Pads to the next multiple of 512; a stream already on a boundary gets a whole empty page,
    // and e.g. 1030 bytes grow to 1536, giving page 3.
    stream.append(QByteArray(PageSize - stream.size() % PageSize, '\0'));
    const auto pageNumber = static_cast<quint32>(stream.size() / PageSize);
    stream += page;
    // The index is the first and last boundary, then the page number in 16 bits for Word 6.0/95 or
    // 32 bits for Word 97.
    return le32(runs.boundaries.first()) + le32(runs.boundaries.last()) +
           (wordSix ? le16(static_cast<quint16>(pageNumber)) : le32(pageNumber));
}

// Writes the formatting pages into the stream and their indexes and the style sheet into
// tables (which for Word 6.0/95 follow in the same stream); gives where tables begin.
qsizetype addFormatting(QByteArray& stream, QByteArray& tables, int pointers, bool wordSix,
                        const CharacterOffsets& offsets, const QList<WordFormatting>& formatting,
                        const WordStyling& styling)
{
    // Tables are appended in this order: character index, paragraph index, style sheet.
    QList<std::pair<int, QByteArray>> indexes;
    if (!formatting.isEmpty()) {
        PageRuns runs;
        for (const WordFormatting& run : formatting) {
            // Explicit grpprl bytes win; otherwise one property is built from sprm and operand,
            // with a one-byte code in Word 6.0/95 and a two-byte code in Word 97. The run's
            // properties are then prefixed with their length byte.
            const QByteArray grpprl = !run.grpprl.isEmpty() ? run.grpprl
                                      : wordSix             ? QByteArray(1, char(run.sprm)) + char(run.operand)
                                                            : le16(run.sprm) + char(run.operand);
            runs.add(offsets, run.firstCharacter, run.characters, char(grpprl.size()) + grpprl);
        }
        // All character runs share one page, so their boundaries and properties must fit in 512
        // bytes.
        indexes.append(
            {CharacterIndex, appendPage(stream, formattingPage(runs.boundaries, runs.properties), runs, wordSix)});
    }
    if (!styling.paragraphs.isEmpty()) {
        PageRuns runs;
        for (const WordParagraph& paragraph : styling.paragraphs)
            runs.add(offsets, paragraph.firstCharacter, paragraph.characters, le16(paragraph.style));
        indexes.append({ParagraphIndex, appendPage(stream, paragraphPage(runs, wordSix), runs, wordSix)});
    }
    if (!styling.styles.isEmpty())
        indexes.append({StylesheetIndex, stylesheet(styling.styles, wordSix)});
    // Word 6.0/95 tables will follow the stream's current end, so their offsets are stream
    // offsets; Word 97 tables are offsets into 1Table. The stream must not grow before the caller
    // appends the tables.
    const qsizetype tablesStart = wordSix ? stream.size() : 0;
    for (const auto& [index, table] : indexes) {
        setPointer(stream, pointers, index, static_cast<quint32>(tablesStart + tables.size()), table);
        tables += table;
    }
    return tablesStart;
}

// Byte by byte: GCC's bounds analysis takes a raw pointer into a QByteArray for its
// one-byte empty buffer.
quint32 u32At(const QByteArray& bytes, qsizetype offset)
{
    // Little-endian: byte offset + 3 ends up in the top 8 bits.
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes[offset + i]);
    return value;
}

void setU32(QByteArray& bytes, qsizetype offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

} // namespace

// zip is declared after memory, so it is released first; closing it writes the rest of the archive
// before the bytes are copied.
QByteArray zipArchive(const QList<NamedBytes>& entries, bool deflate)
{
    ensureGsfInitialised();
    OutputHandle memory(gsf_output_memory_new());
    OutputHandle zip(GSF_OUTPUT(gsf_outfile_zip_new(memory.get(), nullptr)));
    writeEntries(GSF_OUTFILE(zip.get()), entries, deflate);
    gsf_output_close(zip.get());
    return contentsOf(GSF_OUTPUT_MEMORY(memory.get()));
}

QByteArray compoundFile(const QList<NamedBytes>& streams)
{
    ensureGsfInitialised();
    OutputHandle memory(gsf_output_memory_new());
    OutputHandle ole(GSF_OUTPUT(gsf_outfile_msole_new(memory.get())));
    writeEntries(GSF_OUTFILE(ole.get()), streams, true);
    gsf_output_close(ole.get());
    return contentsOf(GSF_OUTPUT_MEMORY(memory.get()));
}

// Wraps the body in w:document with the namespaces it may use and ends it with an empty w:sectPr.
QByteArray documentXml(const QString& bodyXml)
{
    const QString document = uR"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                             uR"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
                             uR"( xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math")"
                             uR"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")"
                             uR"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
                             uR"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
                             uR"( xmlns:v="urn:schemas-microsoft-com:vml")"
                             uR"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                             uR"(<w:body>)"_s +
                             bodyXml + u"<w:sectPr/></w:body></w:document>"_s;
    return document.toUtf8();
}

namespace {

// A minimal package: content types, the package relationship to word/document.xml, and the
// document itself.
QList<NamedBytes> docxParts(const QString& bodyXml)
{
    return {
        {u"[Content_Types].xml"_s,
         R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
         R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)"},
        {u"_rels/.rels"_s,
         R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)"},
        {u"word/document.xml"_s, documentXml(bodyXml)},
    };
}

} // namespace

QByteArray docx(const QString& bodyXml)
{
    return zipArchive(docxParts(bodyXml));
}

// Adds the document's relationship to styles.xml and that part, with stylesXml wrapped in
// w:styles.
QByteArray docx(const QString& bodyXml, const QString& stylesXml)
{
    QList<NamedBytes> parts = docxParts(bodyXml);
    parts.append(
        {u"word/_rels/document.xml.rels"_s,
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)"});
    parts.append({u"word/styles.xml"_s,
                  (uR"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"_s +
                   stylesXml + u"</w:styles>"_s)
                      .toUtf8()});
    return zipArchive(parts);
}

namespace {

const QString OpenDocumentNamespaces =
    uR"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
    uR"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
    uR"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
    uR"( xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0")"
    uR"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
    uR"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2")"_s;

} // namespace

// automaticStylesXml goes into office:automatic-styles and textXml into office:text.
QByteArray contentXml(const QString& textXml, const QString& automaticStylesXml)
{
    const QString content = uR"(<?xml version="1.0" encoding="UTF-8"?><office:document-content )"_s +
                            OpenDocumentNamespaces + u"><office:automatic-styles>"_s + automaticStylesXml +
                            u"</office:automatic-styles><office:body><office:text>"_s + textXml +
                            u"</office:text></office:body></office:document-content>"_s;
    return content.toUtf8();
}

// The mimetype entry comes first, as OpenDocument packages expect.
QByteArray odt(const QString& textXml)
{
    return zipArchive(
        {{u"mimetype"_s, "application/vnd.oasis.opendocument.text"}, {u"content.xml"_s, contentXml(textXml)}});
}

// Adds styles.xml with an empty font-face declaration list and the named styles.
QByteArray odt(const QString& textXml, const QString& namedStylesXml, const QString& automaticStylesXml)
{
    const QString styles = uR"(<?xml version="1.0" encoding="UTF-8"?><office:document-styles )"_s +
                           OpenDocumentNamespaces + u"><office:font-face-decls/><office:styles>"_s + namedStylesXml +
                           u"</office:styles></office:document-styles>"_s;
    return zipArchive({{u"mimetype"_s, "application/vnd.oasis.opendocument.text"},
                       {u"styles.xml"_s, styles.toUtf8()},
                       {u"content.xml"_s, contentXml(textXml, automaticStylesXml)}});
}

WordDocumentParts wordDocumentParts(const QList<WordPiece>& pieces, const QList<WordFormatting>& formatting,
                                    int ccpText, const WordStyling& styling)
{
    WordDocumentParts parts;
    QByteArray text;
    QByteArray cps;
    QByteArray pcds;
    CharacterOffsets offsets;
    int cp = 0;
    for (const WordPiece& piece : pieces) {
        // Text starts right after the 1024-byte block, so a piece's offset is 1024 plus the bytes
        // of the pieces before it.
        const quint32 fc = static_cast<quint32>(FibSize + text.size());
        const QByteArray bytes = pieceBytes(piece);
        offsets.add(fc, piece.compressed ? 1 : 2, static_cast<quint32>(piece.text.size()));
        cps += le32(static_cast<quint32>(cp));
        // Each 8-byte descriptor holds the offset between two zero words; a compressed piece has
        // it doubled with bit 30 set, e.g. fc 1024 becomes 0x40000800.
        pcds += le16(0) + le32(piece.compressed ? (fc * 2) | 0x40000000u : fc) + le16(0);
        text += bytes;
        cp += static_cast<int>(piece.text.size());
    }
    // n pieces give n + 1 positions, e.g. pieces "ab" and "c" give 0, 2, 3.
    cps += le32(static_cast<quint32>(cp));
    const QByteArray plcPcd = cps + pcds;
    // 0x02 and the 32-bit size come before the positions and the descriptors.
    parts.table = "\x02" + le32(static_cast<quint32>(plcPcd.size())) + plcPcd;

    // A negative ccpText stands for the total number of characters in the pieces.
    parts.wordDocument = fileInformationBlock(ccpText < 0 ? cp : ccpText) + text;
    // The piece table is the first thing in 1Table, at offset 0, and addFormatting appends its
    // tables after it.
    setPointer(parts.wordDocument, Word97Pointers, ClxIndex, 0, parts.table);
    addFormatting(parts.wordDocument, parts.table, Word97Pointers, false, offsets, formatting, styling);
    return parts;
}

QByteArray wordSixDocument(const QList<QByteArray>& pieces, const WordSixOptions& options,
                           const QList<WordFormatting>& formatting, const WordStyling& styling)
{
    QByteArray stream(WordSixFibSize, '\0');
    qToLittleEndian(options.ident, stream.data());
    qToLittleEndian(options.nFib, stream.data() + 2);
    qToLittleEndian(options.lid, stream.data() + 6);
    qToLittleEndian<quint16>((options.fastSaved ? 0x0004 : 0) | (options.extendedCharacters ? 0x1000 : 0),
                             stream.data() + FibFlagsOffset);
    // 0x18 receives the block size, which is also the offset of the first piece stored.
    put32(stream, 0x18, WordSixFibSize);
    // Fast-saved: the pieces lie in the stream last first.
    QList<quint32> fcOfPiece(pieces.size());
    // With fastSaved the pieces are stored last first, e.g. A, B, C are stored as C, B, A from
    // 0x300, while the piece table lists them in order with their real offsets.
    QList<qsizetype> order;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        order.append(options.fastSaved ? pieces.size() - 1 - i : i);
    for (qsizetype i : order) {
        fcOfPiece[i] = static_cast<quint32>(stream.size());
        stream += pieces[i];
    }
    CharacterOffsets offsets;
    QByteArray cps;
    QByteArray pcds;
    quint32 cp = 0;
    // Extended characters take two bytes each; an odd trailing byte is not counted.
    const quint32 width = options.extendedCharacters ? 2 : 1;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const auto characters = static_cast<quint32>(pieces[i].size()) / width;
        offsets.add(fcOfPiece[i], width, characters);
        cps += le32(cp);
        pcds += le16(0) + le32(fcOfPiece[i]) + le16(0);
        cp += characters;
    }
    cps += le32(cp);
    // The character total goes at 0x34.
    put32(stream, 0x34, cp);
    QByteArray tables;
    const qsizetype tablesStart = addFormatting(stream, tables, WordSixPointers, true, offsets, formatting, styling);
    // Only fast-saved documents get a piece table here.
    if (options.fastSaved) {
        const QByteArray plcPcd = cps + pcds;
        const QByteArray clx = "\x02" + le32(static_cast<quint32>(plcPcd.size())) + plcPcd;
        setPointer(stream, WordSixPointers, ClxIndex, static_cast<quint32>(tablesStart + tables.size()), clx);
        tables += clx;
    }
    if (!options.fontCharacterSets.isEmpty()) {
        // A 16-bit total size filled in last, then 8 bytes per font, so two fonts give 18.
        QByteArray fonts(2, '\0');
        // Each font: its size less one, flags, weight, character set, then its name.
        for (const quint8 characterSet : options.fontCharacterSets)
            fonts += QByteArray("\x07\0\0\0", 4) + char(characterSet) + QByteArray("\0F\0", 3);
        qToLittleEndian<quint16>(static_cast<quint16>(fonts.size()), fonts.data());
        setPointer(stream, WordSixPointers, FontTableIndex, static_cast<quint32>(tablesStart + tables.size()), fonts);
        tables += fonts;
    }
    // The tables go after the last formatting page, where addFormatting computed their offsets.
    stream += tables;
    return compoundFile({{u"WordDocument"_s, stream}});
}

QByteArray wordDocument(const WordDocumentParts& parts)
{
    return compoundFile({{u"WordDocument"_s, parts.wordDocument}, {u"1Table"_s, parts.table}});
}

QByteArray wordDocument(const QList<WordPiece>& pieces, const QList<WordFormatting>& formatting)
{
    return wordDocument(wordDocumentParts(pieces, formatting));
}

QByteArray wordDocumentWithNextSector(quint32 next)
{
    // The appended zeros push WordDocument well past 4096 bytes, the compound file limit for small
    // streams, so its sectors are chained in the allocation table patched below.
    WordDocumentParts parts = wordDocumentParts({{u"text\r"_s}});
    parts.wordDocument.append(QByteArray(8192, '\0'));
    QByteArray file = wordDocument(parts);
    // The stream's name in UTF-16LE locates its directory entry.
    const QByteArray name = QByteArray("W\0o\0r\0d\0D\0o\0c\0u\0m\0e\0n\0t\0", 24);
    const qsizetype entry = file.indexOf(name);
    Q_ASSERT(entry > 0);
    // Reads a sector number from the entry at 0x74 and another from the file header at 0x4C; the
    // header fills one 512-byte sector, so sector s begins at (s + 1) × 512.
    const quint32 start = u32At(file, entry + 0x74);
    const quint32 fatSector = u32At(file, 0x4C);
    // Overwrites the 4-byte chain entry of the first sector with next, or with 0, makes it point
    // back at itself; e.g. start 3 and fatSector 0 give byte 524.
    setU32(file, (fatSector + 1) * SectorSize + start * 4, next == 0 ? start : next);
    return file;
}

// windows-1252 serves as the ANSI page for any 8-bit text in the document.
QString textOf(const QByteArray& document, const ReadLimits& limits)
{
    return documentTextFromBytes(document, AnsiCodePage(u"windows-1252"_s), limits);
}

// Text that reads successfully fails the test, showing its first 60 characters, and a Failure
// numbered other than 4198 fails it too. A caught Failure still returns its description, and the
// empty string is returned only after text was read.
QString failureOf(const QByteArray& document, const ReadLimits& limits)
{
    try {
        const QString text = textOf(document, limits);
        QTest::qFail(qPrintable(u"read as text: "_s + text.left(60)), __FILE__, __LINE__);
    } catch (const Failure& failure) {
        if (failure.number() != 4198)
            QTest::qFail(qPrintable(u"unexpected number "_s + QString::number(failure.number())), __FILE__, __LINE__);
        return failure.description();
    }
    return {};
}

} // namespace glyphtally::test
