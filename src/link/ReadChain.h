#pragma once
// The read-back of a window that shows console values: one request out at a
// time, the next sent as soon as the reply before it has been taken, the
// default pointer back after the last.

#include <QByteArray>
#include <functional>

namespace qk {

class ConsoleLink;

class ReadChain {
public:
    // `request(i)` builds the read request of register i of `count`, in the
    // window's fixed order.
    ReadChain(ConsoleLink& link, int count, std::function<QByteArray(int)> request);

    // Sends the first request (the load step has shown the hourglass and
    // opened the port).
    void start();
    // Register i has been taken: sends the request after it, or ends the
    // chain after the last.
    void advanceFrom(int i);

    int count() const { return count_; }
    bool running() const { return running_; }
    bool finished() const { return finished_; }

private:
    ConsoleLink& link_;
    int count_;
    std::function<QByteArray(int)> request_;
    bool running_ = false;
    bool finished_ = false;
};

}  // namespace qk
