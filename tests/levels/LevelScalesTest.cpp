/*
 * Checks the arithmetic between a fader's position, the 16-bit level code and the dB text under a
 * strip, with no window or console. Going out, a position becomes a taper input and then a code;
 * coming in, LevelCodeToBar finds a position for a code. Both directions share the text path,
 * where LevelCodeToDb or TrimToDb gives a value that StripText formats. Tables pin chosen values,
 * while two tests sweep the whole range, one of them establishing the rising order that the
 * other's neighbour check rests on.
 */
#include "levels/LevelScales.h"

#include <gtest/gtest.h>

#include <set>

using namespace qk;

namespace {

// The first line of a strip's text ("INF", or the number above "dB").
std::string shown(int code, LevelScale scale) {
    // The C locale fixes the decimal point, so the tables hold on a machine with any regional
    // settings.
    const QString text = StripText(LevelCodeToDb(code, scale), QLocale::c());
    if (text == QLatin1String("INF")) return "INF";
    EXPECT_TRUE(text.endsWith(QLatin1String("\r\ndB"))) << text.toStdString();
    // Four characters go: carriage return, line feed, d and B.
    return text.chopped(4).toStdString();
}

}  // namespace

// In these rows the taper input is twice the position, except at the top, where 32767 gives 65535
// and so reaches code FFFF. The output scale reads 11 dB below the pre-fader one: F5F5 is 11 on
// one and 0 on the other.
TEST(LevelScales, FaderPositionsGiveTheirCodesAndTexts) {
    const struct {
        int position;
        double x;
        int code;
        const char* preFader;
        const char* output;
    } table[] = {
        {0, 0, 0x0000, "INF", "INF"},
        {1, 2, 0x0004, "INF", "INF"},
        {2, 4, 0x0009, "-86.99", "-97.99"},
        {4512, 9024, 0x5050, "-55", "-66"},
        {4513, 9026, 0x5053, "-55", "-66"},
        // A fused multiply-add would give 5F9C here.
        {5628, 11256, 0x5F9B, "-48.91", "-59.91"},
        {7222, 14444, 0x7575, "-40.21", "-51.21"},
        {7991, 15982, 0x8000, "-36", "-47"},
        {20991, 41982, 0xDA58, "-0.01", "-11.01"},
        {20992, 41984, 0xDA5A, "0", "-11"},
        {24575, 49150, 0xE6E5, "4.99", "-6.01"},
        {24576, 49152, 0xE6E5, "4.99", "-6.01"},
        {28157, 56314, 0xF386, "10.03", "-0.97"},
        {29056, 58112, 0xF5F5, "11", "0"},
        {29066, 58132, 0xF5FC, "11.01", "0.01"},
        {32766, 65532, 0xFFFD, "14.99", "3.99"},
        {32767, 65535, 0xFFFF, "15", "4"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.position);
        EXPECT_EQ(BarToTaperInput(row.position), row.x);
        EXPECT_EQ(BarToLevelCode(row.position), row.code);
        EXPECT_EQ(shown(row.code, LevelScale::PreFader), row.preFader);
        EXPECT_EQ(shown(row.code, LevelScale::Output), row.output);
    }
}

TEST(LevelScales, TaperBreakpointsBelongToTheSegmentBelow) {
    // Just above 9024 and 23359 the upper segment starts one lower.
    EXPECT_EQ(FaderTaper(9024), 20560);
    // Whole positions step over this dip: 4512 gives input 9024 and code 20560, 4513 gives 9026
    // and 20563, so the codes still rise.
    EXPECT_EQ(FaderTaper(9024.0001), 20559);
    EXPECT_EQ(FaderTaper(23359), FaderTaper(23359.0001) + 1);
    EXPECT_EQ(FaderTaper(65535), 65535);
}

TEST(LevelScales, TheWholeCurve) {
    std::set<int> codes;
    int previous = -1;
    for (int position = 0; position <= kLevelBarTop; ++position) {
        const int code = BarToLevelCode(position);
        ASSERT_GE(code, previous) << "position " << position;
        previous = code;
        codes.insert(code);
    }
    // Neighbouring positions can share a code, as 24575 and 24576 share E6E5, and many of the
    // 65536 codes belong to no position.
    EXPECT_EQ(codes.size(), 30629u);
    EXPECT_EQ(*codes.begin(), 0);
    EXPECT_EQ(*codes.rbegin(), 65535);
    for (int code = 0; code <= 0xFFFF; ++code) {
        // The bottom flag is what separates INF from a number; it covers codes 0 to 6 on both
        // scales.
        ASSERT_EQ(LevelCodeToDb(code, LevelScale::PreFader).bottom, code <= 6) << code;
        ASSERT_EQ(LevelCodeToDb(code, LevelScale::Output).bottom, code <= 6) << code;
    }
}

TEST(LevelScales, EveryCodeFindsTheLowestPositionAtOrAboveIt) {
    for (int code = 0; code <= 0xFFFF; ++code) {
        const LevelBar bar = LevelCodeToBar(code);
        ASSERT_EQ(bar.code, code);
        ASSERT_GE(BarToLevelCode(bar.position), code) << code;
        // Because codes never fall as the position rises, one look at the position below proves
        // that no lower one would do. Position 0 has none below it.
        if (bar.position > 0) {
            ASSERT_LT(BarToLevelCode(bar.position - 1), code) << code;
        }
    }
}

TEST(LevelScales, ReceivedCodesPutTheFaderAndShowTheirOwnValue) {
    const struct {
        int code;
        int position;
        const char* preFader;
        const char* output;
    } table[] = {
        {0x0000, 0, "INF", "INF"},
        {0x0004, 1, "INF", "INF"},
        {0x0009, 2, "-86.99", "-97.99"},
        {0xDA5A, 20992, "0", "-11"},
        {0xE6E5, 24575, "4.99", "-6.01"},  // the lower of the two positions that give it
        {0xF5F5, 29056, "11", "0"},
        {0x8000, 7991, "-36", "-47"},
        {0xFFFF, 32767, "15", "4"},
        // Codes no position gives: the nearest position above, the code's own dB.
        {0x0001, 1, "INF", "INF"},
        {0x7F7F, 7955, "-36.21", "-47.21"},  // 7955 gives 7F81
        {0xFFFE, 32767, "14.99", "3.99"},
        {0xDBDB, 21422, "0.59", "-10.41"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.code);
        const LevelBar bar = LevelCodeToBar(row.code);
        EXPECT_EQ(bar.position, row.position);
        EXPECT_EQ(bar.code, row.code);
        // The text comes from the received code, not from the position's: 7F7F puts the fader at
        // 7955, whose own code is 7F81, yet still reads -36.21.
        EXPECT_EQ(shown(bar.code, LevelScale::PreFader), row.preFader);
        EXPECT_EQ(shown(bar.code, LevelScale::Output), row.output);
    }
}

// Code 127 is 0 dB and each step is a tenth: 117 gives (117 - 127) / 10 = -1, shown without a
// trailing zero.
TEST(LevelScales, TrimCodesInTenthsOfADb) {
    const struct {
        int code;
        const char* text;
    } table[] = {
        {0, "-12.7"}, {2, "-12.5"}, {117, "-1"}, {126, "-0.1"}, {127, "0"}, {128, "0.1"}, {137, "1"}, {255, "12.8"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(StripText(TrimToDb(row.code), QLocale::c()), QString::fromLatin1(row.text) + "\r\ndB");
    }
}

TEST(LevelScales, TextsUseTheUsersDecimalSeparator) {
    const QLocale comma(QLocale::German, QLocale::Germany);
    EXPECT_EQ(StripText(LevelCodeToDb(0x7575, LevelScale::PreFader), comma), QStringLiteral("-40,21\r\ndB"));
    EXPECT_EQ(StripText(LevelCodeToDb(0xF5F5, LevelScale::Output), comma), QStringLiteral("0\r\ndB"));
    EXPECT_EQ(StripText(LevelCodeToDb(0, LevelScale::Output), comma), QStringLiteral("INF"));
    EXPECT_EQ(StripText(TrimToDb(126), comma), QStringLiteral("-0,1\r\ndB"));

    // With no locale given, the default one (the user's unless set).
    const QLocale before;
    // The default locale is shared by the whole process, so it must be put back for later tests.
    // EXPECT_EQ carries on after a mismatch, so the restoring line is still reached.
    QLocale::setDefault(comma);
    EXPECT_EQ(StripText(TrimToDb(255)), QStringLiteral("12,8\r\ndB"));
    QLocale::setDefault(before);
}
