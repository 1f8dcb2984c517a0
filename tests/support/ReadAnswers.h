#pragma once
// The console's side of a window's read-back, for tests against the serial
// double: each read request is answered as it goes out, with a reply in the
// write layout that carries the payload given for its command.

#include "FakePlatform.h"

#include <QByteArray>
#include <map>
#include <string>
#include <vector>

namespace answers {

// Payloads by command code ("02", "0B", ...).
using Payloads = std::map<std::string, std::string>;

// The reply to a read request as the wire shows it ("[" ID, command,
// register, "<CR>"), carrying `payload`; empty for anything else.
inline QByteArray replyTo(const std::string& request, const std::string& payload) {
    if (request.size() < 9 || request.compare(request.size() - 4, 4, "<CR>") != 0) return {};
    return QByteArray::fromStdString(request.substr(0, request.size() - 4) + payload + "\r");
}

// Answers every request of the read-back, each as it goes out, with the
// payload that `payloadOf` gives for its command, until the window asks for
// nothing more or for a command that it gives none for (null).
template <class PayloadOf>
void answerEach(fakes::FakePlatform& fake, PayloadOf payloadOf) {
    std::size_t answered = 0;
    for (int guard = 0; guard < 500; ++guard) {
        const std::vector<std::string> frames = fake.wire.frames();
        if (frames.size() == answered) return;
        answered = frames.size();
        const std::string& request = frames.back();
        const std::string* payload = request.size() < 5 ? nullptr : payloadOf(request.substr(3, 2));
        if (!payload) return;
        const QByteArray reply = replyTo(request, *payload);
        if (reply.isEmpty()) return;
        fake.port()->deliver(reply);
    }
}

// Each command answered with its payload in `payloads`.
inline void answerReads(fakes::FakePlatform& fake, const Payloads& payloads) {
    answerEach(fake, [&](const std::string& command) -> const std::string* {
        const auto payload = payloads.find(command);
        return payload == payloads.end() ? nullptr : &payload->second;
    });
}

// Every command answered with `payload`.
inline void answerReadsWith(fakes::FakePlatform& fake, const std::string& payload) {
    answerEach(fake, [&](const std::string&) { return &payload; });
}

}  // namespace answers
