// ComPortSelectionForm (Form11) on its own: the ComPort and AppliedComPort
// rules and the link-loss effects of "OK".

#include "FakeMainWindow.h"
#include "FakePlatform.h"
#include "link/ComPortSelectionForm.h"
#include "link/ModuleVariables.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// The form is held by a QPointer because "OK" makes the window delete itself. The pointer is then
// null, and the delete in `TearDown` does nothing; in the other tests it frees the form.
class ComPortSelectionFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Module1's values are static and outlive a test, so each one starts from a reset, with
        // `AppliedComPort` at 1.
        qk::Module1::reset();
        form = new qk::ComPortSelectionForm;
        form->setOwnMenuItem(&item);
    }
    void TearDown() override { delete form.data(); }

    fakes::FakePlatform fake;
    fakes::FakeMainWindow main;
    QAction item{"Select Com Port"};
    QPointer<qk::ComPortSelectionForm> form;
};

}  // namespace

TEST_F(ComPortSelectionFormTest, LayoutCaptionsAndNothingMarkedAtDesign) {
    EXPECT_EQ(form->windowTitle(), "Select Com Port");
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(form->option(k)->text(), QStringLiteral("Com %1").arg(k + 1));
        EXPECT_FALSE(form->option(k)->isChecked());
    }
    EXPECT_EQ(form->okButton()->text(), "OK");
    EXPECT_TRUE(form->font().bold());
    EXPECT_FALSE(form->windowIcon().isNull());
}

// Options count from 0 and ports from 1, so port 3 marks option 2. Marking it during the load must
// not write to `ComPort` or reach the main window.
TEST_F(ComPortSelectionFormTest, LoadMarksComPortThenDisablesItsItem) {
    qk::Module1::ComPort = 3;
    form->load();
    EXPECT_TRUE(form->option(2)->isChecked());
    EXPECT_FALSE(form->option(0)->isChecked());
    EXPECT_EQ(qk::Module1::ComPort, 3);
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    form->unload();
    EXPECT_TRUE(item.isEnabled());
    EXPECT_TRUE(main.events.isEmpty());
}

// A click stores only the choice. `AppliedComPort` stays at 1 and no port is opened until "OK"
// compares the two.
TEST_F(ComPortSelectionFormTest, ClickingAnOptionChangesComPortAtOnceAndNothingElse) {
    form->load();
    form->option(1)->click();
    EXPECT_EQ(qk::Module1::ComPort, 2);
    form->option(3)->click();
    EXPECT_EQ(qk::Module1::ComPort, 4);
    EXPECT_EQ(qk::Module1::AppliedComPort, 1);
    EXPECT_TRUE(main.events.isEmpty());
    EXPECT_TRUE(fake.livePorts().empty());
}

TEST_F(ComPortSelectionFormTest, OkWithANewPortRestartsAndDisablesLinkLossMenus) {
    form->load();
    form->option(2)->click();
    form->okButton()->click();
    EXPECT_EQ(qk::Module1::AppliedComPort, 3);
    // The whole sequence is compared in order: the restart first, then the link-loss menus, the
    // caption, and last the item that lets the port be chosen again.
    QStringList expected{"restart console selection"};
    for (const QString& name : qk::MainForm::menuSet(qk::MainForm::MenuSet::LinkLoss)) expected << "disable " + name;
    expected << "caption Quorvanta-K" << "enable mnuSelComPort";
    EXPECT_EQ(main.events, expected);
    EXPECT_TRUE(item.isEnabled());  // its unload ran first
    EXPECT_FALSE(form->isVisible());
    // The window is deleted through a posted event, which no event loop handles here, so it is
    // sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

// What counts is the port at "OK", not whether anything was clicked: going to 2 and back to 1
// equals the applied port, so nothing restarts.
TEST_F(ComPortSelectionFormTest, OkWithTheSamePortChangesNothing) {
    form->load();
    form->option(1)->click();
    form->option(0)->click();
    form->okButton()->click();
    EXPECT_TRUE(main.events.isEmpty());
    EXPECT_EQ(qk::Module1::AppliedComPort, 1);
    EXPECT_TRUE(item.isEnabled());
}

// The reverse case: no click in this window, but `ComPort` 2 differs from the applied 1, and that
// alone causes the restart.
TEST_F(ComPortSelectionFormTest, OkWithoutAClickAfterComPortChangedElsewhereRestarts) {
    qk::Module1::ComPort = 2;  // "Com 2" clicked, then "Select Console" instead of "OK"
    form->load();
    EXPECT_TRUE(form->option(1)->isChecked());
    form->okButton()->click();
    EXPECT_EQ(qk::Module1::AppliedComPort, 2);
    EXPECT_TRUE(main.events.contains("restart console selection"));
}
