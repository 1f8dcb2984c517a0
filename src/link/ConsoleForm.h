#pragma once
// A child window that talks to the console: its link, its load and unload
// steps, and which of its controls take edits. A control takes edits once
// the registers it shows have come back valid from the console.

#include "forms/ChildForm.h"
#include "link/ConsoleLink.h"
#include "link/ReadChain.h"

#include <QByteArray>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace qk {

class ConsoleForm : public ChildForm {
    Q_OBJECT
public:
    // Placed, the hourglass shown (unless the window turned it off on its
    // link), the port opened, the read started, the window's own item
    // disabled.
    void load() override;
    // Default pointer, own item enabled, port closed.
    void unload() override;

    const ConsoleLink& link() const { return link_; }

protected:
    explicit ConsoleForm(QWidget* parent = nullptr);

    // ---- what a window may supply ----
    // Where the load puts the window: the top left corner.
    virtual void placeAtLoad() { moveToTopLeft(); }
    // Run by the load before the port is opened.
    virtual void prepareRead() {}
    // Run at the end of a load that opened the port.
    virtual void loaded() {}
    // Run at unload, and first thing on a refusal or a lost port.
    virtual void stopTimers() {}
    // The reply to the read request out: step `step` of the read (see
    // ReadChain). No other line reaches the window.
    virtual void onReply(const ReplyLine& /*line*/, int /*step*/) {}

    // The read the load starts: `count` requests, one at a time (see
    // ReadChain), or one request. A window that sets none sends nothing at
    // load.
    void readWith(int count, std::function<QByteArray(int)> request);
    void readWith(const QByteArray& request);
    ReadChain& readChain() { return *chain_; }
    const ReadChain& readChain() const { return *chain_; }

    // The window still takes events: the console has not refused it.
    bool handles() const { return !link_.refused(); }

    // ---- which registers unlock which controls ----
    // `controls` take edits while every register in `keys` is read; they are
    // disabled until then, and again after a refusal or a lost port. A key is
    // any number the window chooses for a register.
    void unlocks(const std::vector<int>& keys, const std::vector<QWidget*>& controls);
    void unlocks(int key, const std::vector<QWidget*>& controls) { unlocks(std::vector<int>{key}, controls); }
    // The register has come back valid (`read`), or not: the controls it
    // unlocks follow.
    void setRead(int key, bool read);
    bool isRead(int key) const;
    bool allRead(int firstKey, int lastKey) const;
    // A handler's check before it edits or writes what `control` shows: the
    // window has the control, still handles events, and every register the
    // control waits for is read.
    bool takesEdits(const QWidget* control) const;

    ConsoleLink link_{this, RefusalForm::Full};

private:
    struct Lock {
        std::vector<int> keys;
        std::vector<QWidget*> controls;
    };
    bool isOpen(const Lock& lock) const;
    void takeLine(const ReplyLine& line);
    void linkEnded();

    std::optional<ReadChain> chain_;
    std::map<int, bool> read_;
    std::vector<Lock> locks_;
};

}  // namespace qk
