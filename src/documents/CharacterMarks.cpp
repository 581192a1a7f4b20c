#include "documents/CharacterMarks.h"

#include "documents/GsfHandles.h"
#include "documents/LittleEndian.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr qsizetype PageSize = 512;
constexpr quint16 NoCharacterStyle = 0xFFFF;
// Word 6.0/95 symbols are 8-bit codes of their font; Word 97 gives them in this area.
constexpr char16_t SymbolArea = 0xF000;

// The formatting pages an index (a PLC of stream offsets and page numbers) names. Damage
// here does not touch the text: an index naming more pages than the stream has, and a
// page outside the stream, are passed over, and their text read without that formatting.
template <typename ReadPage>
void readPages(GsfInput* wordDocument, QByteArrayView index, bool wordSix, ReadPage readPage)
{
    const qsizetype entrySize = wordSix ? 2 : 4;
    if (index.size() < 4)
        return;
    const qsizetype count = (index.size() - 4) / (4 + entrySize);
    const qint64 streamPages = gsf_input_size(wordDocument) / PageSize;
    if (count > streamPages)
        return;
    const qsizetype pageNumbersOffset = (count + 1) * 4;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype at = pageNumbersOffset + i * entrySize;
        const qint64 pageNumber = wordSix ? readU16(index, at) : readU32(index, at) & 0x3FFFFF;
        if (pageNumber < streamPages)
            readPage(readRange(wordDocument, pageNumber * PageSize, PageSize, u"a formatting page"_s));
    }
}

// The number of runs a formatting page holds, or 0 (its formatting passed over) when it
// claims more than it has room for.
qsizetype runsOf(QByteArrayView page, qsizetype entrySize)
{
    const qsizetype runs = static_cast<quint8>(page[PageSize - 1]);
    return (runs + 1) * 4 + runs * entrySize > PageSize - 1 ? 0 : runs;
}

} // namespace

CharacterMarks CharacterMarks::read(GsfInput* wordDocument, const FormattingIndexes& indexes, WordStyles styles,
                                    const SprmCodes& codes)
{
    CharacterMarks marks;
    marks.byParagraph_ = styles.anyHidden() || codes.wordSix;
    marks.styles_ = std::move(styles);
    readPages(wordDocument, indexes.plcfBteChpx, codes.wordSix,
              [&](QByteArrayView page) { marks.readCharacterPage(page, codes); });
    if (marks.byParagraph_)
        readPages(wordDocument, indexes.plcfBtePapx, codes.wordSix,
                  [&](QByteArrayView page) { marks.readParagraphPage(page, codes); });
    std::sort(marks.runs_.begin(), marks.runs_.end(), [](const Run& a, const Run& b) { return a.start < b.start; });
    std::sort(marks.paragraphs_.begin(), marks.paragraphs_.end(),
              [](const ParagraphRun& a, const ParagraphRun& b) { return a.start < b.start; });
    return marks;
}

void CharacterMarks::readCharacterPage(QByteArrayView page, const SprmCodes& codes)
{
    const qsizetype runs = runsOf(page, 1);
    const qsizetype offsetsStart = (runs + 1) * 4;
    for (qsizetype i = 0; i < runs; ++i) {
        const qsizetype chpx = qsizetype(static_cast<quint8>(page[offsetsStart + i])) * 2;
        if (chpx == 0 || chpx >= PageSize - 1)
            continue;
        const qsizetype size = static_cast<quint8>(page[chpx]);
        if (chpx + 1 + size > PageSize - 1)
            continue;
        Run run{readU32(page, i * 4), readU32(page, (i + 1) * 4), -1, false, NoCharacterStyle, 0, -1};
        SprmWalker walker(page.sliced(chpx + 1, size), codes);
        while (walker.next()) {
            const QByteArrayView operand = walker.operand();
            const quint16 sprm = walker.sprm();
            if (sprm == codes.deleted && !operand.isEmpty())
                run.deleted = operand[0] != 0;
            else if (sprm == codes.vanish && !operand.isEmpty())
                run.vanish = static_cast<quint8>(operand[0]);
            else if (sprm == codes.style && operand.size() >= 2)
                run.characterStyle = readU16(operand, 0);
            else if (sprm == codes.font && operand.size() >= 2)
                run.font = readU16(operand, 0);
            else if (sprm == codes.symbol && !codes.wordSix && operand.size() >= 4)
                run.symbol = readU16(operand, 2);
            else if (sprm == codes.symbol && codes.wordSix && operand.size() >= 4) // its length byte first
                run.symbol = SymbolArea | static_cast<quint8>(operand[3]);
        }
        if (run.deleted || run.vanish >= 0 || run.characterStyle != NoCharacterStyle || run.symbol || run.font >= 0)
            runs_.push_back(run);
    }
}

void CharacterMarks::readParagraphPage(QByteArrayView page, const SprmCodes& codes)
{
    // Each run's entry: the offset of its properties and a height cache.
    const qsizetype entrySize = codes.wordSix ? 7 : 13;
    const qsizetype runs = runsOf(page, entrySize);
    const qsizetype entriesStart = (runs + 1) * 4;
    for (qsizetype i = 0; i < runs; ++i) {
        qsizetype papx = qsizetype(static_cast<quint8>(page[entriesStart + i * entrySize])) * 2;
        if (papx == 0)
            continue;
        // Word 97 counts in words but for a first odd byte, and a zero count has its own.
        if (!codes.wordSix && page[papx] == 0)
            ++papx;
        // The count, then the style's index.
        if (papx + 3 > PageSize - 1)
            continue;
        paragraphs_.push_back({readU32(page, i * 4), readU32(page, (i + 1) * 4), readU16(page, papx + 1)});
    }
}

void CharacterMarks::lookUp(quint32 fc)
{
    // The run holding fc, or the gap around it; then the same for paragraphs.
    const auto runBefore = [&](const auto& runs, quint32& start, quint32& end) {
        auto after = std::upper_bound(runs.begin(), runs.end(), fc,
                                      [](quint32 value, const auto& run) { return value < run.start; });
        end = std::min(end, after == runs.end() ? std::numeric_limits<quint32>::max() : after->start);
        if (after == runs.begin())
            return runs.end();
        const auto before = after - 1;
        if (fc < before->end) {
            start = std::max(start, before->start);
            end = std::min(end, before->end);
            return before;
        }
        start = std::max(start, before->end);
        return runs.end();
    };
    cachedStart_ = 0;
    cachedEnd_ = std::numeric_limits<quint32>::max();
    const auto run = runBefore(runs_, cachedStart_, cachedEnd_);
    quint16 paragraphStyle = 0;
    if (byParagraph_) {
        const auto paragraph = runBefore(paragraphs_, cachedStart_, cachedEnd_);
        if (paragraph != paragraphs_.end())
            paragraphStyle = paragraph->style;
    }
    const bool hasRun = run != runs_.end();
    const bool styleHidden =
        byParagraph_ && styles_.hidden(paragraphStyle, hasRun ? run->characterStyle : NoCharacterStyle);
    // A toggle: 0 off, 1 on, 0x80 as the style has it, 0x81 the opposite.
    const qint16 vanish = hasRun ? run->vanish : -1;
    const bool hidden = vanish < 0 || vanish == 0x80 ? styleHidden : vanish == 0x81 ? !styleHidden : vanish != 0;
    cached_.leftOut = hidden || (hasRun && run->deleted);
    cached_.symbol = hasRun ? run->symbol : 0;
    cached_.font = hasRun && run->font >= 0 ? run->font : byParagraph_ ? styles_.font(paragraphStyle) : -1;
}

} // namespace glyphtally
