#pragma once
// For tests over the real serial port: message boxes are recorded and closed
// at once, while every other service stays the real one.

#include "platform/ModalGuard.h"
#include "platform/Services.h"

#include <QStringList>
#include <functional>

namespace fakes {

class RecordedBoxes : public platform::MessageBoxes {
public:
    RecordedBoxes() : previous_(platform::installServices(platform::Services{nullptr, nullptr, this, nullptr})) {}
    ~RecordedBoxes() override { platform::installServices(previous_); }
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;

    void show(QWidget*, const QString& text, platform::BoxIcon, const QString&) override {
        platform::ModalGuard open;
        texts << text;
        if (whileOpen) whileOpen(text);
    }

    QStringList texts;
    // Runs while a box is open, as a real box's event loop would; what the
    // port raises meanwhile is held back until the box's handler is done.
    std::function<void(const QString&)> whileOpen;

private:
    platform::Services previous_;
};

}  // namespace fakes
