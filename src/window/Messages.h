#pragma once

#include "platform/seams/MessageBoxes.h"

namespace glyphtally {

// A plain message: OK only, no icon, under the application title.
inline void tell(MessageBoxes& messages, const QString& title, const QString& text)
{
    messages.show({text, title, MessageButtons::Ok, MessageIcon::None});
}

// A plain question with Yes and No, no icon, under the application title.
inline bool askYesNo(MessageBoxes& messages, const QString& title, const QString& text)
{
    return messages.show({text, title, MessageButtons::YesNo, MessageIcon::None}) == MessageAnswer::Yes;
}

} // namespace glyphtally
