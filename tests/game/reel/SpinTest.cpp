#include "support/GameTest.h"

namespace slot::test {

TEST_F(GameTest, Smoke)
{
    for (const char* name : {"Tolvarek", "Mirvendel", "Brasmolt", "Quenvisk"}) {
        open(name);
        spinToWin(991, 45);
        tap("start");
        untilIdle();
        EXPECT_EQ(score("credit"), "1036");
        leaveGame();
    }
}

} // namespace slot::test
