#pragma once

#include "ListViewModel.h"
#include "output/ResultsTable.h"

namespace glyphtally {

// The results list (ListView2): a thin model over the typed results table, its cells written
// by the one row writer in the columns each row was laid out in.
class ResultsListModel final : public ListViewModel
{
    Q_OBJECT

public:
    explicit ResultsListModel(QObject* parent = nullptr) : ListViewModel(true, parent) {}

    // Appends the rows of an ordered table laid out for mode (see ResultsTable), in one batch.
    void appendTable(const FrequencyTable& table, const QString& file, CountMode layout);

    // Item number's row and the columns it was laid out in.
    ResultRow row(int number) const;
    std::span<const ResultsColumn> columnsOf(int number) const;
    // What the counts of the rows that came with item number add up to.
    const ResultsTable::Block& blockOf(int number) const;

protected:
    int heldCount() const override { return table_.size(); }
    int cellCount(int index) const override;
    QString cellText(int index, int cell) const override;
    bool heldTicked(int index) const override { return table_.isTicked(index); }
    void setHeldTicked(int index, bool ticked) override { table_.setTicked(index, ticked); }
    void eraseHeld(int index) override { table_.remove(index); }
    void clearHeld() override { table_.clear(); }

private:
    ResultsTable table_;
};

} // namespace glyphtally
