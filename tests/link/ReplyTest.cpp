/*
 * Pins how received text is read: ReplyLine cuts out one line and finds its fields by their
 * distance from the bracket, and ReplyBuffer keeps a bounded tail of what has arrived. Reading
 * outside the line gives empty text or 0 instead of failing.
 */
#include "link/Reply.h"

#include <gtest/gtest.h>

using namespace qk;

TEST(ReplyLineTest, FieldsCountFromTheFirstBracketAndStopAtTheEnd) {
    const ReplyLine line(QStringLiteral("xx[050B02\r"));
    // The bracket is at index 2, so field(1, 2) starts at index 3 and the data at offset 5 starts
    // at index 7.
    EXPECT_EQ(line.p(), 2);
    EXPECT_EQ(line.field(1, 2), QStringLiteral("05"));
    EXPECT_EQ(line.echo(), QStringLiteral("0B"));
    EXPECT_EQ(line.hexField(5, 2), 2);
    EXPECT_TRUE(line.isHexField(5, 2));
    // Reaching into the carriage return, or past the end.
    EXPECT_EQ(line.field(7, 2), QStringLiteral("\r"));
    EXPECT_EQ(line.hexField(7, 2), 0);
    // hexField gives 0 for unreadable text too; isHexField tells that apart from a real "00".
    EXPECT_FALSE(line.isHexField(7, 2));
    EXPECT_TRUE(line.field(8, 2).isEmpty());
    EXPECT_TRUE(line.field(1000, 4).isEmpty());
    // The line ends with its carriage return: nothing is read from the next.
    const ReplyLine two(QStringLiteral("[050501\r2[050502\r"));
    EXPECT_EQ(two.field(7, 2), QStringLiteral("\r"));
    EXPECT_TRUE(two.field(8, 1).isEmpty());
}

TEST(ReplyLineTest, WithoutBracketFieldsCountFromBeforeTheFirstCharacter) {
    const ReplyLine line(QStringLiteral("050B02\r"));
    // With -1 as the position, offset 1 lands on index 0, so the offsets still fit a line that
    // lost its bracket.
    EXPECT_EQ(line.p(), -1);
    EXPECT_EQ(line.field(1, 2), QStringLiteral("05"));
    EXPECT_EQ(line.echo(), QStringLiteral("0B"));
    // A "[" after the first carriage return is not in the line.
    const ReplyLine cut(QStringLiteral("Z\r[050A8103\r"));
    EXPECT_EQ(cut.text(), QStringLiteral("Z\r"));
    EXPECT_EQ(cut.p(), -1);
    EXPECT_TRUE(cut.echo().isEmpty());
    EXPECT_TRUE(ReplyLine(QString()).field(1, 2).isEmpty());
    // Offset 0 here means index -1, which must also give empty text.
    EXPECT_TRUE(ReplyLine(QString()).field(0, 1).isEmpty());
}

TEST(ReplyLineTest, LowerCaseDigitsReadAsZero) {
    const ReplyLine line(QStringLiteral("[050b0f\r"));
    EXPECT_NE(line.echo(), QStringLiteral("0B"));
    EXPECT_EQ(line.hexField(5, 2), 0);
    EXPECT_FALSE(line.isHexField(5, 2));
}

TEST(ReplyBufferTest, BoundedButKeepsASplitRefusalVisible) {
    ReplyBuffer buffer;
    // The refusal is split across two appends: trimming has to drop the oldest text, since losing
    // the final "NA" would leave only "K".
    buffer.append(QString(5000, QLatin1Char('x')) + QStringLiteral("NA"));
    buffer.trim();
    EXPECT_LE(buffer.text().size(), ReplyBuffer::kMaxLength);
    buffer.append(QStringLiteral("K"));
    EXPECT_TRUE(buffer.holdsNak());
}
