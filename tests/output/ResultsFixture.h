#pragma once

// Rows put straight into the window's results list, as a count would leave them.

#include "fakes/WindowOverFakes.h"
#include "platform/Failure.h"
#include "window/ListViewModel.h"

#include <QList>
#include <QMetaType>
#include <QStringList>

#include <vector>

namespace glyphtally {

struct ResultRow
{
    QStringList cells; // first the row's text, then its sub-items
    bool checked = false;
};
using ResultRows = QList<ResultRow>;

inline void fillList(ListViewModel& list, const ResultRows& rows)
{
    std::vector<ListViewModel::Item> items;
    for (const ResultRow& row : rows)
        items.push_back({row.cells.value(0), row.cells.mid(1), row.checked});
    list.addItems(std::move(items));
}

} // namespace glyphtally

Q_DECLARE_METATYPE(glyphtally::ResultRows)
