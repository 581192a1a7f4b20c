/*
 * Turns ordered tables into tsv, csv or json text for scripts. A caller writes begin(), then each
 * table's run from appendRows with runJoint() between runs that have rows, then end(); appendRow
 * sends each row to its format's writer, and tsv reuses the results file line. JSON strings are
 * escaped for the target code page given at construction, which the formatter holds by reference.
 */
#include "ResultsFormats.h"

#include "ResultsFileLine.h"
#include "counting/FrequencyTable.h"
#include "platform/AnsiCodePage.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

void appendCsvField(QString& text, QStringView field)
{
    // A field is quoted only when it holds a comma, quote, CR or LF; inside the quotes each quote
    // is doubled, so a"b becomes "a""b".
    const auto needsQuotes = [](QChar c) { return c == u',' || c == u'"' || c == u'\r' || c == u'\n'; };
    if (std::none_of(field.begin(), field.end(), needsQuotes)) {
        text += field;
        return;
    }
    text += u'"';
    for (const QChar c : field) {
        if (c == u'"')
            text += u'"';
        text += c;
    }
    text += u'"';
}

bool isSurrogatePairAt(QStringView text, qsizetype k)
{
    return k + 1 < text.size() && text[k].isHighSurrogate() && text[k + 1].isLowSurrogate();
}

} // namespace

std::optional<ResultsFormat> resultsFormatNamed(const QString& name)
{
    if (name == u"tsv"_s)
        return ResultsFormat::Tsv;
    if (name == u"csv"_s)
        return ResultsFormat::Csv;
    if (name == u"json"_s)
        return ResultsFormat::Json;
    return std::nullopt;
}

ResultsFormatter::ResultsFormatter(ResultsFormat format, CountMode mode, const AnsiCodePage& target)
    : format_(format), mode_(mode), target_(target)
{}

QString ResultsFormatter::begin() const
{
    switch (format_) {
    case ResultsFormat::Csv: {
        QStringList captions;
        for (const ResultsColumn column : resultsColumns(mode_))
            captions << columnCaption(column);
        // Captions are joined without quoting; none of the mode's captions holds a comma or a
        // quote.
        return captions.join(u',') + u"\r\n"_s;
    }
    case ResultsFormat::Json:
        return u"["_s;
    case ResultsFormat::Tsv:
        break;
    }
    return {};
}

void ResultsFormatter::appendRows(QString& text, const FrequencyTable& table, const QString& fileName) const
{
    // In one count the file cell stays empty, whatever fileName holds.
    const QStringView file = mode_ == CountMode::SeparateCountsPerFile ? QStringView(fileName) : QStringView();
    // first starts true for each run, so a JSON run opens without a comma and runJoint supplies
    // the comma between runs.
    bool first = true;
    forEachResultRow(table, file, [&](const ResultRow& row) {
        appendRow(text, row, first);
        first = false;
    });
}

QString ResultsFormatter::runJoint() const
{
    return format_ == ResultsFormat::Json ? u","_s : QString();
}

QString ResultsFormatter::end(bool empty) const
{
    if (format_ != ResultsFormat::Json)
        return {};
    // With no rows the array closes on the same line, giving "[]".
    return empty ? u"]\n"_s : u"\n]\n"_s;
}

void ResultsFormatter::appendRow(QString& text, const ResultRow& row, bool first) const
{
    switch (format_) {
    case ResultsFormat::Csv:
        appendCsvRow(text, row);
        return;
    case ResultsFormat::Json:
        text += first ? u"\n  "_s : u",\n  "_s;
        appendJsonRow(text, row);
        return;
    case ResultsFormat::Tsv:
        break;
    }
    appendResultsFileLine(text, row, mode_);
}

void ResultsFormatter::appendCsvRow(QString& text, const ResultRow& row) const
{
    bool first = true;
    for (const ResultsColumn column : resultsColumns(mode_)) {
        if (!first)
            text += u',';
        appendCsvField(text, CellText(row, column).view());
        first = false;
    }
    text += u"\r\n"_s;
}

void ResultsFormatter::appendJsonRow(QString& text, const ResultRow& row) const
{
    text += u'{';
    bool first = true;
    for (const ResultsColumn column : resultsColumns(mode_)) {
        if (!first)
            text += u", "_s;
        first = false;
        switch (column) {
        case ResultsColumn::File:
            text += u"\"file\": "_s;
            appendJsonString(text, row.file);
            break;
        case ResultsColumn::Character:
            text += u"\"character\": "_s;
            appendJsonString(text, CellText(row, column).view());
            text += u", \"codePoint\": "_s;
            // The empty-text row's "-1" is a marker, not a character.
            if (const auto character = codePointOf(row)) {
                // The code point is written in decimal, so 'A' gives 65.
                DigitBuffer digits;
                text += decimalDigits(*character, digits);
            } else {
                text += u"null"_s;
            }
            break;
        case ResultsColumn::Count:
            text += u"\"count\": "_s;
            // The count's digits go in unquoted, as a JSON number.
            text += CellText(row, column).view();
            break;
        case ResultsColumn::CodePoints: // columns only the window adds
        case ResultsColumn::Share:
        case ResultsColumn::Name:
        case ResultsColumn::Category:
        case ResultsColumn::Script:
        case ResultsColumn::Block:
        case ResultsColumn::InFont:
            break;
        }
    }
    text += u'}';
}

void ResultsFormatter::appendJsonString(QString& text, QStringView string) const
{
    text += u'"';
    for (qsizetype k = 0; k < string.size(); ++k) {
        const QChar c = string[k];
        const char16_t unit = c.unicode();
        // A valid pair is copied as its two units; a lone surrogate falls through to the escape
        // below.
        if (isSurrogatePairAt(string, k)) {
            text += string.sliced(k++, 2);
            continue;
        }
        if (unit == u'"' || unit == u'\\') {
            text += u'\\';
            text += c;
        } else if (unit < 0x20 || c.isSurrogate() || !target_.canRepresent(c)) {
            text += u"\\u%1"_s.arg(unit, 4, 16, QChar(u'0'));
        } else {
            text += c;
        }
    }
    text += u'"';
}

} // namespace glyphtally
