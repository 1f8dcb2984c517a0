// The level windows' costs on the user-interface thread:
//  1. the lookup of a fader position for every one of the 65536 level codes,
//     first call (which builds the lookup, as the first level window does when
//     it is made) and then warm;
//  2. the pre-fader read walk of 48 registers against the console simulator on
//     a pseudo-terminal, reported per round trip beside the time the same
//     round trip takes on a 9600-baud wire. Every reply moves its fader, so the
//     window also takes its 35 ms pause per reply; that pause is deliberate and
//     is reported apart from the program's own work, which is timed once with
//     the pauses not slept and once with them slept.
//
//   level_bench [windows]     (default 10)

#include "BenchSupport.h"
#include "WatchedSerial.h"
#include "levels/LevelScales.h"
#include "levels/PreFaderLevelsForm.h"
#include "link/ModuleVariables.h"
#include "link/Numeric.h"

#include <QApplication>
#include <QThread>
#include <consolesim/scopedsimulator.h>

#include <cstdio>
#include <cstdlib>

using bench::Clock;
using bench::ms;

namespace {

// The pause, with the time spent in it counted. Not slept, it leaves the
// program's own work alone to be timed: a thread that wakes from a real
// 35 ms sleep starts with cold caches.
struct CountedPauser : platform::Pauser {
    explicit CountedPauser(bool sleep) : sleep_(sleep) {}
    void pause(int ms) override {
        const auto start = Clock::now();
        if (sleep_) QThread::msleep(static_cast<unsigned long>(ms));
        paused += Clock::now() - start;
        ++pauses;
    }
    Clock::duration paused{};
    long pauses = 0;

private:
    bool sleep_;
};

Clock::duration allCodes(long* checksum) {
    const auto start = Clock::now();
    for (int code = 0; code <= 0xFFFF; ++code) *checksum += qk::LevelCodeToBar(code).position;
    return Clock::now() - start;
}

struct WalkFigures {
    double ownMs = 0;    // per round trip, pauses left out
    double pauseMs = 0;  // per round trip
    double wholeMs = 0;  // per round trip, over the pseudo-terminal
    long events = 0;
    long pauses = 0;
};

// Opens `windows` pre-fader windows one after the other and reads each.
bool walk(QApplication& app, consolesim::ScopedSimulator& console, int windows, bool sleep, WalkFigures* out) {
    CountedPauser pauser(sleep);
    platform::Services services = platform::services();
    services.pauser = &pauser;
    const platform::Services before = platform::installServices(services);
    bench::CommTimer timer;
    watched::WatchedSerialFactory serial({}, timer.hook());
    Clock::duration wall{};
    for (int i = 0; i < windows; ++i) {
        // Other levels for every window, none at the bottom where the faders open.
        for (int r = 1; r <= qk::kInputRegisters; ++r) {
            const int level = 7 + (0x2F1B * (r + 48 * i)) % (0x10000 - 7);
            console->setRegister(1, "02", qk::InputRegisterField(r).toStdString(), qk::HexWord(level).toStdString());
        }
        qk::PreFaderLevelsForm form;
        form.show();
        app.processEvents();
        const auto start = Clock::now();
        form.load();
        if (!consolesim::waitFor([&] { return form.walkFinished(); }, std::chrono::seconds(20))) {
            std::fprintf(stderr, "read walk of window %d did not finish\n", i + 1);
            return false;
        }
        wall += Clock::now() - start;
        form.unload();
    }
    platform::installServices(before);
    const double roundTrips = double(windows) * qk::kInputRegisters;
    out->ownMs = (ms(timer.handlerTime) - ms(pauser.paused)) / roundTrips;
    out->pauseMs = ms(pauser.paused) / roundTrips;
    out->wholeMs = ms(wall) / roundTrips;
    out->events = timer.events;
    out->pauses = pauser.pauses;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int windows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    // ---- 1. the lookup ----
    long checksum = 0;
    const double cold = ms(allCodes(&checksum));
    constexpr int kRounds = 200;
    Clock::duration warm{};
    for (int i = 0; i < kRounds; ++i) warm += allCodes(&checksum);
    std::printf("LevelCodeToBar over all 65536 codes (checksum %ld)\n", checksum);
    std::printf("  first call, lookup built:  %.3f ms\n", cold);
    std::printf("  warm, mean of %d rounds:  %.3f ms (goal: under 1 ms in all)\n", kRounds, ms(warm) / kRounds);

    // ---- 2. the pre-fader read walk ----
    consolesim::ScopedSimulator console({1});
    qk::Module1::reset();
    qk::Module1::setConsole(1);
    bench::PrintedBoxes boxes;
    platform::installServices(platform::Services{nullptr, nullptr, &boxes, nullptr});
    WalkFigures own, real;
    if (!walk(app, console, windows, false, &own) || !walk(app, console, windows, true, &real)) return 1;

    // 8 characters out and 12 back, 10 bits each, at 9600 baud.
    const double wireMs = (8.0 + 12.0) * 10.0 / 9600.0 * 1000.0;
    std::printf("pre-fader read walk: %d windows, %d round trips each run; every reply moves its fader\n", windows,
                windows * qk::kInputRegisters);
    std::printf("  pauses not slept: %ld receive events, %ld pauses\n", own.events, own.pauses);
    std::printf("    in the program (reply taken, fader and text set, next request handed\n"
                "    to the port):                                   %.4f ms per round trip\n", own.ownMs);
    std::printf("  pauses slept: %ld receive events, %ld pauses\n", real.events, real.pauses);
    std::printf("    in the program, the pause left out:             %.4f ms per round trip\n", real.ownMs);
    std::printf("    the moved fader's pause:                        %.2f ms per round trip\n", real.pauseMs);
    std::printf("    whole round trip over the pseudo-terminal:      %.2f ms per round trip\n", real.wholeMs);
    std::printf("  on a 9600-baud wire:                              %.2f ms per round trip\n", wireMs);
    std::printf("  program share of the wire: %.3f %% (pauses not slept), %.3f %% (slept); goal: at most 1 %%, "
                "%.3f ms\n",
                100.0 * own.ownMs / wireMs, 100.0 * real.ownMs / wireMs, wireMs / 100.0);
    return own.ownMs <= wireMs / 100.0 && ms(warm) / kRounds < 1.0 ? 0 : 2;
}
