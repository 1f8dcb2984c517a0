#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "consolesim/simulator.h"

namespace consolesim {

// A running simulator for the length of a test, with "Com 1" pointed at it:
//
//     consolesim::ScopedSimulator console({5});
//     ... drive the program ...
//     EXPECT_EQ(console.frames(), (std::vector<std::string>{"[050B\r"}));
//
// Sets the environment variable (QK_COM1 by default) to the slave path and puts
// back its earlier value on destruction. Throws std::runtime_error when the
// pseudo-terminal cannot be opened.
class ScopedSimulator {
public:
    explicit ScopedSimulator(std::vector<int> consoleIds = {1}, const char* portVariable = "QK_COM1");
    ~ScopedSimulator();
    ScopedSimulator(const ScopedSimulator&) = delete;
    ScopedSimulator& operator=(const ScopedSimulator&) = delete;

    Simulator& sim() { return sim_; }
    Simulator* operator->() { return &sim_; }
    std::string path() const { return sim_.slavePath(); }
    std::vector<std::string> frames() const { return sim_.frames(); }
    std::vector<LoggedFrame> log() const { return sim_.log(); }

private:
    Simulator sim_;
    std::string variable_;
    bool hadValue_ = false;
    std::string oldValue_;
};

// Runs the Qt event loop of the calling thread until condition() holds or the
// timeout passes. Returns the last value of condition(). Needs a QCoreApplication.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

}  // namespace consolesim
