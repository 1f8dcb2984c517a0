// The routing windows against the serial double. What every console window
// shares (a port that cannot be opened, a refusal or a lost port, unread
// controls, keys, the unload) is in tests/app/ConsoleWindowRulesTest.cpp.

#include "FakePlatform.h"
#include "PaintWatch.h"
#include "ShownCaption.h"
#include "WindowFixture.h"
#include "app/AllForms.h"
#include "forms/FormCatalog.h"
#include "link/ModuleVariables.h"
#include "widgets/Layout.h"
#include "widgets/RotatedLabel.h"
#include "routing/UtilityBusRoutingForm.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qk;
using Entries = std::vector<std::string>;

namespace {

// Plays the console to the routing windows through a fake serial port and checks what they show
// and send. A test opens a window by its menu item, answers its read-back channel by channel, then
// clicks boxes or ALL buttons and compares the ticks with the wire log, which keeps frames and
// pauses in one sequence. Editing depends on the read-back: a column takes clicks once its word
// has arrived, the ALL buttons once all 24 have. Tests that click therefore deliver replies first.
class RoutingWindow : public WindowFixture<UtilityBusRoutingForm> {
protected:
    // Console 1 goes with the "01" that reply() and request() put in their frames. A test that
    // sets another console has to spell out its own replies.
    RoutingWindow() : WindowFixture(1) {}

    // The menu item must be one of the twenty routing windows, because the result of the lookup is
    // dereferenced unchecked.
    UtilityBusRoutingForm& open(const char* menuItem) {
        return WindowFixture::open(*routingFormInstance(QString::fromLatin1(menuItem)));
    }

    // A reply in the write layout for this window's command and bus.
    QByteArray reply(int channel, const char* word) const {
        // For bus 1 Main, reply(10, "8421") joins "[01", command "08", bus "01", channel "0A", the
        // word and a carriage return into "[0108010A8421\r".
        const RoutingFormInstance& in = form->instance();
        return QByteArray("[01") + in.command + in.busCode + ChannelCode(channel).toLatin1() + word + "\r";
    }
    // The same address without a word asks for the channel. It ends in the text "<CR>" because it
    // is compared with the wire log, which spells the carriage return that way; it is not meant
    // for deliver().
    QByteArray request(int channel) const {
        const RoutingFormInstance& in = form->instance();
        return QByteArray("[01") + in.command + in.busCode + ChannelCode(channel).toLatin1() + "<CR>";
    }

    // Answers the 24 requests of the read-back, each word from `word`.
    void readBack(const std::function<const char*(int)>& word) {
        // The replies go in channel order, the order in which the window asks. Clearing the log
        // afterwards drops the read-back's requests, so a test then sees only what its own clicks
        // send.
        for (int n = 1; n <= 24; ++n) fake.port()->deliver(reply(n, word(n)));
        fake.wire.clear();
    }
    void readBackAll(const char* word) {
        readBack([word](int) { return word; });
    }

    // Which boxes of a channel are ticked.
    std::vector<int> ticked(int channel) const {
        // Collected in ascending order, so the result compares directly with a sorted list.
        std::vector<int> points;
        for (int k = 0; k < 16; ++k)
            if (form->box(channel, k)->isChecked()) points.push_back(k);
        return points;
    }

    // Press and release both matter to these windows: the press clears the partner box or toggles
    // an ALL row, and the release brings the write. Tests that look at the state in between send
    // the two events themselves.
    void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(w, button);
        QTest::mouseRelease(w, button);
    }

    fakes::FakePlatform fake;
};

std::string str(const QByteArray& b) { return b.toStdString(); }

}  // namespace

// ---- instances and load -----------------------------------------------------------

TEST_F(RoutingWindow, TwentyInstancesOpenWithTheirCaptionCodesAndMenuItem) {
    // Main windows use command 08 and Alt windows 09, followed by the bus in hexadecimal, so bus
    // 10 is "0A". Captions are compared exactly, and the double spaces in four of them are part of
    // the expected text.
    const struct {
        const char* menuItem;
        const char* form;
        const char* caption;
        const char* firstRequest;
    } table[] = {
        {"mnuUtil1Main", "Form3", "Utility Bus 1 Main Routing", "[01080101<CR>"},
        {"mnuUtil1Alt", "Form13", "Utility Bus 1 Alt Routing", "[01090101<CR>"},
        {"mnuUtil2Main", "Form15", "Utility Bus 2 Main Routing", "[01080201<CR>"},
        {"mnuUtil2Alt", "Form16", "Utility Bus 2 Alt Routing", "[01090201<CR>"},
        {"mnuUtil3Main", "Form17", "Utility Bus 3 Main Routing", "[01080301<CR>"},
        {"mnuUtil3Alt", "Form18", "Utility Bus 3 Alt Routing", "[01090301<CR>"},
        {"mnuUtil4Main", "Form19", "Utility Bus 4 Main Routing", "[01080401<CR>"},
        {"mnuUtil4Alt", "Form20", "Utility Bus 4 Alt Routing", "[01090401<CR>"},
        {"mnuUtil5Main", "Form21", "Utility Bus 5 Main Routing", "[01080501<CR>"},
        {"mnuUtil5Alt", "Form22", "Utility Bus 5 Alt Routing", "[01090501<CR>"},
        {"mnuUtil6Main", "Form23", "Utility Bus 6 Main Routing", "[01080601<CR>"},
        {"mnuUtil6Alt", "Form24", "Utility Bus 6 Alt  Routing", "[01090601<CR>"},
        {"mnuUtil7Main", "Form25", "Utility Bus 7 Main  Routing", "[01080701<CR>"},
        {"mnuUtil7Alt", "Form26", "Utility Bus 7 Alt  Routing", "[01090701<CR>"},
        {"mnuUtil8Main", "Form27", "Utility Bus 8 Main Routing", "[01080801<CR>"},
        {"mnuUtil8Alt", "Form28", "Utility Bus 8 Alt Routing", "[01090801<CR>"},
        {"mnuUtil9Main", "Form29", "Utility Bus 9 Main  Routing", "[01080901<CR>"},
        {"mnuUtil9Alt", "Form30", "Utility Bus 9 Alt Routing", "[01090901<CR>"},
        {"mnuUtil10Main", "Form31", "Utility Bus 10 Main Routing", "[01080A01<CR>"},
        {"mnuUtil10Alt", "Form32", "Utility Bus 10 Alt Routing", "[01090A01<CR>"},
    };
    registerAllForms();
    for (const auto& row : table) {
        SCOPED_TRACE(row.menuItem);
        const FormFactory factory = formFactory(QString::fromLatin1(row.menuItem));
        ASSERT_TRUE(factory);
        std::unique_ptr<ChildForm> window(factory());
        EXPECT_EQ(window->objectName().toStdString(), row.form);
        EXPECT_EQ(window->windowTitle().toStdString(), row.caption);

        // Leaves only this window's load in the log, which must then hold exactly one request, for
        // channel 1.
        fake.wire.clear();
        window->setOwnMenuItem(&item);
        window->load();
        EXPECT_EQ(fake.wire.entries(), Entries{row.firstRequest});
        // Every box starts clear.
        auto* routing = static_cast<UtilityBusRoutingForm*>(window.get());
        // No reply has been delivered yet, so these zeros are the initial state and not a word
        // from the console.
        for (int n = 1; n <= 24; ++n) EXPECT_EQ(routing->columnWord(n).value(), 0);
        window->unload();
    }
}

// Positions are worked out in twips and compared in pixels, with a few pixels allowed for
// rounding. Channels lie 600 twips apart, so channel 24 starts at 3720 + 23 * 600 = 17520. The ALL
// buttons take the next step, 3720 + 24 * 600 = 18120.
TEST_F(RoutingWindow, LayoutFollowsTheDesignAndScalesWithTheWindow) {
    open("mnuUtil1Main");
    EXPECT_EQ(form->size(), widgets::twipsSize(18855, 7650));
    const QPoint first = form->box(1, 0)->mapTo(form.get(), QPoint(0, 0));
    const QPoint last = form->box(24, 15)->mapTo(form.get(), QPoint(0, 0));
    EXPECT_NEAR(first.x(), widgets::twips(3720 + 120), 3);
    EXPECT_NEAR(first.y(), widgets::twips(600 + 240), 3);
    EXPECT_NEAR(last.x(), widgets::twips(3720 + 23 * 600 + 120), 3);
    EXPECT_NEAR(last.y(), widgets::twips(600 + 6360), 3);
    const QPoint all = form->allButton(15)->mapTo(form.get(), QPoint(0, 0));
    EXPECT_NEAR(all.x(), widgets::twips(18120 + 120), 3);
    EXPECT_NEAR(all.y(), widgets::twips(600 + 6390), 3);

    QStringList captions;
    for (QLabel* l : form->findChildren<QLabel*>()) captions << l->text();
    EXPECT_EQ(captions.count(QStringLiteral("PREFADER LEFT")), 4);
    EXPECT_EQ(captions.count(QStringLiteral("POSTFADER RIGHT")), 4);
    EXPECT_TRUE(captions.contains(QStringLiteral("ALL")));
    EXPECT_TRUE(captions.contains(QStringLiteral("24")));
    QStringList vertical;
    for (auto* l : form->findChildren<widgets::RotatedLabel*>()) vertical << l->text();
    // Sorted so that the comparison does not depend on the order in which the labels were created.
    vertical.sort();
    EXPECT_EQ(vertical, (QStringList{"CHANNEL", "CHANNEL", "CHANNEL", "CHANNEL", "INPUT A", "INPUT B",
                                     "OFF", "OFF", "ON", "ON"}));

    form->resize(form->size() * 2);
    ASSERT_EQ(form->size(), widgets::twipsSize(18855, 7650) * 2);
    const QPoint scaled = form->box(24, 15)->mapTo(form.get(), QPoint(0, 0));
    // The design position is already rounded to whole pixels and doubling it doubles that error,
    // hence the slightly wider tolerance.
    EXPECT_NEAR(scaled.x(), 2 * last.x(), 4);
    EXPECT_NEAR(scaled.y(), 2 * last.y(), 4);
}

// Scaled down (maximised or tiled in the main window at its start size, or
// smaller still), every row caption still shows its whole text.
TEST_F(RoutingWindow, RowCaptionsStayWholeWhenTheWindowIsScaledDown) {
    open("mnuUtil1Main");
    const QSize design = form->size();
    const QSize sizes[] = {{1180, 820}, {1180, 400}, {900, 510}, {628, 255}, {420, 600}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        form->resize(size);
        // A minimum size on the window would make resize() stop short, and the checks below would
        // then run at a size other than the one named.
        ASSERT_EQ(form->size(), size);
        int captions = 0;
        for (QLabel* l : form->findChildren<QLabel*>()) {
            if (!l->text().contains(QStringLiteral("FADER"))) continue;
            ++captions;
            const QFontMetrics metrics(l->font());
            // Measured with the font the label has at this size, so the text must fit in both
            // width and height after scaling.
            EXPECT_LE(metrics.horizontalAdvance(l->text()), l->contentsRect().width())
                << l->text().toStdString() << " at " << l->font().pointSizeF() << " pt";
            EXPECT_LE(metrics.height(), l->contentsRect().height())
                << l->text().toStdString() << " at " << l->font().pointSizeF() << " pt";
        }
        // One caption for each of the 16 rows. The count also keeps the loop from passing because
        // it found no label to check.
        EXPECT_EQ(captions, 16);
    }
    form->resize(design);
}

// The boxes' caption "Check1" has no room beside the indicator at the design
// size: it shows at no size, tiled in a large main window or larger still, and
// stays the name the accessibility tools read.
TEST_F(RoutingWindow, BoxesShowNoCaptionAtAnySizeAndKeepItAsTheirName) {
    open("mnuUtil3Alt");
    const QSize design = form->size();
    const QSize sizes[] = {design, {1590, 930}, design * 2, {1180, 400}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        form->resize(size);
        ASSERT_EQ(form->size(), size);
        int boxes = 0;
        for (QCheckBox* box : form->findChildren<QCheckBox*>()) {
            ++boxes;
            EXPECT_FALSE(showsCaption(box)) << box->objectName().toStdString();
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
            ASSERT_TRUE(accessible);
            EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Check1"));
        }
        // 24 channels of 16 boxes, all of them looked at.
        EXPECT_EQ(boxes, 384);
    }
    form->resize(design);
}

// ---- read-back -----------------------------------------------------------------

TEST_F(RoutingWindow, ReadBackAsksEveryChannelInTurnAndShowsEveryWord) {
    // Before the reply of channel n is delivered, the log must hold exactly n requests. A window
    // that asked ahead, skipped a channel or repeated one fails at that channel.
    open("mnuUtil1Main");
    const char* words[24] = {"0000", "FFFF", "8001", "0800", "0001", "1000", "00FF", "0FFF",
                             "8421", "A5A5", "5A5A", "0010", "0100", "0080", "F00F", "1234",
                             "ABCD", "C0DE", "0F0F", "F0F0", "3C3C", "8000", "0200", "7FFE"};
    std::vector<std::string> requests{str(request(1))};
    for (int n = 1; n <= 24; ++n) {
        // One request outstanding: the one for this channel.
        ASSERT_EQ(fake.wire.frames(), requests) << "before the reply of channel " << n;
        // The hourglass stays on until the last reply is in.
        EXPECT_EQ(fake.hourglass(), true);
        fake.port()->deliver(reply(n, words[n - 1]));
        // Channel 24 ends the chain, so no 25th request is expected.
        if (n < 24) requests.push_back(str(request(n + 1)));
    }
    EXPECT_EQ(fake.wire.frames(), requests);
    EXPECT_EQ(fake.wire.entries().size(), 24u);  // no pauses in the chain
    EXPECT_FALSE(fake.hourglass());
    for (int n = 1; n <= 24; ++n) {
        // The expected ticks come from RoutingWord itself, so this shows that each word reaches
        // its own column. The order of the bits is pinned by the tests that list box numbers.
        const RoutingWord expected = *RoutingWord::fromHex(QString::fromLatin1(words[n - 1]));
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(form->box(n, k)->isChecked(), expected.routed(k)) << "channel " << n << " box " << k;
        EXPECT_TRUE(form->columnRead(n));
    }
}

// Shows how a word maps to boxes. The second digit holds boxes 0 to 3, the first 4 to 7, the
// fourth 8 to 11 and the third 12 to 15, with 8 as the lowest box of each group. In "8421" the 8
// is box 4, the 4 box 1, the 2 box 14 and the 1 box 11. Channel codes are hexadecimal: 10 is "0A"
// and 11 is "0B".
TEST_F(RoutingWindow, ReplyOfChannel10TicksItsBoxesAndAsksForChannel11) {
    open("mnuUtil1Main");
    for (int n = 1; n <= 9; ++n) fake.port()->deliver(reply(n, "0000"));
    fake.wire.clear();
    fake.port()->deliver("[0108010A8421\r");
    EXPECT_EQ(ticked(10), (std::vector<int>{1, 4, 11, 14}));
    EXPECT_EQ(fake.wire.entries(), Entries{"[0108010B<CR>"});
    // The word must touch no other column, including those already read.
    for (int n = 1; n <= 24; ++n) {
        if (n != 10) {
            EXPECT_TRUE(ticked(n).empty()) << n;
        }
    }
}

// The window opened again clears what it showed before.
TEST_F(RoutingWindow, ReplySetsTheColumnExactlyClearingAsWellAsTicking) {
    // Every box is ticked before the window is opened again, so a tick left over would show in
    // channel 3, where "0820" sets only boxes 0 and 14.
    open("mnuUtil1Main");
    readBackAll("FFFF");
    reopen();
    for (int n = 1; n <= 2; ++n) fake.port()->deliver(reply(n, "FFFF"));
    fake.port()->deliver(reply(3, "0820"));
    EXPECT_EQ(ticked(3), (std::vector<int>{0, 14}));
}

// The three pieces join to "xx[0108010180" and "01\r". The reply starts at the bracket, and
// nothing is applied or asked for until the carriage return arrives.
TEST_F(RoutingWindow, RepliesThatAreSplitOrDoubledOrPrecededByNoise) {
    open("mnuUtil1Main");
    fake.wire.clear();
    fake.port()->deliver("xx[0108");
    fake.port()->deliver("01018");
    EXPECT_TRUE(fake.wire.entries().empty());
    fake.port()->deliver("001\r");
    EXPECT_EQ(ticked(1), (std::vector<int>{4, 11}));
    // Two lines in one buffer: only the first counts.
    fake.port()->deliver("[0108010200FF\r[010801030FFF\r");
    // The low two digits of "00FF" are boxes 8 to 15. The line for channel 3 in the same buffer is
    // dropped, but channel 3 is still asked for, because that request follows from the reply of
    // channel 2.
    EXPECT_EQ(ticked(2), (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_TRUE(ticked(3).empty());
    EXPECT_EQ(fake.wire.entries(), (Entries{"[01080102<CR>", "[01080103<CR>"}));
}

// The reply names command 09, while this Main window asked with 08. It fills no column and prompts
// no request, so the window goes on waiting and keeps the hourglass.
TEST_F(RoutingWindow, WrongEchoStopsTheChainWithTheHourglassLeft) {
    open("mnuUtil1Main");
    fake.port()->deliver(reply(1, "0001"));
    fake.wire.clear();
    fake.port()->deliver("[010901020800\r");
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_TRUE(fake.hourglass());
    EXPECT_TRUE(ticked(2).empty());
    EXPECT_FALSE(form->columnRead(2));
}

// Valid codes run from "01" to "18", which is 24 in hexadecimal. The lines try a lower-case digit,
// 25, 0, no code at all, a single digit and a letter that is no hexadecimal digit.
TEST_F(RoutingWindow, ChannelCodeOutsideTheTableChangesNothingAndSendsNothing) {
    for (const char* line : {"[0108010a0800\r", "[010801190800\r", "[010801000800\r", "[010801\r",
                             "[0108011\r", "[0108010G0800\r"}) {
        SCOPED_TRACE(line);
        open("mnuUtil1Main");
        fake.wire.clear();
        fake.port()->deliver(line);
        EXPECT_TRUE(fake.wire.entries().empty());
        for (int n = 1; n <= 24; ++n) EXPECT_TRUE(ticked(n).empty());
        EXPECT_TRUE(fake.hourglass());
        // Each line gets a fresh window, so one that is wrongly accepted cannot affect the next
        // case.
        form->unload();
        form.reset();
    }
}

// A reply that lost its first characters: counted from the start of the
// buffer (" 108010A8421") it would fill channel 10 and ask for channel 11.
TEST_F(RoutingWindow, LineWithoutBracketSelectsNothing) {
    open("mnuUtil1Main");
    fake.port()->deliver(reply(1, "0000"));
    fake.wire.clear();
    // This is the reply for channel 10 with its "[0" missing. It is sent while channel 2 is
    // awaited.
    fake.port()->deliver("108010A8421\r");
    for (int n = 1; n <= 24; ++n) EXPECT_TRUE(ticked(n).empty()) << n;
    EXPECT_FALSE(form->columnRead(10));
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_TRUE(fake.hourglass());
    // The chain goes on with the next whole reply.
    fake.port()->deliver(reply(2, "0001"));
    EXPECT_EQ(ticked(2), std::vector<int>{11});
    EXPECT_EQ(fake.wire.frames(), Entries{str(request(3))});
}

// Bus 1's window opened first on the same line, then bus 2's: the console's
// late answer to bus 1 reaches bus 2's window while it waits for channel 1.
TEST_F(RoutingWindow, LateReplyOfAnotherBusFillsNothingAndAsksForNothing) {
    // Declared before the window that is given its address, so it is destroyed after it.
    QAction bus1Item;
    UtilityBusRoutingForm bus1(*routingFormInstance(QStringLiteral("mnuUtil1Main")));
    bus1.setOwnMenuItem(&bus1Item);
    bus1.load();
    open("mnuUtil2Main");
    fake.wire.clear();

    fake.port()->deliver("[010801010800\r");
    EXPECT_TRUE(ticked(1).empty());
    EXPECT_FALSE(form->columnRead(1));
    // The foreign reply must not open the column either. If it did, the click below would write to
    // bus 2 from a word that belongs to bus 1.
    EXPECT_FALSE(form->box(1, 0)->isEnabled());
    EXPECT_TRUE(fake.hourglass());
    click(form->box(1, 13));
    EXPECT_TRUE(fake.wire.entries().empty());

    // The window still waits for its own reply, and walks its channels once.
    std::vector<std::string> requests;
    // The request for channel 1 went out at the load and was cleared from the log, so 23 requests
    // are expected here, for channels 2 to 24.
    for (int n = 1; n <= 24; ++n) {
        fake.port()->deliver(reply(n, "0000"));
        if (n < 24) requests.push_back(str(request(n + 1)));
    }
    EXPECT_EQ(fake.wire.frames(), requests);
    fake.wire.clear();
    click(form->box(1, 13));
    // Box 13 is the 4 in the third digit, hence "0040", and the frame carries bus 02.
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[010802010040<CR>"}));
    bus1.unload();
}

// The words hold a lower-case digit, a G, three digits only, a space and a point. Unlike a wrong
// echo, a bad word does not stop the chain: the address is right, so channel 3 is asked for.
// Channel 2 stays unread and disabled, because an edit would send a whole word built on values the
// console never reported.
TEST_F(RoutingWindow, WordWithInvalidDigitsIsNotAppliedAndTheColumnTakesNoEdit) {
    for (const char* word : {"84a1", "84G1", "842", "8 21", ".421"}) {
        SCOPED_TRACE(word);
        open("mnuUtil1Main");
        fake.port()->deliver(reply(1, "0000"));
        fake.wire.clear();
        fake.port()->deliver(reply(2, word));
        EXPECT_TRUE(ticked(2).empty());
        EXPECT_FALSE(form->columnRead(2));
        EXPECT_FALSE(form->box(2, 0)->isEnabled());
        EXPECT_TRUE(form->box(1, 0)->isEnabled());
        // The chain goes on.
        EXPECT_EQ(fake.wire.entries(), Entries{"[01080103<CR>"});
        fake.wire.clear();
        click(form->box(2, 0));
        EXPECT_TRUE(ticked(2).empty());
        EXPECT_TRUE(fake.wire.entries().empty());
        form->unload();
        form.reset();
    }
}

// ---- channel columns -------------------------------------------------------------

TEST_F(RoutingWindow, ClickClearsTheOtherTapAtThePressAndWritesAfterThePause) {
    // Boxes two apart, such as 0 and 2, are the two taps of one point, and at most one may stay
    // set after a click. Channel 5 starts with "0800", box 0. Pressing box 2 clears box 0 and
    // sends nothing; the release ticks box 2 and sends "0200" after the pause.
    open("mnuUtil3Alt");
    readBack([](int n) { return n == 5 ? "0800" : "0000"; });
    QCheckBox* post = form->box(5, 2);
    QTest::mousePress(post, Qt::LeftButton);
    EXPECT_FALSE(form->box(5, 0)->isChecked());
    EXPECT_TRUE(fake.wire.entries().empty());
    QTest::mouseRelease(post, Qt::LeftButton);
    EXPECT_EQ(ticked(5), std::vector<int>{2});
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[010903050200<CR>"}));
}

TEST_F(RoutingWindow, ClicksWriteTheColumnAsTheUserThenSeesIt) {
    // The frame always carries the whole column. For "0011" with box 4 clicked, boxes 11 and 15
    // stay and box 4 adds 8000, giving "8011". For "0A00" with box 2 clicked, the press clears box
    // 0 and the click unticks box 2, so "0000" goes out.
    const struct {
        const char* word;  // channel 7 as read back
        int box;
        Qt::MouseButton button;
        const char* frame;
        std::vector<int> after;
    } table[] = {
        // Both taps read back: the press clears one, the click the other.
        {"0A00", 2, Qt::LeftButton, "[010807070000<CR>", {}},
        {"0200", 2, Qt::LeftButton, "[010807070000<CR>", {}},
        {"0000", 13, Qt::LeftButton, "[010807070040<CR>", {13}},
        {"0011", 4, Qt::LeftButton, "[010807078011<CR>", {4, 11, 15}},
        // Other buttons do not toggle the box but clear the partner and write.
        {"0A00", 2, Qt::RightButton, "[010807070200<CR>", {2}},
        {"0A00", 0, Qt::MiddleButton, "[010807070800<CR>", {0}},
        {"0000", 2, Qt::RightButton, "[010807070000<CR>", {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.word) + " box " + std::to_string(row.box));
        open("mnuUtil7Main");
        // Only channel 7 gets the row's word; the others are read back as clear so that all 24
        // replies are in.
        readBack([&row](int n) { return n == 7 ? row.word : "0000"; });
        click(form->box(7, row.box), row.button);
        EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", row.frame}));
        EXPECT_EQ(ticked(7), row.after);
        form->unload();
        form.reset();
    }
}

// Two buttons held at once: every press is followed by a write of the column
// as it then shows, so the last frame always agrees with the screen.
TEST_F(RoutingWindow, TwoButtonClicksLeaveScreenAndConsoleAgreeing) {
    using Step = std::pair<bool, Qt::MouseButton>;  // press (true) or release
    const Qt::MouseButton L = Qt::LeftButton, R = Qt::RightButton, M = Qt::MiddleButton;
    // Channel 1 starts with "0200", box 2, and the steps act on box 0. The first press clears box
    // 2, and each release writes once. In the first row the right release writes "0000", as box 0
    // is not ticked yet; the left release ticks it and writes "0800". In the second the left
    // release comes first, so both writes carry "0800".
    const struct {
        std::vector<Step> steps;
        Entries words;  // channel 1's word in each write, in order
        std::vector<int> after;
    } table[] = {
        {{{true, L}, {true, R}, {false, R}, {false, L}}, {"0000", "0800"}, {0}},
        {{{true, R}, {true, L}, {false, L}, {false, R}}, {"0800", "0800"}, {0}},
        {{{true, L}, {true, R}, {false, L}, {false, R}}, {"0800", "0800"}, {0}},
        {{{true, L}, {true, M}, {true, R}, {false, M}, {false, R}, {false, L}}, {"0000", "0000", "0800"}, {0}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(&row - table);
        open("mnuUtil1Main");
        readBack([](int n) { return n == 1 ? "0200" : "0000"; });
        QCheckBox* box = form->box(1, 0);
        for (const Step& step : row.steps) {
            if (step.first)
                QTest::mousePress(box, step.second);
            else
                QTest::mouseRelease(box, step.second);
        }
        Entries expected;
        // Each write has its own pause in front of it, even when the word has not changed.
        for (const std::string& word : row.words) {
            expected.push_back("pause 35");
            expected.push_back("[01080101" + word + "<CR>");
        }
        EXPECT_EQ(fake.wire.entries(), expected);
        EXPECT_EQ(ticked(1), row.after);
        form->unload();
        form.reset();
    }

    // The ALL button toggles its row at each press and writes every channel at
    // each release.
    open("mnuUtil1Main");
    // The first press sets row 0 in all channels and the second clears it again before any
    // release. Both releases therefore write "0000" to 24 channels, which makes 48 frames.
    readBackAll("0000");
    QPushButton* all = form->allButton(0);
    QTest::mousePress(all, L);
    QTest::mousePress(all, R);
    QTest::mouseRelease(all, R);
    QTest::mouseRelease(all, L);
    const Entries frames = fake.wire.frames();
    // Stops the test here if the count is wrong, because the loop below indexes up to frame 47.
    ASSERT_EQ(frames.size(), 48u);
    for (int n = 1; n <= 24; ++n) {
        EXPECT_TRUE(ticked(n).empty()) << n;
        const std::string clear = "[010801" + ChannelCode(n).toStdString() + "0000<CR>";
        EXPECT_EQ(frames[n - 1], clear);
        // The second release's frames follow the first's, in the same channel order.
        EXPECT_EQ(frames[24 + n - 1], clear);
    }
}

// With channel 1 answered and channel 2 still awaited, column 1 can already be edited and its
// write goes out in the middle of the read-back.
TEST_F(RoutingWindow, DuringTheReadBackColumnsOpenOneByOne) {
    open("mnuUtil1Main");
    fake.port()->deliver(reply(1, "0000"));
    fake.wire.clear();
    for (int k = 0; k < 16; ++k) {
        EXPECT_TRUE(form->box(1, k)->isEnabled()) << k;
        EXPECT_FALSE(form->box(2, k)->isEnabled()) << k;
    }
    click(form->box(1, 0));
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[010801010800<CR>"}));
}

// ---- ALL buttons ---------------------------------------------------------------

TEST_F(RoutingWindow, AllButtonTogglesItsRowAndWritesEveryChannel) {
    // The window is opened after the console number is set, and its frames then start with "[05".
    // reply() is fixed to console 01, so the replies are built by hand.
    Module1::setConsole(5);
    open("mnuUtil1Main");
    for (int n = 1; n <= 24; ++n)
        fake.port()->deliver(QByteArray("[050801") + ChannelCode(n).toLatin1() + "0200\r");
    fake.wire.clear();

    QPushButton* all0 = form->allButton(0);
    QTest::mousePress(all0, Qt::LeftButton);
    // Every channel came back as "0200", box 2. The press alone sets box 0 and clears its partner
    // 2 on the screen; the wire stays quiet until the release.
    for (int n = 1; n <= 24; ++n) EXPECT_EQ(ticked(n), std::vector<int>{0}) << "channel " << n;
    EXPECT_TRUE(fake.wire.entries().empty());
    QTest::mouseRelease(all0, Qt::LeftButton);
    Entries expected;
    for (int n = 1; n <= 24; ++n) {
        expected.push_back("pause 35");
        expected.push_back("[050801" + ChannelCode(n).toStdString() + "0800<CR>");
    }
    EXPECT_EQ(fake.wire.entries(), expected);

    fake.wire.clear();
    // The row is now set in all channels, so this press clears it.
    click(all0);
    for (int n = 1; n <= 24; ++n) EXPECT_TRUE(ticked(n).empty());
    // The word is the four characters before the final "<CR>", so it starts eight from the end:
    // "0800<CR>" becomes "0000<CR>". The pause entries hold no word and are left alone.
    for (std::string& e : expected)
        if (e != "pause 35") e.replace(e.size() - 8, 4, "0000");
    EXPECT_EQ(fake.wire.entries(), expected);
}

// What the press set in every column is on the screen before the release's
// first pause.
TEST_F(RoutingWindow, AllButtonPaintsItsRowBeforeTheFirstPause) {
    open("mnuUtil1Main");
    readBackAll("0200");  // point 1 set in every channel
    PaintWatch paints;
    for (int n : {1, 12, 24}) {
        paints.watchTick(form->box(n, 0));
        paints.watchTick(form->box(n, 1));
    }
    ASSERT_TRUE(paints.settled());
    std::vector<std::string> atFirstPause;
    // The release makes one pause for each channel. The count restarts here so that the callback
    // records at the first pause only, before any frame of this click has gone out.
    fake.pauses = 0;
    fake.duringPause = [&](int) {
        const int n = fake.pauses;
        if (n != 1) return;
        // Takes what was last painted and not isChecked(), which would be right even if the screen
        // had not been updated yet. The first, a middle and the last channel stand for the row.
        for (int channel : {1, 12, 24})
            for (int k : {0, 1}) atFirstPause.push_back(paints.last(form->box(channel, k)));
    };
    click(form->allButton(0));
    EXPECT_EQ(atFirstPause,
              (std::vector<std::string>{"ticked", "unticked", "ticked", "unticked", "ticked", "unticked"}));
}

// A press clears the row only if it is set in all 24 channels, and otherwise sets it everywhere.
// The partner row is cleared in both cases, and any mouse button does this. In the last case box
// 14 is set in channel 3 only, so it is set in all; its partner 12 goes, and "0081" ends as boxes
// 11 and 14.
TEST_F(RoutingWindow, AllButtonPressRules) {
    const struct {
        int button;
        Qt::MouseButton mouse;
        std::function<const char*(int)> word;  // the read-back
        std::function<std::vector<int>(int)> after;
    } table[] = {
        // Set in 23 channels, clear in one: the whole row is set.
        {5, Qt::LeftButton, [](int n) { return n == 9 ? "0000" : "4000"; },
         [](int) { return std::vector<int>{5}; }},
        // Partner set everywhere: the row is set and the partner cleared.
        {10, Qt::RightButton, [](int) { return "0008"; }, [](int) { return std::vector<int>{10}; }},
        // Row set everywhere, partner in some: both end clear.
        {1, Qt::MiddleButton, [](int n) { return n % 2 ? "0500" : "0400"; },
         [](int) { return std::vector<int>{}; }},
        // Other rows keep their values.
        {14, Qt::LeftButton, [](int n) { return n == 3 ? "F0F1" : "0081"; },
         [](int n) { return n == 3 ? std::vector<int>{4, 5, 6, 7, 11, 13, 14, 15} : std::vector<int>{11, 14}; }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.button);
        open("mnuUtil2Alt");
        readBack(row.word);
        QTest::mousePress(form->allButton(row.button), row.mouse);
        // Checked between press and release, because the row changes at the press.
        for (int n = 1; n <= 24; ++n) EXPECT_EQ(ticked(n), row.after(n)) << "channel " << n;
        QTest::mouseRelease(form->allButton(row.button), row.mouse);
        // One frame for each channel, including those whose word did not change.
        EXPECT_EQ(fake.wire.frames().size(), 24u);
        form->unload();
        form.reset();
    }
}

// After 23 of 24 replies the buttons are still disabled and a click has no effect, since it would
// write a word for a channel that has not been read. The last reply enables them.
TEST_F(RoutingWindow, AllButtonsWaitForTheWholeReadBack) {
    open("mnuUtil1Main");
    for (int n = 1; n <= 23; ++n) fake.port()->deliver(reply(n, "0000"));
    fake.wire.clear();
    for (int k = 0; k < 16; ++k) EXPECT_FALSE(form->allButton(k)->isEnabled()) << k;
    click(form->allButton(0));
    for (int n = 1; n <= 24; ++n) EXPECT_TRUE(ticked(n).empty());
    EXPECT_TRUE(fake.wire.entries().empty());
    fake.port()->deliver(reply(24, "0000"));
    for (int k = 0; k < 16; ++k) EXPECT_TRUE(form->allButton(k)->isEnabled()) << k;
    click(form->allButton(0));
    EXPECT_EQ(fake.wire.frames().size(), 24u);
    // In the window opened again, a column whose word comes back invalid takes
    // no edit again, and nor do the ALL buttons.
    reopen();
    for (int n = 1; n <= 6; ++n) fake.port()->deliver(reply(n, "0000"));
    // "0x00" has the right length, and a number parser that accepts the 0x prefix would read it as
    // zero. It must count as invalid.
    fake.port()->deliver(reply(7, "0x00"));
    EXPECT_FALSE(form->box(7, 0)->isEnabled());
    for (int k = 0; k < 16; ++k) EXPECT_FALSE(form->allButton(k)->isEnabled()) << k;
}
