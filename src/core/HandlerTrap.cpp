/*
 * Describes and reports the exception in flight. describeCurrentFailure rethrows it to choose a
 * text by type, and unknown types give an empty text. reportCurrentFailure shows it in the box
 * with the trap's location and current label, or rethrows it when untrapped.
 */
#include "HandlerTrap.h"

#include "ErrorReportBox.h"
#include "platform/Failure.h"

#include <exception>
#include <new>

using namespace Qt::StringLiterals;

namespace glyphtally {

QString HandlerTrap::describeCurrentFailure()
{
    try {
        throw;
    } catch (const Failure& failure) {
        return failure.description();
    } catch (const std::bad_alloc&) {
        return u"Out of memory"_s;
    } catch (const std::exception& other) {
        return QString::fromLocal8Bit(other.what());
    } catch (...) {
        return {};
    }
}

void HandlerTrap::reportCurrentFailure()
{
    if (!box_)
        throw;
    box_->show(describeCurrentFailure(), location_, label_);
}

} // namespace glyphtally
