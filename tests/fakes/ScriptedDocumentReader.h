#pragma once

#include "documents/DocumentReader.h"
#include "platform/Failure.h"

#include <QHash>
#include <QString>

namespace glyphtally {

// Gives the scripted text of each known document; any other path fails as the word
// processor would for a file it cannot open. Header-only, so that engine tests use it
// without the window's fakes.
class ScriptedDocumentReader final : public DocumentReader
{
public:
    explicit ScriptedDocumentReader(const QHash<QString, QString>& texts) : texts_(texts) {}
    QString readDocument(const QString& path) override
    {
        const auto found = texts_.constFind(path);
        if (found == texts_.constEnd())
            throw notFound();
        return *found;
    }
    static Failure notFound() { return Failure(5174, QStringLiteral("This file could not be found.")); }

private:
    const QHash<QString, QString>& texts_;
};

} // namespace glyphtally
