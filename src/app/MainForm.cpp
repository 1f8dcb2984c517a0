#include "app/MainForm.h"

#include "platform/Services.h"

#include <QMdiArea>

MainForm::MainForm(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setWindowTitle(platform::applicationTitle());
    setCentralWidget(mdi_);
    resize(1024, 720);
}
