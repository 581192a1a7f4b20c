// Writes the manual page and the shell completions of glyphtally from its option table into
// the folder named on the command line.

#include "CommandDocs.h"
#include "platform/CodePageNames.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    // A wrong argument count gives exit status 2; a failure to create the folder or write a file
    // gives 1.
    if (argc != 2) {
        std::fputs("usage: glyphtally_command_docs FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the folder and any missing parents, and succeeds if it already exists.
    if (!folder.mkpath(u"."_s)) {
        std::fprintf(stderr, "glyphtally_command_docs: cannot make %s\n", argv[1]);
        return 1;
    }
    // Fetched once and shared by the three shell completions.
    const QStringList codePages = glyphtally::standardCodePageNames();
    const std::pair<QString, QString> files[] = {
        {u"glyphtally.1"_s, glyphtally::manualPage()},
        {u"glyphtally.bash"_s, glyphtally::bashCompletion(codePages)},
        {u"_glyphtally"_s, glyphtally::zshCompletion(codePages)},
        {u"glyphtally.fish"_s, glyphtally::fishCompletion(codePages)},
    };
    for (const auto& [name, content] : files) {
        QFile file(folder.filePath(name));
        const QByteArray bytes = content.toUtf8();
        // A failed open, a short write or a failed flush stops at the first file concerned,
        // reporting Qt's error text.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
            !file.flush()) {
            std::fprintf(stderr, "glyphtally_command_docs: %s: %s\n", qPrintable(file.fileName()),
                         qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}
