#include "link/ConsoleForm.h"

#include "platform/Services.h"

#include <QWidget>
#include <algorithm>

namespace qk {

ConsoleForm::ConsoleForm(QWidget* parent) : ChildForm(parent) {
    link_.setShowsHourglass(true);
    link_.setLineHandler([this](const ReplyLine& line) { takeLine(line); });
    link_.setRefusalHandler([this] { linkEnded(); });
}

void ConsoleForm::readWith(int count, std::function<QByteArray(int)> request) {
    chain_.emplace(link_, count, std::move(request));
}

void ConsoleForm::readWith(const QByteArray& request) {
    readWith(1, [request](int) { return request; });
}

void ConsoleForm::load() {
    placeAtLoad();
    if (link_.showsHourglass()) platform::showHourglass();
    prepareRead();
    if (!link_.OpenConsolePort()) return;
    if (chain_) chain_->start();
    setOwnMenuItemEnabled(false);
    loaded();
}

// A line that answers no request out (a late reply to a request of this
// window's earlier opening, an echo of a write, a line for another register)
// fills nothing and asks for nothing: the window waits on for its own reply.
void ConsoleForm::takeLine(const ReplyLine& line) {
    const int step = chain_ ? chain_->stepAnswered(line) : -1;
    if (step >= 0) onReply(line, step);
}

void ConsoleForm::unload() {
    stopTimers();
    platform::restoreDefaultPointer();
    setOwnMenuItemEnabled(true);
    link_.closeAtUnload();
}

void ConsoleForm::unlocks(const std::vector<int>& keys, const std::vector<QWidget*>& controls) {
    locks_.push_back({keys, controls});
    const bool open = isOpen(locks_.back());
    for (QWidget* control : controls) control->setEnabled(open);
}

void ConsoleForm::setRead(int key, bool read) {
    read_[key] = read;
    for (const Lock& lock : locks_) {
        if (std::find(lock.keys.begin(), lock.keys.end(), key) == lock.keys.end()) continue;
        const bool open = isOpen(lock);
        for (QWidget* control : lock.controls) control->setEnabled(open);
    }
}

bool ConsoleForm::isRead(int key) const {
    const auto it = read_.find(key);
    return it != read_.end() && it->second;
}

bool ConsoleForm::allRead(int firstKey, int lastKey) const {
    for (int key = firstKey; key <= lastKey; ++key)
        if (!isRead(key)) return false;
    return true;
}

bool ConsoleForm::takesEdits(const QWidget* control) const {
    if (!control || !handles()) return false;
    for (const Lock& lock : locks_)
        if (std::find(lock.controls.begin(), lock.controls.end(), control) != lock.controls.end() && !isOpen(lock))
            return false;
    return true;
}

bool ConsoleForm::isOpen(const Lock& lock) const {
    return std::all_of(lock.keys.begin(), lock.keys.end(), [this](int key) { return isRead(key); });
}

// The window handles nothing more; what it showed stays on screen, locked.
void ConsoleForm::linkEnded() {
    stopTimers();
    for (auto& [key, read] : read_) read = false;
    for (const Lock& lock : locks_)
        for (QWidget* control : lock.controls) control->setEnabled(false);
}

}  // namespace qk
