#pragma once
// Stands in for the main window: answers each event as the main window does,
// with its menu sets, and records its caption, the menu controls set and the
// COM port window loads, in order.

#include "app/MainForm.h"
#include "forms/MainWindowHooks.h"
#include "link/ComPortSelectionForm.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace fakes {

class FakeMainWindow : public qk::MainWindowHooks {
public:
    using MenuSet = qk::MainForm::MenuSet;

    FakeMainWindow() : previous_(qk::mainWindowHooks()) { qk::setMainWindowHooks(this); }
    ~FakeMainWindow() override { qk::setMainWindowHooks(previous_); }

    void portFailedToOpen() override {
        ++comPortLoads;
        events << QStringLiteral("load Form11");
        if (onComPortLoad) onComPortLoad();
    }
    void consoleIdentified(const QString& text) override {
        setMainCaption(text);
        setMenusEnabled(MenuSet::ConsoleIdentified, true);
    }
    void linkLost() override {
        setMenusEnabled(MenuSet::LinkLoss, false);
        setMainCaption(QString::fromLatin1(qk::MainForm::kLinkLostCaption));
    }
    void comPortChanged() override {
        events << QStringLiteral("restart console selection");
        linkLost();
        setMenuEnabled(QString::fromLatin1(qk::kComPortMenuItem), true);
    }
    void consoleIdChangeSent() override { setMainCaption(QString::fromLatin1(qk::MainForm::kLinkLostCaption)); }
    void consoleIdChangeAnswered(const QString& text) override { setMainCaption(text); }
    void consoleIdChangeEnded(bool consoleIdentified) override {
        if (consoleIdentified) setMenusEnabled(MenuSet::ConsoleIdChangeEnded, true);
    }

    // Enabled unless something disabled it.
    bool enabled(const QString& name) const { return menus.value(name, true); }

    QString caption;
    QHash<QString, bool> menus;
    QStringList events;
    int comPortLoads = 0;
    std::function<void()> onComPortLoad;

private:
    void setMainCaption(const QString& text) {
        caption = text;
        events << QStringLiteral("caption ") + text;
    }
    void setMenuEnabled(const QString& name, bool enabled) {
        menus[name] = enabled;
        events << (enabled ? QStringLiteral("enable ") : QStringLiteral("disable ")) + name;
    }
    void setMenusEnabled(MenuSet set, bool enabled) {
        for (const QString& name : qk::MainForm::menuSet(set)) setMenuEnabled(name, enabled);
    }

    qk::MainWindowHooks* previous_;
};

}  // namespace fakes
