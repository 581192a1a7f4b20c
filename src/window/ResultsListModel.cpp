#include "ResultsListModel.h"

namespace glyphtally {

void ResultsListModel::appendTable(const FrequencyTable& table, const QString& file, CountMode layout)
{
    table_.appendTable(table, file, layout);
    showAddedRowsSoon();
}

ResultRow ResultsListModel::row(int number) const
{
    checkItemNumber(number);
    return table_.row(number - 1);
}

std::span<const ResultsColumn> ResultsListModel::columnsOf(int number) const
{
    checkItemNumber(number);
    return resultsColumns(table_.blockOf(number - 1).layout);
}

const ResultsTable::Block& ResultsListModel::blockOf(int number) const
{
    checkItemNumber(number);
    return table_.blockOf(number - 1);
}

int ResultsListModel::cellCount(int index) const
{
    return static_cast<int>(resultsColumns(table_.blockOf(index).layout).size());
}

QString ResultsListModel::cellText(int index, int cell) const
{
    const std::span<const ResultsColumn> columns = resultsColumns(table_.blockOf(index).layout);
    return glyphtally::cellText(table_.row(index), columns[static_cast<std::size_t>(cell)]);
}

} // namespace glyphtally
