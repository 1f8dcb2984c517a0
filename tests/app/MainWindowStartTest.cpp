// The main window's size and place at start: the rule against literal
// screens, and the program's start on the screens of ThreeScreens.json (the
// offscreen platform, given that file, has them).

#include "FakePlatform.h"
#include "app/AllForms.h"
#include "app/MainForm.h"
#include "forms/FormCatalog.h"
#include "link/ModuleVariables.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using qk::mainWindowStart;

namespace {

constexpr QSize kDesign(1192, 880);

QScreen* screenNamed(const char* name) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name)) return s;
    return nullptr;
}

// A window manager that shows a window on a screen of its own choosing (often
// the one with the pointer), whichever screen the program created it on: as the
// window shows, it puts it in the top left corner of that screen's free area.
class WindowManager : public QObject {
public:
    WindowManager(QWidget* window, QScreen* screen) : window_(window), screen_(screen) {
        window_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            window_->move(screen_->availableGeometry().topLeft());
        }
        return false;
    }

private:
    QWidget* window_;
    QScreen* screen_;
};

// The program with every window registered, as main() starts it; all of it
// undone afterwards.
struct Program {
    Program() {
        qk::Module1::reset();
        qk::registerAllForms();
        main = std::make_unique<qk::MainForm>();
    }
    ~Program() {
        main.reset();
        for (const QString& item : qk::registeredMenuItems()) qk::registerForm(item, {});
        qk::Module1::reset();
    }
    std::unique_ptr<qk::MainForm> main;
};

// The main window started on `screen` within its free area: maximized there,
// its restored frame within it too, or at its `design` size.
void expectStartedWithin(const qk::MainForm& main, const QScreen* screen, bool maximized, QSize design) {
    const QRect free = screen->availableGeometry();
    EXPECT_EQ(main.screen(), screen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.isMaximized() == maximized; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return free.contains(main.frameGeometry()); }));
    if (maximized) {
        const QMargins frame = main.windowHandle()->frameMargins();
        EXPECT_TRUE(free.contains(main.normalGeometry().marginsAdded(frame)));
    } else {
        EXPECT_EQ(main.size(), design);
    }
}

}  // namespace

TEST(MainWindowStart, DesignSizeWhereItFitsWithItsFrameElseMaximized) {
    const struct {
        const char* screen;
        QMargins frame;
        QRect available;
        bool maximized;
        QRect restored;
    } table[] = {
        {"1920x1080, panel below", {1, 20, 1, 5}, {0, 0, 1920, 1040}, false, {}},
        {"exactly the design with the frame", {1, 20, 1, 5}, {0, 0, 1194, 905}, false, {}},
        {"one row short", {1, 20, 1, 5}, {0, 0, 1194, 904}, true, {1, 20, 1192, 879}},
        {"one column short", {1, 20, 1, 5}, {0, 0, 1193, 905}, true, {1, 20, 1191, 880}},
        {"1366x768", {1, 20, 1, 5}, {0, 0, 1366, 768}, true, {1, 20, 1192, 743}},
        {"1280x720, panel above", {8, 40, 8, 8}, {0, 27, 1280, 693}, true, {8, 67, 1192, 645}},
        {"1024x1280, beside another", {8, 40, 8, 8}, {1920, 0, 1024, 1280}, true, {1928, 40, 1008, 880}},
        {"1920x900, the frame not known yet", {}, {0, 0, 1920, 900}, true, {8, 40, 1192, 852}},
        {"1920x1000, the frame not known yet", {}, {0, 0, 1920, 1000}, false, {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.screen);
        const qk::MainWindowStart start = mainWindowStart(kDesign, row.frame, row.available);
        EXPECT_EQ(start.maximized, row.maximized);
        if (row.maximized) {
            EXPECT_EQ(start.restored, row.restored);
        }
    }
}

// The program's start steps on each screen: a laptop's, a large laptop's at
// 150 %, a desktop's. The window stands on its screen as it would stand on a
// desktop's only screen: in the top left corner, until the start places it.
TEST(MainWindowStart, TheProgramStartsWithinTheFreeAreaOfItsScreen) {
    ASSERT_EQ(QGuiApplication::screens().size(), 3)
        << "the offscreen platform needs ThreeScreens.json (see CMakeLists.txt)";
    const struct {
        const char* screen;
        bool maximized;
    } table[] = {{"laptop", true}, {"scaled", true}, {"desktop", false}};
    fakes::FakePlatform fake;
    for (const auto& row : table) {
        SCOPED_TRACE(row.screen);
        QScreen* screen = screenNamed(row.screen);
        ASSERT_TRUE(screen);

        Program program;
        qk::MainForm& main = *program.main;
        const QSize design = main.size();
        ASSERT_EQ(design.width(), kDesign.width());
        main.move(screen->availableGeometry().topLeft());
        main.startUp();
        main.showAtStart();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        expectStartedWithin(main, screen, row.maximized, design);
    }
}

// A desktop's screen beside a laptop's: the program creates its window on one
// and the window manager shows it on the other. The start follows the screen
// where the window shows: maximized over the laptop's free area, at its design
// size on the desktop's.
TEST(MainWindowStart, TheStartIsDecidedOnTheScreenWhereTheWindowShows) {
    ASSERT_EQ(QGuiApplication::screens().size(), 3)
        << "the offscreen platform needs ThreeScreens.json (see CMakeLists.txt)";
    const struct {
        const char* created;
        const char* shown;
        bool maximized;
    } table[] = {{"desktop", "laptop", true}, {"laptop", "desktop", false}};
    fakes::FakePlatform fake;
    for (const auto& row : table) {
        SCOPED_TRACE(row.shown);
        QScreen* created = screenNamed(row.created);
        QScreen* shown = screenNamed(row.shown);
        ASSERT_TRUE(created && shown);

        Program program;
        qk::MainForm& main = *program.main;
        const QSize design = main.size();
        main.move(created->availableGeometry().topLeft());
        WindowManager windowManager(&main, shown);
        main.startUp();
        main.showAtStart();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        expectStartedWithin(main, shown, row.maximized, design);
    }
}
