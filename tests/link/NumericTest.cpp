#include "link/ConsoleFrame.h"
#include "link/ModuleVariables.h"
#include "link/Numeric.h"

#include <gtest/gtest.h>

using namespace qk;

TEST(HexTest, WordsAreFourUpperCaseDigits) {
    const std::pair<int, const char*> cases[] = {{0, "0000"},    {15, "000F"},   {16, "0010"},
                                                 {255, "00FF"},  {256, "0100"},  {4095, "0FFF"},
                                                 {4096, "1000"}, {65535, "FFFF"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(HexWord(value), QLatin1String(text)) << value;
    EXPECT_TRUE(HexWord(-1).isEmpty());
    EXPECT_TRUE(HexWord(65536).isEmpty());
}
