// Opens the About window through the main window's Help menu, lets it be
// painted, and closes it again, over and over; reports the program's resident
// memory after the first 40 windows and after all of them. A window opened and
// closed leaves nothing behind that grows with their number: the goal is
// within 100 KB.
//
//   window_memory_bench [windows]     (default 240, at least 41)

#include "BenchSupport.h"
#include "app/AllForms.h"
#include "app/MainForm.h"
#include "forms/ChildForm.h"
#include "forms/Pictures.h"
#include "link/AboutForm.h"
#include "link/ModuleVariables.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSettling = 40;
constexpr long kGoalKb = 100;

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int windows = argc > 1 ? std::max(kSettling + 1, std::atoi(argv[1])) : 240;
    // The program as main() sets it up.
    QApplication::setWindowIcon(qk::programIcon());
    qk::Module1::reset();
    qk::registerAllForms();
    qk::MainForm mainForm;
    mainForm.show();
    if (!QTest::qWaitForWindowExposed(&mainForm)) return 1;

    const QString about = QString::fromLatin1(qk::kAboutMenuItem);
    long settled = 0;
    for (int i = 1; i <= windows; ++i) {
        if (!mainForm.clickMenu(about) || !mainForm.loadedForm(about)) {
            std::fprintf(stderr, "window %d did not open\n", i);
            return 1;
        }
        QWidget* frame = mainForm.loadedForm(about)->frame();
        QCoreApplication::processEvents();
        frame->repaint();
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (mainForm.loadedForm(about)) {
            std::fprintf(stderr, "window %d did not close\n", i);
            return 1;
        }
        if (i == kSettling) settled = bench::residentKb();
    }
    const long after = bench::residentKb();
    std::printf("About opened from the Help menu, painted and closed %d times:\n", windows);
    std::printf("  resident memory %ld KB after %d windows, %ld KB after %d (%+ld KB; goal: within %ld KB)\n", settled,
                kSettling, after, windows, after - settled, kGoalKb);
    return after - settled <= kGoalKb ? 0 : 2;
}
