/*
 * Pins the conversions that console frames are made of, then the frames themselves: hex text and
 * numbers, shifts, the selected console's id, and channel and utility bus codes. Formatters answer
 * an out-of-range number with empty text, and the frame builder answers a malformed field with an
 * empty frame, so a bad value ends as nothing to send. The console address comes from the static
 * state in Module1, which outlives a test; a test that depends on it therefore calls setConsole or
 * reset first.
 */
#include "link/ConsoleFrame.h"
#include "link/ModuleVariables.h"
#include "link/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qk;

TEST(HexTest, BytesAndWordsArePaddedUpperCase) {
    // The values sit on both sides of each change in digit count, such as 255 and 256, so a
    // missing or extra leading zero shows.
    const std::pair<int, const char*> words[] = {{0, "0000"},    {15, "000F"},   {16, "0010"},
                                                 {255, "00FF"},  {256, "0100"},  {4095, "0FFF"},
                                                 {4096, "1000"}, {65535, "FFFF"}};
    for (const auto& [value, text] : words) EXPECT_EQ(HexWord(value), QLatin1String(text)) << value;
    const std::pair<int, const char*> bytes[] = {{0, "00"}, {15, "0F"}, {16, "10"}, {255, "FF"}};
    for (const auto& [value, text] : bytes) EXPECT_EQ(HexByte(value), QLatin1String(text)) << value;
    // Out of range gives no digits at all, so no frame can carry it.
    EXPECT_TRUE(HexWord(-1).isEmpty());
    EXPECT_TRUE(HexWord(65536).isEmpty());
    EXPECT_TRUE(HexByte(256).isEmpty());
    EXPECT_TRUE(HexByte(-1).isEmpty());
}

TEST(ParseBaseNumberTest, ReadsDigitsOfTheBaseOnly) {
    struct Case {
        const char* text;
        int base;
        std::optional<double> value;
    };
    // A digit must be below the base: "G" counts 16, so base 16 refuses it and base 17 reads it.
    // Empty text is 0, but only in a valid base: with 1 or 37 even that has no value. Lower case,
    // signs, spaces and a trailing carriage return are refused, not skipped.
    const Case cases[] = {
        {"1F", 16, 31},      {"FF", 16, 255},       {"FFFF", 16, 65535}, {"00", 16, 0},
        {"0A", 16, 10},      {"", 16, 0},           {"", 2, 0},          {"", 36, 0},
        {"10", 2, 2},        {"2", 2, std::nullopt}, {"G", 16, std::nullopt}, {"G", 17, 16},
        {"Z", 36, 35},       {"ff", 16, std::nullopt}, {"1f", 16, std::nullopt},
        {" 1", 16, std::nullopt}, {"1 ", 16, std::nullopt}, {"-1", 16, std::nullopt},
        {"+1", 16, std::nullopt}, {"1.5", 16, std::nullopt}, {"1\r", 16, std::nullopt},
        {"", 1, std::nullopt}, {"1", 1, std::nullopt}, {"", 37, std::nullopt}, {"1", 37, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> got = ParseBaseNumber(QString::fromLatin1(c.text), c.base);
        EXPECT_EQ(got.has_value(), c.value.has_value()) << c.text << " base " << c.base;
        // The values are compared only when both exist, so a mismatch is reported above without
        // reading an empty optional.
        if (got && c.value) {
            EXPECT_EQ(*got, *c.value) << c.text << " base " << c.base;
        }
    }
}

TEST(HexValueTest, ReadsWhatFitsInAnIntAndEverythingElseAsZero) {
    // Eight digits are the limit: "0000000F" gives 15, while "000000001" gives 0 although its
    // value would fit. "80000000" is one more than the largest int. A result of 0 therefore
    // doesn't tell a real zero from unreadable text.
    const std::pair<const char*, int> cases[] = {
        {"8421", 0x8421},         {"FFFF", 0xFFFF},  {"", 0},          {"ff", 0},
        {"7FFFFFFF", 0x7FFFFFFF}, {"80000000", 0},   {"FFFFFFFF", 0},  {"0000000F", 15},
        {"000000001", 0},         {"G", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(HexValue(QString::fromLatin1(text)), value) << text;
}

TEST(ShiftTest, LeftMultipliesRightRoundsHalvesToEven) {
    EXPECT_EQ(ShiftLeft(3, 4), 48);
    EXPECT_EQ(ShiftLeft(2, 2), 8);
    EXPECT_EQ(ShiftLeft(1, 0), 1);
    EXPECT_EQ(ShiftLeft(0, 7), 0);
    // Exact halves go to the even neighbour: 5 / 2 = 2.5 gives 2, 7 / 2 = 3.5 gives 4, and -3 / 2
    // = -1.5 gives -2. A plain >> would give 3 for the 7.
    const std::tuple<int, int, int> right[] = {{48, 4, 3}, {12, 2, 3}, {4, 2, 1}, {0, 4, 0}, {5, 1, 2},
                                               {3, 1, 2},  {7, 1, 4},  {1, 1, 0}, {-3, 1, -2}};
    for (const auto& [value, bits, result] : right) EXPECT_EQ(ShiftRight(value, bits), result) << value << ">>" << bits;
}

TEST(ModuleVariablesTest, ConsoleIdHexHasNoLeadingZeros) {
    Module1::reset();
    EXPECT_EQ(Module1::ComPort, 1);
    EXPECT_EQ(Module1::AppliedComPort, 1);
    EXPECT_EQ(Module1::ConsoleId, 0);
    const std::pair<int, const char*> cases[] = {{0, "0"}, {10, "A"}, {255, "FF"}, {16, "10"}};
    for (const auto& [id, hex] : cases) {
        // The hex text follows from the id set here and is not padded: 10 gives "A", where a frame
        // needs "0A".
        Module1::setConsole(id);
        EXPECT_EQ(Module1::ConsoleIdHex, QLatin1String(hex));
    }
}

TEST(ConsoleFrameTest, ConsoleIdFieldIsAlwaysTwoDigits) {
    const std::pair<int, const char*> cases[] = {{0, "[00"}, {9, "[09"}, {15, "[0F"}, {16, "[10"}, {255, "[FF"}};
    for (const auto& [id, prefix] : cases) {
        Module1::setConsole(id);
        EXPECT_EQ(ConsoleIdPrefix(), QLatin1String(prefix));
        EXPECT_TRUE(ReadRequest(Command::Termination).startsWith(prefix));
    }
    // No console selected yet: console 0.
    Module1::reset();
    EXPECT_EQ(ReadRequest(Command::Termination), QByteArray("[000B\r"));
    // A click in the console list changes only ConsoleId until the next
    // "Select": the frame still addresses the console selected last.
    Module1::setConsole(200);
    Module1::ConsoleId = 5;
    // 200 is C8 in hex; an address taken from the changed ConsoleId would read "[05".
    EXPECT_EQ(ReadRequest(Command::Termination), QByteArray("[C80B\r"));
}

TEST(ConsoleFrameTest, BuildsWholeFramesAndRefusesMalformedFields) {
    Module1::setConsole(26);
    // Console 26 is 1A; the command code 08, the two fields and the carriage return follow without
    // separators.
    EXPECT_EQ(ReadRequest(Command::MainRouting, {"03", "05"}), QByteArray("[1A080305\r"));
    Module1::setConsole(1);
    EXPECT_EQ(ConsoleFrame(Command::AltRouting, {"03", "05"}, HexWord(0x0200)), QByteArray("[010903050200\r"));
    EXPECT_EQ(ConsoleFrame(Command::Termination, {}, HexByte(1)), QByteArray("[010B01\r"));

    // Each call breaks one rule: an empty field, a single digit, lower case, a digit that isn't
    // hex, five data digits, a command of one character.
    EXPECT_TRUE(ConsoleFrame(Command::MainRouting, {"03", ""}, "0000").isEmpty());
    EXPECT_TRUE(ConsoleFrame(Command::MainRouting, {"3", "05"}, "0000").isEmpty());
    EXPECT_TRUE(ConsoleFrame(Command::MainRouting, {"03", "0a"}, "0000").isEmpty());
    EXPECT_TRUE(ConsoleFrame(Command::MainRouting, {"03", "05"}, "00G0").isEmpty());
    EXPECT_TRUE(ConsoleFrame(Command::MainRouting, {"03", "05"}, "00000").isEmpty());
    EXPECT_TRUE(ConsoleFrame("B", {}, "01").isEmpty());
    // Empty data is refused here, so a failed conversion can't turn a write into a read request,
    // which carries no data.
    EXPECT_TRUE(ConsoleFrame(Command::Termination, {}, "").isEmpty());
    // 70000 is above 65535, so HexWord gives empty text and the frame is refused for it.
    EXPECT_TRUE(ConsoleFrame(Command::MainRouting, {"03", "05"}, HexWord(70000)).isEmpty());
    // 256 needs three hex digits and the address has two, so there is no frame at all.
    Module1::setConsole(256);
    EXPECT_TRUE(ReadRequest(Command::Termination).isEmpty());
}

TEST(ChannelCode, ExactCodesOnly) {
    // Codes are the channel number in two hex digits, and 0 stands for no channel, so it can't be
    // a valid result.
    for (int n = 1; n <= 24; ++n) EXPECT_EQ(channelForCode(ChannelCode(n)), n);
    EXPECT_EQ(ChannelCode(9), QStringLiteral("09"));
    EXPECT_EQ(ChannelCode(10), QStringLiteral("0A"));
    EXPECT_EQ(ChannelCode(16), QStringLiteral("10"));
    EXPECT_EQ(ChannelCode(24), QStringLiteral("18"));
    // "19" and "1A" are well-formed hex but mean 25 and 26, past the last channel.
    for (const char* text : {"0a", "00", "19", "1", "", "1A", "0G", " 1"})
        EXPECT_EQ(channelForCode(QString::fromLatin1(text)), 0) << '"' << text << '"';
    EXPECT_TRUE(ChannelCode(0).isEmpty());
    EXPECT_TRUE(ChannelCode(25).isEmpty());
    EXPECT_EQ(UtilityBusCode(10), QStringLiteral("0A"));
    EXPECT_TRUE(UtilityBusCode(11).isEmpty());
    for (int bus = 1; bus <= 10; ++bus) EXPECT_EQ(utilityBusForCode(UtilityBusCode(bus)), bus);
    // "0B" would be bus 11, one past the last.
    for (const char* text : {"0a", "00", "0B", "1", ""})
        EXPECT_EQ(utilityBusForCode(QString::fromLatin1(text)), 0) << '"' << text << '"';
}
