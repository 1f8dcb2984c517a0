#include "app/MainForm.h"

#include "app/FormFrame.h"
#include "forms/ChildForm.h"
#include "forms/FormCatalog.h"
#include "forms/Pictures.h"
#include "link/ComPortSelectionForm.h"
#include "link/ModuleVariables.h"
#include "widgets/CloseWindowKey.h"
#include "widgets/FocusInView.h"
#include "widgets/Layout.h"
#include "widgets/MenuBarKey.h"
#include "platform/BusySection.h"
#include "platform/Services.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <functional>
#include <utility>

namespace qk {

namespace {

// The widget that a press sent to `receiver` is for, and where on it: a window
// of the windowing system passes it on to the widget under the pointer, when
// that is one of its own (a menu that holds the pointer gets presses outside
// it too).
std::pair<QWidget*, QPoint> pressedWidget(QObject* receiver, const QMouseEvent* press) {
    if (auto* widget = qobject_cast<QWidget*>(receiver)) return {widget, press->position().toPoint()};
    auto* window = qobject_cast<QWindow*>(receiver);
    if (!window) return {};
    const QPoint global = press->globalPosition().toPoint();
    QWidget* widget = QApplication::widgetAt(global);
    if (!widget || widget->window()->windowHandle() != window) return {};
    return {widget, widget->mapFromGlobal(global)};
}

const char* const kEightSwitchWarning =
    "Changing switch selections will cancel all Main/Alt Eight Switch Routing Selections";
const char* const kFactoryPresetsReminder = "Select which elements to reset to factory presets.";
const char* const kMainAltReminder = "Perform Eight Position Switch Setup Before Proceeding";

}  // namespace

const std::vector<MainForm::WindowCommand>& MainForm::windowCommands() {
    using B = CommandBox;
    static const std::vector<WindowCommand> commands = [] {
        std::vector<WindowCommand> c{
            {"mnuSelectConsole", 1, B::None},          {"mnuMainAltSel", 2, B::MainAltReminder},
            {"mnuUtil1Main", 3, B::None},              {"mnuEightPosSw", 4, B::EightSwitchWarning},
            {"mnuOutputLevel", 5, B::None},            {"mnuPreFaderLevel", 6, B::None},
            {"mnuChanInputATrims", 7, B::None},        {"mnucueEx", 8, B::None},
            {"mnuCngConsID", 9, B::None},              {"mnuserportterm", 10, B::None},
            {"mnuSelComPort", 11, B::None},            {"mnuChanInputBTrims", 12, B::None},
            {"mnuUtil1Alt", 13, B::None},              {"mnuFactoryPresets", 14, B::FactoryPresetsReminder},
        };
        // Buses 2 to 10: Form15 to Form32, main first.
        static const char* const routing[] = {"mnuUtil2Main", "mnuUtil2Alt", "mnuUtil3Main", "mnuUtil3Alt",
                                              "mnuUtil4Main", "mnuUtil4Alt", "mnuUtil5Main", "mnuUtil5Alt",
                                              "mnuUtil6Main", "mnuUtil6Alt", "mnuUtil7Main", "mnuUtil7Alt",
                                              "mnuUtil8Main", "mnuUtil8Alt", "mnuUtil9Main", "mnuUtil9Alt",
                                              "mnuUtil10Main", "mnuUtil10Alt"};
        int number = 15;
        for (const char* item : routing) c.push_back({item, number++, B::None});
        c.push_back({"mnuAbout", 33, B::None});
        return c;
    }();
    return commands;
}

MainForm::MainForm(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MDIForm1"));
    setCentralWidget(mdi_);
    setWindowIcon(programIcon());
    setMainCaption(QString::fromLatin1(kDesignCaption));
    buildMenus();
    widgets::addMenuBarKey(this);
    closeWindowKey_ = widgets::addCloseWindowKeys(mdi_);
    platform::BusySection::setCloseRequests(
        this, [this](QObject* receiver, const QEvent* event) { return asksToClose(receiver, event); });
    // Design state: ConsoleMenus disabled, every other control enabled.
    setMenusEnabled(MenuSet::ConsoleMenus, false);

    // Client area 17880 x 12915 twips at design (1192 x 861 pixels at 96 dpi),
    // sized as every window inside it is, so that it grows with them where the
    // screen has larger fonts. Several windows are larger than that: the area
    // scrolls to bring every part of them into view.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // And it scrolls to show the control that the keyboard moves the focus to.
    widgets::keepFocusInView(mdi_);
    const QSize client = widgets::twipsSize(17880, 12915);
    designSize_ = QSize(client.width(), client.height() + menuBar()->sizeHint().height());
    resize(designSize_);
    setMainWindowHooks(this);
}

MainForm::~MainForm() {
    unloadAll();
    if (mainWindowHooks() == this) setMainWindowHooks(nullptr);
}

// ---- menus -----------------------------------------------------------------

const QStringList& MainWindowAnswers::menuSet(MenuSet set) {
    static const QStringList consoleMenus{QStringLiteral("mnuUtilBusBusses"), QStringLiteral("mnuEightPosSws"),
                                          QStringLiteral("mnuChannelSets"), QStringLiteral("mnuOutputLevels"),
                                          QStringLiteral("mnucommunicate")};
    static const QStringList linkLoss{QStringLiteral("mnuUtilBusBusses"), QStringLiteral("mnuEightPosSw"),
                                      QStringLiteral("mnuOutputLevel"), QStringLiteral("mnuChannelSets"),
                                      QStringLiteral("mnucommunicate")};
    // The console menus with "PreFader Level", and the two items a lost link
    // disabled, so the identified console is reachable in full again.
    static const QStringList consoleIdentified{
        QStringLiteral("mnuUtilBusBusses"), QStringLiteral("mnuEightPosSws"), QStringLiteral("mnuPreFaderLevel"),
        QStringLiteral("mnuOutputLevels"),  QStringLiteral("mnuChannelSets"), QStringLiteral("mnucommunicate"),
        QStringLiteral("mnuEightPosSw"),    QStringLiteral("mnuOutputLevel")};
    static const QStringList consoleIdChangeEnded{
        QStringLiteral("mnuUtilBusBusses"), QStringLiteral("mnuEightPosSw"),  QStringLiteral("mnuPreFaderLevel"),
        QStringLiteral("mnuOutputLevel"),   QStringLiteral("mnuChannelSets"), QStringLiteral("mnucommunicate")};
    switch (set) {
        case MenuSet::ConsoleMenus: return consoleMenus;
        case MenuSet::LinkLoss: return linkLoss;
        case MenuSet::ConsoleIdentified: return consoleIdentified;
        case MenuSet::ConsoleIdChangeEnded: return consoleIdChangeEnded;
    }
    return consoleMenus;
}

QMenu* MainForm::addMenu(QWidget* parentMenu, const QString& name, const QString& caption) {
    QMenu* menu = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(parentMenu))
        menu = bar->addMenu(caption);
    else
        menu = static_cast<QMenu*>(parentMenu)->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    actions_.insert(name, menu->menuAction());
    if (auto* pm = qobject_cast<QMenu*>(parentMenu)) parentOf_.insert(name, pm->objectName());
    order_ << name;
    return menu;
}

QAction* MainForm::addItem(QMenu* parentMenu, const QString& name, const QString& caption) {
    QAction* action = parentMenu->addAction(caption);
    action->setObjectName(name);
    actions_.insert(name, action);
    parentOf_.insert(name, parentMenu->objectName());
    order_ << name;
    connectCommand(action, name);
    return action;
}

void MainForm::connectCommand(QAction* action, const QString& name) {
    connect(action, &QAction::triggered, this, [this, name] { runCommand(name); });
}

void MainForm::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);

    QAction* selectConsole = bar->addAction(QStringLiteral("Select Console"));
    selectConsole->setObjectName(QStringLiteral("mnuSelectConsole"));
    actions_.insert(selectConsole->objectName(), selectConsole);
    order_ << selectConsole->objectName();
    connectCommand(selectConsole, selectConsole->objectName());

    QMenu* channelSets = addMenu(bar, QStringLiteral("mnuChannelSets"), QStringLiteral("Channel Settings"));
    QMenu* chanLevels = addMenu(channelSets, QStringLiteral("mnuChanLevels"), QStringLiteral("Channel Levels"));
    QMenu* inputTrims = addMenu(chanLevels, QStringLiteral("mnuChanInputTrims"), QStringLiteral("Input Trims"));
    addItem(inputTrims, QStringLiteral("mnuChanInputATrims"), QStringLiteral("Input A"));
    addItem(inputTrims, QStringLiteral("mnuChanInputBTrims"), QStringLiteral("Input B"));
    addItem(chanLevels, QStringLiteral("mnuPreFaderLevel"), QStringLiteral("PreFader Level"));
    addItem(channelSets, QStringLiteral("mnucueEx"), QStringLiteral("Cue Exclusive"));

    QMenu* outputLevels = addMenu(bar, QStringLiteral("mnuOutputLevels"), QStringLiteral("Output Levels"));
    addItem(outputLevels, QStringLiteral("mnuOutputLevel"), QStringLiteral("Output Level"));

    QMenu* utilBuses = addMenu(bar, QStringLiteral("mnuUtilBusBusses"), QStringLiteral("Utility Buses "));
    for (int bus = 1; bus <= 10; ++bus) {
        const QString caption = bus == 10 ? QStringLiteral("Utiityl Bus 10") : QStringLiteral("Utility Bus %1").arg(bus);
        QMenu* sub = addMenu(utilBuses, QStringLiteral("mnuUtilBus%1").arg(bus), caption);
        addItem(sub, QStringLiteral("mnuUtil%1Main").arg(bus), QStringLiteral("Main Routing"));
        addItem(sub, QStringLiteral("mnuUtil%1Alt").arg(bus),
                (bus == 8 || bus == 9) ? QStringLiteral("Altenate Routing") : QStringLiteral("Alternate Routing"));
    }
    addItem(utilBuses, QStringLiteral("mnuMainAltSel"), QStringLiteral("Main/Alt Select"));

    QMenu* eightPos = addMenu(bar, QStringLiteral("mnuEightPosSws"), QStringLiteral("Eight Position Switches"));
    addItem(eightPos, QStringLiteral("mnuEightPosSw"), QStringLiteral("Eight Position Switch Function"));

    QMenu* communicate = addMenu(bar, QStringLiteral("mnucommunicate"), QStringLiteral("Communicate"));
    addItem(communicate, QStringLiteral("mnuCngConsID"), QStringLiteral("Change Console ID"));
    addItem(communicate, QStringLiteral("mnuserportterm"), QStringLiteral("Serial Port Termination"));
    addItem(communicate, QStringLiteral("mnuFactoryPresets"), QStringLiteral("Return to Factory Presets"));

    QMenu* comPort = addMenu(bar, QStringLiteral("mnuComPort"), QStringLiteral("Com Port"));
    addItem(comPort, QStringLiteral("mnuSelComPort"), QStringLiteral("Select Com Port"));

    QMenu* window = addMenu(bar, QStringLiteral("mnuWindow"), QStringLiteral("Window"));
    addItem(window, QStringLiteral("mnuWTile"), QStringLiteral("Tile"));
    addItem(window, QStringLiteral("mnuWCascade"), QStringLiteral("Cascade"));
    addItem(window, QStringLiteral("mnuWArrange"), QStringLiteral("Arrange"));

    QMenu* help = addMenu(bar, QStringLiteral("mnuHelp"), QStringLiteral("Help"));
    addItem(help, QStringLiteral("mnuAbout"), QStringLiteral("About Quorvanta-K Control Software"));
}

QAction* MainForm::menuAction(const QString& controlName) const { return actions_.value(controlName, nullptr); }

bool MainForm::menuReachable(const QString& controlName) const {
    for (QString name = controlName; !name.isEmpty(); name = parentOf_.value(name)) {
        QAction* a = menuAction(name);
        if (!a || !a->isEnabled()) return false;
    }
    return true;
}

bool MainForm::clickMenu(const QString& controlName) {
    if (!menuReachable(controlName)) return false;
    menuAction(controlName)->trigger();
    return true;
}

void MainForm::runCommand(const QString& controlName) {
    if (controlName == QLatin1String("mnuWTile")) return tileWindows();
    if (controlName == QLatin1String("mnuWCascade")) return cascadeWindows();
    if (controlName == QLatin1String("mnuWArrange")) return arrangeIcons();
    if (commandOf(controlName)) ShowOnlyForm(controlName);
}

// ---- hooks -----------------------------------------------------------------

void MainForm::setMainCaption(const QString& caption) {
    caption_ = caption;
    setWindowTitle(caption);
}

void MainForm::setMenuEnabled(const QString& controlName, bool enabled) {
    if (QAction* a = menuAction(controlName)) a->setEnabled(enabled);
}

void MainWindowAnswers::setMenusEnabled(MenuSet set, bool enabled) {
    for (const QString& name : menuSet(set)) setMenuEnabled(name, enabled);
}

void MainWindowAnswers::consoleIdentified(const QString& caption) {
    setMainCaption(caption);
    setMenusEnabled(MenuSet::ConsoleIdentified, true);
}

void MainWindowAnswers::linkLost() {
    setMenusEnabled(MenuSet::LinkLoss, false);
    setMainCaption(QString::fromLatin1(kLinkLostCaption));
}

void MainWindowAnswers::comPortChanged() {
    restartConsoleSelection();
    linkLost();
    setMenuEnabled(QString::fromLatin1(kComPortMenuItem), true);
}

void MainWindowAnswers::consoleIdChangeSent() { setMainCaption(QString::fromLatin1(kLinkLostCaption)); }

void MainWindowAnswers::consoleIdChangeAnswered(const QString& caption) { setMainCaption(caption); }

void MainWindowAnswers::consoleIdChangeEnded(bool consoleIdentified) {
    if (consoleIdentified) setMenusEnabled(MenuSet::ConsoleIdChangeEnded, true);
}

void MainForm::portFailedToOpen() {
    const WindowCommand* command = commandOf(QString::fromLatin1(kComPortMenuItem));
    if (ChildForm* form = loadWindow(*command)) form->showForm();
}

void MainForm::restartConsoleSelection() { showConsoleSelection(true); }

// ---- the table of windows ---------------------------------------------------

const MainForm::WindowCommand* MainForm::commandOf(const QString& menuItem) const {
    for (const WindowCommand& c : windowCommands())
        if (menuItem == QLatin1String(c.menuItem)) return &c;
    return nullptr;
}

bool MainForm::hasWindow(const QString& menuItem) const {
    return static_cast<bool>(formFactory(menuItem));
}

ChildForm* MainForm::loadedForm(const QString& menuItem) const {
    const WindowCommand* c = commandOf(menuItem);
    if (!c) return nullptr;
    auto it = loaded_.find(c->formNumber);
    return it == loaded_.end() ? nullptr : it->second.data();
}

QList<ChildForm*> MainForm::loadedForms() const {
    QList<ChildForm*> out;
    for (const auto& [number, form] : loaded_)
        if (form) out << form.data();
    return out;
}

ChildForm* MainForm::loadWindow(const WindowCommand& command) {
    const QString item = QString::fromLatin1(command.menuItem);
    if (ChildForm* form = loadedForm(item)) return form;
    const FormFactory factory = formFactory(item);
    if (!factory) return nullptr;
    ChildForm* form = factory();
    if (!form) return nullptr;

    auto* frame = new FormFrame([this](ChildForm* f) { onFrameClosing(f); });
    frame->setWidget(form);
    frame->setWindowIcon(programIcon());
    if (form->windowIcon().isNull()) form->setWindowIcon(programIcon());
    mdi_->addSubWindow(frame);
    frame->adjustSize();
    if (formTraits(item).hasOwnMenuItem) form->setOwnMenuItem(menuAction(item));
    loaded_[command.formNumber] = form;
    // Out of sight until its load step has run: a load that fails shows its
    // message with no empty window behind it.
    frame->hide();
    form->load();
    return loadedForm(item) == form ? form : nullptr;
}

void MainForm::unloadWindow(int number, bool destroy) {
    auto it = loaded_.find(number);
    if (it == loaded_.end()) return;
    QPointer<ChildForm> form = it->second;
    loaded_.erase(it);
    if (!form) return;
    form->unload();
    // Destroying the window releases whatever it holds, its serial control too.
    if (destroy && form) delete form->frame();
}

void MainForm::onFrameClosing(ChildForm* form) {
    for (const auto& [number, f] : loaded_) {
        if (f == form) {
            unloadWindow(number, false);  // the frame deletes itself on close
            return;
        }
    }
}

void MainForm::unloadAll() {
    std::vector<int> numbers;
    for (const auto& [number, form] : loaded_) numbers.push_back(number);
    for (int n : numbers) unloadWindow(n, true);
}

void MainForm::showBox(CommandBox box) {
    switch (box) {
        case CommandBox::None: return;
        case CommandBox::EightSwitchWarning:
            platform::showMessage(this, QString::fromLatin1(kEightSwitchWarning), platform::BoxIcon::None,
                                  QStringLiteral("Warning"));
            return;
        case CommandBox::FactoryPresetsReminder:
            platform::showMessage(this, QString::fromLatin1(kFactoryPresetsReminder));
            return;
        case CommandBox::MainAltReminder:
            platform::showMessage(this, QString::fromLatin1(kMainAltReminder));
            return;
    }
}

void MainForm::ShowOnlyForm(const QString& menuItem) {
    const WindowCommand* target = commandOf(menuItem);
    // A command whose window is not registered opens nothing and changes nothing.
    if (!target || !hasWindow(menuItem)) return;
    const int n = target->formNumber;

    // A target left loaded by a failed opening (its own item still enabled,
    // its port closed) is loaded afresh, so the opening is tried again.
    bool reload = false;
    if (ChildForm* form = loadedForm(menuItem)) {
        QAction* own = form->ownMenuItem();
        reload = !formTraits(menuItem).shownAgainAsItStands && own && own->isEnabled();
    }

    // Unload, then destroy, every other loaded window (and a target that is
    // loaded afresh) in ascending window number.
    std::vector<QPointer<ChildForm>> gone;
    std::vector<int> numbers;
    for (const auto& [number, form] : loaded_)
        if (number != n || reload) numbers.push_back(number);
    for (int number : numbers) {
        gone.push_back(loaded_[number]);
        unloadWindow(number, false);
    }
    for (const QPointer<ChildForm>& form : gone)
        if (form) delete form->frame();

    // The command's reminder or warning, if it has one, with no other window open.
    showBox(target->box);

    if (menuItem == QLatin1String(kConsoleSelectionItem)) {
        // "Select Console": the selection window loaded when it is not, put in
        // the top left corner, its "Select" enabled and shown with "Select
        // Console" in its list; then the console menus disabled and the title
        // reset.
        showConsoleSelection(true);
        setMenusEnabled(MenuSet::ConsoleMenus, false);
        setMainCaption(QString::fromLatin1(kDesignCaption));
        return;
    }

    // Load the window (its load step runs only when it is not loaded yet),
    // then show it, unless it hid itself: a window whose port would not open
    // stays out of sight beside the COM port window.
    ChildForm* form = loadWindow(*target);
    if (form && !form->hidItself()) {
        form->showForm();
        mdi_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->frame()));
    }
}

void MainForm::showConsoleSelection(bool moveToTopLeft) {
    const WindowCommand* command = commandOf(QString::fromLatin1(kConsoleSelectionItem));
    ChildForm* form = loadWindow(*command);
    if (!form) return;
    if (moveToTopLeft) form->moveToTopLeft();
    form->showToStartOver();
}

void MainForm::startUp() {
    Module1::ComPort = 1;
    Module1::AppliedComPort = 1;
    if (!hasWindow(QString::fromLatin1(kConsoleSelectionItem))) return;
    showConsoleSelection(false);
}

// ---- Window menu -----------------------------------------------------------

void MainForm::tileWindows() {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized()) windows << w;
    if (windows.isEmpty()) return;
    const QRect area = mdi_->viewport()->rect();
    const int h = area.height() / windows.size();
    for (int i = 0; i < windows.size(); ++i) {
        if (windows[i]->isMaximized()) windows[i]->showNormal();
        windows[i]->setGeometry(0, i * h, area.width(), h);
    }
}

void MainForm::cascadeWindows() {
    bool any = false;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (w->isVisible() && !w->isMinimized()) any = true;
    if (any) mdi_->cascadeSubWindows();
}

void MainForm::arrangeIcons() {
    const QRect area = mdi_->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isVisible() || !w->isMinimized()) continue;
        const QSize size = w->size();
        w->move(x, area.height() - size.height());
        x += size.width();
    }
}

// ---- start --------------------------------------------------------------------

MainWindowStart mainWindowStart(QSize design, QMargins frame, QRect available) {
    if (frame.isNull()) frame = QMargins(8, 40, 8, 8);
    const QRect room = available.marginsRemoved(frame);
    if (room.width() >= design.width() && room.height() >= design.height()) return {};
    return {true, QRect(room.topLeft(), design.boundedTo(room.size()))};
}

void MainForm::showAtStart() {
    // The platform window, whose frame some platforms know before it shows.
    create();
    startScreen_ = screen();
    windowHandle()->installEventFilter(this);
    startOn(startScreen_);
}

void MainForm::startOn(QScreen* screen) {
    const QRect free = screen->availableGeometry();
    const MainWindowStart start = mainWindowStart(designSize_, windowHandle()->frameMargins(), free);
    // Maximized already on the screen it was created on, it is restored first,
    // so that the geometry set next is its restored one.
    const bool wasMaximized = isMaximized();
    if (wasMaximized) showNormal();
    if (start.maximized) {
        setGeometry(start.restored);
        showMaximized();
        return;
    }
    // Restored, it would stand on the other screen again: at its design size,
    // its frame in this screen's free area's top left corner.
    if (wasMaximized) {
        resize(designSize_);
        move(free.topLeft());
    }
    show();
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    // The window manager has put the window where it shows: on another screen
    // than the one the start was decided on, it is decided again there.
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        if (startScreen_ && screen() != startScreen_) startOn(screen());
        startScreen_ = nullptr;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- focus --------------------------------------------------------------------

// A control that holds the focus shows it, however it came by it. The style
// leaves the mark off a button, an option or a list that a click gave the
// focus to until the keyboard has moved the focus in the window, and the
// toolkit forgets that the keyboard has each time the window is shown: from
// the show on, this window counts as one where it has.
void MainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    setAttribute(Qt::WA_KeyboardFocusChange);
}

// ---- closing a window ---------------------------------------------------------------

bool MainForm::isCloseCommand(const QAction* action) const {
    if (!action) return false;
    for (QMdiSubWindow* window : mdi_->subWindowList())
        if (auto* frame = dynamic_cast<FormFrame*>(window); frame && frame->closeCommand() == action) return true;
    return false;
}

bool MainForm::asksToClose(QObject* receiver, const QEvent* event) const {
    switch (event->type()) {
        // The keys that close a window are the main window's alone (a frame's
        // own Close has none).
        case QEvent::ShortcutOverride: {
            const QKeySequence key(static_cast<const QKeyEvent*>(event)->keyCombination());
            return closeWindowKey_ && closeWindowKey_->keys().contains(key);
        }
        case QEvent::Shortcut:
            return closeWindowKey_ && receiver == closeWindowKey_;
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<const QMouseEvent*>(event);
            if (press->button() != Qt::LeftButton) return false;
            const auto [widget, at] = pressedWidget(receiver, press);
            if (auto* frame = dynamic_cast<FormFrame*>(widget))
                return frame->mdiArea() == mdi_ && frame->closeBoxAt(at);
            if (auto* menu = qobject_cast<QMenu*>(widget)) return isCloseCommand(menu->actionAt(at));
            return false;
        }
        case QEvent::KeyPress: {
            // Return on the window menu's Close.
            const int key = static_cast<const QKeyEvent*>(event)->key();
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && (key == Qt::Key_Return || key == Qt::Key_Enter) && isCloseCommand(menu->activeAction());
        }
        default:
            return false;
    }
}

// ---- end of the program --------------------------------------------------------

void MainForm::closeEvent(QCloseEvent* event) {
    unloadAll();
    event->accept();
}

}  // namespace qk
