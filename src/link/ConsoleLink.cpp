#include "link/ConsoleLink.h"

#include "forms/ChildForm.h"
#include "forms/MainWindowHooks.h"
#include "link/ModuleVariables.h"
#include "platform/BusySection.h"
#include "platform/Services.h"

namespace qk {

const char* const kPortNotAvailable = "PC Comm Port Not Available";
const char* const kIncorrectCommunication = "Incorrect Communication With Console";

ConsoleLink::ConsoleLink(ChildForm* window, RefusalForm refusal)
    : window_(window), refusal_(refusal), port_(platform::services().serial->create()) {
    connect(port_.get(), &platform::SerialControl::comm, this, &ConsoleLink::receive);
    connect(port_.get(), &platform::SerialControl::portLost, this, &ConsoleLink::onPortLost);
}

ConsoleLink::~ConsoleLink() {
    // Destroying the control releases the port.
    if (port_) port_->disconnect(this);
}

bool ConsoleLink::OpenConsolePort() {
    if (port_->portOpen()) return true;
    port_->setCommPort(Module1::ComPort);
    port_->setPortOpen(true);
    if (port_->portOpen()) {
        port_->setRThreshold(1);
        if (port_->setSettings(QStringLiteral("9600,N,8,1"))) {
            refused_ = false;
            return true;
        }
        // A port we cannot set to the console's line speed is no port for us.
        port_->setPortOpen(false);
    }
    platform::showMessage(window_, QString::fromLatin1(kPortNotAvailable));
    if (window_) window_->hideForm();
    mainWindow().portFailedToOpen();
    if (showsHourglass_) platform::restoreDefaultPointer();
    return false;
}

void ConsoleLink::closeAtUnload() {
    if (port_->portOpen()) port_->setPortOpen(false);
}

bool ConsoleLink::send(const QByteArray& frame) {
    if (frame.isEmpty() || ending()) return false;
    // The write may wait for the line; the user's input meanwhile is treated
    // as during a pause. What the handler changed is painted once the frame
    // is out: a read-back's next request goes before the paint of the reply
    // it follows.
    platform::BusySection sending(platform::BusySection::WriteAtOnce);
    port_->output(frame);
    return true;
}

void ConsoleLink::pause() {
    if (ending()) return;
    platform::SendPause();
}

void ConsoleLink::receive() {
    if (refused_) return;
    // A pause the window takes for this reply, before it sends anything,
    // counts from here: what it does with the reply runs within the pause,
    // and its next frame still leaves a pause after the reply.
    const platform::PauseCountsFromHere replyTaken;
    buffer_.append(QString::fromLatin1(port_->input()));
    if (buffer_.holdsNak()) {
        HandleNakReply();
        return;
    }
    if (buffer_.holdsCarriageReturn()) {
        const ReplyLine line(buffer_.text());
        buffer_.resetAfterLine(blankAfterLine_);
        // The line is the text up to the first carriage return, and the rest
        // goes with the buffer. Fields count from the line's "["; a line
        // without one has nothing to count from and is dropped.
        if (onLine_ && line.p() >= 0) onLine_(line);
    } else {
        buffer_.trim();
    }
    if (onReceiveEnd_ && !refused_) onReceiveEnd_();
}

bool ConsoleLink::refusalWaiting() const {
    if (refused_) return true;
    ReplyBuffer ahead = buffer_;
    ahead.append(QString::fromLatin1(port_->peek()));
    return ahead.holdsNak();
}

void ConsoleLink::HandleNakReply() { endLink(Cause::Refusal); }

void ConsoleLink::endLink(Cause cause) {
    refused_ = true;
    if (onRefusal_) onRefusal_();
    const bool lost = cause == Cause::LostPort;
    const QString message = QString::fromLatin1(lost ? kPortNotAvailable : kIncorrectCommunication);
    const platform::BoxIcon icon = lost ? platform::BoxIcon::None : platform::BoxIcon::Information;
    switch (refusal_) {
        case RefusalForm::Full:
            platform::restoreDefaultPointer();
            platform::showMessage(window_, message, icon);
            port_->setPortOpen(false);
            buffer_.clear();
            if (window_) window_->hideForm();
            mainWindow().linkLost();
            break;
        case RefusalForm::ChangeConsoleId:
            platform::restoreDefaultPointer();
            [[fallthrough]];
        case RefusalForm::ConsoleSelection:
            platform::showMessage(window_, message, icon);
            buffer_.clear();
            port_->setPortOpen(false);
            if (window_) window_->hideForm();
            // A refusal leaves the main window as it stands; a port that is
            // gone leaves no console for any window to reach.
            if (lost) mainWindow().linkLost();
            break;
    }
}

// A port that is gone is a link that is gone: the window ends as a refused
// one does, with the port's box instead.
void ConsoleLink::onPortLost() {
    if (refused_) return;
    endLink(Cause::LostPort);
}

}  // namespace qk
