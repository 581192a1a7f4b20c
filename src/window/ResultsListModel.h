#pragma once

#include "ListViewModel.h"
#include "output/ResultsTable.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace glyphtally {

class FontCoverage;

// The order the results list shows each table's rows in: as counted (the order the count
// gave them), or by a column. Tables keep their order (in separate counts, the files'); a
// table's rows go by character (code point order) for the character and code point columns,
// by falling count for the count and share columns, and by their text for the others, rows
// that tie keeping the order they were counted in. Reversed, each table's rows come in
// exactly the opposite order.
struct ResultsOrder
{
    std::optional<ResultsColumn> column; // none: as counted
    bool reversed = false;

    friend bool operator==(const ResultsOrder&, const ResultsOrder&) = default;
};

// The results list (ListView2): a thin model over the typed results table, its cells written
// by the one row writer in the columns each row was laid out in, followed by the columns a
// person added. Items are numbered in the order shown, so everything that reads the list
// (copy, save, the workbook) takes the rows in that order.
class ResultsListModel final : public ListViewModel
{
    Q_OBJECT

public:
    explicit ResultsListModel(QObject* parent = nullptr);
    ~ResultsListModel() override;

    // Appends the rows of an ordered table laid out for mode (see ResultsTable), in one batch,
    // in the order chosen for the list.
    void appendTable(const FrequencyTable& table, const QString& file, CountMode layout);

    // Item number's row and the columns it was laid out in.
    ResultRow row(int number) const;
    std::span<const ResultsColumn> columnsOf(int number) const;
    // The columns of a row laid out for mode: the mode's own, then the added ones.
    std::span<const ResultsColumn> columnsFor(CountMode layout) const;
    // What the counts of the rows that came with item number add up to.
    const ResultsTable::Block& blockOf(int number) const;

    // The columns a person added after the designed ones; their captions are the window's.
    void setAddedColumns(std::vector<ResultsColumn> columns);
    const std::vector<ResultsColumn>& addedColumns() const { return added_; }
    // The font the rows are checked against, which the "In Font" column asks, or none.
    void setFontCoverage(std::shared_ptr<const FontCoverage> font);
    const FontCoverage* fontCoverage() const { return font_.get(); }

    // Shows every table's rows in this order from now on, rows that come later too; the
    // selection stays with its rows.
    void sortRows(const ResultsOrder& order);
    const ResultsOrder& order() const { return order_; }

protected:
    int heldCount() const override { return table_.size(); }
    int cellCount(int index) const override;
    QString cellText(int index, int cell) const override;
    bool heldTicked(int index) const override { return table_.isTicked(held(index)); }
    void setHeldTicked(int index, bool ticked) override { table_.setTicked(held(index), ticked); }
    void eraseHeld(int index) override;
    void clearHeld() override;

private:
    // The table's row shown at place index.
    int held(int index) const { return shownOrder_.empty() ? index : shownOrder_[static_cast<std::size_t>(index)]; }
    ResultRow heldRow(int heldIndex) const;
    std::span<const ResultsColumn> heldColumns(int heldIndex) const;
    // The places of the table's rows first to end - 1, one table's, in the chosen order.
    void appendOrdered(int first, int end);

    ResultsTable table_;
    ResultsOrder order_;
    std::vector<int> shownOrder_; // empty while the rows show as counted
    std::vector<ResultsColumn> added_;
    std::array<std::vector<ResultsColumn>, 2> columns_; // for each layout, with the added ones
    std::shared_ptr<const FontCoverage> font_;
};

} // namespace glyphtally
