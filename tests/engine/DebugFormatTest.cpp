/*
 * Checks that a formatted log line carries its level's prefix and shows control characters as
 * visible escapes, while other UTF-8 text and backslashes pass unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Debug.h"

TEST(DebugFormat, APrintedLineIsOneLineWithItsControlCharactersEscaped) {
    struct Case {
        LogLevel level;
        std::string text;
        std::string printed;
    };
    // The length 15 is explicit because a plain C string would end at the embedded NUL.
    const Case cases[] = {
        {LogLevel::Info, "autoplay: press 'a\nError: forged'", "autoplay: press 'a\\nError: forged'"},
        {LogLevel::Warning, "no 'x\r\t'", "Warning: no 'x\\r\\t'"},
        {LogLevel::Error, "name '\x1b[2J\x1b]0;title\x07'", "Error: name '\\x1b[2J\\x1b]0;title\\x07'"},
        {LogLevel::Info, std::string("nul \0 and del \x7f", 15), "nul \\x00 and del \\x7f"},
        {LogLevel::Info, "naïve ☂ C:\\path", "naïve ☂ C:\\path"},
    };
    for (const Case& c : cases) EXPECT_EQ(Debug::Format({c.level, c.text}), c.printed) << c.printed;
}
