#pragma once
// The pieces of the platform that tests replace: serial controls, the pause
// between frames, message boxes and the program-wide busy pointer.

#include "platform/SerialControl.h"

#include <QString>

#include <chrono>

class QWidget;

namespace platform {

class Pauser {
public:
    virtual ~Pauser() = default;
    // Blocks the user-interface thread.
    virtual void pause(int ms) = 0;
    // Blocks it until `ms` after `since`, a moment already past: for what is
    // left of the pause, if anything. A pauser that keeps no time takes it as
    // a pause of `ms`.
    virtual void pauseSince(std::chrono::steady_clock::time_point /*since*/, int ms) { pause(ms); }
};

enum class BoxIcon { None, Information, Warning, Critical, Question };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A modal box with an OK button only; returns when the user has closed it.
    // An empty title shows the application's title.
    virtual void show(QWidget* parent, const QString& text, BoxIcon icon, const QString& title) = 0;
};

class BusyPointer {
public:
    virtual ~BusyPointer() = default;
    // Hourglass or default; no nesting, so one restore ends the hourglass.
    virtual void setHourglass(bool hourglass) = 0;
    virtual bool hourglass() const = 0;
};

struct Services {
    SerialFactory* serial = nullptr;
    Pauser* pauser = nullptr;
    MessageBoxes* boxes = nullptr;
    BusyPointer* pointer = nullptr;
};

// The services in force; the Qt ones unless a test installed others.
Services& services();
// Installs `s` (null members keep the Qt ones) and returns what was in force.
Services installServices(const Services& s);

const QString& applicationTitle();

// Convenience wrappers over services().
constexpr int kSendPauseMs = 35;
void SendPause();
void showMessage(QWidget* parent, const QString& text, BoxIcon icon = BoxIcon::None,
                 const QString& title = QString());
void showHourglass();
void restoreDefaultPointer();

}  // namespace platform
