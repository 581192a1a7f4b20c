/*
 * Console versions of the window's services for the command-line runs. One is a settings store
 * with the command-line code page in front. Another is a desktop whose dialogs and shell actions
 * throw. Message boxes become report failures or lines on standard error.
 */
#include "ConsoleServices.h"

#include "CounterReport.h"
#include "platform/Failure.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

CodePageSetting::CodePageSetting(SettingsStore& settings, std::optional<QString> codePage)
    : settings_(settings), codePage_(std::move(codePage))
{}

QString CodePageSetting::read(const QString& key, const QString& defaultValue)
{
    if (key == u"CodePage"_s && codePage_)
        return *codePage_;
    return settings_.read(key, defaultValue);
}

void CodePageSetting::write(const QString& key, const QString& value)
{
    settings_.write(key, value);
}

QString NoDesktop::ask(const QString&, const QString&, const QString&)
{
    // Each dialog and shell action throws cannotCreateObject, while the clipboard and spreadsheet
    // queries in the class answer false instead.
    throw Failure::cannotCreateObject();
}

QString NoDesktop::showOpen(const FileDialogRequest&)
{
    throw Failure::cannotCreateObject();
}

QString NoDesktop::showSave(const FileDialogRequest&)
{
    throw Failure::cannotCreateObject();
}

QString NoDesktop::browse(const QString&, const QString&)
{
    throw Failure::cannotCreateObject();
}

void NoDesktop::openFolder(const QString&)
{
    throw Failure::cannotCreateObject();
}

void NoDesktop::openUrl(const QString&)
{
    throw Failure::cannotCreateObject();
}

void NoDesktop::openAsNewDocument(const QString&)
{
    throw Failure::cannotCreateObject();
}

MessageAnswer ConsoleMessages::show(const MessageRequest& request)
{
    // Only the first line of an exclamation box, up to its first CRLF, is reported as a failure; a
    // box with any other icon is printed whole. Every Yes/No question is answered No, and any
    // other box Ok.
    if (request.icon == MessageIcon::Exclamation)
        report_.otherFailure(request.text.section(u"\r\n"_s, 0, 0));
    else
        printError(request.text);
    return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

} // namespace glyphtally
