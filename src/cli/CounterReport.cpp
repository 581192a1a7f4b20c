/*
 * Prints the counter's faults on standard error, each line led by the program's name, and keeps in
 * a CounterReport which kind of fault happened so that the caller can choose the exit status. An
 * unreadable file or other trouble sets only the any-failure flag; a failed count also marks the
 * count itself as failed.
 */
#include "CounterReport.h"

#include "platform/FailureRecord.h"
#include "platform/native/IniSettingsStore.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace glyphtally {

void printError(const QString& text)
{
    std::fprintf(stderr, "glyphtally: %s\n", text.toLocal8Bit().constData());
}

void printUsageHint()
{
    std::fputs("Try 'glyphtally --help' for more information.\n", stderr);
}

void printSettingFailure(const QString& key)
{
    printError(IniSettingsStore::fileName() + u": setting \""_s + key + u"\": "_s + describeCurrentFailure());
}

void CounterReport::print(const FailureRecord& failure)
{
    // A record with no file prints its description alone, otherwise "FILE: description".
    printError(failure.file.isEmpty() ? failure.description : failure.file + u": "_s + failure.description);
}

void CounterReport::fileUnreadable(const FailureRecord& failure)
{
    print(failure);
    anyFailed_ = true;
}

void CounterReport::countFailed(const FailureRecord& failure)
{
    print(failure);
    anyFailed_ = true;
    countFailed_ = true;
}

void CounterReport::otherFailure(const QString& description)
{
    printError(description);
    anyFailed_ = true;
}

} // namespace glyphtally
