#pragma once
// One console window's end of the line: its serial control, its reply buffer,
// the opening and closing of its port, sending, the receive steps and the
// reaction to a refusal. The window supplies only what it does with a line.

#include "link/Reply.h"
#include "platform/SerialControl.h"
#include "platform/Services.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>

namespace qk {

class ChildForm;

// How a window reacts to "NAK", and to the loss of its port. A lost port is
// a lost link in every window: the two reduced forms end with the menus and
// the caption too.
enum class RefusalForm {
    Full,              // pointer, box, close, empty, hide, menus, caption
    ConsoleSelection,  // box, empty, close, hide
    ChangeConsoleId,   // pointer, box, empty, close, hide
};

class ConsoleLink : public QObject {
    Q_OBJECT
public:
    ConsoleLink(ChildForm* window, RefusalForm refusal);
    ~ConsoleLink() override;

    // The routing windows leave one blank in the buffer after a line.
    void setBlankAfterLine(bool blank) { blankAfterLine_ = blank; }
    // A window that shows the hourglass while it reads restores the default
    // pointer when its port cannot be opened.
    void setShowsHourglass(bool shows) { showsHourglass_ = shows; }
    bool showsHourglass() const { return showsHourglass_; }

    // Called with each complete line that holds a "[", after the buffer has
    // been emptied.
    void setLineHandler(std::function<void(const ReplyLine&)> handler) { onLine_ = std::move(handler); }
    // Called first thing on a refusal or a lost port: the window stops its
    // timers there.
    void setRefusalHandler(std::function<void()> handler) { onRefusal_ = std::move(handler); }
    // Called at the end of every receive event that was not a refusal.
    void setReceiveEndHandler(std::function<void()> handler) { onReceiveEnd_ = std::move(handler); }

    // Opens the port on ComPort unless it is open. False when it could not be
    // opened: the failure path has run and the calling handler must end.
    bool OpenConsolePort();
    // The unload step's closing.
    void closeAtUnload();

    // Hands one whole frame to the port. Nothing goes out once the link is
    // ending (see ending()): a refusal that waits is handled once the handler
    // is done, and nothing the handler still has to send, a read request
    // included, goes out before it. An empty frame is not sent either. True
    // when the frame was handed over.
    bool send(const QByteArray& frame);
    // The pause before or after a frame; skipped once the link is ending, as
    // no frame can follow it.
    void pause();

    void HandleNakReply();

    // True after a refusal or a lost port, until the port is opened again:
    // the window handles nothing more.
    bool refused() const { return refused_; }
    // True when the next receive event will be a refusal: the buffer, with
    // what the port holds for it, contains "NAK". Takes nothing from the port.
    bool refusalWaiting() const;
    // True once the link is gone (refused, or its port closed or lost) or a
    // refusal waits for its turn: what a handler still has to show or send
    // for the user is dropped, and the refusal or the loss, handled after it,
    // is all the user meets.
    bool ending() const { return gone() || refusalWaiting(); }
    bool portOpen() const { return port_ && port_->portOpen(); }
    platform::SerialControl& port() { return *port_; }
    const ReplyBuffer& buffer() const { return buffer_; }

    // The receive steps; runs on every event of the port.
    void receive();

private:
    // True once no frame can go out: the window was refused, or its port is
    // closed. Within a handler a closed port is a lost one: a refusal or a
    // loss is handled only after the handler.
    bool gone() const { return refused_ || !portOpen(); }
    void onPortLost();
    // What a refusal and a lost port both do, with the box of each.
    enum class Cause { Refusal, LostPort };
    void endLink(Cause cause);

    ChildForm* window_;
    RefusalForm refusal_;
    std::unique_ptr<platform::SerialControl> port_;
    ReplyBuffer buffer_;
    bool blankAfterLine_ = false;
    bool showsHourglass_ = false;
    bool refused_ = false;
    std::function<void(const ReplyLine&)> onLine_;
    std::function<void()> onRefusal_;
    std::function<void()> onReceiveEnd_;
};

extern const char* const kPortNotAvailable;       // "PC Comm Port Not Available"
extern const char* const kIncorrectCommunication; // "Incorrect Communication With Console"

}  // namespace qk
