#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests provoke faults on purpose; keep the console to warnings and errors.
    hideout::Log::SetConsoleLevel(hideout::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
