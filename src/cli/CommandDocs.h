#pragma once

#include <QString>
#include <QStringList>

namespace glyphtally {

// What the build writes from the option table (CounterOptionTable.h), so that the manual and
// the shells offer exactly the options glyphtally takes. codePages are the names a shell
// offers for --codepage and --encoding.

// glyphtally(1), in the man macros.
QString manualPage();
// For bash-completion: /usr/share/bash-completion/completions/glyphtally.
QString bashCompletion(const QStringList& codePages);
// For zsh: /usr/share/zsh/vendor-completions/_glyphtally.
QString zshCompletion(const QStringList& codePages);
// For fish: /usr/share/fish/vendor_completions.d/glyphtally.fish.
QString fishCompletion(const QStringList& codePages);

} // namespace glyphtally
