#include "ResultsFormats.h"

#include "ResultsFileLine.h"
#include "counting/CharacterKey.h"
#include "counting/FrequencyTable.h"
#include "platform/AnsiCodePage.h"

#include <array>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// A count's decimal digits, made without an allocation: a count writes one for every row.
class CountText
{
public:
    explicit CountText(std::int64_t count)
    {
        const bool negative = count < 0;
        auto magnitude = negative ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
        do {
            units_[--start_] = static_cast<char16_t>(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative)
            units_[--start_] = u'-';
    }
    QStringView view() const { return QStringView(units_.data() + start_, units_.size() - start_); }

private:
    std::array<char16_t, 24> units_{};
    std::size_t start_ = units_.size();
};

void appendCsvField(QString& text, QStringView field)
{
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\r') && !field.contains(u'\n')) {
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
    case ResultsFormat::Csv:
        return mode_ == CountMode::SeparateCountsPerFile ? u"Filename,Character,Count\r\n"_s : u"Character,Count\r\n"_s;
    case ResultsFormat::Json:
        return u"["_s;
    case ResultsFormat::Tsv:
        break;
    }
    return {};
}

void ResultsFormatter::appendRows(QString& text, const FrequencyTable& table, const QString& fileName) const
{
    const QStringView file = mode_ == CountMode::SeparateCountsPerFile ? QStringView(fileName) : QStringView();
    bool first = true;
    for (qsizetype i = 0; i < table.keys.size(); ++i) {
        const QString& key = table.keys[i];
        if (key == QStringView(SpaceKey))
            continue;
        appendRow(text, {file, key, table.counts[static_cast<std::size_t>(i)]}, first);
        first = false;
    }
}

QString ResultsFormatter::runJoint() const
{
    return format_ == ResultsFormat::Json ? u","_s : QString();
}

QString ResultsFormatter::end(bool empty) const
{
    if (format_ != ResultsFormat::Json)
        return {};
    return empty ? u"]\n"_s : u"\n]\n"_s;
}

void ResultsFormatter::appendRow(QString& text, const RowCells& cells, bool first) const
{
    switch (format_) {
    case ResultsFormat::Csv:
        appendCsvRow(text, cells);
        return;
    case ResultsFormat::Json:
        text += first ? u"\n  "_s : u",\n  "_s;
        appendJsonRow(text, cells);
        return;
    case ResultsFormat::Tsv:
        break;
    }
    const CountText count(cells.count);
    if (mode_ == CountMode::SeparateCountsPerFile)
        appendResultsFileLine(text, {cells.file, cells.character, count.view()});
    else
        appendResultsFileLine(text, {cells.character, count.view()});
}

void ResultsFormatter::appendCsvRow(QString& text, const RowCells& cells) const
{
    if (mode_ == CountMode::SeparateCountsPerFile) {
        appendCsvField(text, cells.file);
        text += u',';
    }
    appendCsvField(text, cells.character);
    text += u',';
    text += CountText(cells.count).view();
    text += u"\r\n"_s;
}

void ResultsFormatter::appendJsonRow(QString& text, const RowCells& cells) const
{
    text += u'{';
    if (mode_ == CountMode::SeparateCountsPerFile) {
        text += u"\"file\": "_s;
        appendJsonString(text, cells.file);
        text += u", "_s;
    }
    text += u"\"character\": "_s;
    appendJsonString(text, cells.character);
    text += u", \"codePoint\": "_s;
    // The empty-text row's "-1" is a marker, not a character.
    if (const auto character = characterOfKey(cells.character))
        text += CountText(static_cast<std::int64_t>(*character)).view();
    else
        text += u"null"_s;
    text += u", \"count\": "_s;
    text += CountText(cells.count).view();
    text += u'}';
}

void ResultsFormatter::appendJsonString(QString& text, QStringView string) const
{
    text += u'"';
    for (qsizetype k = 0; k < string.size(); ++k) {
        const QChar c = string[k];
        const char16_t unit = c.unicode();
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
