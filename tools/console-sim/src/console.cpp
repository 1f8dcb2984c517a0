/*
 * Models one console as a map from register key to payload text, and turns a received line into a
 * decision, a state change and an answer. splitHead cuts the line into ID, command and rest,
 * Console::parse classifies these without changing anything, apply carries the decision out, and
 * answer builds the reply. That order matters, since answer reads the registers and the ID as
 * apply left them. The constructor creates a key for each valid register, so a key's presence in
 * the map later serves as the test for a valid index.
 */
#include "console.h"

#include <cstdio>

namespace consolesim::detail {
namespace {

// indexFields counts two-digit fields, while payloadLength counts characters: "08" takes 4 index
// characters and then 4 payload characters.
struct CommandInfo {
    const char* code;
    int indexFields;
    std::size_t payloadLength;
    const char* factoryValue;
};

// Register commands "02" to "0B". Identify/set ID ("01") is handled apart.
const CommandInfo kCommands[] = {
    {"02", 1, 4, "DA5A"},  // pre-fader level, inputs A 1..24 then B 1..24
    {"03", 1, 4, "7F7F"},  // input trim, left and right
    {"04", 1, 4, "F5F5"},  // output level
    {"05", 1, 2, "00"},    // cue exclusive, per channel
    {"06", 1, 2, "00"},    // main/alt switch select, per bus
    {"07", 1, 4, "0000"},  // main/alt channel select, per bus
    {"08", 2, 4, "0000"},  // main routing, bus then channel
    {"09", 2, 4, "0000"},  // alt routing
    {"0A", 0, 4, "0000"},  // eight-switch setup
    {"0B", 0, 2, "00"},    // termination
};

const CommandInfo* findCommand(const std::string& code) {
    for (const auto& c : kCommands)
        if (code == c.code) return &c;
    return nullptr;
}

std::vector<std::string> range(int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(hexByte(i));
    return out;
}

// Every valid index text of a command.
std::vector<std::string> indicesOf(const std::string& code) {
    if (code == "02" || code == "03") return range(0x01, 0x30);
    // The output indices skip 0B: 01..0A gives ten entries and 0C..10 five more.
    if (code == "04") {
        auto out = range(0x01, 0x0A);
        for (auto& r : range(0x0C, 0x10)) out.push_back(r);
        return out;
    }
    if (code == "05") return range(0x01, 0x18);
    if (code == "06" || code == "07") return range(0x01, 0x0A);
    // 10 buses times 24 channels give 240 four-character indices, from "0101" to "0A18".
    if (code == "08" || code == "09") {
        std::vector<std::string> out;
        for (auto& bus : range(0x01, 0x0A))
            for (auto& ch : range(0x01, 0x18)) out.push_back(bus + ch);
        return out;
    }
    // One empty index rather than an empty list, so that loops over the indices still visit the
    // single register, whose key is the bare command.
    return {""};
}

bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

bool allUpperHex(const std::string& s) {
    for (char c : s)
        if (!isUpperHex(c)) return false;
    return true;
}

}  // namespace

std::string hexByte(int value) {
    // Room for two digits and the terminator; the mask below keeps larger values from needing a
    // third digit.
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02X", value & 0xFF);
    return buf;
}

bool isHexByte(const std::string& text, std::size_t pos) {
    return text.size() >= pos + 2 && isUpperHex(text[pos]) && isUpperHex(text[pos + 1]);
}

int parseHexByte(const std::string& text, std::size_t pos) {
    // This check also keeps std::stoi from throwing on text that is not hex.
    if (!isHexByte(text, pos)) return -1;
    return std::stoi(text.substr(pos, 2), nullptr, 16);
}

FrameHead splitHead(const std::string& line) {
    FrameHead head;
    if (line.empty() || line[0] != '[' || !isHexByte(line, 1)) return head;
    head.ok = true;
    head.consoleId = parseHexByte(line, 1);
    // isHexByte has proved at least three characters, so substr(3, 2) cannot throw; "[05" yields
    // an empty command. "[050B03" gives ID 5, command "0B" and rest "03".
    head.command = line.substr(3, 2);
    if (line.size() > 5) head.rest = line.substr(5);
    return head;
}

Console::Console(int id) : id_(id) {
    for (const auto& c : kCommands)
        for (const auto& index : indicesOf(c.code))
            registers_[std::string(c.code) + index] = c.factoryValue;
}

void Console::setVersion(const std::string& software, const std::string& bootloader) {
    software_ = software;
    bootloader_ = bootloader;
}

std::string Console::identifyReply() const {
    return "[" + hexByte(id_) + "01" + software_ + bootloader_ + "\r";
}

bool Console::setRegister(const std::string& command, const std::string& index,
                          const std::string& value) {
    auto it = registers_.find(command + index);
    // findCommand has to agree as well, because the joined key alone is ambiguous: command "0"
    // with index "B" would also find "0B".
    if (!findCommand(command) || it == registers_.end()) return false;
    it->second = value;
    return true;
}

bool Console::fillRegisters(const std::string& command, const std::string& value) {
    if (!findCommand(command)) return false;
    for (const auto& index : indicesOf(command)) registers_[command + index] = value;
    return true;
}

const std::string* Console::value(const std::string& command, const std::string& index) const {
    if (!findCommand(command)) return nullptr;
    auto it = registers_.find(command + index);
    return it == registers_.end() ? nullptr : &it->second;
}

std::string Console::registerLine(const std::string& command, const std::string& index) const {
    const std::string* v = value(command, index);
    return "[" + hexByte(id_) + command + index + (v ? *v : std::string()) + "\r";
}

Outcome Console::parse(const FrameHead& head) const {
    Outcome out;
    out.command = head.command;
    if (head.command == "01") {
        if (head.rest.empty()) {
            out.kind = FrameKind::Identify;
        } else if (head.rest.size() == 2 && parseHexByte(head.rest, 0) > 0) {
            // The test for > 0 turns down both "00" and non-hex text, for which parseHexByte gives
            // -1.
            out.kind = FrameKind::SetId;
            out.payload = head.rest;
        }
        return out;
    }
    const CommandInfo* info = findCommand(head.command);
    if (!info) return out;
    const std::size_t indexLength = 2 * static_cast<std::size_t>(info->indexFields);
    if (head.rest.size() < indexLength) return out;
    out.index = head.rest.substr(0, indexLength);
    // The index is checked before the payload, so a read of an unknown register stays Bad too.
    if (registers_.count(head.command + out.index) == 0) return out;
    const std::string payload = head.rest.substr(indexLength);
    // The presence of a payload tells a read from a write: "[050B" reads, "[050B03" writes.
    if (payload.empty()) {
        out.kind = FrameKind::Read;
    } else if (payload.size() == info->payloadLength && allUpperHex(payload)) {
        out.kind = FrameKind::Write;
        out.payload = payload;
    }
    return out;
}

void Console::apply(const Outcome& frame) {
    if (frame.kind == FrameKind::Write)
        registers_[frame.command + frame.index] = frame.payload;
    else if (frame.kind == FrameKind::SetId)
        id_ = parseHexByte(frame.payload, 0);
}

std::string Console::answer(const Outcome& frame, bool echoWrites) const {
    switch (frame.kind) {
    case FrameKind::Identify: return identifyReply();
    case FrameKind::Read: return registerLine(frame.command, frame.index);
    case FrameKind::Write: return echoWrites ? registerLine(frame.command, frame.index) : "";
    // id_ is already the new ID here: after "[05010C" the echo is "[0C010C".
    case FrameKind::SetId: return echoWrites ? "[" + hexByte(id_) + "01" + hexByte(id_) + "\r" : "";
    default: return "";
    }
}

}  // namespace consolesim::detail
