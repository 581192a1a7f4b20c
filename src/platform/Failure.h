#pragma once

#include <QString>

#include <exception>
#include <string>

namespace glyphtally {

// A failure as the user sees it: the classic runtime error number and its text.
// Routines without a trap of their own let it travel to the handler that reports it.
class Failure : public std::exception
{
public:
    Failure(int number, QString description);

    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

    static Failure overflow();
    static Failure subscriptOutOfRange();
    static Failure fileNotFound();
    static Failure permissionDenied();
    static Failure pathFileAccessError();
    static Failure pathNotFound();
    static Failure diskFull();
    static Failure cannotCreateObject();
    static Failure indexOutOfBounds();

    // The classic number for an errno value from a file operation.
    static Failure fromErrno(int error);

private:
    int number_;
    QString description_;
    std::string what_;
};

namespace errors {
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int FileNotFound = 53;
inline constexpr int DiskFull = 61;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int CannotCreateObject = 429;
inline constexpr int BufferTooSmall = 20476;
inline constexpr int IndexOutOfBounds = 35600;
} // namespace errors

} // namespace glyphtally
