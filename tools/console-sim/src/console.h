#pragma once

#include <map>
#include <string>
#include <vector>

#include "consolesim/simulator.h"

namespace consolesim::detail {

std::string hexByte(int value);
bool isHexByte(const std::string& text, std::size_t pos);  // two upper-case hex digits at pos
int parseHexByte(const std::string& text, std::size_t pos);  // -1 unless isHexByte

// The start of a line split into its fields. Only the "[" and the ID field are
// checked here; the command decides the rest.
struct FrameHead {
    bool ok = false;  // "[" and an upper-case hex ID field
    int consoleId = -1;
    std::string command;  // may be shorter than 2 on a short line
    std::string rest;     // index fields and payload
};
FrameHead splitHead(const std::string& line);  // line without the CR

// What a frame asks of a console, before anything is done about it.
struct Outcome {
    FrameKind kind = FrameKind::Bad;
    std::string command;
    std::string index;
    std::string payload;
};

// One console: its ID, versions and register store.
class Console {
public:
    explicit Console(int id);

    int id() const { return id_; }
    void setVersion(const std::string& software, const std::string& bootloader);
    std::string identifyReply() const;

    bool setRegister(const std::string& command, const std::string& index, const std::string& value);
    bool fillRegisters(const std::string& command, const std::string& value);
    const std::string* value(const std::string& command, const std::string& index) const;
    // The register in the write layout, as a read request is answered.
    std::string registerLine(const std::string& command, const std::string& index) const;

    // Reads a frame addressed to this console. A Bad outcome is to be refused.
    Outcome parse(const FrameHead& head) const;
    // Carries out a write or ID change.
    void apply(const Outcome& frame);
    // The line that answers the frame ("" for none); with echoWrites, writes and
    // ID changes are answered with the new value in the write layout.
    std::string answer(const Outcome& frame, bool echoWrites) const;

private:
    int id_;
    std::string software_ = "123";
    std::string bootloader_ = "4";
    std::map<std::string, std::string> registers_;  // command + index -> payload
};

}  // namespace consolesim::detail
