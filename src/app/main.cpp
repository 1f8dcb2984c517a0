#include "app/AllForms.h"
#include "app/MainForm.h"
#include "forms/Pictures.h"
#include "link/ModuleVariables.h"
#include "platform/Services.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::applicationTitle());
    QApplication::setWindowIcon(qk::programIcon());
    qk::Module1::reset();
    qk::registerAllForms();
    qk::MainForm mainForm;
    // The start-up steps are the main window's load step: they run before it shows.
    mainForm.startUp();
    mainForm.showAtStart();
    return app.exec();
}
