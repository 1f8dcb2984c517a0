/*
 * Checks how the on/off points of one channel become a 16-bit word, how that word is written as
 * four hex digits, and how the digits are placed in write and read frames. The point tests use
 * sets of point numbers, which two helpers turn into columns and back, so a failure names the
 * points concerned. The frame tests also depend on the console number kept in Module1, which
 * outlives a test and so has to be set before a frame is built and reset at the end.
 */
#include "link/ModuleVariables.h"
#include "routing/RoutingWord.h"

#include <gtest/gtest.h>

#include <set>

using namespace qk;

namespace {

// The braces start every point at off. The index is not checked here, so the points given must lie
// between 0 and kRoutingPoints - 1.
RoutingColumn columnOf(const std::set<int>& points) {
    RoutingColumn column{};
    for (int k : points) column[static_cast<std::size_t>(k)] = true;
    return column;
}

std::set<int> pointsOf(const RoutingColumn& column) {
    std::set<int> points;
    for (int k = 0; k < kRoutingPoints; ++k)
        if (column[static_cast<std::size_t>(k)]) points.insert(k);
    return points;
}

}  // namespace

TEST(RoutingPoint, WeightAndTapPartnerOfEveryPoint) {
    // Each group of four points fills one hex digit, but not in order: points 4 to 7 take the
    // highest digit, then 0 to 3, 12 to 15, and 8 to 11 the lowest. A partner is two places away
    // in the same group, e.g. 5 and 7.
    const struct {
        int k;
        quint16 weight;
        int partner;
    } table[] = {
        {0, 0x0800, 2},  {1, 0x0400, 3},  {2, 0x0200, 0},  {3, 0x0100, 1},
        {4, 0x8000, 6},  {5, 0x4000, 7},  {6, 0x2000, 4},  {7, 0x1000, 5},
        {8, 0x0008, 10}, {9, 0x0004, 11}, {10, 0x0002, 8}, {11, 0x0001, 9},
        {12, 0x0080, 14}, {13, 0x0040, 15}, {14, 0x0020, 12}, {15, 0x0010, 13},
    };
    for (const auto& row : table) {
        EXPECT_EQ(routingPointWeight(row.k), row.weight) << "point " << row.k;
        EXPECT_EQ(tapPartner(row.k), row.partner) << "point " << row.k;
    }
    // Numbers outside 0 to 15 weigh nothing, so they cannot set a bit.
    EXPECT_EQ(routingPointWeight(-1), 0);
    EXPECT_EQ(routingPointWeight(16), 0);
}

TEST(RoutingWord, PacksToFourDigitsAndUnpacksToTheSamePoints) {
    std::set<int> all;
    for (int k = 0; k < kRoutingPoints; ++k) all.insert(k);
    // The hex text is the sum of the weights, padded to four digits: points 0 and 12 give 0800 +
    // 0080 = 0880, and point 11 alone gives 0001.
    const struct {
        std::set<int> points;
        const char* hex;
    } table[] = {
        {{}, "0000"},
        {{11}, "0001"},
        {{15}, "0010"},
        {{12}, "0080"},
        {{3}, "0100"},
        {{0}, "0800"},
        {{7}, "1000"},
        {{4}, "8000"},
        {all, "FFFF"},
        {{8, 9, 10, 11}, "000F"},
        {{8, 9, 10, 11, 12, 13, 14, 15}, "00FF"},
        {{0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15}, "0FFF"},
        {{0, 12}, "0880"},
    };
    for (const auto& row : table) {
        const RoutingWord word = RoutingWord::pack(columnOf(row.points));
        EXPECT_EQ(word.hex().toStdString(), row.hex);
        // Starts from the table's text, not from the word just packed, so matching mistakes in
        // pack and unpack cannot cancel out.
        const std::optional<RoutingWord> back = RoutingWord::fromHex(QString::fromLatin1(row.hex));
        ASSERT_TRUE(back.has_value()) << row.hex;
        EXPECT_EQ(pointsOf(back->unpack()), row.points) << row.hex;
    }
}

TEST(RoutingWord, Unpacks8001ToPoints4And11) {
    EXPECT_EQ(pointsOf(RoutingWord::fromHex(QStringLiteral("8001"))->unpack()), (std::set<int>{4, 11}));
    // One bit in each digit: 8000 is point 4, 0400 point 1, 0020 point 14 and 0001 point 11.
    EXPECT_EQ(pointsOf(RoutingWord::fromHex(QStringLiteral("8421"))->unpack()), (std::set<int>{4, 1, 14, 11}));
}

TEST(RoutingWord, TakesOnlyFourUpperCaseHexDigits) {
    // Several of these have the right length, so the characters must be checked too, including the
    // blank, the dot and the sign.
    for (const char* text : {"", "800", "80011", "8a01", "80G1", " 801", "80.1", "-001"})
        EXPECT_FALSE(RoutingWord::fromHex(QString::fromLatin1(text)).has_value()) << '"' << text << '"';
}

TEST(RoutingFrames, WriteAndReadRequestLayout) {
    const RoutingWord post(0x0200);
    // The console number goes out as two upper-case hex digits, so 15 gives 0F and 16 gives 10.
    const struct {
        int console;
        const char* alt;
        const char* main;
    } table[] = {
        {1, "[010903050200\r", "[010803050200\r"},
        {15, "[0F0903050200\r", "[0F0803050200\r"},
        {16, "[100903050200\r", "[100803050200\r"},
        {255, "[FF0903050200\r", "[FF0803050200\r"},
    };
    for (const auto& row : table) {
        Module1::setConsole(row.console);
        EXPECT_EQ(RoutingWrite(QStringLiteral("09"), QStringLiteral("03"), 5, post), QByteArray(row.alt));
        EXPECT_EQ(RoutingWrite(QStringLiteral("08"), QStringLiteral("03"), 5, post), QByteArray(row.main));
    }
    Module1::setConsole(1);
    // The channel is hex as well: 11 becomes 0B.
    EXPECT_EQ(RoutingReadRequest(QStringLiteral("08"), QStringLiteral("01"), 11), QByteArray("[0108010B\r"));
    EXPECT_EQ(RoutingWrite(QStringLiteral("08"), QStringLiteral("08"), 8, RoutingWord(0x8000)),
              QByteArray("[010808088000\r"));
    // A missing or malformed field gives no frame at all.
    EXPECT_TRUE(RoutingReadRequest(QStringLiteral("08"), QStringLiteral("01"), 0).isEmpty());
    // Channels run from 1 to 24; 0 and 25 lie just outside.
    EXPECT_TRUE(RoutingReadRequest(QStringLiteral("08"), QStringLiteral("01"), 25).isEmpty());
    EXPECT_TRUE(RoutingWrite(QStringLiteral("07"), QStringLiteral("01"), 1, post).isEmpty());
    EXPECT_TRUE(RoutingWrite(QStringLiteral("08"), QString(), 1, post).isEmpty());
    // A failed EXPECT does not end the test, so this reset is still reached.
    Module1::reset();
}
