/*
 * Records every request a fake is shown, then answers it from that fake's queue, falling back to
 * an empty string or a default when the queue is empty. The open dialog can throw a queued Failure
 * once; the clipboard counts each attempt and fails a set number of them or all of them; the
 * settings store can throw on writes. Tests set up queues and failures before the code under test
 * runs and inspect the recorded lists afterwards.
 */
#include "Fakes.h"

#include "platform/Failure.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

// The hook is taken out before it is called, so it runs at most once, and a new hook set by the
// action itself waits for the next box. With nothing queued, a YesNo box answers No and any other
// box answers Ok.
MessageAnswer FakeMessageBoxes::show(const MessageRequest& request)
{
    requests_ << request;
    if (onShow_)
        std::exchange(onShow_, {})();
    if (!answers_.isEmpty())
        return answers_.dequeue();
    return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

QStringList FakeMessageBoxes::shown() const
{
    QStringList texts;
    for (const MessageRequest& request : requests_)
        texts << request.text;
    return texts;
}

QString FakeInputBox::ask(const QString& prompt, const QString& title, const QString& defaultText)
{
    shown_ << Shown{prompt, title, defaultText};
    return answers_.isEmpty() ? QString() : answers_.dequeue();
}

QString FakeFileDialogs::showOpen(const FileDialogRequest& request)
{
    openRequests_ << request;
    if (openFailure_) {
        // The failure is cleared before throwing, so only the next open call fails and later calls
        // return queued results again.
        const auto [number, description] = *std::exchange(openFailure_, std::nullopt);
        throw Failure(number, description);
    }
    return openResults_.isEmpty() ? QString() : openResults_.dequeue();
}

QString FakeFileDialogs::showSave(const FileDialogRequest& request)
{
    saveRequests_ << request;
    return saveNames_.isEmpty() ? QString() : saveNames_.dequeue();
}

QString FakeFolderBrowser::browse(const QString& title, const QString& startFolder)
{
    shown_ << Shown{title, startFolder};
    return folders_.isEmpty() ? QString() : folders_.dequeue();
}

// Failed attempts are counted too. A negative failuresLeft_ fails every attempt for good, while a
// positive one fails that many and then lets attempts succeed.
bool FakeClipboard::attempt()
{
    ++attempts;
    if (failuresLeft_ < 0)
        return false;
    if (failuresLeft_ > 0) {
        --failuresLeft_;
        return false;
    }
    return true;
}

bool FakeClipboard::clear()
{
    if (!attempt())
        return false;
    // nullopt stands for an empty clipboard, unlike an empty string.
    text.reset();
    return true;
}

bool FakeClipboard::setText(const QString& newText, int format)
{
    if (!attempt())
        return false;
    text = newText;
    lastFormat = format;
    return true;
}

QString FakeSettingsStore::read(const QString& key, const QString& defaultValue)
{
    return values.value(key, defaultValue);
}

void FakeSettingsStore::write(const QString& key, const QString& value)
{
    // The throw comes before the store, so a failed write leaves values unchanged.
    if (failWrites)
        throw Failure::permissionDenied();
    values[key] = value;
}

} // namespace glyphtally
