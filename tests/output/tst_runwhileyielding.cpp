/*
 * Tests runWhileYielding against a fake event loop. One case shows the loop is served until the
 * work ends, and the other that a Failure thrown by the work reaches the caller with its number.
 */
#include "fakes/Fakes.h"
#include "platform/Failure.h"
#include "window/RunWhileYielding.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using namespace glyphtally;

class RunWhileYieldingTest : public QObject
{
    Q_OBJECT

private slots:
    void theWindowIsServedWhileTheWorkRuns()
    {
        FakeEventLoop eventLoop;
        // Atomic, because the work polls the flag while the yield callback sets it.
        std::atomic<bool> served = false;
        eventLoop.onYield = [&](int) { served = true; };

        // The work can only end once the event loop has been served meanwhile.
        runWhileYielding(eventLoop, [&] {
            while (!served)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });

        QVERIFY(eventLoop.yields >= 1);
    }

    void aFailureOfTheWorkReachesTheCaller()
    {
        FakeEventLoop eventLoop;
        int number = 0;
        try {
            runWhileYielding(eventLoop, [] { throw Failure(errors::DiskFull, u"Disk full"_s); });
        } catch (const Failure& failure) {
            number = failure.number();
        }
        // The number the Failure was built with reaches the catch unchanged.
        QCOMPARE(number, 61);
    }
};

QTEST_GUILESS_MAIN(RunWhileYieldingTest)
#include "tst_runwhileyielding.moc"
