#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace glyphtally {

// Runs a routine's labelled steps: a failing step is handed to the failure handler with its
// label, while the failure is being handled (so currentFailure() describes it), and the
// routine goes on with its next step. A handler may throw to end the routine instead.
//
// A step that returns nothing gives true when it succeeded; one that returns a value gives
// it as an optional, empty after a failure.
class LabelledSteps
{
public:
    using FailureHandler = std::function<void(int label)>;

    explicit LabelledSteps(FailureHandler onFailure) : onFailure_(std::move(onFailure)) {}

    template <typename Step> auto operator()(int label, Step&& step)
    {
        using Result = std::invoke_result_t<Step>;
        if constexpr (std::is_void_v<Result>) {
            try {
                std::forward<Step>(step)();
                return true;
            } catch (...) {
                onFailure_(label);
                return false;
            }
        } else {
            try {
                return std::optional<Result>(std::forward<Step>(step)());
            } catch (...) {
                onFailure_(label);
                return std::optional<Result>();
            }
        }
    }

    // Hands the failure being handled to the failure handler as that of the step labelled so.
    void failed(int label) { onFailure_(label); }

private:
    FailureHandler onFailure_;
};

} // namespace glyphtally
