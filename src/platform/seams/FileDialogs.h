#pragma once

#include <QString>

namespace glyphtally {

// What the program sets on its common dialog before showing it.
struct FileDialogRequest
{
    QString fileName;
    QString title;
    QString filter; // classic form: "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"
};

inline constexpr int OpenResultLimit = 30000;

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // One path, or the folder and the names separated by NUL characters; the empty text
    // on cancel. Throws Failure 20476 when the result is longer than OpenResultLimit.
    virtual QString showOpen(const FileDialogRequest& request) = 0;
    // The name as chosen, or the empty text on cancel.
    virtual QString showSave(const FileDialogRequest& request) = 0;
};

// The shell's folder browser: the chosen folder without a trailing separator (the root
// stays "/"), or the empty text on cancel. Opens with the start folder selected.
class FolderBrowser
{
public:
    virtual ~FolderBrowser() = default;
    virtual QString browse(const QString& title, const QString& startFolder) = 0;
};

} // namespace glyphtally
