/*
 * Gathers the names of every ICU converter under the MIME, IANA and Windows standards. It then
 * sorts them without regard to case and drops duplicates that differ only in case.
 */
#include "CodePageNames.h"

#include <unicode/ucnv.h>

#include <algorithm>

namespace glyphtally {

QStringList standardCodePageNames()
{
    QStringList names;
    const int32_t count = ucnv_countAvailable();
    for (int32_t k = 0; k < count; ++k) {
        const char* converter = ucnv_getAvailableName(k);
        for (const char* standard : {"MIME", "IANA", "WINDOWS"}) {
            UErrorCode status = U_ZERO_ERROR;
            // When a converter has no name under a standard, the call fails or returns null, and
            // that name is skipped.
            const char* name = ucnv_getStandardName(converter, standard, &status);
            if (U_SUCCESS(status) && name)
                names << QString::fromLatin1(name);
        }
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // std::unique removes only adjacent equals, so this relies on the sort using the same
    // case-insensitive comparison. The first spelling left after sorting is kept.
    names.erase(std::unique(names.begin(), names.end(),
                            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
                names.end());
    return names;
}

} // namespace glyphtally
