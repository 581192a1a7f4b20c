/*
 * Builds Failure values: a number, its text, and a narrow copy of the text for what(). Named
 * factories pair each number from errors with its fixed text, and fromErrno maps file-operation
 * errno values onto those factories.
 */
#include "Failure.h"

#include <cerrno>

using namespace Qt::StringLiterals;

namespace glyphtally {

// what_ is built from description_, so description_ must stay declared before what_, because
// members are initialised in declaration order.
Failure::Failure(int number, QString description)
    : number_(number), description_(std::move(description)), what_(description_.toStdString())
{}

Failure Failure::overflow()
{
    return {errors::Overflow, u"Overflow"_s};
}
Failure Failure::subscriptOutOfRange()
{
    return {errors::SubscriptOutOfRange, u"Subscript out of range"_s};
}
Failure Failure::fileNotFound()
{
    return {errors::FileNotFound, u"File not found"_s};
}
Failure Failure::permissionDenied()
{
    return {errors::PermissionDenied, u"Permission denied"_s};
}
Failure Failure::pathFileAccessError()
{
    return {errors::PathFileAccessError, u"Path/File access error"_s};
}
Failure Failure::pathNotFound()
{
    return {errors::PathNotFound, u"Path not found"_s};
}
Failure Failure::diskFull()
{
    return {errors::DiskFull, u"Disk full"_s};
}
Failure Failure::cannotCreateObject()
{
    return {errors::CannotCreateObject, u"ActiveX component can't create object"_s};
}
Failure Failure::indexOutOfBounds()
{
    return {errors::IndexOutOfBounds, u"Index out of bounds"_s};
}

Failure Failure::fromErrno(int error)
{
    // For example, ENOSPC gives 61 "Disk full", and EROFS is grouped with the permission errors as
    // 70.
    switch (error) {
    case ENOENT:
        return fileNotFound();
    case ENOTDIR:
        return pathNotFound();
    case EACCES:
    case EPERM:
    case EROFS:
        return permissionDenied();
    case ENOSPC:
    case EDQUOT:
        return diskFull();
    default:
        // Any other errno, such as EIO, gives 75.
        return pathFileAccessError();
    }
}

} // namespace glyphtally
