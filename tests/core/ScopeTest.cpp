/*
 * Runs timers, listeners and coroutine scripts in a Scope over a virtual clock, and reads from a
 * log what ran and when. Tests move time with clock.advance() and wake listeners with
 * signal.emit(), so each order of events is exact. Much of it ends or replaces the scope from
 * inside the very code that the scope is running.
 */
#include "core/Scope.h"

#include <gmock/gmock.h>

namespace slot::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ScopeTest : public testing::Test {
protected:
    // The stamp is virtual time, as in "tick@20", so one comparison checks both order and moment.
    void note(const std::string& what) { log.push_back(what + '@' + std::to_string(clock.now().count())); }
    Callback noting(const std::string& what)
    {
        return [this, what] { note(what); };
    }

    // Gives sequence() its 8 from 4, ten milliseconds after it is awaited.
    Task<int> doubledLater(int number)
    {
        co_await wait(10ms);
        co_return 2 * number;
    }

    // Passes through a start, a timer and a signal, so its log tells how far it got. An emission
    // that comes before the second await is not kept for it.
    Script sequence()
    {
        note("start");
        note(std::to_string(co_await doubledLater(4)));
        note(std::to_string(co_await next(signal)));
    }

    /// Its local lives on the heap, so that the sanitizer sees a frame that is dropped too early, or never.
    Script ending(Callback end, bool waitsFirst)
    {
        // Forty characters exceed the space that common strings keep inside themselves.
        const std::string local(40, '.');
        if (waitsFirst)
            co_await wait(10ms);
        // May clear or destroy the scope that owns this running frame. The next line then reads
        // the local, which needs the frame to last until the script waits or returns.
        end();
        // One dot of the forty is left, hence "ran on." in the expected logs.
        note("ran on" + local.substr(39));
    }

    // Nested calls build a chain of waiting scripts. Once the innermost has ended the scope, none
    // of them may resume, so "caller resumed" must not show.
    Script caller(Script called)
    {
        co_await called;
        note("caller resumed");
    }

    // After end() the awaited script must not start. The case that passes sequence() expects no
    // "start", which also shows that creating a script runs none of its body.
    Script endingThenAwaiting(Callback end, Script later)
    {
        co_await wait(10ms);
        end();
        co_await later;
    }

    // Here end() runs inside signal.emit(), and the wait after it must neither set a timer that
    // stays nor come back.
    Script endingThenWaiting(Callback end)
    {
        co_await next(signal);
        end();
        co_await wait(1ms);
        note("waited");
    }

    VirtualClock clock;
    Signal<int> signal;
    std::vector<std::string> log;
    // Declared last and so destroyed first, while the clock, signal and log that its contents use
    // still exist. The pointer lets a test destroy it midway.
    std::unique_ptr<Scope> scope = std::make_unique<Scope>(clock);
};

TEST_F(ScopeTest, TimersFireOnTheirMillisecondAndEqualOnesInTheOrderTheyWereSet)
{
    scope->every(20ms, noting("tick"));
    scope->after(30ms, noting("first"));
    scope->after(30ms, noting("second"));
    scope->after(0ms, noting("soon"));
    EXPECT_THAT(log, IsEmpty());

    // Stops one millisecond short of the third tick at 60. The 0 ms timer was set last and still
    // comes first, but only once the clock is advanced.
    clock.advance(59ms);
    EXPECT_THAT(log, ElementsAre("soon@0", "tick@20", "first@30", "second@30", "tick@40"));
}

TEST_F(ScopeTest, AScriptStartsAtOnceAndGetsWhatItAwaits)
{
    // The first emission finds the script still in its 10 ms wait and is lost. At 25 ms it
    // receives 2 and ends, so 3 reaches nobody.
    scope->run(sequence());
    signal.emit(1);
    clock.advance(25ms);
    signal.emit(2);
    signal.emit(3);
    EXPECT_THAT(log, ElementsAre("start@0", "8@10", "2@25"));
}

TEST_F(ScopeTest, RestartingEndsAllThatTheScopeHeld)
{
    scope->every(5ms, noting("tick"));
    scope->keep(signal.listen([this](int) { note("heard"); }));
    scope->run(sequence());
    clock.advance(4ms);

    // At 4 ms neither the tick nor the old script's timer is due, and both must vanish. The new
    // script gets its 8 at 4 + 10 = 14.
    scope->restart(sequence());
    signal.emit(1);
    clock.advance(1s);
    EXPECT_THAT(log, ElementsAre("start@0", "start@4", "8@14"));
}

TEST_F(ScopeTest, AScopeMayEndFromInsideWhateverItRuns)
{
    struct Case {
        const char* from;
        std::function<void(Callback end)> start;
        std::vector<std::string> heard;
    };
    // The closure owns a heap string and reads it after end(), so it must outlive the scope that
    // held it for as long as it runs.
    const auto thenNote = [this](const Callback& end) {
        return [this, end, captured = std::string(40, '.')] {
            end();
            note("ran on" + captured.substr(39));
        };
    };
    const std::vector<Case> cases{
        {"a delay", [&](auto end) { scope->after(10ms, thenNote(end)); }, {"ran on."}},
        {"an interval", [&](auto end) { scope->every(10ms, thenNote(end)); }, {"ran on."}},
        {"a kept timer", [&](auto end) { scope->keep(clock.after(10ms, thenNote(end))); }, {"ran on."}},
        {"a listener",
         [&](auto end) {
             scope->keep(signal.listen([call = thenNote(end)](int) { call(); }));
             // Listens to the same emission as the one that ends the scope, and must no longer be
             // called.
             scope->keep(signal.listen([this](int) { note("next listener"); }));
         },
         {"ran on."}},
        {"a script that has yet to wait", [&](auto end) { scope->run(ending(end, false)); }, {"ran on."}},
        {"an awaited script", [&](auto end) { scope->run(caller(caller(ending(end, true)))); }, {"ran on."}},
        {"a script that waits again", [&](auto end) { scope->run(endingThenWaiting(end)); }, {}},
        {"a script that awaits another", [&](auto end) { scope->run(endingThenAwaiting(end, sequence())); }, {}},
        {"a script started by another",
         [&](auto end) { scope->run(caller(ending([this, end] { scope->run(ending(end, false)); }, true))); },
         {"ran on.", "ran on."}},
    };

    for (const Case& test : cases) {
        for (const bool destroys : {false, true}) {
            SCOPED_TRACE(std::string(destroys ? "destroyed from " : "cleared from ") + test.from);
            log.clear();
            scope = std::make_unique<Scope>(clock);
            // Would fire during the last advance if ending the scope left it behind.
            scope->after(20ms, noting("bystander"));
            test.start([this, destroys] { destroys ? scope.reset() : scope->clear(); });
            // Cases that hang on the signal end here, those on a timer with the advance below. The
            // count of 0 then shows that timers are removed from the clock, not merely silenced.
            signal.emit(1);
            clock.advance(10ms);
            EXPECT_EQ(clock.pendingTimers(), 0);
            signal.emit(2);
            clock.advance(1s);

            // The clock runs on from case to case, so the time stamps differ and are cut off.
            for (std::string& line : log)
                line.erase(line.find('@'));
            EXPECT_EQ(log, test.heard);
        }
    }
}

TEST_F(ScopeTest, AScriptMayPutAnotherInItsOwnPlace)
{
    // The old script is still running when restart() drops it. Its "waited" would come at 1 ms,
    // between the two lines of the new one.
    scope->run(endingThenWaiting([this] { scope->restart(sequence()); }));
    signal.emit(1);
    clock.advance(1s);
    EXPECT_THAT(log, ElementsAre("start@0", "8@10"));
}

TEST_F(ScopeTest, AScriptMayRaiseTheSignalThatHasJustWokenIt)
{
    // The script has left its await when it emits 2, so that nested emission must not resume it
    // again.
    scope->run(endingThenWaiting([this] {
        note("woken");
        signal.emit(2);
    }));
    signal.emit(1);
    clock.advance(1s);
    EXPECT_THAT(log, ElementsAre("woken@0", "waited@1"));
}

TEST_F(ScopeTest, AListenerMayAddAnotherOrDestroyTheSignal)
{
    auto doomed = std::make_unique<Signal<>>();
    // The list of listeners changes twice during one emission: "late" is added but not called, and
    // "last" is still called after the signal is gone. The scope's handles also outlive the
    // signal.
    scope->keep(doomed->listen([&] { scope->keep(doomed->listen(noting("late"))); }));
    scope->keep(doomed->listen([&] { doomed.reset(); }));
    scope->keep(doomed->listen(noting("last")));
    doomed->emit();
    EXPECT_THAT(log, ElementsAre("last@0"));
}

} // namespace
} // namespace slot::test
