#pragma once
// The routing window of one utility bus and routing set: 24 channel columns of
// 16 routing-point boxes and an ALL button per point. It reads the 24 words
// back when it opens and writes a column when the mouse is released on it.

#include "link/ChildForm.h"
#include "link/ConsoleLink.h"
#include "link/ReadChain.h"
#include "routing/RoutingFormInstance.h"
#include "routing/RoutingWord.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <array>
#include <functional>

namespace qk {

// A control the window drives from its mouse press and release only: the
// press handler says whether the control takes the click at all (only a left
// press lets it react as a button would); the release handler runs after the
// control has taken the click. It takes no focus and no keyboard toggle.
template <class Base>
class MouseOnlyControl : public Base {
public:
    MouseOnlyControl(std::function<bool()> onPress, std::function<void()> onRelease, QWidget* parent)
        : Base(parent), onPress_(std::move(onPress)), onRelease_(std::move(onRelease)) {
        this->setFocusPolicy(Qt::NoFocus);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        pressTaken_ = onPress_ && onPress_();
        if (pressTaken_ && event->button() == Qt::LeftButton)
            Base::mousePressEvent(event);
        else
            event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool taken = pressTaken_;
        pressTaken_ = false;
        // A box toggles here, so the column is read after it has taken the click.
        if (event->button() == Qt::LeftButton && this->isDown())
            Base::mouseReleaseEvent(event);
        else
            event->accept();
        if (taken && onRelease_) onRelease_();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
    void keyReleaseEvent(QKeyEvent* event) override { event->ignore(); }

private:
    std::function<bool()> onPress_;
    std::function<void()> onRelease_;
    bool pressTaken_ = false;
};

// A routing-point box.
class RoutingCheckBox : public MouseOnlyControl<QCheckBox> {
public:
    RoutingCheckBox(std::function<bool()> onPress, std::function<void()> onRelease, QWidget* parent)
        : MouseOnlyControl(std::move(onPress), std::move(onRelease), parent) {
        setText(QStringLiteral("Check1"));
    }
};

// An ALL button.
class RoutingAllButton : public MouseOnlyControl<QPushButton> {
public:
    RoutingAllButton(std::function<bool()> onPress, std::function<void()> onRelease, QWidget* parent)
        : MouseOnlyControl(std::move(onPress), std::move(onRelease), parent) {
        setAutoDefault(false);
    }
};

class UtilityBusRoutingForm : public ChildForm {
    Q_OBJECT
public:
    explicit UtilityBusRoutingForm(const RoutingFormInstance& instance, QWidget* parent = nullptr);

    void load() override;
    void unload() override;

    const RoutingFormInstance& instance() const { return instance_; }

    // Box k of channel n (1..24) and the ALL button of row k; null out of range.
    QCheckBox* box(int channel, RoutingPoint k) const;
    QPushButton* allButton(RoutingPoint k) const;
    // The word the boxes of channel n show.
    RoutingWord columnWord(int channel) const;
    // True once channel n's word has come back valid from the console.
    bool columnRead(int channel) const;
    bool allColumnsRead() const;
    const ConsoleLink& link() const { return link_; }

private:
    void layOut();

    // Column handlers of chkCH1M1..chkCH24M1.
    bool chkMouseDown(int channel, RoutingPoint k);
    void chkMouseUp(int channel);
    void SendAllChannelRows();
    // Handlers of cmdCHALLM1.
    bool cmdAllMouseDown(RoutingPoint k);
    void cmdAllMouseUp();

    void onReply(const ReplyLine& line);
    void setColumn(int channel, RoutingWord word);
    bool handles() const { return !link_.refused(); }

    const RoutingFormInstance& instance_;
    ConsoleLink link_{this, RefusalForm::Full};
    ReadChain chain_;
    // chkCH1M1..chkCH24M1 by channel - 1, each indexed by routing point.
    std::array<std::array<RoutingCheckBox*, kRoutingPoints>, kRoutingChannels> chkCHM1_{};
    std::array<RoutingAllButton*, kRoutingPoints> cmdCHALLM1_{};
    std::array<bool, kRoutingChannels> read_{};
};

}  // namespace qk
