#include "platform/word/ZipPart.h"

#include "platform/word/DocumentFailures.h"

#include <QList>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

void checkSize(GsfInput* part, QStringView partName, qint64 archiveBytes, const ReadLimits& limits)
{
    const qint64 size = gsf_input_size(part);
    if (size > limits.maxZipEntryBytes)
        throw documentfailures::refused(u"its part "_s + partName.toString() + u" would unpack to more than "_s
                                        + documentfailures::sizeText(limits.maxZipEntryBytes));
    // The whole archive stands in for the entry's compressed size, which libgsf keeps to
    // itself; that only ever understates the ratio.
    if (size > limits.ratioCheckedFromBytes && size / std::max<qint64>(archiveBytes, 1) > limits.maxCompressionRatio)
        throw documentfailures::refused(u"its part "_s + partName.toString() + u" is compressed more than "_s
                                        + QString::number(limits.maxCompressionRatio)
                                        + u" to 1, as zip bombs are"_s);
}

} // namespace

InputHandle openZipPart(GsfInfile* zip, QStringView partName, qint64 archiveBytes, const ReadLimits& limits)
{
    // Folders on the way are kept open until the part is found.
    std::vector<InputHandle> path;
    GsfInfile* folder = zip;
    for (const QStringView name : partName.split(u'/', Qt::SkipEmptyParts)) {
        if (!folder)
            return nullptr;
        InputHandle child = childByName(folder, name);
        if (!child)
            return nullptr;
        folder = GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0
                     ? GSF_INFILE(child.get())
                     : nullptr;
        path.push_back(std::move(child));
    }
    if (path.empty() || folder)
        return nullptr;
    checkSize(path.back().get(), partName, archiveBytes, limits);
    return std::move(path.back());
}

} // namespace glyphtally
