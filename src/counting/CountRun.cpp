/*
 * Runs one count over the source's files and sends each counted file one of three ways: its bare
 * tally to the observer when no tables are made, its table or rows made on the counting thread in
 * separate counts, or into a single run tally in one count. TableOrdering holds that run tally,
 * starting from the empty tally for the run's kind, and reports a failure from sortByCount through
 * countFailed so the run goes on. Call addTally in list order, then finish once.
 */
#include "CountRun.h"

#include "ExchangeSortOrder.h"
#include "documents/DocumentReader.h"

namespace glyphtally {

TableOrdering::TableOrdering(CountMode mode, CharacterTally emptyTally, CountRunObserver& observer)
    : mode_(mode), runTally_(std::move(emptyTally)), observer_(observer)
{}

void TableOrdering::addTally(const CharacterTally& tally, const QString& file)
{
    // In one count nothing is ordered here; the merged tally waits for finish.
    if (mode_ == CountMode::OneCountForAllFiles)
        runTally_.merge(tally);
    else
        order(tally, file);
}

void TableOrdering::finish()
{
    if (mode_ == CountMode::OneCountForAllFiles)
        order(runTally_, {});
}

void TableOrdering::order(const CharacterTally& tally, const QString& file)
{
    // The table is kept outside the try so that a failure thrown by tableOrdered travels on and is
    // not reported as a count failure.
    std::optional<FrequencyTable> table;
    try {
        table = sortByCount(tally);
    } catch (...) {
        observer_.countFailed(currentFailure(file));
        return;
    }
    observer_.tableOrdered(*table, file);
}

void CountRun::run(InputSource& source, CountRunObserver& observer) const
{
    const bool separate = options_.mode == CountMode::SeparateCountsPerFile;
    // Separate counts order each file's table where it was counted.
    const bool orderWhereCounted = options_.ordersTables && separate;
    const FileTallyOptions engine{.kind = options_.kind,
                                  .fileSystem = options_.fileSystem,
                                  .encoding = options_.encoding.get(),
                                  .makeReader = options_.makeReader,
                                  .jobs = options_.jobs,
                                  .rangeBytes = options_.rangeBytes,
                                  .orderTables = orderWhereCounted,
                                  .writeRows = orderWhereCounted ? options_.writeRows : FileRowsWriter(),
                                  .encodingFailure = options_.encodingFailure};
    TableOrdering ordering(options_.mode, emptyTallyFor(options_.kind), observer);
    tallyFiles(
        engine, source,
        [&observer](const FileTally& file) { observer.fileStarted(file.number, file.path, file.entryFailure); },
        [&](FileTally& file) {
            observer.fileCounted({file.path, file.failure, file.number}, options_.ordersTables ? nullptr : &file.tally);
            if (!options_.ordersTables)
                return;
            // With no rows, the file's table was not made where it was counted, so its tally goes
            // to the ordering.
            if (!file.rows) {
                ordering.addTally(file.tally, file.path);
            } else if (file.rows->failure) {
                observer.countFailed(*file.rows->failure);
            } else if (options_.writeRows) {
                observer.rowsWritten(file.rows->text);
            } else {
                observer.tableOrdered(file.rows->table, file.path);
            }
        });
    // In separate counts finish does nothing; in one count it orders the merged tally.
    if (options_.ordersTables)
        ordering.finish();
}

} // namespace glyphtally
