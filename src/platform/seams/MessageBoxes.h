#pragma once

#include <QString>

namespace glyphtally {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Exclamation };
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest
{
    QString text; // as composed by the program: CR separates lines
    QString title;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;

    friend bool operator==(const MessageRequest&, const MessageRequest&) = default;
};

// A modal message box.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer show(const MessageRequest& request) = 0;
};

// A modal input box; OK gives the text as typed, Cancel the empty text.
class InputBox
{
public:
    virtual ~InputBox() = default;
    virtual QString ask(const QString& prompt, const QString& title, const QString& defaultText) = 0;
};

} // namespace glyphtally
