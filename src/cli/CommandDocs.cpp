/*
 * Builds the man page and the bash, zsh and fish completion scripts as text from the shared option
 * table (commandOptions, optionSections, namedCommands, commandText), so each document lists the
 * same options in table order. The manual helpers escape table text for roff and turn help phrases
 * into sentences. The completion helpers map each option's value kind to the way its shell
 * completes such a value. Options whose role is QtWindow are never offered as names to complete,
 * and command words are offered only as the first word. Each public function returns the whole
 * document as one string; the code page names come from the caller.
 */
#include "CommandDocs.h"

#include "CounterOptionTable.h"
#include "cli/Version.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

bool takesValue(const CommandOption& option)
{
    return option.value != OptionValue::None;
}

// The options a shell offers: the window's toolkit options are left to those who know them.
bool offered(const CommandOption& option)
{
    return option.role != OptionRole::QtWindow;
}

// --- The manual ------------------------------------------------------------------------------

// Text as roff shows it literally: dashes and backslashes escaped, no line taken for a macro.
QString roff(const QString& plain)
{
    // Backslashes are escaped before dashes; in the other order, the backslash of each \- just
    // made would become \e. A leading dot or apostrophe would start a roff request, so a
    // zero-width \& goes in front: "-x" becomes "\-x" and ".5" becomes "\&.5".
    QString escaped = plain;
    escaped.replace(u'\\', u"\\e"_s).replace(u'-', u"\\-"_s);
    if (escaped.startsWith(u'.') || escaped.startsWith(u'\''))
        escaped.prepend(u"\\&"_s);
    return escaped;
}

QString roff(std::string_view plain)
{
    return roff(tableText(plain));
}

// The help's phrases stand as sentences of their own in the manual.
QString sentence(QString phrase)
{
    // Capitalises the first character and adds a full stop, so "count the files" becomes "Count
    // the files.". It expects a non-empty phrase, since it writes phrase[0].
    phrase[0] = phrase[0].toUpper();
    return phrase + u'.';
}

QString manualOption(const CommandOption& option)
{
    // One .TP entry: the bold spellings with the value name in italics, as in \fB\-x\fR,
    // \fB\-\-name\fR \fIVALUE\fR, and then the help as a sentence on the next line.
    QString label;
    if (option.shortName)
        label += u"\\fB\\-"_s + QChar::fromLatin1(option.shortName) + u"\\fR, "_s;
    label += u"\\fB"_s + roff(option.name) + u"\\fR"_s;
    if (takesValue(option))
        label += u" \\fI"_s + roff(option.valueName) + u"\\fR"_s;
    return u".TP\n"_s + label + u'\n' + roff(sentence(tableText(option.help))) + u'\n';
}

QString manualSection(const OptionSection& section)
{
    // Walks the whole table in its order and keeps the options the section holds. A Named section
    // prints only their bold names joined by commas, pointing back to where they are described;
    // any other section gets a .TP entry for each. Both strings are built in the one pass,
    // whichever listing is chosen.
    QString described;
    QStringList names;
    for (const CommandOption& option : commandOptions()) {
        if (!section.holds(option))
            continue;
        described += manualOption(option);
        names << u"\\fB"_s + roff(option.name) + u"\\fR"_s;
    }
    const QString heading = u".SS \""_s + roff(section.title) + u"\"\n"_s;
    if (section.listing == SectionListing::Named)
        return heading + u".PP\n"_s + names.join(u", "_s) + u", as described above.\n"_s;
    return heading + described;
}

QString manualParagraphs(std::span<const std::string_view> paragraphs)
{
    // Each paragraph becomes its own .PP block; an empty span gives an empty string.
    QString section;
    for (std::string_view paragraph : paragraphs)
        section += u".PP\n"_s + roff(paragraph) + u'\n';
    return section;
}

// --- Completions -----------------------------------------------------------------------------

QStringList optionNames(unsigned command, bool (*include)(const CommandOption&))
{
    // command is a bit of the commands mask. An option is kept when its commands bits include that
    // bit and the filter accepts it, in table order.
    QStringList names;
    for (const CommandOption& option : commandOptions()) {
        if ((option.commands & command) && include(option))
            names << tableText(option.name);
    }
    return names;
}

bool offeredAfterCommand(const CommandOption& option)
{
    // Command words are offered only as the first word, so completions after that word leave them
    // out.
    return offered(option) && option.role != OptionRole::CommandWord;
}

QStringList valueOptions(OptionValue value)
{
    // Takes every option of this value kind, whatever its role or command, so the bash case arms
    // cover every spelling that takes such a value.
    QStringList names;
    for (const CommandOption& option : commandOptions()) {
        if (option.value == value)
            names << tableText(option.name);
    }
    return names;
}

QString choicesOf(const CommandOption& option)
{
    QStringList choices;
    for (std::string_view choice : option.choices)
        choices << tableText(choice);
    // The choices are joined by spaces, the word-list form that compgen -W, a zsh parenthesised
    // list and fish's -a all take.
    return choices.join(u' ');
}

QString singleQuoted(QString textToQuote, const QString& quoteInside)
{
    // Wraps the text as a single-quoted shell word. quoteInside is how that shell writes an inner
    // apostrophe: '\'' for bash and zsh (close, escaped quote, reopen), so "it's" becomes
    // 'it'\''s'; fish takes \'.
    return u'\'' + textToQuote.replace(u'\'', quoteInside) + u'\'';
}

// zsh: "[description]" may hold no bracket unescaped.
QString zshDescription(const CommandOption& option)
{
    QString description = tableText(option.help);
    // The colon is escaped too, because in a zsh spec a colon separates the description from the
    // value's message and action.
    description.replace(u'[', u"\\["_s).replace(u']', u"\\]"_s).replace(u':', u"\\:"_s);
    return u'[' + description + u']';
}

QString zshValueAction(const CommandOption& option)
{
    // Builds the tail after the description, ":MESSAGE:ACTION". ACTION is the choices in
    // parentheses, file completion, the script's own code-page function, or a single space when
    // the value has nothing to offer. An option without a value gets nothing.
    switch (option.value) {
    case OptionValue::Choice:
        return u":"_s + tableText(option.valueName) + u":("_s + choicesOf(option) + u')';
    case OptionValue::File:
        return u":"_s + tableText(option.valueName) + u":_files"_s;
    case OptionValue::CodePage:
        return u":"_s + tableText(option.valueName) + u":_glyphtally_code_pages"_s;
    case OptionValue::Count:
    case OptionValue::Text:
        return u":"_s + tableText(option.valueName) + u": "_s;
    case OptionValue::None:
        break;
    }
    return {};
}

QStringList zshSpecs(const CommandOption& option)
{
    // One spec per spelling, the short one first. Information options get the "(- *)" exclusion,
    // so once one is given zsh offers no other option or operand. A value-taking option is written
    // as name= so that zsh takes its value after "=" or as the next word.
    QStringList spellings{tableText(option.name)};
    if (option.shortName)
        spellings.prepend(u"-"_s + QChar::fromLatin1(option.shortName));
    QStringList specs;
    for (const QString& spelling : spellings) {
        const QString exclusion = option.role == OptionRole::Information ? u"(- *)"_s : QString();
        specs << singleQuoted(exclusion + spelling + (takesValue(option) ? u"="_s : QString()) +
                                  zshDescription(option) + zshValueAction(option),
                              u"'\\''"_s);
    }
    return specs;
}

QString zshSpecList(const char16_t* variable, unsigned command, bool (*include)(const CommandOption&))
{
    // Opens a zsh array assignment to the named variable, then adds, in table order, the specs of
    // each option of command that passes the filter, one per indented line.
    QString list = QString::fromUtf16(variable) + u"=(\n"_s;
    for (const CommandOption& option : commandOptions()) {
        if ((option.commands & command) && include(option)) {
            for (const QString& spec : zshSpecs(option))
                list += u"    "_s + spec + u'\n';
        }
    }
    return list + u"  )\n"_s;
}

// " -l count -l merge": the command words of the commands that take an option.
QString fishCommandWords(unsigned commandBits)
{
    // mid(2) drops the leading "--" of each command's name.
    QString words;
    for (const NamedCommand& command : namedCommands()) {
        if (commandBits & command.command)
            words += u" -l "_s + tableText(command.name).mid(2);
    }
    return words;
}

QString fishLine(const CommandOption& option)
{
    // A window option is offered at any point. An option of the other commands is offered only
    // once one of its command words has been seen, and a command word only as the first argument.
    QString line = u"complete -c glyphtally"_s;
    if (option.role == OptionRole::CommandWord)
        line += u" -n __fish_is_first_arg"_s;
    else if ((option.commands & commands::Window) == 0)
        line += u" -n '__fish_seen_argument"_s + fishCommandWords(option.commands) + u"'"_s;
    if (option.shortName)
        line += u" -s "_s + QChar::fromLatin1(option.shortName);
    line += u" -l "_s + tableText(option.name).mid(2);
    // -x asks for a value and no file names; -r -F asks for a value that is a file. Code pages
    // come from the $code_pages variable that the script sets before any complete line.
    switch (option.value) {
    case OptionValue::Choice:
        line += u" -x -a "_s + singleQuoted(choicesOf(option), u"\\'"_s);
        break;
    case OptionValue::CodePage:
        line += u" -x -a \"$code_pages\""_s;
        break;
    case OptionValue::File:
        line += u" -r -F"_s;
        break;
    case OptionValue::Count:
    case OptionValue::Text:
        line += u" -x"_s;
        break;
    case OptionValue::None:
        break;
    }
    return line + u" -d "_s + singleQuoted(tableText(option.help), u"\\'"_s) + u'\n';
}

} // namespace

QString manualPage()
{
    const CommandText& prose = commandText();
    // A roff comment line comes first. The release date and version are macros that expand to
    // string literals, which are joined to their neighbours at compile time.
    QString page = u".\\\" glyphtally(1), written from the program's option table by the build.\n"_s;
    page += u".TH GLYPHTALLY 1 "
            u"\"" GLYPHTALLY_RELEASE_DATE u"\" \"glyphtally " GLYPHTALLY_VERSION u"\" \"User Commands\"\n"_s;
    page += u".SH NAME\nglyphtally \\- "_s + roff(prose.summary) + u'\n';
    page += u".SH SYNOPSIS\n"_s;
    // Each synopsis form gets its own .B glyphtally line, and .br keeps the forms on separate
    // lines.
    for (std::string_view form : prose.synopsis)
        page += u".B glyphtally\n"_s + roff(form) + u"\n.br\n"_s;
    page += u".SH DESCRIPTION\n"_s
            u"Glyphtally counts how often each character occurs in a set of documents (plain text files and "
            u"word\\-processor documents) and lists the characters by falling count. Its window shows the counts in "
            u"a table to tick, copy, save or hand to a spreadsheet program;\n"
            u".B glyphtally \\-\\-count\n"
            u"counts without the window and writes the rows for scripts;\n"
            u".B glyphtally \\-\\-merge\n"
            u"combines partial counts made on several machines into what one count over all their files "
            u"writes; and\n"
            u".B glyphtally \\-\\-list\\-files\n"
            u"lists the files a count would read, in its order, to cut a corpus into such parts.\n"_s;
    page += manualParagraphs(prose.paths);
    page += u".SH OPTIONS\n"_s;
    for (const OptionSection& section : optionSections())
        page += manualSection(section);
    page += u".SH \"TEXT ENCODINGS\"\n"_s + manualParagraphs(prose.encodings);
    page += u".SH \"EXIT STATUS\"\n"_s;
    for (std::string_view status : prose.exitStatus) {
        const QString line = tableText(status);
        // An exit-status row splits at its first two spaces: the part before is set bold and the
        // rest becomes a sentence, so "2  phrase" gives ".B 2" followed by "Phrase.". The bold
        // part is not passed through roff.
        const qsizetype gap = line.indexOf(u"  "_s);
        page += u".TP\n.B "_s + line.left(gap) + u'\n' + roff(sentence(line.mid(gap + 2))) + u'\n';
    }
    page += u".SH ENVIRONMENT\n"_s
            u".TP\n.BR LC_ALL \", \" LC_CTYPE \", \" LANG\n"
            u"The locale, whose character set the rows are written in.\n"
            u".TP\n.BR DISPLAY \", \" WAYLAND_DISPLAY \", \" QT_QPA_PLATFORM\n"
            u"Where the window opens; without any of them only the counter runs.\n"
            u".TP\n.B TMPDIR\n"
            u"Where long output and standard input read from a pipe are kept, in files without a name.\n"
            u".TP\n.B XDG_CONFIG_HOME\n"
            u"The folder of the settings file (by default\n.IR ~/.config ).\n"_s;
    page += u".SH FILES\n"_s
            u".TP\n.I $XDG_CONFIG_HOME/Marlowind.ini\n"
            u"The settings, in the section\n.BR [Glyphtally] :\n"
            u".B CodePage\n(one code page for every text file, with no detection),\n"
            u".B FallbackCodePage\n(the page of text files nothing else decides, default windows\\-1252) and\n"
            u".B SpreadsheetProgram\n"
            u"(the program exported workbooks open in; by default the desktop's program for .xlsx files, else the "
            u"first of localc, libreoffice, soffice and gnumeric on the PATH).\n"_s;
    page +=
        u".SH EXAMPLES\n"_s
        u"The ten most frequent characters of a folder of manuscripts, as CSV:\n"
        u".PP\n.RS\n.EX\nglyphtally \\-\\-count \\-\\-format csv ~/manuscript | head \\-n 11\n.EE\n.RE\n"
        u".PP\nOne count over every text file that find finds, however many there are:\n"
        u".PP\n.RS\n.EX\nfind . \\-name \\(aq*.txt\\(aq \\-print0 | glyphtally \\-\\-count \\-\\-files0\\-from \\-\n"
        u".EE\n.RE\n"
        u".PP\nA text from a pipe, and separate counts of Word documents as JSON:\n"
        u".PP\n.RS\n.EX\nzcat book.txt.gz | glyphtally \\-\\-count\n"
        u"glyphtally \\-\\-count \\-\\-word \\-\\-separate \\-\\-format json letters/*.docx > counts.json\n"
        u".EE\n.RE\n"_s;
    page += u".SH \"SEE ALSO\"\n.BR wc (1),\n.BR find (1),\n.BR parallel (1)\n"_s;
    return page;
}

QString bashCompletion(const QStringList& codePages)
{
    // The generated function first repairs bash's split of --option=VALUE. It then completes a
    // value according to the previous word, switches to file names after a lone --, and offers the
    // option names of the command in the first word when the current word starts with a dash.
    // Otherwise it completes file names.
    QString script = u"# bash completion for glyphtally, written from its option table by the build."
                     u"  -*- shell-script -*-\n\n"_s;
    // compopt marks the replies as file names, so bash adds slashes and quoting. IFS set to a
    // newline splits compgen's output only at line ends, so names with spaces stay whole.
    script += u"_glyphtally_files()\n{\n"_s
              u"    compopt -o filenames 2>/dev/null\n"
              u"    local IFS=$'\\n'\n"
              u"    COMPREPLY=($(compgen -f -- \"$cur\"))\n}\n\n"_s;
    // If the current word is the "=" itself, nothing of the value is typed yet. If the previous
    // word is "=", the option is the word two back, since COMP_WORDS holds the option, "=" and the
    // value as three words.
    script += u"_glyphtally()\n{\n"_s
              u"    local cur=${COMP_WORDS[COMP_CWORD]} option=${COMP_WORDS[COMP_CWORD-1]} k\n"
              u"    # bash splits --option=VALUE at the \"=\"\n"
              u"    if [[ $cur == = ]]; then\n"
              u"        cur=\n"
              u"    elif [[ $option == = ]] && ((COMP_CWORD >= 2)); then\n"
              u"        option=${COMP_WORDS[COMP_CWORD-2]}\n"
              u"    fi\n"
              u"    case $option in\n"_s;
    for (const CommandOption& option : commandOptions()) {
        // Each choice option gets its own case arm, which offers its choices.
        if (option.value == OptionValue::Choice)
            script += u"        "_s + tableText(option.name) + u") COMPREPLY=($(compgen -W '"_s + choicesOf(option) +
                      u"' -- \"$cur\")); return ;;\n"_s;
    }
    // All code-page options share one arm, with their spellings joined by | as a case pattern.
    // Counts and free text get an arm that offers nothing, so no file names appear after such
    // options.
    script += u"        "_s + valueOptions(OptionValue::CodePage).join(u'|') + u") COMPREPLY=($(compgen -W \""_s +
              codePages.join(u' ') + u"\" -- \"$cur\")); return ;;\n"_s;
    script += u"        "_s + valueOptions(OptionValue::File).join(u'|') + u") _glyphtally_files; return ;;\n"_s;
    script += u"        "_s + (valueOptions(OptionValue::Count) + valueOptions(OptionValue::Text)).join(u'|') +
              u") return ;;\n"_s;
    script += u"    esac\n"_s
              u"    for ((k = 1; k < COMP_CWORD; k++)); do\n"
              u"        [[ ${COMP_WORDS[k]} == -- ]] && { _glyphtally_files; return; }\n"
              u"    done\n"
              u"    if [[ $cur == -* ]]; then\n"
              u"        local options\n"
              u"        case ${COMP_WORDS[1]} in\n"_s;
    // After a named command's word, only that command's options are offered. Any other first word
    // falls to the window's options, and command words are included only while the first word is
    // completed.
    for (const NamedCommand& command : namedCommands())
        script += u"            "_s + tableText(command.name) + u") options='"_s +
                  optionNames(command.command, offeredAfterCommand).join(u' ') + u"' ;;\n"_s;
    script += u"            *) ((COMP_CWORD == 1)) && options='"_s + optionNames(commands::Window, offered).join(u' ') +
              u"' || options='"_s + optionNames(commands::Window, offeredAfterCommand).join(u' ') + u"' ;;\n"_s;
    script += u"        esac\n"_s
              u"        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
              u"        return\n"
              u"    fi\n"
              u"    _glyphtally_files\n"
              u"} &&\n"
              u"    complete -F _glyphtally glyphtally\n"_s;
    return script;
}

QString zshCompletion(const QStringList& codePages)
{
    // The main function picks its specs by the second word. A command gets its own options plus
    // "!name", which accepts that command word without offering it again, and its operands as
    // files. Otherwise command words are offered only when completing the second word, followed by
    // any file or folder.
    QString script = u"#compdef glyphtally\n# zsh completion for glyphtally, written from its option table by the "
                     u"build.\n\n"_s;
    // The code page names go into a local array, which is offered under the tag code-pages.
    script += u"_glyphtally_code_pages() {\n"_s
              u"  local expl\n"
              u"  local -a pages=("_s +
              codePages.join(u' ') +
              u")\n"
              u"  _wanted code-pages expl 'code page' compadd -a pages\n"
              u"}\n\n"_s;
    script += u"_glyphtally() {\n  local -a specs\n  case $words[2] in\n"_s;
    for (const NamedCommand& command : namedCommands()) {
        const QString name = tableText(command.name);
        script += u"  "_s + name + u")\n    "_s + zshSpecList(u"specs", command.command, offeredAfterCommand) +
                  u"    specs+=('!"_s + name + u"' '*:"_s + tableText(command.operand) + u":_files') ;;\n"_s;
    }
    // zshSpecList indents its lines for a case arm. Here the specs sit one level deeper, inside
    // if, so each line break followed by four spaces gets six instead.
    script += u"  *)\n    if (( CURRENT == 2 )); then\n      "_s +
              zshSpecList(u"specs", commands::Window, offered).replace(u"\n    "_s, u"\n      "_s) +
              u"    else\n      "_s +
              zshSpecList(u"specs", commands::Window, offeredAfterCommand).replace(u"\n    "_s, u"\n      "_s) +
              u"    fi\n    specs+=('*:file or folder:_files') ;;\n"_s;
    // -S makes "--" end the options, and ":" separates the options of _arguments itself from the
    // specs that follow.
    script += u"  esac\n  _arguments -S : $specs\n}\n\n_glyphtally \"$@\"\n"_s;
    return script;
}

QString fishCompletion(const QStringList& codePages)
{
    // Sets code_pages once, then writes one complete line for each offered option in table order.
    QString script = u"# fish completion for glyphtally, written from its option table by the build.\n\n"_s;
    script += u"set -l code_pages "_s + codePages.join(u' ') + u"\n\n"_s;
    for (const CommandOption& option : commandOptions()) {
        if (offered(option))
            script += fishLine(option);
    }
    return script;
}

} // namespace glyphtally
