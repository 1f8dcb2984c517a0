#pragma once
// Stands in for the main window: records its caption, the menu controls set
// and the COM port window loads, in order.

#include "link/MainWindowHooks.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace fakes {

class FakeMainWindow : public qk::MainWindowHooks {
public:
    FakeMainWindow() : previous_(qk::mainWindowHooks()) { qk::setMainWindowHooks(this); }
    ~FakeMainWindow() override { qk::setMainWindowHooks(previous_); }

    void setMainCaption(const QString& text) override {
        caption = text;
        events << QStringLiteral("caption ") + text;
    }
    void setMenuEnabled(const QString& name, bool enabled) override {
        menus[name] = enabled;
        events << (enabled ? QStringLiteral("enable ") : QStringLiteral("disable ")) + name;
    }
    void loadComPortSelectionForm() override {
        ++comPortLoads;
        events << QStringLiteral("load Form11");
        if (onComPortLoad) onComPortLoad();
    }
    // Enabled unless something disabled it.
    bool enabled(const QString& name) const { return menus.value(name, true); }

    QString caption;
    QHash<QString, bool> menus;
    QStringList events;
    int comPortLoads = 0;
    std::function<void()> onComPortLoad;

private:
    qk::MainWindowHooks* previous_;
};

}  // namespace fakes
