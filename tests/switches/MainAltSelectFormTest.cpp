// The main/alt select window against the serial double.
// What every console window shares (a port that cannot be opened, a refusal or
// a lost port, unread controls, keys, the unload) is in
// tests/app/ConsoleWindowRulesTest.cpp.

#include "FakeMainWindow.h"
#include "FakePlatform.h"
#include "MainAltDriver.h"
#include "PaintWatch.h"
#include "QueuedInput.h"
#include "WindowFixture.h"
#include "link/ModuleVariables.h"
#include "link/Numeric.h"
#include "widgets/Layout.h"
#include "switches/MainAltSelectForm.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qk;
using drive::shown;
using Entries = std::vector<std::string>;
using Shown = std::vector<std::string>;
using Ticked = std::vector<int>;

namespace {

constexpr int kBuses = MainAltSelectForm::kBuses;

std::string code(int bus) { return HexByte(bus).toStdString(); }

class MainAltWindow : public WindowFixture<MainAltSelectForm> {
protected:
    MainAltWindow() : WindowFixture(5) {}

    void deliver(const std::string& text) { fake.port()->deliver(QByteArray::fromStdString(text)); }

    // Answers the whole read: the eight-switch setup, then each bus's switch
    // digits and channel condition.
    void readBack(const std::function<std::string(int)>& switches,
                  const std::function<std::string(int)>& conditions) {
        deliver("[050A0000\r");
        for (int bus = 1; bus <= kBuses; ++bus) deliver("[0506" + code(bus) + switches(bus) + "\r");
        for (int bus = 1; bus <= kBuses; ++bus) deliver("[0507" + code(bus) + conditions(bus) + "\r");
        fake.wire.clear();
    }
    void readBackAll(const std::string& switches = "00", const std::string& conditions = "0000") {
        readBack([&](int) { return switches; }, [&](int) { return conditions; });
    }

    // Answers the read, every bus with `switches` and `conditions`, until
    // `request` is the request out; the log starts empty there.
    void readUpTo(const std::string& request, const std::string& switches = "00",
                  const std::string& conditions = "0000") {
        for (int step = 0; step < 21 && !fake.wire.frames().empty() && fake.wire.frames().back() != request; ++step) {
            const std::string out = fake.wire.frames().back();
            const std::string command = out.substr(3, 2);
            const std::string value = command == "0A" ? "0000" : command == "06" ? switches : conditions;
            deliver(out.substr(0, out.size() - 4) + value + "\r");
        }
        ASSERT_EQ(fake.wire.frames().back(), request);
        fake.wire.clear();
    }

    // Answers the read reply by reply: the eight-switch setup `setup`, then
    // each bus's switch digits and channel condition. Each reply must be
    // followed by the next request and nothing else, with the hourglass on
    // until the last; `id` is the console's ID as the frames show it.
    void walkTheRead(const std::string& id, const std::string& setup,
                     const std::function<std::string(int)>& switches,
                     const std::function<std::string(int)>& conditions) {
        std::vector<std::pair<std::string, std::string>> steps{{"[" + id + "0A" + setup + "\r", "[" + id + "0601<CR>"}};
        for (int bus = 1; bus <= kBuses; ++bus)
            steps.emplace_back("[" + id + "06" + code(bus) + switches(bus) + "\r",
                               bus < kBuses ? "[" + id + "06" + code(bus + 1) + "<CR>" : "[" + id + "0701<CR>");
        for (int bus = 1; bus <= kBuses; ++bus)
            steps.emplace_back("[" + id + "07" + code(bus) + conditions(bus) + "\r",
                               bus < kBuses ? "[" + id + "07" + code(bus + 1) + "<CR>" : "");
        Entries sent{"[" + id + "0A<CR>"};
        for (const auto& [reply, next] : steps) {
            ASSERT_EQ(fake.wire.entries(), sent) << "before " << reply;
            EXPECT_TRUE(fake.hourglass());
            EXPECT_FALSE(form->readComplete());
            deliver(reply);
            if (!next.empty()) sent.push_back(next);
        }
        EXPECT_EQ(fake.wire.entries(), sent);
        EXPECT_EQ(sent.size(), 21u);
        EXPECT_FALSE(fake.hourglass());
        EXPECT_TRUE(form->readComplete());
    }

    Ticked ticked(int bus) const { return drive::ticked(*form, bus); }
    // Every row as it stands, to show that something changed nothing.
    std::vector<std::pair<Ticked, Shown>> rows() const {
        std::vector<std::pair<Ticked, Shown>> out;
        for (int bus = 1; bus <= kBuses; ++bus) out.emplace_back(ticked(bus), shown(*form, bus));
        return out;
    }
    bool rowEnabled(int bus) const {
        for (int k = 0; k < MainAltSelectForm::kSwitches; ++k)
            if (form->box(bus, k)->isEnabled() != form->switchesRead(bus)) return false;
        for (int k = 0; k < MainAltSelectForm::kLists; ++k)
            if (form->list(bus, k)->isEnabled() != form->conditionsRead(bus)) return false;
        return form->switchesRead(bus) && form->conditionsRead(bus);
    }

    fakes::FakePlatform fake;
    fakes::FakeMainWindow main;
};

}  // namespace

// ---- load and layout -----------------------------------------------------------------

TEST_F(MainAltWindow, LoadFillsTheListsAndAsksForTheEightSwitchSetupFirst) {
    open();
    EXPECT_EQ(form->objectName(), QStringLiteral("Form2"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Utility Bus Main/Alt Routing Select"));
    EXPECT_EQ(fake.wire.entries(), Entries{"[050A<CR>"});

    QStringList channels{QStringLiteral("Select Channel")};
    for (int n = 1; n <= 24; ++n) channels << QStringLiteral("Channel %1").arg(n);
    const QStringList entries[] = {
        channels,
        {"Select Input A/B", "Input A", "Input B", "Input A or B"},
        {"Select Cue On/Off", "Cue Off", "Cue On", "Cue On Or Off"},
        {"Select Channel On/Off", "Channel Off", "Channel On", "Channel On or Off"},
    };
    for (int bus = 1; bus <= kBuses; ++bus) {
        SCOPED_TRACE(bus);
        for (int k = 0; k < 4; ++k) {
            QComboBox* list = form->list(bus, k);
            QStringList items;
            for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
            EXPECT_EQ(items, entries[k]);
            EXPECT_EQ(list->currentIndex(), 0);
            EXPECT_FALSE(list->isEditable());
        }
        EXPECT_TRUE(ticked(bus).empty());
    }

    QStringList captions;
    for (const QLabel* l : form->findChildren<QLabel*>()) captions << l->text();
    for (int bus = 1; bus <= kBuses; ++bus) EXPECT_TRUE(captions.contains(QStringLiteral("Utility Bus %1").arg(bus)));
    for (int k = 1; k <= 8; ++k) EXPECT_TRUE(captions.contains(QString::number(k)));
    EXPECT_TRUE(captions.contains(QStringLiteral("Eight Position Switches")));
}

TEST_F(MainAltWindow, LayoutFollowsTheDesignAndScalesWithTheWindow) {
    form = std::make_unique<MainAltSelectForm>();
    ASSERT_EQ(form->size(), widgets::twipsSize(15240, 13320));
    auto at = [this](const QWidget* w) { return w->mapTo(form.get(), QPoint(0, 0)); };
    // Inside a row frame, places count from the inside of its border.
    const int border = form->findChild<QFrame*>(QStringLiteral("Picture10"))->frameWidth();
    auto design = [border](int left, int top) {
        return QPoint(widgets::twips(left) + border, widgets::twips(top) + border);
    };
    EXPECT_LE((at(form->box(10, 7)) - design(120 + 12120 + 7 * 360, 10680 + 120)).manhattanLength(), 2);
    EXPECT_LE((at(form->list(4, 3)) - design(120 + 8880, 5760 + 100)).manhattanLength(), 2);

    // The load places the window at its own size; the controls follow it,
    // each switch's box under its head, rows in order.
    form->load();
    EXPECT_EQ(form->frame()->geometry(), QRect(QPoint(0, 0), widgets::twipsSize(16020, 9870)));
    form->showForm();
    for (const QSize size : {form->size(), QSize(1500, 1100), QSize(700, 450)}) {
        SCOPED_TRACE(size.width());
        form->resize(size);
        const QRect client = form->rect();
        for (int k = 0; k < 8; ++k) {
            const auto* head = form->findChild<QLabel*>(QStringLiteral("Label%1").arg(k + 2));
            for (int bus = 1; bus <= kBuses; ++bus) {
                EXPECT_NEAR(at(form->box(bus, k)).x(), head->x(), 2) << "bus " << bus << " switch " << k + 1;
                if (bus > 1) {
                    EXPECT_GT(at(form->box(bus, k)).y(), at(form->box(bus - 1, k)).y() + form->box(bus, k)->height());
                }
            }
        }
        for (int bus = 1; bus <= kBuses; ++bus) {
            EXPECT_TRUE(client.contains(QRect(at(form->box(bus, 7)), form->box(bus, 7)->size())));
            EXPECT_TRUE(client.contains(QRect(at(form->list(bus, 3)), form->list(bus, 3)->size())));
            // A box scaled down still shows its whole indicator.
            EXPECT_GE(form->box(bus, 0)->height(), form->style()->pixelMetric(QStyle::PM_IndicatorHeight));
        }
    }
}

// ---- read-back -----------------------------------------------------------------

TEST_F(MainAltWindow, ReadAsksOneRegisterAtATimeAndShowsEveryRow) {
    open();
    const char* switches[kBuses] = {"00", "10", "03", "80", "01", "FF", "20", "0C", "40", "08"};
    const char* conditions[kBuses] = {"0000", "0C2A", "0115", "1839", "05C0", "0D3F", "0010", "0304", "1701", "0220"};
    const Shown expected[kBuses] = {
        {"Select Channel", "Select Input A/B", "Select Cue On/Off", "Select Channel On/Off"},
        {"Channel 12", "Input B", "Cue On", "Channel On"},
        {"Channel 1", "Input A", "Cue Off", "Channel Off"},
        {"Channel 24", "Input A", "Cue On", "Channel On or Off"},
        {"Channel 5", "Select Input A/B", "Select Cue On/Off", "Select Channel On/Off"},
        {"Channel 13", "Input A or B", "Cue On Or Off", "Channel On or Off"},
        {"Select Channel", "Select Input A/B", "Select Cue On/Off", "Channel Off"},
        {"Channel 3", "Select Input A/B", "Cue Off", "Select Channel On/Off"},
        {"Channel 23", "Input A", "Select Cue On/Off", "Select Channel On/Off"},
        {"Channel 2", "Select Input A/B", "Select Cue On/Off", "Channel On"},
    };
    const Ticked expectedTicks[kBuses] = {{}, {4}, {0, 1}, {7}, {0}, {0, 1, 2, 3, 4, 5, 6, 7}, {5}, {2, 3}, {6}, {3}};

    ASSERT_NO_FATAL_FAILURE(walkTheRead("05", "0403", [&](int bus) { return std::string(switches[bus - 1]); },
                                        [&](int bus) { return std::string(conditions[bus - 1]); }));
    for (int bus = 1; bus <= kBuses; ++bus) {
        SCOPED_TRACE(bus);
        EXPECT_EQ(ticked(bus), expectedTicks[bus - 1]);
        EXPECT_EQ(shown(*form, bus), expected[bus - 1]);
        EXPECT_TRUE(rowEnabled(bus));
    }
}

// Each time the window is opened again, its read sets the rows over what they
// show.
TEST_F(MainAltWindow, ReplySetsTheRowExactlyClearingAsWellAsTicking) {
    open();
    readBackAll("FF", "1839");
    reopen();
    readUpTo("[050602<CR>", "FF", "1839");
    deliver("[05060210\r");  // switch 5 alone
    EXPECT_EQ(ticked(2), Ticked{4});
    EXPECT_EQ(fake.wire.entries(), Entries{"[050603<CR>"});
    reopen();
    readUpTo("[050602<CR>", "FF", "1839");
    deliver("[0506020C\r");
    EXPECT_EQ(ticked(2), (Ticked{2, 3}));

    readUpTo("[050703<CR>", "FF", "1839");
    deliver("[0507030000\r");
    EXPECT_EQ(shown(*form, 3),
              (Shown{"Select Channel", "Select Input A/B", "Select Cue On/Off", "Select Channel On/Off"}));
    readUpTo("[05070A<CR>", "FF", "1839");
    deliver("[05070A0C2A\r");
    EXPECT_EQ(shown(*form, 10), (Shown{"Channel 12", "Input B", "Cue On", "Channel On"}));
    // Bits 6 and 7 of the flags are not conditions.
    reopen();
    readUpTo("[05070A<CR>", "FF", "1839");
    deliver("[05070A18C0\r");
    EXPECT_EQ(shown(*form, 10), (Shown{"Channel 24", "Select Input A/B", "Select Cue On/Off", "Select Channel On/Off"}));
}

TEST_F(MainAltWindow, RepliesThatAreSplitDoubledOrPrecededByNoise) {
    open();
    fake.wire.clear();
    deliver("x[05");
    deliver("0A00");
    EXPECT_TRUE(fake.wire.entries().empty());
    deliver("03\r");
    EXPECT_EQ(fake.wire.entries(), Entries{"[050601<CR>"});
    // Two lines in one event: only the first counts.
    deliver("[05060180\r[05060201\r");
    EXPECT_EQ(ticked(1), Ticked{7});
    EXPECT_TRUE(ticked(2).empty());
    EXPECT_FALSE(form->switchesRead(2));
    EXPECT_EQ(fake.wire.entries(), (Entries{"[050601<CR>", "[050602<CR>"}));
}

// In the window opened again, with its read out at `out`: a line that answers
// no request out selects nothing and asks for nothing more. An invalid value
// for the bus out closes that register to edits and asks for the register
// after it, as a valid one does.
TEST_F(MainAltWindow, ReplyWithAForeignBusOrBadDigitsChangesNoRowAndWritesNothing) {
    const struct {
        const char* out;   // the request out when the line comes
        const char* line;
        int closes;        // the bus whose register is no longer taken as read; 0 for none
        bool conditions;   // the "07" part of that row
        const char* next;  // the request that follows; "" for none
    } table[] = {
        {"[050602<CR>", "[05060B10\r", 0, false, ""},
        {"[050602<CR>", "[05060010\r", 0, false, ""},
        {"[050602<CR>", "[05060a10\r", 0, false, ""},
        {"[050602<CR>", "[0506 210\r", 0, false, ""},
        {"[050702<CR>", "[05070B1839\r", 0, false, ""},
        {"[050602<CR>", "[0508021839\r", 0, false, ""},
        {"[050602<CR>", "[05\r", 0, false, ""},
        {"[050602<CR>", "[05060110\r", 0, false, ""},
        {"[050602<CR>", "[0507021839\r", 0, false, ""},
        {"[050602<CR>", "[050602\r", 2, false, "[050603<CR>"},
        {"[050602<CR>", "[0506021a\r", 2, false, "[050603<CR>"},
        {"[050602<CR>", "[050602a1\r", 2, false, "[050603<CR>"},
        {"[050602<CR>", "[0506021\r", 2, false, "[050603<CR>"},
        {"[050602<CR>", "[050602 1\r", 2, false, "[050603<CR>"},
        {"[05060A<CR>", "[05060A1G\r", 10, false, "[050701<CR>"},
        {"[05070A<CR>", "[05070A183f\r", 10, true, ""},
        {"[05070A<CR>", "[05070A18\r", 10, true, ""},
        {"[05070A<CR>", "[05070A1-39\r", 10, true, ""},
        {"[05070A<CR>", "[05070A183\r", 10, true, ""},
        // A channel the list cannot show is no value of the register.
        {"[050701<CR>", "[050701192A\r", 1, true, "[050702<CR>"},
        {"[050704<CR>", "[0507041900\r", 4, true, "[050705<CR>"},
        {"[05070A<CR>", "[05070AFF15\r", 10, true, ""},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.line);
        open();
        readBack([](int bus) { return bus % 2 ? "80" : "01"; }, [](int bus) { return code(bus) + "15"; });
        reopen();
        ASSERT_NO_FATAL_FAILURE(readUpTo(row.out));
        const auto before = rows();
        deliver(row.line);
        EXPECT_EQ(fake.wire.entries(), *row.next ? Entries{row.next} : Entries{});
        EXPECT_EQ(rows(), before);
        for (int bus = 1; bus <= kBuses; ++bus) {
            EXPECT_EQ(form->switchesRead(bus), bus != row.closes || row.conditions) << bus;
            EXPECT_EQ(form->conditionsRead(bus), bus != row.closes || !row.conditions) << bus;
            EXPECT_EQ(form->box(bus, 0)->isEnabled(), form->switchesRead(bus));
            EXPECT_EQ(form->list(bus, 0)->isEnabled(), form->conditionsRead(bus));
        }
        // A row closed to edits writes nothing over the console's register.
        fake.wire.clear();
        if (row.closes && row.conditions) drive::pick(form->list(row.closes, 2), 1);
        if (row.closes && !row.conditions) drive::click(form->box(row.closes, 2));
        EXPECT_TRUE(fake.wire.entries().empty());
        EXPECT_EQ(rows(), before);
        form->unload();
        form.reset();
    }
}

// An invalid "07" for bus 3 and an invalid "06" for bus 5 close those two
// registers only: the read asks for all the others in order, and every other
// part of every row takes edits.
TEST_F(MainAltWindow, AnInvalidReplyClosesOnlyItsOwnRegisterAndTheReadGoesOn) {
    const struct {
        const char* conditions3;  // bus 3's "07"
        const char* switches5;    // bus 5's "06"
    } table[] = {{"1F03", "0g"}, {"1903", "G1"}};
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.conditions3) + " " + row.switches5);
        Module1::setConsole(12);
        fake.wire.clear();
        open();
        auto switches = [&](int bus) { return bus == 5 ? std::string(row.switches5) : "0" + std::to_string(bus % 8); };
        auto conditions = [&](int bus) { return bus == 3 ? std::string(row.conditions3) : code(bus) + "01"; };
        ASSERT_NO_FATAL_FAILURE(walkTheRead("0C", "0000", switches, conditions));

        // The closed registers show what they showed before their reply and
        // look it.
        EXPECT_EQ(shown(*form, 3),
                  (Shown{"Select Channel", "Select Input A/B", "Select Cue On/Off", "Select Channel On/Off"}));
        EXPECT_TRUE(ticked(5).empty());
        for (int bus = 1; bus <= kBuses; ++bus) {
            SCOPED_TRACE(bus);
            for (int k = 0; k < MainAltSelectForm::kSwitches; ++k)
                EXPECT_EQ(form->box(bus, k)->isEnabled(), bus != 5);
            for (int k = 0; k < MainAltSelectForm::kLists; ++k)
                EXPECT_EQ(form->list(bus, k)->isEnabled(), bus != 3);
        }

        // A click and a pick on every row: each open register is written,
        // the two closed ones are not.
        for (int bus = 1; bus <= kBuses; ++bus) {
            SCOPED_TRACE(bus);
            fake.wire.clear();
            drive::click(form->box(bus, 7));
            EXPECT_EQ(fake.wire.entries(),
                      (bus == 5 ? Entries{} : Entries{"pause 35", "[0C06" + code(bus) + "80<CR>"}));
            fake.wire.clear();
            drive::pick(form->list(bus, 2), 2);
            EXPECT_EQ(fake.wire.entries(),
                      (bus == 3 ? Entries{} : Entries{"pause 35", "[0C07" + code(bus) + code(bus) + "09<CR>"}));
        }
        EXPECT_TRUE(ticked(5).empty());
        EXPECT_EQ(shown(*form, 3)[2], "Select Cue On/Off");
        form->unload();
        form.reset();
    }
}

// The box, the hidden window and the menus are checked with every console
// window's (tests/app/ConsoleWindowRulesTest.cpp); here, the lists.
TEST_F(MainAltWindow, AfterARefusalOrALostPortNoPickOrLineChangesARow) {
    const struct {
        const char* name;
        std::vector<std::string> pieces;  // none: the device goes away
    } table[] = {
        {"refusal", {"NAK"}},
        {"refusal in pieces", {"N", "AK"}},
        {"refusal line in pieces", {"[05N", "AK\r"}},
        {"lost port", {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        fake.boxes.clear();
        open();
        readBackAll("10", "0C2A");
        if (row.pieces.empty()) fake.port()->loseDevice();
        for (const std::string& piece : row.pieces) deliver(piece);
        ASSERT_EQ(fake.boxes.size(), 1u);  // the link has ended

        // Shown again only to reach its controls: they are disabled, and a
        // press, a pick and a line are taken by nothing.
        const auto expected = rows();
        form->showForm();
        EXPECT_FALSE(form->box(1, 4)->isEnabled());
        EXPECT_FALSE(form->list(1, 1)->isEnabled());
        drive::click(form->box(1, 4));
        drive::pick(form->list(1, 1), 1);
        deliver("[0506020F\r");
        EXPECT_TRUE(fake.wire.entries().empty());
        EXPECT_EQ(rows(), expected);
        EXPECT_EQ(fake.boxes.size(), 1u);
        form->unload();
        form.reset();
    }
}

// ---- switch boxes ------------------------------------------------------------------

TEST_F(MainAltWindow, SwitchBoxKeepsAtMostThePressedBoxAndWritesTheRow) {
    const struct {
        int console;
        const char* before;  // the row's digits as read back
        int bus, box;
        Qt::MouseButton button;
        const char* frame;
        Ticked after;
    } table[] = {
        {5, "00", 3, 5, Qt::LeftButton, "[05060320<CR>", {5}},
        {5, "20", 3, 5, Qt::LeftButton, "[05060300<CR>", {}},
        {5, "00", 6, 0, Qt::LeftButton, "[05060601<CR>", {0}},
        {5, "00", 10, 7, Qt::LeftButton, "[05060A80<CR>", {7}},
        {18, "00", 10, 0, Qt::LeftButton, "[12060A01<CR>", {0}},
        {15, "00", 1, 3, Qt::LeftButton, "[0F060108<CR>", {3}},
        {16, "01", 2, 4, Qt::LeftButton, "[10060210<CR>", {4}},
        // A row the console left with several switches.
        {5, "C3", 4, 2, Qt::LeftButton, "[05060404<CR>", {2}},
        {5, "C3", 4, 7, Qt::LeftButton, "[05060400<CR>", {}},
        // Another button does not toggle the box; the rest of the row clears.
        {5, "C3", 4, 7, Qt::RightButton, "[05060480<CR>", {7}},
        {5, "C3", 4, 2, Qt::MiddleButton, "[05060400<CR>", {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.frame) + (row.button == Qt::LeftButton ? "" : " other button"));
        Module1::setConsole(row.console);
        open();
        const std::string id = HexByte(row.console).toStdString();
        deliver("[" + id + "0A0000\r");
        for (int bus = 1; bus <= kBuses; ++bus)
            deliver("[" + id + "06" + code(bus) + (bus == row.bus ? row.before : "11") + "\r");
        fake.wire.clear();
        // The pause comes first: the other boxes of the row are cleared after it.
        auto others = [&row](Ticked t) {
            t.erase(std::remove(t.begin(), t.end(), row.box), t.end());
            return t;
        };
        const Ticked before = others(ticked(row.bus));
        std::vector<Ticked> atPause;
        fake.duringPause = [&](int) { atPause.push_back(others(ticked(row.bus))); };
        drive::click(form->box(row.bus, row.box), row.button);
        fake.duringPause = nullptr;
        EXPECT_EQ(atPause, std::vector<Ticked>{before});
        EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", row.frame}));
        EXPECT_EQ(ticked(row.bus), row.after);
        for (int bus = 1; bus <= kBuses; ++bus) {
            if (bus != row.bus) {
                EXPECT_EQ(ticked(bus), (Ticked{0, 4})) << bus;
            }
        }
        form->unload();
        form.reset();
    }
}

// The clicked box shows its new state all through the release's pause; the
// rest of the row clears only after it.
TEST_F(MainAltWindow, TheClickedBoxIsPaintedBeforeThePauseAndTheRowClearsAfterIt) {
    open();
    readBack([](int bus) { return std::string(bus == 3 ? "20" : "00"); }, [](int) { return std::string("0000"); });
    PaintWatch paints;
    paints.watchTick(form->box(3, 0));
    paints.watchTick(form->box(3, 5));
    ASSERT_TRUE(paints.settled());
    std::vector<std::string> atPause;
    fake.duringPause = [&](int) { atPause = {paints.last(form->box(3, 0)), paints.last(form->box(3, 5))}; };
    drive::click(form->box(3, 0));
    EXPECT_EQ(atPause, (std::vector<std::string>{"ticked", "ticked"}));
    EXPECT_EQ(ticked(3), Ticked{0});
}

TEST_F(MainAltWindow, EachPartOfARowTakesEditsOnceItsRegisterHasBeenRead) {
    open();
    deliver("[050A0000\r");
    deliver("[05060110\r");
    EXPECT_TRUE(form->box(1, 0)->isEnabled());
    EXPECT_FALSE(form->box(2, 0)->isEnabled());
    EXPECT_FALSE(form->list(1, 0)->isEnabled());
    fake.wire.clear();
    drive::click(form->box(2, 1));
    EXPECT_TRUE(ticked(2).empty());
    EXPECT_TRUE(fake.wire.entries().empty());
    drive::click(form->box(1, 1));
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[05060102<CR>"}));

    for (int bus = 2; bus <= kBuses; ++bus) deliver("[0506" + code(bus) + "00\r");
    deliver("[0507010000\r");
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(form->list(1, k)->isEnabled());
        EXPECT_FALSE(form->list(2, k)->isEnabled());
    }
}

// ---- channel condition lists ---------------------------------------------------------

TEST_F(MainAltWindow, PickWritesTheWholeRegisterAfterThePause) {
    open();
    readBack([](int) { return "00"; }, [](int bus) { return bus == 3 ? "0C0A" : "0000"; });
    drive::pick(form->list(3, 3), 2);
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[0507030C2A<CR>"}));
    EXPECT_EQ(shown(*form, 3), (Shown{"Channel 12", "Input B", "Cue On", "Channel On"}));
    // The other rows are not touched.
    EXPECT_EQ(shown(*form, 2)[3], "Select Channel On/Off");
}

TEST_F(MainAltWindow, PickAfterThePortWasLostDoesNotOpenItAgain) {
    // Lost before the pick, or in the pick's own pause before its write.
    for (const bool inThePause : {false, true}) {
        SCOPED_TRACE(inThePause ? "lost in the pause" : "lost before");
        open();
        readBackAll("00", "0C2A");
        fake.failingPorts.insert(1);  // and it stays away
        if (inThePause) {
            fake.duringPause = [this](int) { fake.port()->loseDevice(); };
        } else {
            fake.port()->loseDevice();
            ASSERT_EQ(fake.boxes.size(), 1u);
            form->showForm();
        }
        const auto openings = [this] { return fake.port()->calls().count(QStringLiteral("PortOpen=True")); };
        const qsizetype opened = openings();
        fake.wire.clear();
        drive::pick(form->list(2, 1), 1);
        ASSERT_TRUE(queued::allHandled());
        fake.duringPause = nullptr;
        EXPECT_EQ(openings(), opened);
        EXPECT_FALSE(form->link().portOpen());
        EXPECT_EQ(fake.wire.frames(), Entries{});
        EXPECT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(main.comPortLoads, 0);
        fake.failingPorts.clear();
        fake.boxes.clear();
    }
}
