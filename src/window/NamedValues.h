/*
 * Looks a value up by its name, or a name by its value, in a fixed table of pairs, each time by a
 * plain scan in table order.
 */
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

namespace glyphtally {

// Values with the names the settings keep them by.
template <typename Value, std::size_t N> using NameTable = std::array<std::pair<Value, const char16_t*>, N>;

template <typename Value, std::size_t N> QString nameOf(const NameTable<Value, N>& names, Value value)
{
    // The first pair holding the value wins, and a value not in the table gives an empty string.
    for (const auto& [named, name] : names) {
        if (named == value)
            return QString::fromUtf16(name);
    }
    return {};
}

template <typename Value, std::size_t N>
std::optional<Value> valueNamed(const NameTable<Value, N>& names, QStringView name)
{
    // Names must match exactly, case included, and an unknown name gives no value rather than a
    // default.
    for (const auto& [value, named] : names) {
        if (name == QStringView(named))
            return value;
    }
    return std::nullopt;
}

} // namespace glyphtally
