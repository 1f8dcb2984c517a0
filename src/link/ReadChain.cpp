#include "link/ReadChain.h"

#include "link/ConsoleLink.h"
#include "platform/Services.h"

namespace qk {

namespace {

// A request is "[", the two-digit console ID, the command code, the index
// fields and a carriage return.
constexpr int kEchoAt = 3;

}  // namespace

ReadChain::ReadChain(ConsoleLink& link, int count, std::function<QByteArray(int)> request)
    : link_(link), count_(count), request_(std::move(request)) {}

void ReadChain::start() {
    out_ = -1;
    finished_ = false;
    if (count_ > 0) ask(0);
}

void ReadChain::ask(int i) {
    const QByteArray request = request_(i);
    out_ = -1;
    // A request with a missing field is empty, and no empty frame is sent.
    if (!link_.send(request)) return;
    out_ = i;
    echoed_ = QString::fromLatin1(request.mid(kEchoAt, request.size() - kEchoAt - 1));
}

int ReadChain::stepAnswered(const ReplyLine& line) const {
    if (out_ < 0 || line.field(kEchoAt, int(echoed_.size())) != echoed_) return -1;
    return out_;
}

void ReadChain::advanceFrom(int i) {
    if (out_ < 0 || i != out_) return;
    if (i == count_ - 1) {
        out_ = -1;
        finished_ = true;
        platform::restoreDefaultPointer();
        return;
    }
    ask(i + 1);
}

}  // namespace qk
