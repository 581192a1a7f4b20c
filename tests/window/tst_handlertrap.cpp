/*
 * Checks how an error box's text is put together from a description, a location and a line label,
 * and how a trap runs labelled steps. Each step runs inside the trap; any exception it throws is
 * caught, reported through the box with that step's label, and the later steps still run. A step
 * returns whether it finished, or, for a step that yields a value, that value in an optional. An
 * untrapped trap lets the exception pass to the caller instead. A fake message box records every
 * shown text, title, icon and button set.
 */
#include "fakes/Fakes.h"
#include "platform/Failure.h"
#include "window/ErrorReportBox.h"
#include "window/HandlerTrap.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {
const QString Location = u"in Ostrevan2021/08/31.Form1.PushButton9_Click "_s;
const QString Request = u"Please email screenshot of this message to support@glyphtally.example"_s;
} // namespace

class HandlerTrapTest : public QObject
{
    Q_OBJECT

private slots:
    void composesTheBoxExactly_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("expected");
        // Expected layout: description, CR LF, location, "at line" and the label, then two CRs and
        // the closing request line.
        QTest::newRow("path failure")
            << u"Path not found"_s << 108
            << u"Path not found\r\nin Ostrevan2021/08/31.Form1.PushButton9_Click at line 108\r\r"_s + Request;
        QTest::newRow("empty description")
            << QString() << 100 << u"\r\nin Ostrevan2021/08/31.Form1.PushButton9_Click at line 100\r\r"_s + Request;
    }

    void composesTheBoxExactly()
    {
        QFETCH(QString, description);
        QFETCH(int, label);
        QFETCH(QString, expected);
        FakeMessageBoxes messages;
        ErrorReportBox box(messages);
        box.show(description, Location, label);
        QCOMPARE(messages.requests().size(), 1);
        const MessageRequest& shown = messages.requests().front();
        QCOMPARE(shown.text, expected);
        QCOMPARE(shown.title, u"Application Error"_s);
        QCOMPARE(shown.icon, MessageIcon::Exclamation);
        QCOMPARE(shown.buttons, MessageButtons::Ok);
    }

    void goesOnAfterEachFailingStep()
    {
        FakeMessageBoxes messages;
        ErrorReportBox box(messages);
        HandlerTrap step(box, Location);
        QStringList ran;
        // The thrown failures at 102 and 106 must not stop 104 and 108. The last step returns true
        // because it ran to its end.
        step(100, [&] { ran << u"100"_s; });
        step(102, [&] { throw Failure::fileNotFound(); });
        step(104, [&] { ran << u"104"_s; });
        step(106, [&] { throw Failure::permissionDenied(); });
        const bool lastRan = step(108, [&] { ran << u"108"_s; });

        QCOMPARE(ran, (QStringList{u"100"_s, u"104"_s, u"108"_s}));
        QVERIFY(lastRan);
        // Messages come in step order, each with the label of its failing step and the failure's
        // own description.
        QCOMPARE(messages.shown(), (QStringList{ErrorReportBox::compose(u"File not found"_s, Location, 102),
                                                ErrorReportBox::compose(u"Permission denied"_s, Location, 106)}));
    }

    void aFailureAtTheLastStepShowsTheBoxAndEnds()
    {
        FakeMessageBoxes messages;
        ErrorReportBox box(messages);
        HandlerTrap step(box, Location);
        step(100, [] {});
        // A step that throws returns false after its box is shown.
        QVERIFY(!step(102, [] { throw Failure::overflow(); }));
        QCOMPARE(messages.shown(), QStringList{ErrorReportBox::compose(u"Overflow"_s, Location, 102)});
    }

    void aValueStepGivesNothingAfterAFailure()
    {
        FakeMessageBoxes messages;
        ErrorReportBox box(messages);
        HandlerTrap step(box, Location);
        QCOMPARE(step(100, [] { return 7; }), std::optional<int>(7));
        // A value step that throws gives an empty optional rather than a value.
        QCOMPARE(step(102, []() -> int { throw Failure::subscriptOutOfRange(); }), std::optional<int>());
        QCOMPARE(messages.shown(), QStringList{ErrorReportBox::compose(u"Subscript out of range"_s, Location, 102)});
    }

    void anyExceptionIsReportedWithItsText()
    {
        FakeMessageBoxes messages;
        ErrorReportBox box(messages);
        HandlerTrap step(box, Location);
        // A standard exception is reported with its what() text, while bad_alloc is reported as
        // "Out of memory".
        step(110, [] { throw std::runtime_error("disk on fire"); });
        step(112, [] { throw std::bad_alloc(); });
        QCOMPARE(messages.shown(), (QStringList{ErrorReportBox::compose(u"disk on fire"_s, Location, 110),
                                                ErrorReportBox::compose(u"Out of memory"_s, Location, 112)}));
    }

    void anUntrappedStepLetsTheFailureTravel()
    {
        // Untrapped: no box is involved, so the failure leaves the step and reaches this catch
        // with its number intact.
        HandlerTrap step = HandlerTrap::untrapped();
        bool reached = false;
        try {
            step(100, [] { throw Failure::pathNotFound(); });
            reached = true;
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), errors::PathNotFound);
        }
        QVERIFY(!reached);
    }
};

QTEST_GUILESS_MAIN(HandlerTrapTest)
#include "tst_handlertrap.moc"
