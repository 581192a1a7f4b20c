/*
 * Hands the yield to Qt, which runs the events waiting now and returns.
 */
#include "QtEventLoop.h"

#include <QCoreApplication>

namespace glyphtally {

void QtEventLoop::yield()
{
    QCoreApplication::processEvents();
}

} // namespace glyphtally
