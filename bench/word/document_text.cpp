// Prints the main-story text of each document named on the command line, as UTF-8, or
// with --quiet only how long the reading took; used by the comparison scripts.
#include "documents/NativeDocumentReader.h"
#include "platform/AnsiCodePage.h"
#include "platform/Failure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList paths = app.arguments().mid(1);
    const bool quiet = paths.removeAll(QStringLiteral("--quiet")) > 0;
    glyphtally::NativeDocumentReader reader{glyphtally::AnsiCodePage()};
    int failures = 0;
    for (const QString& path : paths) {
        QElapsedTimer timer;
        timer.start();
        try {
            const QString text = reader.readDocument(path);
            if (quiet)
                std::printf("%s\t%lld ms\t%lld characters\n", qPrintable(path), timer.elapsed(),
                            static_cast<long long>(text.size()));
            else {
                const QByteArray utf8 = text.toUtf8();
                std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
            }
        } catch (const glyphtally::Failure& failure) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(failure.description()));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
