#include "link/SerialPortTerminationForm.h"

#include "link/AboutForm.h"
#include "link/ConsoleFrame.h"
#include "platform/Layout.h"
#include "platform/Services.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace qk {

namespace {

bool isToggleKey(const QKeyEvent* e) { return e->key() == Qt::Key_Space || e->key() == Qt::Key_Select; }

}  // namespace

TerminationBox::TerminationBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    setTristate(false);
}

void TerminationBox::mousePressEvent(QMouseEvent* e) {
    if (!editable_) {
        e->accept();
        return;
    }
    QCheckBox::mousePressEvent(e);
}

void TerminationBox::mouseReleaseEvent(QMouseEvent* e) {
    if (!editable_) {
        e->accept();
        return;
    }
    QCheckBox::mouseReleaseEvent(e);
    e->accept();
    emit mouseUp();
}

void TerminationBox::keyPressEvent(QKeyEvent* e) {
    if (isToggleKey(e)) {
        e->accept();
        return;
    }
    QCheckBox::keyPressEvent(e);
}

void TerminationBox::keyReleaseEvent(QKeyEvent* e) {
    if (isToggleKey(e)) {
        e->accept();
        return;
    }
    QCheckBox::keyReleaseEvent(e);
}

SerialPortTerminationForm::SerialPortTerminationForm(QWidget* parent) : ChildForm(parent) {
    setUpForm(QStringLiteral("Form10"), QStringLiteral("Serial Port Termination"), 4680, 3195);

    setFont(platform::arialFont(9.75, true));

    auto* label = new QLabel(QStringLiteral("Terminate only the last console in a chain."), this);
    label->setObjectName(QStringLiteral("Label1"));
    platform::placeTwips(label, 360, 120, 4095, 375);

    check1_ = new TerminationBox(QStringLiteral("Main Serial Port"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    platform::placeTwips(check1_, 360, 1080, 3855, 375);
    check2_ = new TerminationBox(QStringLiteral("Auxiliary Serial Port"), this);
    check2_->setObjectName(QStringLiteral("Check2"));
    platform::placeTwips(check2_, 360, 1800, 3975, 495);
    setTabOrder(check1_, check2_);
    connect(check1_, &TerminationBox::mouseUp, this, &SerialPortTerminationForm::boxReleased);
    connect(check2_, &TerminationBox::mouseUp, this, &SerialPortTerminationForm::boxReleased);

    link_.setShowsHourglass(true);
    link_.setLineHandler([this](const ReplyLine& line) { lineReceived(line); });
    link_.setRefusalHandler([this] {
        check1_->setEditable(false);
        check2_->setEditable(false);
    });
    // Every receive event without a refusal ends the hourglass.
    link_.setReceiveEndHandler([] { platform::restoreDefaultPointer(); });
}

void SerialPortTerminationForm::load() {
    moveToTopLeft();
    platform::showHourglass();
    if (!link_.OpenConsolePort()) return;
    link_.send(ReadRequest(Command::Termination));
    setOwnMenuItemEnabled(false);
}

void SerialPortTerminationForm::unload() {
    platform::restoreDefaultPointer();
    link_.closeAtUnload();
    setOwnMenuItemEnabled(true);
}

void SerialPortTerminationForm::boxReleased() {
    if (link_.refused() || !link_.portOpen()) return;
    const bool main = check1_->isChecked();
    const bool aux = check2_->isChecked();
    const QString flags = !main && !aux  ? QStringLiteral("00")
                          : main && !aux ? QStringLiteral("01")
                          : !main && aux ? QStringLiteral("02")
                                         : QStringLiteral("03");
    link_.pause();
    link_.send(ConsoleFrame(Command::Termination, {}, flags));
}

void SerialPortTerminationForm::lineReceived(const ReplyLine& line) {
    if (line.echo() != Command::Termination) return;
    static const QString kFlags[] = {QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"),
                                     QStringLiteral("03")};
    const QString field = line.field(5, 2);
    for (int flags = 0; flags < 4; ++flags) {
        if (field != kFlags[flags]) continue;
        check1_->setChecked(flags & 1);
        check2_->setChecked(flags & 2);
        check1_->setEditable(true);
        check2_->setEditable(true);
        return;
    }
}

}  // namespace qk
