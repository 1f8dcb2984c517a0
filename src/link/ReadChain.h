#pragma once
// The read-back of a window that shows console values: one request out at a
// time, the next sent as soon as the reply before it has been taken, the
// default pointer back after the last. Only the reply to the request out
// answers it: a late reply to a request of a window closed before, or a line
// for any other register, answers nothing.

#include "link/Reply.h"

#include <QByteArray>
#include <QString>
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
    // The step whose request `line` answers: the step out, when the line
    // echoes that request's command code and index fields; -1 for any other
    // line, and once nothing is out.
    int stepAnswered(const ReplyLine& line) const;
    // The reply of step i has been taken: sends the request after it, or ends
    // the chain after the last. Only the step out moves the chain on.
    void advanceFrom(int i);

    bool finished() const { return finished_; }

private:
    // Sends the request of step i; it is out once it has been handed over.
    void ask(int i);

    ConsoleLink& link_;
    int count_;
    std::function<QByteArray(int)> request_;
    // The step out, -1 when none is, and what its reply echoes: the request's
    // text between the console ID field and the carriage return.
    int out_ = -1;
    QString echoed_;
    bool finished_ = false;
};

}  // namespace qk
