// Opens a routing window against the console simulator on a pseudo-terminal,
// reads back all 24 channels, and reports what one round trip costs the
// program beside what it costs on a 9600-baud wire:
//  - from a reply's arrival (the port's receive event starts) to the next
//    request handed to the port (its write and flush have returned): what the
//    program adds to every round trip of a read-back on the wire;
//  - the whole receive event, which goes on after that request is on the
//    line: the column just read is shown and painted, and the end of the
//    write takes the input queued meanwhile.
//
//   routing_readback_bench [windows]     (default 50)

#include "link/ModuleVariables.h"
#include "platform/Services.h"
#include "routing/UtilityBusRoutingForm.h"
#include "WatchedSerial.h"
#include "BenchSupport.h"

#include <QApplication>
#include <consolesim/scopedsimulator.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using bench::Clock;
using bench::ms;

namespace {

// Takes the time from the start of each receive event (the reply's arrival)
// to the return of the first write inside it, when the write and flush have
// handed the next request to the driver; and the time the receive event goes
// on after that. The receive event of a window's last reply sends nothing and
// is not counted.
struct ReplyToRequest {
    std::vector<Clock::duration> spans;
    Clock::duration afterRequest{};
    bool inEvent = false;
    bool sent = false;
    Clock::time_point arrival, handedAt;

    watched::WatchedSerialControl::CommHook around(watched::WatchedSerialControl::CommHook inner) {
        return [this, inner = std::move(inner)](const std::function<void()>& raise) {
            inEvent = true;
            sent = false;
            arrival = Clock::now();
            inner(raise);
            if (sent) afterRequest += Clock::now() - handedAt;
            inEvent = false;
        };
    }
    void handed() {
        const auto now = Clock::now();
        if (!inEvent || sent) return;
        sent = true;
        handedAt = now;
        spans.push_back(now - arrival);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int windows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;

    consolesim::ScopedSimulator console({1});
    for (int n = 1; n <= qk::kRoutingChannels; ++n) {
        const qk::RoutingWord word(static_cast<quint16>(0x1111u * (n % 16) ^ (n << 4)));
        console->setRegister(1, "08", "01" + qk::ChannelCode(n).toStdString(), word.hex().toStdString());
    }
    qk::Module1::reset();
    qk::Module1::setConsole(1);
    bench::PrintedBoxes boxes;
    platform::installServices(platform::Services{nullptr, nullptr, &boxes, nullptr});
    bench::CommTimer timer;
    ReplyToRequest stamps;
    watched::WatchedSerialFactory serial({}, stamps.around(timer.hook()), [&stamps] { stamps.handed(); });

    const qk::RoutingFormInstance& instance = *qk::routingFormInstance(QStringLiteral("mnuUtil1Main"));
    Clock::duration wall{};
    for (int i = 0; i < windows; ++i) {
        qk::UtilityBusRoutingForm form(instance);
        form.showForm();
        app.processEvents();
        const auto start = Clock::now();
        form.load();
        if (!consolesim::waitFor([&] { return form.allColumnsRead(); }, std::chrono::seconds(10))) {
            std::fprintf(stderr, "read-back of window %d did not finish\n", i + 1);
            return 1;
        }
        wall += Clock::now() - start;
        form.unload();
    }

    const double roundTrips = double(windows) * qk::kRoutingChannels;
    // 10 characters out and 14 back, 10 bits each, at 9600 baud.
    const double wireMs = (10.0 + 14.0) * 10.0 / 9600.0 * 1000.0;
    const double goalMs = 0.002 * wireMs;
    Clock::duration spanSum{};
    for (const auto& span : stamps.spans) spanSum += span;
    const double toRequest = stamps.spans.empty() ? 0.0 : ms(spanSum) / double(stamps.spans.size());
    std::sort(stamps.spans.begin(), stamps.spans.end());
    const double toRequestMedian = stamps.spans.empty() ? 0.0 : ms(stamps.spans[stamps.spans.size() / 2]);
    const double inHandler = ms(timer.handlerTime) / roundTrips;
    const double afterRequest = stamps.spans.empty() ? 0.0 : ms(stamps.afterRequest) / double(stamps.spans.size());
    const double total = ms(wall) / roundTrips;
    std::printf("routing read-back: %d windows, %.0f round trips, %ld receive events, %zu followed by a request\n",
                windows, roundTrips, timer.events, stamps.spans.size());
    std::printf("  reply's arrival to the next request handed to the port: %.4f ms per round trip (median %.4f ms)\n",
                toRequest, toRequestMedian);
    std::printf("    share of the wire: %.3f %% (goal: at most 0.2 %%, %.3f ms)\n", 100.0 * toRequest / wireMs,
                goalMs);
    std::printf("  whole receive event (reply taken, next request sent, the write's end): %.4f ms per round trip\n",
                inHandler);
    std::printf("    share of the wire: %.3f %%\n", 100.0 * inHandler / wireMs);
    std::printf("    of it after the next request was handed to the port: %.4f ms per round trip\n", afterRequest);
    std::printf("  whole round trip over the pseudo-terminal (program + simulator + pty): %.4f ms per round trip\n",
                total);
    std::printf("  on a 9600-baud wire: %.1f ms per round trip\n", wireMs);
    return !stamps.spans.empty() && toRequest <= goalMs ? 0 : 2;
}
