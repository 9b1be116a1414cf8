// Links: only web addresses are opened, through an argument vector and never a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/outside/Links.h"
#include "platform/outside/OutsideTestSupport.h"
#include "support/LogCapture.h"

using Engine::LinkOpener;
using Engine::SystemLinkOpener;

namespace {

// These tests check which addresses count as web addresses and what SystemLinkOpener does with
// them. OpenUrl is tried with a refused address, in headless mode, with a real script as the
// opener and with an opener that does not exist. Its result, the opened count and the captured log
// show which path was taken, and the script's output file shows what reached the other process.
TEST(LinkOpener, AcceptsOnlyWebAddresses) {
    // The scheme matches in either case, and something must follow the two slashes. A blank or
    // control character refuses the address wherever it stands, as does any character before the
    // scheme.
    const std::pair<const char*, bool> cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1&r=2#frag", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"https://", false},
        {"http:/example.com", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@b.c", false},
        {"market://details?id=x", false},
        {"", false},
        {" https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com\n--help", false},
        {"https://example.com\x7f", false},
        {"-https://example.com", false},
    };
    for (auto [url, ok] : cases) EXPECT_EQ(LinkOpener::IsWebAddress(url), ok) << url;
}

TEST(LinkOpener, RefusesOtherSchemesWithALogLine) {
    // Headless is off, so only the address check stands between these calls and a launch.
    SystemLinkOpener opener(/*headless=*/false, "/nonexistent/opener");
    TestSupport::LogCapture log;
    EXPECT_FALSE(opener.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(opener.OpenUrl("javascript:alert(1)\n"));
    EXPECT_EQ(opener.OpenedCount(), 0);
    EXPECT_TRUE(log.Contains("Refused to open 'file:///etc/passwd'"));
    EXPECT_TRUE(log.Contains("javascript:alert(1)\\x0a")) << "control characters are escaped in the log";
}

TEST(LinkOpener, HeadlessLogsInsteadOfOpening) {
    SystemLinkOpener opener(/*headless=*/true, "/nonexistent/opener");
    TestSupport::LogCapture log;
    // A headless open succeeds and is counted although the opener path does not exist, which shows
    // that nothing was started.
    EXPECT_TRUE(opener.OpenUrl("https://example.com/more"));
    EXPECT_EQ(opener.OpenedCount(), 1);
    EXPECT_TRUE(log.Contains("https://example.com/more"));
}

TEST(LinkOpener, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    OutsideTest::TempDir dir;
    // The script writes to a ".tmp" name and then renames it to this path, so the file is complete
    // as soon as it exists and the waiting loop cannot read half of it.
    std::string out = dir.File("args.txt");
    // A stand-in opener that writes each argument it got on a line of its own.
    std::string script =
        dir.Write("opener.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out +
                                   ".tmp'\nmv '" + out + ".tmp' '" + out + "'\n");
    // The file is started directly as a program, so it needs execute permission.
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    SystemLinkOpener opener(/*headless=*/false, script);
    // The address contains no blank and so passes the web address check, yet a shell would split
    // it at the semicolon and expand the rest.
    const std::string url = "https://example.com/a;touch${IFS}pwned?x=$(id)&y=`id`'\"";
    ASSERT_TRUE(opener.OpenUrl(url));
    // The opener runs detached; wait for its file.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop gives up after 500 waits of 10 ms, about 5 s, and the test stops here rather than
    // read a file that is not there.
    ASSERT_TRUE(std::filesystem::exists(out));
    // Each argument takes one line, so a single line equal to the address means it arrived whole
    // and unexpanded.
    EXPECT_EQ(OutsideTest::TempDir::Read(out), url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("pwned")));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(LinkOpener, AMissingOpenerIsReported) {
    SystemLinkOpener opener(/*headless=*/false, "aisles-no-such-opener");
    TestSupport::LogCapture log;
    // The address itself is acceptable, so the false result comes from the missing program and
    // reaches the caller at once.
    EXPECT_FALSE(opener.OpenUrl("https://example.com"));
    EXPECT_TRUE(log.Contains("was not found"));
}

}  // namespace
