#pragma once

#include "documents/ReadLimits.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace glyphtally::test {

using NamedBytes = std::pair<QString, QByteArray>;

// A zip archive with these entries (names may hold '/'), deflated unless stored.
QByteArray zipArchive(const QList<NamedBytes>& entries, bool deflate = true);
// A compound file with these streams at its root.
QByteArray compoundFile(const QList<NamedBytes>& streams);

// The main document part whose w:body holds bodyXml, and the content.xml whose
// office:text holds textXml, as docx() and odt() package them.
QByteArray documentXml(const QString& bodyXml);
QByteArray contentXml(const QString& textXml, const QString& automaticStylesXml = {});

// An Office Open XML document whose w:body holds bodyXml (prefixes w, m, mc, wp, a, v
// and r are declared).
QByteArray docx(const QString& bodyXml);
// The same with a style part (word/styles.xml, related to the main part) whose w:styles
// holds stylesXml (prefix w declared).
QByteArray docx(const QString& bodyXml, const QString& stylesXml);
// An OpenDocument text whose office:text holds textXml (prefixes text, table, draw,
// office, style and fo declared).
QByteArray odt(const QString& textXml);
// The same with styles: content.xml's office:automatic-styles holds automaticStylesXml,
// and a styles.xml's office:styles holds namedStylesXml.
QByteArray odt(const QString& textXml, const QString& namedStylesXml, const QString& automaticStylesXml);

// One piece of a binary Word document's text.
struct WordPiece
{
    QString text;
    bool compressed = false; // stored one byte a character (Windows-1252 for 0x80-0x9F)
};

// A stretch of the pieces' characters (counted over all pieces) with direct character
// formatting: the sprm and its one-byte operand, or a whole property list.
struct WordFormatting
{
    int firstCharacter = 0;
    int characters = 0;
    quint16 sprm = 0;
    quint8 operand = 1;
    QByteArray grpprl = {}; // when set, the run's properties instead of sprm and operand
};

// A style of the style sheet: a paragraph or character style with its character
// properties, based on another (by index) or on none.
struct WordStyle
{
    bool paragraphStyle = true;
    int base = -1;
    QByteArray chpx;
};

// A stretch of characters whose paragraph is in the style of this index.
struct WordParagraph
{
    int firstCharacter = 0;
    int characters = 0;
    quint16 style = 0;
};

struct WordStyling
{
    QList<WordStyle> styles;
    QList<WordParagraph> paragraphs;
};

struct WordDocumentParts
{
    QByteArray wordDocument;
    QByteArray table; // the "1Table" stream
};

// The streams of a Word 97-2003 document: a file information block, the pieces' text
// and a piece table; ccpText is the text's length unless given.
WordDocumentParts wordDocumentParts(const QList<WordPiece>& pieces, const QList<WordFormatting>& formatting = {},
                                    int ccpText = -1, const WordStyling& styling = {});
QByteArray wordDocument(const WordDocumentParts& parts);
QByteArray wordDocument(const QList<WordPiece>& pieces, const QList<WordFormatting>& formatting = {});

// How a Word 6.0/95 document is written: its identifier and version, its language, the
// character sets of its fonts, and whether it was fast-saved (its pieces stored out of
// order and found through a piece table).
struct WordSixOptions
{
    quint16 ident = 0xA5DC;
    quint16 nFib = 101;
    quint16 lid = 0x0409;
    bool fastSaved = false;
    QList<quint8> fontCharacterSets;
    bool extendedCharacters = false; // the pieces hold UTF-16 text, two bytes a character
};

// A Word 6.0/95 document whose main story is these pieces (8-bit, unless the options say
// extended characters); formatting uses the version's one-byte sprms.
QByteArray wordSixDocument(const QList<QByteArray>& pieces, const WordSixOptions& options = {},
                           const QList<WordFormatting>& formatting = {}, const WordStyling& styling = {});

// Offsets in the file information block written by wordDocumentParts.
inline constexpr int FibFlagsOffset = 0x0A;
inline constexpr int FibClxOffset = 0x1A2;
inline constexpr int FibCcpHddOffset = 0x54;      // the headers' length, after ccpText's
inline constexpr int FibPlcfBteChpxOffset = 0xFA; // where the character formatting index lies

// A binary Word document whose WordDocument stream is large enough to live in regular
// sectors, with the FAT entry of its first sector changed to next (0 chains the sector
// to itself).
QByteArray wordDocumentWithNextSector(quint32 next);

// The reader's text of a document in memory, in the Windows-1252 ANSI page.
QString textOf(const QByteArray& document, const ReadLimits& limits = {});

// Runs the reader and gives the description of its failure; fails the test (and gives
// an empty string) when it reads the document instead.
QString failureOf(const QByteArray& document, const ReadLimits& limits = {});

} // namespace glyphtally::test
