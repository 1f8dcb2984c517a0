#include "app/MainForm.h"
#include "link/ModuleVariables.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Module1::reset();
    MainForm mainForm;
    mainForm.show();
    return app.exec();
}
