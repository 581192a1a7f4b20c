#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <utility>

namespace glyphtally {

// A choice of a few values, each with the name a user (or the settings) gives it.
template <typename Value> using NamedValue = std::pair<Value, QStringView>;

template <typename Value> std::optional<Value> valueNamed(std::span<const NamedValue<Value>> names, QStringView name)
{
    for (const auto& [value, known] : names) {
        if (known == name)
            return value;
    }
    return std::nullopt;
}

template <typename Value> QString nameOf(std::span<const NamedValue<Value>> names, Value value)
{
    for (const auto& [known, name] : names) {
        if (known == value)
            return name.toString();
    }
    return {};
}

} // namespace glyphtally
