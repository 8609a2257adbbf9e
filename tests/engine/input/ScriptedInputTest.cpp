#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/input/ScriptedInput.h"

// Each engine sets every kind's handler when it starts and clears them when it ends, so
// none is left pointing into an engine that is gone.
TEST(ScriptedInputHandlers, AreSetWhileAnEngineRunsAndClearedWithIt) {
    const ScriptedInput::HandlerSet& h = ScriptedInput::Handlers();
    {
        Engine engine;
        EXPECT_TRUE(h.press && h.stick && h.look && h.hold && h.drag);
    }
    EXPECT_FALSE(h.press || h.stick || h.look || h.hold || h.drag);
}
