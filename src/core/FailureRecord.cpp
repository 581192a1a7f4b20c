/*
 * Turns the exception being handled into a FailureRecord: a Failure gives its number, any other
 * exception gives 0. Must be called from inside a catch handler.
 */
#include "FailureRecord.h"

#include "HandlerTrap.h"
#include "platform/Failure.h"

namespace glyphtally {

FailureRecord currentFailure(const QString& file)
{
    int number = 0;
    try {
        throw;
    } catch (const Failure& failure) {
        number = failure.number();
    } catch (...) {
    }
    return {number, HandlerTrap::describeCurrentFailure(), file};
}

} // namespace glyphtally
