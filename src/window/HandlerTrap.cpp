/*
 * Gives LabelledSteps a failure action: trapped, it shows the current failure in the error box;
 * untrapped, it rethrows it.
 */
#include "HandlerTrap.h"

#include "ErrorReportBox.h"
#include "platform/FailureRecord.h"

namespace glyphtally {

HandlerTrap::HandlerTrap(ErrorReportBox& box, QString location)
    : LabelledSteps(
          [&box, location = std::move(location)](int label) { box.show(describeCurrentFailure(), location, label); })
{}

HandlerTrap::HandlerTrap() : LabelledSteps([](int) { throw; })
{}

HandlerTrap HandlerTrap::untrapped()
{
    return HandlerTrap();
}

} // namespace glyphtally
