/*
 * Shows the two termination flags of a console as check boxes, fills them from a single read and
 * writes both back when a box is released. The constructor ties both boxes to one setting and
 * names the read request. onReply turns the two-digit field into box states and ends the read,
 * while boxReleased goes the other way, from box states to a frame.
 */
#include "link/SerialPortTerminationForm.h"

#include "link/ConsoleFrame.h"
#include "widgets/Layout.h"
#include "platform/Services.h"

#include <QLabel>

namespace qk {

namespace {

// The one register the window reads.
constexpr int kSetting = 0;

}  // namespace

SerialPortTerminationForm::SerialPortTerminationForm(QWidget* parent) : ConsoleForm(parent) {
    setUpForm(QStringLiteral("Form10"), QStringLiteral("Serial Port Termination"), 4680, 3195);

    setFont(widgets::arialFont(9.75, true));

    auto* label = new QLabel(QStringLiteral("Terminate only the last console in a chain."), this);
    label->setObjectName(QStringLiteral("Label1"));
    widgets::placeTwips(label, 360, 120, 4095, 375);

    // Both boxes share these callbacks, and asking about check1_ is enough because one setting
    // unlocks the pair. The lambdas capture this, so check1_ is looked up when a press arrives,
    // not here, where it is still unassigned.
    const auto press = [this] { return takesEdits(check1_); };
    const auto release = [this] { boxReleased(); };
    check1_ = new widgets::PressCheckBox(press, release, this);
    check1_->setText(QStringLiteral("Main Serial Port"));
    check1_->setObjectName(QStringLiteral("Check1"));
    widgets::placeTwips(check1_, 360, 1080, 3855, 375);
    check2_ = new widgets::PressCheckBox(press, release, this);
    check2_->setText(QStringLiteral("Auxiliary Serial Port"));
    check2_->setObjectName(QStringLiteral("Check2"));
    widgets::placeTwips(check2_, 360, 1800, 3975, 495);
    unlocks(kSetting, {check1_, check2_});

    readWith(ReadRequest(Command::Termination));
    // Every receive event without a refusal ends the hourglass.
    link_.setReceiveEndHandler([] { platform::restoreDefaultPointer(); });
}

void SerialPortTerminationForm::boxReleased() {
    if (!takesEdits(check1_)) return;
    const bool main = check1_->isChecked();
    const bool aux = check2_->isChecked();
    // Main counts 1 and auxiliary 2, so auxiliary alone gives "02" and both give "03". One frame
    // carries both flags, so releasing one box also rewrites the other's flag as shown.
    const QString flags = !main && !aux  ? QStringLiteral("00")
                          : main && !aux ? QStringLiteral("01")
                          : !main && aux ? QStringLiteral("02")
                                         : QStringLiteral("03");
    link_.pause();
    link_.send(ConsoleFrame(Command::Termination, {}, flags));
}

// Only valid flags end the read; after them nothing is out, and the console's
// echo of a write fills nothing.
void SerialPortTerminationForm::onReply(const ReplyLine& line, int step) {
    static const QString kFlags[] = {QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"),
                                     QStringLiteral("03")};
    // The flags follow the two-character command code at p+3. A line that ends too early gives a
    // shorter or empty text, which matches none of the four.
    const QString field = line.field(5, 2);
    for (int flags = 0; flags < 4; ++flags) {
        if (field != kFlags[flags]) continue;
        // Undoes the coding of boxReleased: flags 2 clears the main box and checks the auxiliary
        // one.
        check1_->setChecked(flags & 1);
        check2_->setChecked(flags & 2);
        setRead(kSetting, true);
        // Reached only with valid flags. After any other field the step stays out, so a later
        // reply can still answer it.
        readChain().advanceFrom(step);
        return;
    }
}

}  // namespace qk
