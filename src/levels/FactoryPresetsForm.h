#pragma once
// FactoryPresetsForm (Form14, "Return to Factory Presets"): returns chosen
// groups of the console's settings to their factory values. The user ticks
// any of ten element boxes and presses "Proceed"; the window writes every
// register of each ticked element, element after element in box order, with
// a pause after every frame, and reads nothing back.

#include "link/ConsoleForm.h"
#include "widgets/PressControl.h"

#include <QByteArray>
#include <QCheckBox>
#include <QList>
#include <QPushButton>
#include <array>

namespace qk {

constexpr int kFactoryElements = 10;
// The boxes whose lock ties them: ticking the eight-switch setup ticks and
// locks the main/alt routing select.
constexpr int kMainAltSelectElement = 7;
constexpr int kEightSwitchElement = 8;

// The frames of element 0..9 in sending order, for the console chosen last.
QList<QByteArray> FactoryElementFrames(int element);

class FactoryPresetsForm : public ConsoleForm {
    Q_OBJECT
public:
    explicit FactoryPresetsForm(QWidget* parent = nullptr);

    // Check1(i), i 0..9.
    QCheckBox* box(int i) const;
    QPushButton* proceedButton() const { return command1_; }

private:
    void layOut();

    // MouseUp of Check1: the box 8 / box 7 lock.
    void check1MouseUp(int i);
    // Click of Command1: the factory sequence.
    void command1Click();

    std::array<widgets::PressCheckBox*, kFactoryElements> check1_{};
    QPushButton* command1_ = nullptr;
};

}  // namespace qk
