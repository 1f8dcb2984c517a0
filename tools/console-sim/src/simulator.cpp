/*
 * Serves a chain of consoles on a pseudo-terminal from one background thread. run polls the master
 * side; feed gathers the bytes into lines, handleLine lets the addressed consoles parse and answer
 * them, and queue stores the shaped answers as timed chunks that flush writes once due. The public
 * methods work on the same State under its mutex, and those that add output also write to a pipe
 * to wake the thread out of poll. start creates the descriptors before the thread, and stop joins
 * the thread before closing them; the consoles and the log outlast both.
 */
#include "consolesim/simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "console.h"

namespace consolesim {

using Clock = std::chrono::steady_clock;
using detail::Console;

namespace {

// Longest text kept while waiting for a CR. Real frames are at most 14 characters.
constexpr std::size_t kMaxLine = 64;
const std::string kNak = "NAK\r";

// Bytes to be written no earlier than due. A partial write shortens bytes and leaves the rest at
// the front of the queue.
struct Chunk {
    Clock::time_point due;
    std::string bytes;
};

}  // namespace

// The mutex guards the consoles, faults, log, queue and line buffer, which the serving thread and
// the callers share. The descriptors follow another rule: they stay unchanged while the thread
// runs.
struct Simulator::State {
    mutable std::mutex mutex;
    std::vector<Console> consoles;
    Faults faults;
    // Counts frames since setFaults last ran, so that nakFrame is relative to that moment and
    // starts from 1.
    int framesSinceFaults = 0;
    std::vector<LoggedFrame> log;
    std::deque<Chunk> outgoing;
    std::string pending;     // received text without CR yet
    bool discarding = false;  // skipping the rest of an over-long run
    bool stopRequested = false;

    int master = -1;
    int slave = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::string slavePath;
    std::thread thread;

    // Gives the first console with this ID, or null. Where several share an ID, callers that go
    // through find reach just the first.
    Console* find(int id) {
        for (auto& c : consoles)
            if (c.id() == id) return &c;
        return nullptr;
    }
    const Console* find(int id) const { return const_cast<State*>(this)->find(id); }

    void wake() {
        if (wakeWrite >= 0) {
            const char c = 1;
            // The pipe is non-blocking, so a full one cannot stall a caller that holds the mutex;
            // the bytes already in it wake the thread anyway.
            [[maybe_unused]] auto n = ::write(wakeWrite, &c, 1);
        }
    }

    // Called with the mutex held.
    void queue(const std::string& text, Clock::duration delay = {},
               const std::vector<std::size_t>& cuts = {}, Clock::duration gap = {}) {
        Clock::time_point due = Clock::now() + delay;
        // A new text may not overtake one already queued: due times never decrease along the
        // queue, which lets flush look at the front alone.
        if (!outgoing.empty()) due = std::max(due, outgoing.back().due);
        std::vector<std::size_t> at;
        // Cuts at 0 or past the end would make empty pieces and are dropped, as are duplicates
        // further down.
        for (auto c : cuts)
            if (c > 0 && c < text.size()) at.push_back(c);
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end()), at.end());
        std::size_t from = 0;
        // Traced for "[050B00\r" with cuts 3 and 6 and a gap of 200 ms: "[05" is due at once,
        // "0B0" after 200 ms and "0\r" after 400 ms.
        for (auto c : at) {
            outgoing.push_back({due, text.substr(from, c - from)});
            from = c;
            due += gap;
        }
        outgoing.push_back({due, text.substr(from)});
    }

    std::string shape(std::string answer) const {
        if (!answer.empty() && answer[0] == '[') {
            // Characters 3 and 4 are the command field, after "[" and the two ID digits:
            // "[050B02\r" with "0A" becomes "[050A02\r". A reply that starts with NAK skips this
            // whole block.
            if (faults.wrongEcho.size() == 2 && answer.size() >= 5) answer.replace(3, 2, faults.wrongEcho);
            if (faults.lowerCase)
                for (std::size_t i = 1; i < answer.size(); ++i)
                    if (answer[i] >= 'A' && answer[i] <= 'F')
                        answer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(answer[i])));
        }
        // Noise and second line go on last, so neither is lower-cased or given the wrong echo.
        return faults.noise + answer + faults.secondLine;
    }

    void answer(const std::string& line) {
        // An empty reply returns before shape, so a silent write or a frame for another ID does
        // not bring out the noise either.
        if (line.empty() || faults.noAnswer) return;
        queue(shape(line), faults.delay, faults.splitAt, faults.pieceGap);
    }

    // One complete line (without its CR), or an over-long run. Mutex held.
    void handleLine(const std::string& line, Clock::time_point at, bool overlong) {
        LoggedFrame entry;
        entry.text = overlong ? line : line + "\r";
        entry.at = at;
        // Frames that are malformed or meant for another console count too, although nakFrame
        // takes effect just on an addressed one.
        const int frameNumber = ++framesSinceFaults;
        const bool nthRefused = faults.nakFrame > 0 && frameNumber == faults.nakFrame;

        const detail::FrameHead head = overlong ? detail::FrameHead{} : detail::splitHead(line);
        if (head.ok) entry.consoleId = head.consoleId;

        std::string reply;
        if (!head.ok) {
            entry.kind = FrameKind::Bad;
            reply = kNak;
        } else {
            entry.kind = FrameKind::NotAddressed;
            // Several consoles may share an ID after a SetId; each of them answers.
            for (auto& console : consoles) {
                if (console.id() != head.consoleId) continue;
                // parse leaves the console unchanged, so a refusal below can still skip apply and
                // keep the old register value.
                const detail::Outcome out = console.parse(head);
                entry.kind = out.kind;
                const bool registerRefused =
                    !faults.nakCommand.empty() && out.command == faults.nakCommand &&
                    (faults.nakIndex.empty() || out.index == faults.nakIndex);
                if (out.kind == FrameKind::Bad || registerRefused || nthRefused) {
                    reply += kNak;
                    continue;
                }
                // apply comes before answer, because an echoed write reports the stored value.
                console.apply(out);
                reply += console.answer(out, faults.echoWrites);
            }
        }
        // Tested on the reply before shape alters it. With noAnswer nothing goes out, so the frame
        // does not count as refused.
        entry.refused = !faults.noAnswer && reply.find("NAK") != std::string::npos;
        log.push_back(entry);
        answer(reply);
    }

    // Mutex held.
    void feed(const char* data, std::size_t n, Clock::time_point at) {
        for (std::size_t i = 0; i < n; ++i) {
            const char c = data[i];
            if (c == '\r') {
                // This CR merely ends a run that was already logged and refused; handling it as a
                // line would give a second NAK.
                if (discarding)
                    discarding = false;
                else
                    handleLine(pending, at, false);
                pending.clear();
                continue;
            }
            if (discarding) continue;
            pending.push_back(c);
            // 63 characters and a CR still pass as a normal line. The 64th character without a CR
            // hands the text over as over-long, which bounds the buffer.
            if (pending.size() >= kMaxLine) {
                handleLine(pending, at, true);
                pending.clear();
                discarding = true;
            }
        }
    }

    // Writes what is due; returns the poll timeout until the next chunk. Mutex held.
    int flush() {
        const auto now = Clock::now();
        while (!outgoing.empty() && outgoing.front().due <= now) {
            Chunk& chunk = outgoing.front();
            const ssize_t n = ::write(master, chunk.bytes.data(), chunk.bytes.size());
            if (n < 0) {
                // Interrupted before anything was written: the same chunk is tried again.
                if (errno == EINTR) continue;
                return 10;  // buffer full or no reader yet: try again shortly
            }
            chunk.bytes.erase(0, static_cast<std::size_t>(n));
            if (!chunk.bytes.empty()) return 10;
            outgoing.pop_front();
        }
        // -1 makes poll wait without limit, so whoever queues text from another thread has to call
        // wake.
        if (outgoing.empty()) return -1;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(outgoing.front().due - now);
        // The cast drops fractions of a millisecond, and the added 1 keeps poll from returning
        // just before the chunk is due: 2.7 ms becomes 2, then 3.
        return static_cast<int>(std::max<long long>(1, wait.count() + 1));
    }

    void closeAll() {
        // Setting each descriptor to -1 makes a second call do nothing and tells wake that the
        // pipe is gone.
        for (int* fd : {&master, &slave, &wakeRead, &wakeWrite})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }

    void run() {
        char buf[256];
        for (;;) {
            int timeout;
            {
                // The lock covers the flush but not the poll below; otherwise callers would block
                // for as long as the line is idle.
                std::lock_guard<std::mutex> lock(mutex);
                if (stopRequested) return;
                timeout = flush();
            }
            pollfd fds[2] = {{master, POLLIN, 0}, {wakeRead, POLLIN, 0}};
            const int r = ::poll(fds, 2, timeout);
            if (r < 0 && errno != EINTR) return;
            if (r <= 0) continue;
            // Empties the pipe, so that old wake bytes do not make the next poll return at once.
            // The loop ends because a non-blocking read fails on an empty pipe.
            if (fds[1].revents & POLLIN)
                while (::read(wakeRead, buf, sizeof buf) > 0) {
                }
            if (fds[0].revents & POLLIN) {
                const ssize_t n = ::read(master, buf, sizeof buf);
                const auto at = Clock::now();
                if (n > 0) {
                    std::lock_guard<std::mutex> lock(mutex);
                    feed(buf, static_cast<std::size_t>(n), at);
                    // Skips the pause below and goes straight back to flush, so an answer without
                    // delay leaves in the next round.
                    continue;
                }
            }
            // EIO or a hangup while no one holds the slave: wait and serve on.
            if (fds[0].revents & (POLLHUP | POLLERR | POLLIN))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

Simulator::Simulator(std::vector<int> consoleIds) : d(std::make_unique<State>()) {
    for (int id : consoleIds) d->consoles.emplace_back(id);
}

Simulator::~Simulator() { stop(); }

bool Simulator::start(std::string* error) {
    auto fail = [&](const char* what) {
        // The message is built before closeAll, because close may overwrite errno.
        if (error) *error = std::string(what) + ": " + std::strerror(errno);
        d->closeAll();
        return false;
    };
    // Already running: a second start keeps the current terminal and path.
    if (d->thread.joinable()) return true;
    char name[256] = {};
    if (::openpty(&d->master, &d->slave, name, nullptr, nullptr) != 0) return fail("openpty");
    // Raw mode stops the terminal layer from echoing input or translating CR, either of which
    // would corrupt the frames. The slave stays open afterwards, so a program closing its own end
    // does not hang up the master.
    termios tio{};
    if (::tcgetattr(d->slave, &tio) != 0) return fail("tcgetattr");
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    if (::tcsetattr(d->slave, TCSANOW, &tio) != 0) return fail("tcsetattr");
    ::fcntl(d->master, F_SETFL, ::fcntl(d->master, F_GETFL) | O_NONBLOCK);
    ::fcntl(d->master, F_SETFD, FD_CLOEXEC);
    ::fcntl(d->slave, F_SETFD, FD_CLOEXEC);
    int wake[2];
    if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) return fail("pipe");
    d->wakeRead = wake[0];
    d->wakeWrite = wake[1];
    d->slavePath = name;
    // Cleared before the thread starts; after an earlier stop, run would otherwise return at once.
    d->stopRequested = false;
    d->thread = std::thread([this] { d->run(); });
    return true;
}

void Simulator::stop() {
    {
        // This lock ends with the block, before the join: run needs the mutex to see
        // stopRequested, so joining while holding it would deadlock.
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopRequested = true;
        d->wake();
    }
    if (d->thread.joinable()) d->thread.join();
    std::lock_guard<std::mutex> lock(d->mutex);
    d->closeAll();
    d->outgoing.clear();
}

void Simulator::vanish() { stop(); }

std::string Simulator::slavePath() const {
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->slavePath;
}

std::vector<int> Simulator::consoleIds() const {
    std::lock_guard<std::mutex> lock(d->mutex);
    std::vector<int> ids;
    for (const auto& c : d->consoles) ids.push_back(c.id());
    return ids;
}

void Simulator::setVersion(int consoleId, const std::string& software, const std::string& bootloader) {
    std::lock_guard<std::mutex> lock(d->mutex);
    if (Console* c = d->find(consoleId)) c->setVersion(software, bootloader);
}

bool Simulator::setRegister(int consoleId, const std::string& command, const std::string& index,
                            const std::string& value) {
    std::lock_guard<std::mutex> lock(d->mutex);
    Console* c = d->find(consoleId);
    return c && c->setRegister(command, index, value);
}

bool Simulator::fillRegisters(int consoleId, const std::string& command, const std::string& value) {
    std::lock_guard<std::mutex> lock(d->mutex);
    Console* c = d->find(consoleId);
    return c && c->fillRegisters(command, value);
}

std::optional<std::string> Simulator::registerValue(int consoleId, const std::string& command,
                                                    const std::string& index) const {
    std::lock_guard<std::mutex> lock(d->mutex);
    const Console* c = d->find(consoleId);
    const std::string* v = c ? c->value(command, index) : nullptr;
    if (!v) return std::nullopt;
    // Copies the text while the lock is held, since v points into the map that the serving thread
    // may change afterwards.
    return *v;
}

void Simulator::setFaults(const Faults& faults) {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->faults = faults;
    // Restarting the count makes nakFrame = 2 mean the second frame from now on.
    d->framesSinceFaults = 0;
}

void Simulator::clearFaults() { setFaults(Faults{}); }

Faults Simulator::faults() const {
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->faults;
}

void Simulator::announce(int consoleId) {
    std::lock_guard<std::mutex> lock(d->mutex);
    if (const Console* c = d->find(consoleId)) {
        // Queued without the fault settings, so an announcement is neither delayed nor reshaped,
        // though it still waits behind earlier output.
        d->queue(c->identifyReply());
        d->wake();
    }
}

void Simulator::sendUnasked(const std::string& text) {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->queue(text);
    d->wake();
}

std::vector<LoggedFrame> Simulator::log() const {
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->log;
}

std::vector<std::string> Simulator::frames() const {
    std::lock_guard<std::mutex> lock(d->mutex);
    std::vector<std::string> out;
    for (const auto& f : d->log) out.push_back(f.text);
    return out;
}

void Simulator::clearLog() {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->log.clear();
}

std::string Simulator::pendingText() const {
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->pending;
}

const char* toString(FrameKind kind) {
    switch (kind) {
    case FrameKind::Read: return "read";
    case FrameKind::Write: return "write";
    case FrameKind::Identify: return "identify";
    case FrameKind::SetId: return "set-id";
    case FrameKind::NotAddressed: return "not-addressed";
    case FrameKind::Bad: return "bad";
    }
    // Reached just for a value outside the enumerators; without a default case, compilers can warn
    // when a new one is not handled.
    return "?";
}

}  // namespace consolesim
