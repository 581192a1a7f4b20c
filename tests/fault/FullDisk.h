#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace glyphtally::test {

// A real file system without a free block: a 64 KiB tmpfs mounted for the test, holding an
// old file and a filler that takes every block left. Mounting needs root and a system that
// allows it; isMounted() says whether it worked.
class FullDisk
{
public:
    // NoneLeft also takes every inode, so that no new file can be made beside the old one.
    enum class Inodes { Spare, NoneLeft };

    explicit FullDisk(const QByteArray& oldFileBytes, Inodes inodes = Inodes::Spare);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isMounted() const { return mounted_; }
    QString folder() const { return mountPoint_.path(); }
    QString oldFile() const { return mountPoint_.filePath(QStringLiteral("results.txt")); }

private:
    void fill();

    QTemporaryDir mountPoint_;
    bool mounted_ = false;
};

} // namespace glyphtally::test
