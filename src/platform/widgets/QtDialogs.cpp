#include "QtDialogs.h"

#include "platform/Failure.h"
#include "platform/Wildcard.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace glyphtally {

QString displayText(QString composed)
{
    composed.replace(u"\r\n"_s, u"\n"_s);
    composed.replace(u'\r', u'\n');
    return composed;
}

QList<DialogFilter> dialogFilters(const QString& classicFilter)
{
    const QStringList parts = classicFilter.split(u'|');
    QList<DialogFilter> filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        filters.push_back({parts[i], patterns});
    }
    return filters;
}

namespace {

// Shows folders, and the files that the chosen filter's wildcards match by the classic
// rules. Qt's own name filters (narrower: "*.doc" misses "a.docx") only grey items out
// here, so the classic rules alone decide what is listed and can be chosen.
class ClassicFilterProxy final : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setPatterns(const QStringList& patterns)
    {
        patterns_ = patterns;
        invalidateFilter();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        const Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
        return index.isValid() ? flags | Qt::ItemIsEnabled : flags;
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
        const QModelIndex index = files->index(row, 0, parent);
        if (files->isDir(index))
            return true;
        const QString name = files->fileName(index);
        return std::any_of(patterns_.cbegin(), patterns_.cend(),
                           [&](const QString& pattern) { return wildcardMatches(pattern, name); });
    }

private:
    QStringList patterns_{u"*"_s};
};

// Room in a title bar beside the title: the window icon, three buttons and the margins.
constexpr int TitleBarAllowance = 160;

// The listing's size, type and date columns as wide as their texts, the name taking the rest.
void fitListingColumns(QFileDialog& dialog)
{
    auto* listing = dialog.findChild<QTreeView*>(u"treeView"_s);
    if (!listing)
        return;
    QHeaderView* header = listing->header();
    header->setStretchLastSection(false);
    for (int column = 0; column < header->count(); ++column)
        header->setSectionResizeMode(column, column == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

} // namespace

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* owner, const FileDialogRequest& request, FileDialogMode mode)
{
    auto dialog = std::make_unique<QFileDialog>(owner, request.title, request.fileName);
    // Only Qt's own dialog takes a listing of ours, which the classic filter rules need.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (mode == FileDialogMode::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // The program asks its own overwrite question, so the dialog must not.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog->setFileMode(QFileDialog::ExistingFiles);
    }

    const QList<DialogFilter> filters = dialogFilters(request.filter);
    QStringList labels;
    for (const DialogFilter& filter : filters)
        labels << filter.label;
    dialog->setNameFilters(labels);
    auto* proxy = new ClassicFilterProxy(dialog.get());
    dialog->setProxyModel(proxy);
    if (auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel()))
        files->setNameFilterDisables(true);
    const auto useFilter = [proxy, filters](const QString& label) {
        for (const DialogFilter& filter : filters) {
            if (filter.label == label)
                proxy->setPatterns(filter.patterns);
        }
    };
    QObject::connect(dialog.get(), &QFileDialog::filterSelected, proxy, useFilter);
    if (!filters.isEmpty()) {
        dialog->selectNameFilter(filters.front().label);
        useFilter(filters.front().label);
    }
    fitListingColumns(*dialog);
    return dialog;
}

int titleBarWidth(const QString& title)
{
    // Title bars draw their text in a bold face.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + TitleBarAllowance;
}

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, const MessageRequest& request)
{
    auto box = std::make_unique<QMessageBox>(owner);
    box->setWindowTitle(request.title);
    box->setText(displayText(request.text));
    box->setIcon(request.icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    box->setStandardButtons(request.buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                                     : QMessageBox::Ok);
    // The box sizes itself to its text and buttons, which for "Done." leaves the title
    // cut; a strut across its grid keeps it wide enough. Added last: setting the icon
    // rebuilds the grid.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(new QSpacerItem(titleBarWidth(request.title), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

QString classicOpenResult(const QStringList& paths)
{
    if (paths.size() == 1)
        return QDir::toNativeSeparators(paths.front());
    if (paths.isEmpty())
        return {};
    QString result = QDir::toNativeSeparators(QFileInfo(paths.front()).absolutePath());
    for (const QString& path : paths)
        result += QChar(u'\0') + QFileInfo(path).fileName();
    return result;
}

MessageAnswer QtMessageBoxes::show(const MessageRequest& request)
{
    const std::unique_ptr<QMessageBox> box = makeMessageBox(owner_, request);
    const int answer = box->exec();
    if (request.buttons == MessageButtons::YesNo)
        return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    return MessageAnswer::Ok;
}

QString QtInputBox::ask(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dialog(owner_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(displayText(prompt));
    dialog.setTextValue(defaultText);
    dialog.setMinimumWidth(titleBarWidth(title));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QString QtFileDialogs::showOpen(const FileDialogRequest& request)
{
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(owner_, request, FileDialogMode::Open);
    const QStringList paths = dialog->exec() == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
    QString result = classicOpenResult(paths);
    if (result.size() > OpenResultLimit)
        throw Failure(errors::BufferTooSmall,
                      u"The FileName buffer is too small to store the selected file name(s)."_s);
    return result;
}

QString QtFileDialogs::showSave(const FileDialogRequest& request)
{
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(owner_, request, FileDialogMode::Save);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return QDir::toNativeSeparators(dialog->selectedFiles().value(0));
}

QString QtFolderBrowser::browse(const QString& title, const QString& startFolder)
{
    // With no remembered folder the browser starts at home, not wherever a dialog last was.
    const QString start = !startFolder.isEmpty() && QFileInfo(startFolder).isDir() ? startFolder : QDir::homePath();
    const QString chosen = QFileDialog::getExistingDirectory(owner_, title, start);
    if (chosen.isEmpty())
        return {};
    QString path = QDir::toNativeSeparators(chosen);
    while (path.size() > 1 && path.endsWith(QDir::separator()))
        path.chop(1);
    return path;
}

} // namespace glyphtally
