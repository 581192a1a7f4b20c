#include "FullDisk.h"

#include <QFile>

#include <sys/mount.h>
#include <unistd.h>

namespace glyphtally::test {

FullDisk::FullDisk(const QByteArray& oldFileBytes, Inodes inodes)
{
    if (geteuid() != 0 || !mountPoint_.isValid())
        return;
    const QByteArray target = QFile::encodeName(mountPoint_.path());
    // Three inodes are the folder, the old file and the filler.
    const char* options = inodes == Inodes::NoneLeft ? "size=64k,nr_inodes=3" : "size=64k";
    mounted_ = ::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options) == 0;
    if (!mounted_)
        return;
    QFile old(oldFile());
    if (!old.open(QIODevice::WriteOnly) || old.write(oldFileBytes) != oldFileBytes.size())
        qFatal("cannot write the old file on the small disk");
    old.close();
    fill();
}

FullDisk::~FullDisk()
{
    if (mounted_)
        ::umount2(QFile::encodeName(mountPoint_.path()).constData(), MNT_DETACH);
}

void FullDisk::fill()
{
    QFile filler(mountPoint_.filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        qFatal("cannot fill the small disk");
    // Whole pages, as tmpfs counts them, until none is left; the size bounds the loop.
    const QByteArray page(4096, 'f');
    for (int pages = 0; pages <= 64 && filler.write(page) == page.size(); ++pages) {
    }
}

} // namespace glyphtally::test
