#pragma once
// Stands in for the main window: answers each event with the main window's own
// answers (qk::MainWindowAnswers) and records what they do to it: its caption,
// the menu controls set, the COM port window loads and the console selection
// restarts, in order.

#include "app/MainForm.h"
#include "forms/MainWindowHooks.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace fakes {

class FakeMainWindow : public qk::MainWindowAnswers {
public:
    FakeMainWindow() : previous_(qk::mainWindowHooks()) { qk::setMainWindowHooks(this); }
    ~FakeMainWindow() override { qk::setMainWindowHooks(previous_); }

    void portFailedToOpen() override {
        ++comPortLoads;
        events << QStringLiteral("load Form11");
        if (onComPortLoad) onComPortLoad();
    }
    void setMainCaption(const QString& text) override {
        caption = text;
        events << QStringLiteral("caption ") + text;
    }
    void setMenuEnabled(const QString& name, bool enabled) override {
        menus[name] = enabled;
        events << (enabled ? QStringLiteral("enable ") : QStringLiteral("disable ")) + name;
    }

    // Enabled unless something disabled it.
    bool enabled(const QString& name) const { return menus.value(name, true); }

    QString caption;
    QHash<QString, bool> menus;
    QStringList events;
    int comPortLoads = 0;
    std::function<void()> onComPortLoad;

protected:
    void restartConsoleSelection() override { events << QStringLiteral("restart console selection"); }

private:
    qk::MainWindowHooks* previous_;
};

}  // namespace fakes
