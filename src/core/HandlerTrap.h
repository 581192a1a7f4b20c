#pragma once

#include <QString>

#include <optional>
#include <type_traits>
#include <utility>

namespace glyphtally {

class ErrorReportBox;

// Runs a handler's labelled steps. A failing step shows the error box with the handler's
// code location and the step's label, and the handler goes on with its next step:
//
//     HandlerTrap step(errorBox, locations::ClearResults);
//     step(100, [&] { results.removeAll(); });
//     const QString name = step(116, [&] { return dialog.fileName(); }).value_or(QString());
//
// A step that returns nothing gives true when it succeeded; one that returns a value gives
// it as an optional, empty after a failure. An untrapped instance lets failures travel, so
// routines can share their steps between trapped and untrapped callers.
class HandlerTrap
{
public:
    HandlerTrap(ErrorReportBox& box, QString location) : box_(&box), location_(std::move(location)) {}
    static HandlerTrap untrapped() { return HandlerTrap(); }

    template <typename Step> auto operator()(int label, Step&& step)
    {
        label_ = label;
        using Result = std::invoke_result_t<Step>;
        if constexpr (std::is_void_v<Result>) {
            try {
                std::forward<Step>(step)();
                return true;
            } catch (...) {
                reportCurrentFailure();
                return false;
            }
        } else {
            try {
                return std::optional<Result>(std::forward<Step>(step)());
            } catch (...) {
                reportCurrentFailure();
                return std::optional<Result>();
            }
        }
    }

    // The description of the failure being handled, whatever its type.
    static QString describeCurrentFailure();

private:
    HandlerTrap() = default;
    // Shows the box for the failure being handled; an untrapped instance rethrows it.
    void reportCurrentFailure();

    ErrorReportBox* box_ = nullptr;
    QString location_;
    int label_ = 0;
};

} // namespace glyphtally
