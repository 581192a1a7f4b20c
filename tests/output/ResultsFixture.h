#pragma once

// The main window with rows put straight into its results list, as a count would leave them.

#include "app/Form1.h"
#include "core/ErrorReportBox.h"
#include "core/ListViewModel.h"
#include "fakes/TestServices.h"
#include "platform/Failure.h"

#include <QList>
#include <QMetaType>
#include <QRadioButton>
#include <QStringList>

#include <memory>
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

struct ResultsWindow
{
    explicit ResultsWindow(CountMode mode = CountMode::OneCountForAllFiles)
    {
        form->Form_Load();
        if (mode == CountMode::SeparateCountsPerFile)
            form->Option1->setChecked(true);
        ts.messages.clear();
    }

    ResultsWindow& withRows(const ResultRows& rows)
    {
        fillList(form->resultsList(), rows);
        return *this;
    }

    // The error box text for a failure at a step of one of the window's handlers.
    static QString errorBox(const QString& handler, const Failure& failure, int label)
    {
        using namespace Qt::StringLiterals;
        return ErrorReportBox::compose(failure.description(), u"in Ostrevan2021/08/31.Form1."_s + handler + u' ',
                                       label);
    }

    TestServices ts;
    std::unique_ptr<Form1> form = std::make_unique<Form1>(ts.services());
};

} // namespace glyphtally

Q_DECLARE_METATYPE(glyphtally::ResultRows)
