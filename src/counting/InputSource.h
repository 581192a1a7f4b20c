#pragma once

#include <QString>
#include <QStringList>

namespace glyphtally {

// The entries a count run reads, asked for one at a time when the run reaches each (a few
// ahead when it counts on several threads), so that a list edited meanwhile is read where
// its entries stand then.
class InputSource
{
public:
    virtual ~InputSource() = default;
    // Asked once, when the run starts: entries added later are not counted.
    virtual int entryCount() = 0;
    // Entry number, from 1. May be asked from another thread than the one that made the
    // source. Throws when there is no such entry any more.
    virtual QString entryAt(int number) = 0;
};

// A list fixed before the run: the headless counter's files.
class PathList final : public InputSource
{
public:
    explicit PathList(QStringList paths) : paths_(std::move(paths)) {}
    int entryCount() override { return static_cast<int>(paths_.size()); }
    QString entryAt(int number) override { return paths_.at(number - 1); }

private:
    const QStringList paths_;
};

} // namespace glyphtally
