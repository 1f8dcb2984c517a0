// Runs the whole factory sequence (every box ticked, 637 frames) from the
// factory presets window to the console simulator on a pseudo-terminal, and
// reports its time beside the 637 x 35 ms that the pauses alone take.
//
//   factory_sequence_bench [runs]     (default 1; each run takes about 22 s)

#include "levels/FactoryPresetsForm.h"
#include "link/ModuleVariables.h"
#include "platform/Services.h"

#include <QApplication>
#include <QTest>
#include <consolesim/scopedsimulator.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

struct PrintedBoxes : platform::MessageBoxes {
    void show(QWidget*, const QString& text, platform::BoxIcon, const QString&) override {
        std::fprintf(stderr, "message box: %s\n", qPrintable(text));
        ++shown;
    }
    int shown = 0;
};

// The program's own pause, timed.
struct TimedPause : platform::Pauser {
    // `inner` is borrowed, so it must stay alive for as long as this wrapper is installed.
    explicit TimedPause(platform::Pauser* inner) : inner(inner) {}
    void pause(int ms) override {
        const auto start = Clock::now();
        inner->pause(ms);
        // Counts the time that really passed, not `ms`: a 35 ms pause that lasts 35.4 ms adds
        // 35.4, so oversleeping is not charged to the program's own work.
        spent += Clock::now() - start;
    }
    platform::Pauser* inner;
    Clock::duration spent{};
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    constexpr int kFrames = 637;
    const double pausesMs = kFrames * double(platform::kSendPauseMs);

    consolesim::ScopedSimulator console({1});
    qk::Module1::reset();
    qk::Module1::setConsole(1);
    PrintedBoxes boxes;
    // The pauser is fetched before installServices puts the wrapper in its place; fetched
    // afterwards, it would be the wrapper itself, and pause would call itself without end.
    TimedPause pauses(platform::services().pauser);
    platform::installServices(platform::Services{nullptr, &pauses, &boxes, nullptr});

    double worst = 0;
    for (int run = 1; run <= runs; ++run) {
        // Log and pause time start afresh in each run: with 637 frames left from the run before,
        // the wait below would end at once.
        console->clearLog();
        pauses.spent = {};
        qk::FactoryPresetsForm form;
        form.showForm();
        form.load();
        app.processEvents();
        for (int i = 0; i < qk::kFactoryElements; ++i) {
            if (i == qk::kMainAltSelectElement) continue;  // ticked with box 8
            QTest::mouseClick(form.box(i), Qt::LeftButton, {}, QPoint(6, form.box(i)->height() / 2));
        }
        const auto start = Clock::now();
        QTest::mouseClick(form.proceedButton(), Qt::LeftButton);
        const double sequenceMs = ms(Clock::now() - start);
        // The click has returned by now, but the simulator may still be reading what the
        // pseudo-terminal holds. This wait lies outside the timed span, and a run short of 637
        // frames ends the bench with 1.
        if (!consolesim::waitFor([&] { return console.log().size() >= std::size_t(kFrames); })) {
            std::fprintf(stderr, "run %d: the simulator took %zu frames of %d\n", run, console.log().size(), kFrames);
            return 1;
        }
        const std::size_t writes = console.log().size();
        form.unload();
        const double ratio = sequenceMs / pausesMs;
        // The slowest run decides the exit code. With 35 ms pauses the goal allows 1.03 x 22295 =
        // 22963.85 ms, about 1.05 ms a frame over the pauses asked for, oversleeping included.
        worst = std::max(worst, ratio);
        std::printf("factory sequence, run %d: %zu frames taken by the simulator\n", run, writes);
        std::printf("  whole sequence (frames handed to the pseudo-terminal, pauses): %9.1f ms\n", sequenceMs);
        std::printf("  the pauses alone, %d x %d ms:                                %9.1f ms\n", kFrames,
                    platform::kSendPauseMs, pausesMs);
        std::printf("  of the sequence, spent in the pauses as the system kept them:   %9.1f ms\n", ms(pauses.spent));
        std::printf("  the rest, the program's own work:                              %9.1f ms (%.3f ms a frame)\n",
                    sequenceMs - ms(pauses.spent), (sequenceMs - ms(pauses.spent)) / kFrames);
        std::printf("  ratio: %.4f (goal: at most 1.03)\n", ratio);
    }
    // A box shown in any run fails the bench whatever its times; 2 is kept for a sequence that was
    // too slow.
    if (boxes.shown > 0) return 1;
    return worst <= 1.03 ? 0 : 2;
}
