#pragma once
// MainForm (MDIForm1): the program's only top-level window. A multiple-document
// area holding every other window, the menu tree, the title bar, and the
// window switching (ShowOnlyForm, OwnMenuItem).
//
// Windows are plugged in through the catalogue (forms/FormCatalog.h) under the
// control name of the menu item whose command opens them. A command whose
// window is not registered opens nothing and changes nothing.

#include "forms/MainWindowHooks.h"

#include <QHash>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class QAction;
class QEvent;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QScreen;
class QShortcut;

namespace qk {

class ChildForm;

// What the main window does when a window tells it what happened, written
// once in terms of its caption, its menu controls and the console selection
// window. MainForm supplies those; a test double records them.
class MainWindowAnswers : public MainWindowHooks {
public:
    // The caption while no console answers under the chosen ID.
    static constexpr const char* kLinkLostCaption = "Quorvanta-K";

    // The sets of menu controls that the link's events switch, each in the
    // order it is switched.
    enum class MenuSet {
        ConsoleMenus,          // the five top-level menus needing a console: disabled at design
                               // and by "Select Console"
        LinkLoss,              // what a lost link disables
        ConsoleIdentified,     // what an identified console enables
        ConsoleIdChangeEnded,  // what the console ID window enables when it closes identified
    };
    static const QStringList& menuSet(MenuSet set);

    virtual void setMainCaption(const QString& caption) = 0;
    virtual void setMenuEnabled(const QString& controlName, bool enabled) = 0;
    void setMenusEnabled(MenuSet set, bool enabled);

    // The caption; ConsoleIdentified enabled.
    void consoleIdentified(const QString& caption) override;
    // LinkLoss disabled; the caption "Quorvanta-K".
    void linkLost() override;
    // The console selection window shown again in the top left corner, then
    // as linkLost, then "Select Com Port" enabled.
    void comPortChanged() override;
    // The caption "Quorvanta-K".
    void consoleIdChangeSent() override;
    // The caption.
    void consoleIdChangeAnswered(const QString& caption) override;
    // ConsoleIdChangeEnded enabled when the console is identified.
    void consoleIdChangeEnded(bool consoleIdentified) override;

protected:
    // The console selection window brought back for a new COM port.
    virtual void restartConsoleSelection() = 0;
};

// How the main window opens on a screen whose free area (the screen less its
// panels) is `available`, the window manager's frame adding `frame` around
// it: at its `design` size where the free area holds that with the frame,
// placed by the desktop as before. Otherwise maximized over the free area;
// restored, it takes the largest size up to the design size that fits there,
// its frame in the free area's top left corner. A null `frame` is one the
// platform tells only once the window manager has put it around the shown
// window (X11): a title bar and borders as large as the common desktops draw
// them are assumed.
struct MainWindowStart {
    bool maximized = false;
    QRect restored;  // the window inside its frame; used only when maximized
};
MainWindowStart mainWindowStart(QSize design, QMargins frame, QRect available);

class MainForm : public QMainWindow, public MainWindowAnswers {
    Q_OBJECT
public:
    // The catalogue name of ConsoleSelectionForm (Form1). Start-up, "Select
    // Console" and a new COM port show it with ChildForm::showToStartOver.
    static constexpr const char* kConsoleSelectionItem = "mnuSelectConsole";
    static constexpr const char* kDesignCaption = "Quorvanta-K Control Software";

    // The message box a command shows before its window.
    enum class CommandBox { None, EightSwitchWarning, FactoryPresetsReminder, MainAltReminder };
    struct WindowCommand {
        const char* menuItem;  // control name of the item, the catalogue name of the window
        int formNumber;        // FormN: the place in ShowOnlyForm's ascending order
        CommandBox box;
    };
    // The 33 commands that open a window, in ascending window number.
    static const std::vector<WindowCommand>& windowCommands();

    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;

    // Start-up: ComPort := 1, AppliedComPort := 1, then, when
    // Form1 is registered, load it and show it to start over ("Select"
    // enabled, list text "Select Console").
    void startUp();
    // Shows the main window at start on its screen, as mainWindowStart says. A
    // window manager may show it on another screen than the one it was created
    // on (often the one with the pointer): once it is first exposed there, the
    // start is decided again on that screen.
    void showAtStart();

    // The menu command of `controlName`, as a click: nothing when the item or
    // a menu above it is disabled. False when nothing ran.
    bool clickMenu(const QString& controlName);
    // The command itself, without the enabled check (what the item's click runs).
    void runCommand(const QString& controlName);
    // ShowOnlyForm for the window of `menuItem`.
    void ShowOnlyForm(const QString& menuItem);

    // Loads ConsoleSelectionForm when it is not loaded, then: to the top left
    // corner when `moveToTopLeft`, and shown to start over ("Select" enabled,
    // shown, list text "Select Console"). Shared by start-up, "Select Console"
    // and a new COM port.
    void showConsoleSelection(bool moveToTopLeft);

    // Unloads every loaded child window, hidden ones included, in ascending
    // window number; each runs its unload step. Run when the main window closes.
    void unloadAll();

    QMdiArea* mdiArea() const { return mdi_; }
    // The menu control (item, or a menu's menuAction) of that control name.
    QAction* menuAction(const QString& controlName) const;
    QStringList menuControlNames() const { return order_; }
    // True when the control and every menu above it are enabled.
    bool menuReachable(const QString& controlName) const;
    QString caption() const { return caption_; }

    // The loaded window of a command's menu item (null when not loaded).
    ChildForm* loadedForm(const QString& menuItem) const;
    // Every loaded window, in ascending window number.
    QList<ChildForm*> loadedForms() const;

    void setMainCaption(const QString& caption) override;
    void setMenuEnabled(const QString& controlName, bool enabled) override;

    // Loads and shows the COM port window.
    void portFailedToOpen() override;

    // Window menu.
    void tileWindows();
    void cascadeWindows();
    void arrangeIcons();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void restartConsoleSelection() override;

private:
    void buildMenus();
    QMenu* addMenu(QWidget* parentMenu, const QString& name, const QString& caption);
    QAction* addItem(QMenu* parentMenu, const QString& name, const QString& caption);
    void connectCommand(QAction* action, const QString& name);

    const WindowCommand* commandOf(const QString& menuItem) const;
    bool hasWindow(const QString& menuItem) const;
    // Creates the window, places it in a hidden frame of the MDI area and runs
    // its load step; the caller shows it. Returns the loaded window (or the one
    // already loaded).
    ChildForm* loadWindow(const WindowCommand& command);
    // Runs the unload step of window `number` and lets its frame go.
    void unloadWindow(int number, bool destroy);
    void onFrameClosing(ChildForm* form);
    void showBox(CommandBox box);
    // The start that mainWindowStart decides on `screen`, shown.
    void startOn(QScreen* screen);
    // Whether input taken while a handler sends or pauses asks to close a
    // window (see BusySection): a close key, a window's close box, the Close
    // of its window menu.
    bool asksToClose(QObject* receiver, const QEvent* event) const;
    bool isCloseCommand(const QAction* action) const;

    QMdiArea* mdi_;
    QSize designSize_;
    // The screen the start was decided on, until the window is first exposed.
    QPointer<QScreen> startScreen_;
    QShortcut* closeWindowKey_ = nullptr;
    QString caption_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QString> parentOf_;
    QStringList order_;
    std::map<int, QPointer<ChildForm>> loaded_;
};

}  // namespace qk
