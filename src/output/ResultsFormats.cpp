#include "ResultsFormats.h"

#include "ResultsFileLine.h"
#include "core/CharacterKey.h"
#include "platform/AnsiCodePage.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

QString csvField(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    return u'"' + QString(text).replace(u"\""_s, u"\"\""_s) + u'"';
}

// The cells of a row in either mode: the file (empty in one count), the character, the count.
struct RowCells
{
    QString file, character, count;
};

bool isSurrogatePairAt(const QString& text, qsizetype k)
{
    return k + 1 < text.size() && text[k].isHighSurrogate() && text[k + 1].isLowSurrogate();
}

RowCells cellsOf(const ListViewModel::Item& item, CountMode mode)
{
    if (mode == CountMode::SeparateCountsPerFile)
        return {item.text, item.subItems.value(0), item.subItems.value(1)};
    return {{}, item.text, item.subItems.value(0)};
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

QString ResultsFormatter::row(const ListViewModel::Item& item, bool first) const
{
    switch (format_) {
    case ResultsFormat::Csv:
        return csvRow(item);
    case ResultsFormat::Json:
        return (first ? u"\n  "_s : u",\n  "_s) + jsonRow(item);
    case ResultsFormat::Tsv:
        break;
    }
    return resultsFileLine(item, mode_);
}

QString ResultsFormatter::end(bool empty) const
{
    if (format_ != ResultsFormat::Json)
        return {};
    return empty ? u"]\n"_s : u"\n]\n"_s;
}

QString ResultsFormatter::csvRow(const ListViewModel::Item& item) const
{
    const RowCells cells = cellsOf(item, mode_);
    QString line;
    if (mode_ == CountMode::SeparateCountsPerFile)
        line = csvField(cells.file) + u',';
    return line + csvField(cells.character) + u',' + csvField(cells.count) + u"\r\n"_s;
}

QString ResultsFormatter::jsonRow(const ListViewModel::Item& item) const
{
    const RowCells cells = cellsOf(item, mode_);
    // The empty-text row's "-1" is a marker, not a character.
    const auto character = characterOfKey(cells.character);
    const QString codePoint = character ? QString::number(static_cast<uint>(*character)) : u"null"_s;
    QString object = u"{"_s;
    if (mode_ == CountMode::SeparateCountsPerFile)
        object += u"\"file\": "_s + jsonString(cells.file) + u", "_s;
    return object + u"\"character\": "_s + jsonString(cells.character) + u", \"codePoint\": "_s + codePoint +
           u", \"count\": "_s + QString::number(cells.count.toLongLong()) + u'}';
}

QString ResultsFormatter::jsonString(const QString& text) const
{
    QString quoted = u"\""_s;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        const char16_t unit = c.unicode();
        if (isSurrogatePairAt(text, k)) {
            quoted += QStringView(text).sliced(k++, 2);
            continue;
        }
        if (unit == u'"' || unit == u'\\')
            quoted += u'\\' + c;
        else if (unit < 0x20 || c.isSurrogate() || (unit != u'?' && target_.code(c) == u'?'))
            quoted += u"\\u%1"_s.arg(unit, 4, 16, QChar(u'0'));
        else
            quoted += c;
    }
    return quoted + u'"';
}

} // namespace glyphtally
