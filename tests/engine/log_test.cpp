// Log lines and messages quote bytes from files: nothing in them may act on a terminal.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"

namespace {

TEST(Printable, ControlBytesAndBrokenTextAreEscapedAndTextIsKept) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain text 123", "plain text 123"},
        {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
        {"tab\tline\nreturn\r", "tab\\x09line\\x0areturn\\x0d"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"Рекорд: 05:00 — ок", "Рекорд: 05:00 — ок"},
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},      // the C1 CSI, as UTF-8
        {"\x9b" "31m", "\\x9b31m"},                // and as a lone byte
        {"cut \xd0", "cut \\xd0"},
        {"\xc0\xaf overlong", "\\xc0\\xaf overlong"},
        {"\xed\xa0\x80 surrogate", "\\xed\\xa0\\x80 surrogate"},
        {"\xf0\x9f\x98\x80 emoji", "\xf0\x9f\x98\x80 emoji"},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::printable(c.in), c.out) << c.out;
}

TEST(Printable, TheLogKeepsAndEchoesOnlyPrintableLines) {
    eng::Log log;
    log.echo = false;
    log.write("bad \x1b[31mred");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "bad \\x1b[31mred");
}

}  // namespace
