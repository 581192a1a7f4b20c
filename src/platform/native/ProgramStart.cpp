/*
 * Runs program in place of this process through execv, which returns only on failure, leaving
 * errno.
 */
#include "ProgramStart.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace glyphtally {

int becomeProgram(const QString& program, char* const argv[])
{
    ::execv(QFile::encodeName(program).constData(), argv);
    return errno;
}

} // namespace glyphtally
