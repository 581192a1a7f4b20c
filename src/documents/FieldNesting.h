#pragma once

#include <vector>

namespace glyphtally {

// Tracks nested fields as their begin, separator and end marks go by: text counts only
// while every open field is in its result, never in its code.
class FieldNesting
{
public:
    void begin()
    {
        open_.push_back(false);
        ++inCode_;
    }
    void separate()
    {
        if (!open_.empty() && !open_.back()) {
            open_.back() = true;
            --inCode_;
        }
    }
    void end()
    {
        if (open_.empty())
            return;
        if (!open_.back())
            --inCode_;
        open_.pop_back();
    }
    bool inResult() const { return inCode_ == 0; }
    // How many fields are open around the text.
    std::size_t depth() const { return open_.size(); }

private:
    std::vector<bool> open_; // per open field: whether its result has begun
    int inCode_ = 0;         // open fields still in their code
};

} // namespace glyphtally
