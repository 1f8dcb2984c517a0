#pragma once
// A pause of the serial double that also lets a test look at the window, or
// talk to it, at each pause a handler takes.

#include "FakePlatform.h"

#include <functional>

namespace leveltest {

class WatchedPause : public platform::Pauser {
public:
    explicit WatchedPause(fakes::FakePlatform& fake)
        : fake_(fake), previous_(platform::installServices(platform::Services{&fake, this, &fake, &fake})) {}
    ~WatchedPause() override { platform::installServices(previous_); }
    void pause(int ms) override {
        fake_.wire.pause(ms);
        ++count;
        if (during) during(count);
    }
    int count = 0;
    std::function<void(int)> during;

private:
    fakes::FakePlatform& fake_;
    platform::Services previous_;
};

}  // namespace leveltest
