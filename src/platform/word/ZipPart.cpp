#include "platform/word/ZipPart.h"

#include "platform/word/DocumentFailures.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

InputHandle childMatching(GsfInfile* parent, QStringView name)
{
    const QByteArray exact = name.toUtf8();
    if (InputHandle child = childByName(parent, exact.constData()))
        return child;
    const int count = gsf_infile_num_children(parent);
    for (int i = 0; i < count; ++i) {
        const char* childName = gsf_infile_name_by_index(parent, i);
        if (childName && QString::fromUtf8(childName).compare(name, Qt::CaseInsensitive) == 0)
            return InputHandle(gsf_infile_child_by_index(parent, i));
    }
    return nullptr;
}

void checkSize(GsfInput* part, QStringView partName, qint64 archiveBytes, const ReadLimits& limits)
{
    const qint64 size = gsf_input_size(part);
    if (size > limits.maxZipEntryBytes)
        throw documentfailures::refused(u"its part "_s + partName + u" would unpack to more than "_s
                                        + QString::number(limits.maxZipEntryBytes >> 20) + u" MiB"_s);
    // The whole archive stands in for the entry's compressed size, which libgsf keeps to
    // itself; that only ever understates the ratio.
    if (size > limits.ratioCheckedFromBytes && size / std::max<qint64>(archiveBytes, 1) > limits.maxCompressionRatio)
        throw documentfailures::refused(u"its part "_s + partName + u" is compressed more than "_s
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
        InputHandle child = childMatching(folder, name);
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
