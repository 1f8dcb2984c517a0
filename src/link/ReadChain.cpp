#include "link/ReadChain.h"

#include "link/ConsoleLink.h"
#include "platform/Services.h"

namespace qk {

ReadChain::ReadChain(ConsoleLink& link, int count, std::function<QByteArray(int)> request)
    : link_(link), count_(count), request_(std::move(request)) {}

void ReadChain::start() {
    running_ = count_ > 0;
    finished_ = false;
    if (running_) link_.send(request_(0));
}

void ReadChain::advanceFrom(int i) {
    if (i < 0 || i >= count_) return;
    if (i == count_ - 1) {
        running_ = false;
        finished_ = true;
        platform::restoreDefaultPointer();
        return;
    }
    link_.send(request_(i + 1));
}

}  // namespace qk
