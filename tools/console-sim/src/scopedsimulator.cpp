/*
 * Runs a simulator for the lifetime of an object and points an environment variable at its
 * pseudo-terminal meanwhile, with a wait that keeps Qt events flowing.
 */
#include "consolesim/scopedsimulator.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>

#include <stdexcept>

namespace consolesim {

ScopedSimulator::ScopedSimulator(std::vector<int> consoleIds, const char* portVariable)
    : sim_(std::move(consoleIds)), variable_(portVariable) {
    std::string error;
    // Starting comes before the variable is touched: after a throw here the destructor does not
    // run, so nothing would restore the old value.
    if (!sim_.start(&error)) throw std::runtime_error("console simulator: " + error);
    hadValue_ = qEnvironmentVariableIsSet(variable_.c_str());
    // hadValue_ keeps a variable that was set but empty apart from one that was unset.
    if (hadValue_) oldValue_ = qgetenv(variable_.c_str()).toStdString();
    qputenv(variable_.c_str(), QByteArray::fromStdString(sim_.slavePath()));
}

ScopedSimulator::~ScopedSimulator() {
    sim_.stop();
    if (hadValue_)
        qputenv(variable_.c_str(), QByteArray::fromStdString(oldValue_));
    else
        qunsetenv(variable_.c_str());
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // One last check, in case the condition came true during the final 5 ms pause.
        if (clock.elapsed() >= timeout.count()) return condition();
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

}  // namespace consolesim
