/*
 * Lays out the output strips and maps each walk step to a strip and each strip to its register.
 * Strips follow screen order while the walk follows register order, so requests and replies both
 * go through stripOfStep, which keeps a reply on the strip whose register was asked for.
 */
#include "levels/OutputLevelsForm.h"

#include "link/ConsoleFrame.h"
#include "widgets/Layout.h"

namespace qk {

namespace {

constexpr int kClientWidth = 15435;
constexpr int kClientHeight = 13215;
constexpr int kFrameTop = 3960;
constexpr int kFaderLeft = 90;

// Strip to register.
const char* const kRegisters[kOutputStrips] = {"01", "09", "02", "0A", "03", "04", "05", "06",
                                               "07", "08", "0C", "0D", "0E", "0F", "10"};
// The read walk asks for the registers in ascending order: the strip of each step.
const int kWalkStrips[kOutputStrips] = {0, 2, 4, 5, 6, 7, 8, 9, 1, 3, 10, 11, 12, 13, 14};

// The first five frames have their own places and the rest stand 960 twips apart: strip 5 at 5640,
// strip 14 at 14280.
int frameLeft(int strip) {
    static const int firstFive[5] = {480, 1200, 2160, 2880, 3840};
    return strip < 5 ? firstFive[strip] : 5640 + 960 * (strip - 5);
}

}  // namespace

QString OutputLevelRegister(int strip) {
    if (strip < 0 || strip >= kOutputStrips) return {};
    return QString::fromLatin1(kRegisters[strip]);
}

OutputLevelsForm::OutputLevelsForm(QWidget* parent)
    : LevelCodeForm(Command::OutputLevel, kOutputStrips, LevelScale::Output, true, parent) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Output Levels"));
    layOut();
}

void OutputLevelsForm::layOut() {
    resize(widgets::twipsSize(kClientWidth, kClientHeight));
    addCaption(QStringLiteral("PGM"), 18, 720, 3000, 855, 495);
    addCaption(QStringLiteral("AUD"), 18, 2400, 3000, 855, 495);
    addCaption(QStringLiteral("Utility Bus"), 18, 9240, 3000, 2175, 495);
    const struct {
        const char* text;
        int left;
    } row2[] = {{"L", 360}, {"R", 1080}, {"L", 2040}, {"R", 2760}, {"TEL", 3720}};
    for (const auto& c : row2) addCaption(QString::fromLatin1(c.text), 18, c.left, 3480, 855, 495);
    for (int n = 1; n <= 10; ++n) addCaption(QString::number(n), 18, 5520 + 960 * (n - 1), 3480, 855, 495);
    // Strips take their numbers from the order of these calls, so k must follow the order of
    // kRegisters.
    for (int k = 0; k < kOutputStrips; ++k) addStrip(frameLeft(k), kFrameTop, kFaderLeft);
    finishLayout();
}

QByteArray OutputLevelsForm::walkRequest(int step) const {
    return ReadRequest(Command::OutputLevel, {OutputLevelRegister(stripOfStep(step))});
}

// Step 8 gives strip 1, hence register "09"; a step outside the walk gives -1, which onReply
// ignores.
int OutputLevelsForm::stripOfStep(int step) const {
    return step >= 0 && step < kOutputStrips ? kWalkStrips[step] : -1;
}

}  // namespace qk
