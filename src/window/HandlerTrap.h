#pragma once

#include "platform/LabelledSteps.h"

#include <QString>

namespace glyphtally {

class ErrorReportBox;

// Runs a handler's labelled steps. A failing step shows the error box with the handler's
// code location and the step's label, and the handler goes on with its next step:
//
//     HandlerTrap step(errorBox, locations::ClearResults);
//     step(label::RemoveAll, [&] { results.removeAll(); });
//     const QString name = step(label::TakeName, [&] { return dialog.fileName(); }).value_or(QString());
//
// An untrapped instance lets failures travel, so routines can share their steps between
// trapped and untrapped callers.
class HandlerTrap : public LabelledSteps
{
public:
    HandlerTrap(ErrorReportBox& box, QString location);
    static HandlerTrap untrapped();

private:
    HandlerTrap();
};

} // namespace glyphtally
