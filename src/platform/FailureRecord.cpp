/*
 * Turns the exception being handled into data by rethrowing it inside a try block and catching it
 * by type.
 */
#include "FailureRecord.h"

#include "Failure.h"

#include <exception>
#include <new>

using namespace Qt::StringLiterals;

namespace glyphtally {

FailureRecord currentFailure(const QString& file)
{
    // Stays 0 for anything that is not a Failure.
    int number = 0;
    try {
        // Rethrows the exception being handled; with none being handled, throw; calls
        // std::terminate.
        throw;
    } catch (const Failure& failure) {
        number = failure.number();
    } catch (...) {
    }
    return {number, describeCurrentFailure(), file};
}

QString describeCurrentFailure()
{
    try {
        throw;
    } catch (const Failure& failure) {
        return failure.description();
    } catch (const std::bad_alloc&) {
        return u"Out of memory"_s;
    } catch (const std::exception& other) {
        // The text of what() is read as local 8-bit text.
        return QString::fromLocal8Bit(other.what());
    } catch (...) {
        return {};
    }
}

} // namespace glyphtally
