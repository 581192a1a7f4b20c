#include "ResultsColumns.h"

#include "window/ListViewModel.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

void selectCountMode(ListViewModel& resultsList, CountMode mode)
{
    resultsList.removeAllItems();
    resultsList.removeAllColumns();
    if (mode == CountMode::SeparateCountsPerFile) {
        resultsList.addColumn(u"Filename"_s);
        resultsList.addColumn(u"Character"_s);
        resultsList.addColumn(u"Count"_s);
        resultsList.setColumnWidth(1, 4500);
        resultsList.setColumnWidth(2, 1500);
        resultsList.setColumnWidth(3, 1500);
    } else {
        resultsList.addColumn(u"Character"_s);
        resultsList.addColumn(u"Count"_s);
        resultsList.setColumnWidth(1, 3000);
        resultsList.setColumnWidth(2, 3000);
    }
}

} // namespace glyphtally
