#pragma once
// For tests over the real serial port: message boxes are recorded and closed
// at once, while every other service stays the real one.

#include "platform/Services.h"

#include <QStringList>

namespace fakes {

class RecordedBoxes : public platform::MessageBoxes {
public:
    RecordedBoxes() : previous_(platform::installServices(platform::Services{nullptr, nullptr, this, nullptr})) {}
    ~RecordedBoxes() override { platform::installServices(previous_); }
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;

    void show(QWidget*, const QString& text, platform::BoxIcon, const QString&) override { texts << text; }

    QStringList texts;

private:
    platform::Services previous_;
};

}  // namespace fakes
