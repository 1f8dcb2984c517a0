#pragma once
// What the benchmarks share: a clock, the program's resident memory, message
// boxes printed instead of shown, and the time the windows spend handling
// receive events.

#include "platform/Services.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The program's resident memory, in KB, as the kernel counts it.
inline long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}
inline double residentMb() { return residentKb() / 1024.0; }

struct PrintedBoxes : platform::MessageBoxes {
    void show(QWidget*, const QString& text, platform::BoxIcon, const QString&) override {
        std::fprintf(stderr, "message box: %s\n", qPrintable(text));
    }
};

// Times every receive event from its start to the return of the window's
// receive handler (which sends the next request).
struct CommTimer {
    Clock::duration handlerTime{};
    long events = 0;

    std::function<void(const std::function<void()>&)> hook() {
        return [this](const std::function<void()>& raise) {
            const auto start = Clock::now();
            raise();
            handlerTime += Clock::now() - start;
            ++events;
        };
    }
};

}  // namespace bench
