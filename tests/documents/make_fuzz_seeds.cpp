// Writes the fuzzers' seed corpus, fuzz/corpus/<reader>/, from the same small documents
// the tests build. Run it from the source tree's root after changing the fixtures:
//   build/tests/make_fuzz_seeds fuzz/corpus
#include "WordTestDocuments.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace glyphtally::test;

namespace {

// A WordprocessingML body fragment that packs many constructs into few bytes: tab, page break,
// hyphens, a symbol, hidden, inserted and deleted runs, a complex field and a simple field, a
// table, a content control, a markup-compatibility Choice and Fallback, an ignorable namespace
// with ProcessContent, style references H and C, and a math zone. It is used bare, zipped into a
// docx and, with Styles, zipped with a style part.
const QString Body =
    u"<w:p><w:pPr><w:rPr><w:del w:id=\"9\"/></w:rPr></w:pPr><w:r><w:t>a</w:t><w:tab/><w:br w:type=\"page\"/>"
    "<w:noBreakHyphen/><w:softHyphen/><w:sym w:char=\"F0B7\"/></w:r>"
    "<w:r><w:rPr><w:vanish/></w:rPr><w:t>hidden</w:t></w:r><w:ins w:id=\"1\"><w:r><w:t>in</w:t></w:r></w:ins>"
    "<w:del w:id=\"2\"><w:r><w:delText>out</w:delText></w:r></w:del>"
    "<w:r><w:fldChar w:fldCharType=\"begin\"/><w:instrText>PAGE</w:instrText><w:fldChar w:fldCharType=\"separate\"/>"
    "<w:t>7</w:t><w:fldChar w:fldCharType=\"end\"/><w:footnoteReference w:id=\"1\"/></w:r>"
    "<w:fldSimple w:instr=\"A\"><w:r><w:t>s</w:t></w:r></w:fldSimple></w:p>"
    "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
    "<w:sdt><w:sdtContent><w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"m\"><w:t>x</w:t></mc:Choice>"
    "<mc:Fallback><w:t>y</w:t></mc:Fallback></mc:AlternateContent></w:r></w:p></w:sdtContent></w:sdt>"
    "<w:p xmlns:w14=\"urn:w14\" mc:Ignorable=\"w14\" mc:ProcessContent=\"w14:b\"><w:pPr><w:pStyle w:val=\"H\"/>"
    "<w:rPr><w:specVanish/></w:rPr></w:pPr><w14:a><w:r><w:t>i</w:t></w:r></w14:a><w14:b><w:r><w:rPr>"
    "<w:rStyle w:val=\"C\"/><w:vanish w:val=\"0\"/></w:rPr><w:t>p</w:t></w:r></w14:b></w:p>"
    "<w:p><w:pPr><w:sectPr/></w:pPr><m:oMath><m:r><m:t>x</m:t></m:r></m:oMath></w:p>"_s;

// The OpenDocument counterpart of Body: a heading, runs of spaces and text:s, tab, line break, a
// note, a span, a frame's text box, a table with a covered cell, paragraphs and spans naming the
// automatic styles P1 and T1, a hidden section, a hidden paragraph and conditional hidden text.
const QString Text =
    u"<text:h>T</text:h><text:p> a  b<text:s text:c=\"2\"/><text:tab/><text:line-break/>"
    "<text:note><text:note-body><text:p>n</text:p></text:note-body></text:note>"
    "<text:span>s</text:span><draw:frame><draw:text-box><text:p>f</text:p></draw:text-box></draw:frame></text:p>"
    "<table:table><table:table-row><table:table-cell><text:p>c</text:p></table:table-cell>"
    "<table:covered-table-cell/></table:table-row></table:table>"
    "<text:p text:style-name=\"P1\">h<text:span text:style-name=\"T1\">s</text:span></text:p>"
    "<text:section text:display=\"none\"><text:p>x</text:p></text:section>"
    "<text:p>a<text:hidden-paragraph text:is-hidden=\"true\"/><text:hidden-text text:condition=\"ooow:0\">t"
    "</text:hidden-text></text:p>"_s;

// Styles for Body: document defaults that show text, a default paragraph style N, H based on N and
// hidden, and a character style C whose basedOn names C itself.
const QString Styles =
    u"<w:docDefaults><w:rPrDefault><w:rPr><w:vanish w:val=\"0\"/></w:rPr></w:rPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"N\"/>"
    "<w:style w:type=\"paragraph\" w:styleId=\"H\"><w:basedOn w:val=\"N\"/><w:rPr><w:vanish/></w:rPr></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"C\"><w:basedOn w:val=\"C\"/><w:rPr><w:specVanish/></w:rPr></w:style>"_s;

// Named styles for the odt seed: paragraph style H hides its text, and text style C names itself
// as its parent.
const QString NamedStyles =
    u"<style:style style:name=\"H\" style:family=\"paragraph\"><style:text-properties text:display=\"none\"/>"
    "</style:style><style:style style:name=\"C\" style:family=\"text\" style:parent-style-name=\"C\"/>"_s;
// Automatic styles referenced by Text: P1 inherits from H, and T1 inherits from C while setting
// text:display to true.
const QString AutomaticStyles =
    u"<style:style style:name=\"P1\" style:family=\"paragraph\" style:parent-style-name=\"H\"/>"
    "<style:style style:name=\"T1\" style:family=\"text\" style:parent-style-name=\"C\">"
    "<style:text-properties text:display=\"true\"/></style:style>"_s;

// Maps a reader's corpus folder name to its seed files as (file name, bytes) pairs; a name it does
// not know gets an empty list, so that folder is created but stays empty.
QList<NamedBytes> seedsFor(const QString& reader)
{
    // Formatting entries read {first character, count, sprm, operand}: here characters 1 and 2 get
    // sprm 0x083C and character 4 gets 0x0800. The word6 seed is fast-saved, has language 0x0419
    // and fonts with character sets 0 and 204, and puts its first four characters in style 1,
    // which is based on style 0. The extended seed gives its length explicitly because the bytes
    // hold a 0, which would end a C string early.
    if (reader == u"binary_word")
        return {
            {u"simple"_s, wordDocument({{u"One\rTwo\r"_s}})},
            {u"pieces"_s, wordDocument({{u"\u201C8-bit\u201D "_s, true},
                                        {u"\u0416 \x13 PAGE \x14"
                                         "7\x15\x07\x07\r"_s}})},
            {u"formatting"_s, wordDocument({{u"abc\x01\x08\rd\r"_s}}, {{1, 2, 0x083C, 1}, {4, 1, 0x0800, 1}})},
            {u"word6"_s, wordSixDocument({"One\r", "\x13 EQ \\o(\\s\\up 9(g),b)\x15\x07\x07\r"},
                                         {0xA5DC, 104, 0x0419, true, {0, 204}}, {{1, 2, 92, 1}},
                                         {{{true, -1, {}}, {true, 0, QByteArray("\x5C\x01", 2)}}, {{0, 4, 1}}})},
            {u"word6-extended"_s, wordSixDocument({QByteArray("\xBF\x8A!\0\r\0", 6)},
                                                  {0xA5DC, 104, 0x0411, false, {128}, true}, {{1, 1, 92, 1}})},
        };
    // These seeds are zip packages, so this folder also gets an OpenDocument package built with
    // both style sets, next to docx packages with and without styles and an empty body.
    if (reader == u"ooxml_package")
        return {{u"body"_s, docx(Body)},
                {u"empty"_s, docx({})},
                {u"styles"_s, docx(Body, Styles)},
                {u"odt-styles"_s, odt(Text, NamedStyles, AutomaticStyles)}};
    // The main document part on its own, unzipped, for the reader of bare WordprocessingML.
    if (reader == u"wordprocessingml")
        return {{u"body.xml"_s, documentXml(Body)}};
    // content.xml alone, carrying the automatic styles but no styles.xml.
    if (reader == u"opendocument")
        return {{u"content.xml"_s, contentXml(Text, AutomaticStyles)}};
    // Two RTF seeds: one mixing Unicode escapes, hex escapes, a field, nested tables, breaks,
    // hidden, deleted, footnote and picture groups; the other switching among fonts with different
    // \fcharset and \cpg values.
    if (reader == u"rtf")
        return {
            {u"body.rtf"_s,
             "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 A;}}{\\info{\\title t}}\\uc1\\u1046?\\'93x\\'94 "
             "{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}a\\cell b\\cell\\row{\\*\\nesttableprops\\nestrow}"
             "\\line\\page\\tab\\~\\-\\_{\\v hidden}{\\deleted gone}{\\footnote n}{\\pict\\bin2 xy}"
             "{\\nonesttables\\par copy\\par}\\par end}"},
            {u"fonts.rtf"_s,
             "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset204 B;}"
             "{\\f2\\fcharset128 C;}{\\f3\\fcharset2 D;}{\\f4\\cpg1253 E;}}\\f1\\'c6{\\f2\\'93\\'fa\\'83A}"
             "\\f3\\'b7\\f4\\'e1\\plain\\'e9}"},
        };
    // UTF-8 text with CR LF, CR and LF line ends; UTF-16 little-endian text after a byte order
    // mark, whose length of 8 is given because the bytes hold zeros; and 8-bit ANSI text.
    if (reader == u"plain_text")
        return {
            {u"utf8.txt"_s, "caf\xC3\xA9\r\nline\rend\n"},
            {u"utf16.txt"_s, QByteArray("\xFF\xFE"
                                        "a\0\r\0\n\0",
                                        8)},
            {u"ansi.txt"_s, "caf\xE9 \x80\n"},
        };
    return {};
}

} // namespace

// Takes exactly one argument, the corpus folder, and writes every reader's seeds into a subfolder
// named after the reader.
int main(int argc, char** argv)
{
    // Exit status 2 for wrong usage, distinct from 1 for a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 2;
    }
    const QDir corpus(QString::fromLocal8Bit(argv[1]));
    // These names must match the ones seedsFor tests; a name it does not know yields an empty
    // folder and no error.
    for (const QString& reader :
         {u"binary_word"_s, u"ooxml_package"_s, u"wordprocessingml"_s, u"opendocument"_s, u"rtf"_s, u"plain_text"_s}) {
        // mkpath also creates the corpus folder itself if needed; its result is not checked, so a
        // folder that cannot be made shows up as a file that fails to open.
        corpus.mkpath(reader);
        for (const auto& [name, bytes] : seedsFor(reader)) {
            QFile file(corpus.filePath(reader + u'/' + name));
            // Opening WriteOnly truncates an existing seed, so rerunning replaces the corpus
            // files; a short write counts as failure and stops the run at once.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
                return 1;
            }
        }
    }
    // Only reached once every seed of every reader was written in full.
    return 0;
}
