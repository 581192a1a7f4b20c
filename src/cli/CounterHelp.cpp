/*
 * Builds the --help and --version texts from the option table and its shared prose. Text is
 * wrapped to 80 columns, each option's help sits in a column starting at 26, and a blank line
 * follows every section and paragraph.
 */
#include "CounterHelp.h"

#include "CounterOptionTable.h"
#include "cli/Version.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr int Width = 80;
constexpr int OptionColumn = 26;

// Text broken into lines of at most width columns (a longer word stands alone), the first
// beginning at column start and the others at column indent; ends with a line break.
QString wrapped(const QString& text, int width, int indent, int start = 0)
{
    QString result;
    qsizetype column = start;
    bool lineEmpty = true;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // A word that would pass the width opens a new line at indent, unless the line is still
        // empty, so an over-long word stands alone. At column 76, "files" needs 76 + 1 + 5 = 82 >
        // 80 and moves down.
        if (!lineEmpty && column + 1 + word.size() > width) {
            result += u'\n' + QString(indent, u' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            result += u' ';
            ++column;
        }
        result += word;
        column += word.size();
        lineEmpty = false;
    }
    return result + u'\n';
}

// "--format FORMAT"
QString spelled(const CommandOption& option)
{
    return tableText(option.name) + (option.valueName.empty() ? QString() : u' ' + tableText(option.valueName));
}

// "  -h, --help", "      --format FORMAT"
QString optionLabel(const CommandOption& option)
{
    // Six spaces stand in for "  -h, " so that every long name lines up.
    return (option.shortName ? u"  -"_s + QChar::fromLatin1(option.shortName) + u", "_s : u"      "_s) +
           spelled(option);
}

QString optionLine(const CommandOption& option)
{
    QString label = optionLabel(option);
    // Labels under 25 columns are padded to 26, which leaves at least two spaces: "      --format
    // FORMAT" (21) gets five. Longer labels put the help on the next line at column 26.
    label += label.size() < OptionColumn - 1 ? QString(OptionColumn - label.size(), u' ')
                                             : u'\n' + QString(OptionColumn, u' ');
    return label + wrapped(tableText(option.help), Width, OptionColumn, OptionColumn);
}

QString optionsSection(const OptionSection& section)
{
    QString lines;
    QStringList names;
    for (const CommandOption& option : commandOptions()) {
        if (!section.holds(option))
            continue;
        lines += optionLine(option);
        names << spelled(option);
    }
    // Named sections give only the spellings, in one wrapped sentence.
    if (section.listing != SectionListing::Described)
        return wrapped(tableText(section.title) + u": "_s + names.join(u", "_s) + u'.', Width, 0) + u'\n';
    return tableText(section.title) + u":\n"_s + lines + u'\n';
}

QString paragraphs(std::span<const std::string_view> texts)
{
    QString joined;
    for (std::string_view paragraph : texts)
        joined += wrapped(tableText(paragraph), Width, 0) + u'\n';
    return joined;
}

} // namespace

QString helpText()
{
    const CommandText& prose = commandText();
    QString help;
    for (std::size_t k = 0; k < prose.synopsis.size(); ++k)
        help += (k == 0 ? u"Usage: glyphtally "_s : u"       glyphtally "_s) + tableText(prose.synopsis[k]) + u'\n';
    help += u"Glyphtally: "_s + tableText(prose.summary) + u".\n\n"_s;

    for (const OptionSection& section : optionSections())
        help += optionsSection(section);
    help += paragraphs(prose.paths);
    help += u"Text encodings:\n"_s + paragraphs(prose.encodings);
    help += u"Exit status:\n"_s;
    for (std::string_view status : prose.exitStatus) {
        const QString line = tableText(status);
        // Each status reads "N  meaning". The number and its two spaces stay, and the meaning
        // wraps at gap + 4, which counts the two-space lead.
        const int gap = int(line.indexOf(u"  "_s));
        help += u"  "_s + line.left(gap + 2) + wrapped(line.mid(gap + 2), Width, gap + 4, gap + 4);
    }
    return help;
}

QString versionText()
{
    return u"glyphtally " GLYPHTALLY_VERSION u"\n"_s;
}

} // namespace glyphtally
