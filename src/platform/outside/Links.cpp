/*
 * Checks web addresses, makes text fit for a log line and starts the desktop's opener program for
 * an address. OpenUrl tests the address first, then either logs it (headless) or passes it to
 * Launch, which finds the program and starts it in a process of its own. Refusals and failed
 * starts are logged and return false, and the opened count grows on the two paths that return
 * true.
 */
#include "platform/outside/Links.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"

namespace Engine {
namespace {
// Lower-cases the ASCII letters of s alone, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The opener's full path, resolved before forking so the child only calls exec and _exit.
std::string ResolveProgram(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? program : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // With "/a:/b" (size 5) start goes 0, 3, 6, and the last entry ends the loop. Empty entries
    // are skipped, not taken as the current directory.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}
}  // namespace

bool LinkOpener::IsWebAddress(std::string_view url) {
    size_t schemeLength;
    if (StartsWithNoCase(url, "https://"))
        schemeLength = 8;
    else if (StartsWithNoCase(url, "http://"))
        schemeLength = 7;
    else
        return false;
    if (url.size() == schemeLength) return false;
    for (char c : url) {
        // Unsigned, since a plain char may be signed: UTF-8 bytes of 0x80 and up would then be
        // negative and refused as control characters.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

std::string LinkOpener::ForLog(std::string_view url) {
    constexpr size_t kMax = 200;
    std::string out;
    for (size_t i = 0; i < url.size() && out.size() < kMax; ++i) {
        auto u = static_cast<unsigned char>(url[i]);
        if (u < 0x20 || u == 0x7f) {
            static const char* hex = "0123456789abcdef";
            // A newline (0x0a) becomes the four characters \x0a: the high half gives 0, the low
            // half a.
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += url[i];
        }
    }
    if (url.size() > kMax) out += "...";
    return out;
}

SystemLinkOpener::SystemLinkOpener(bool h, std::string p) : headless(h), program(std::move(p)) {}

bool SystemLinkOpener::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warn("Refused to open '{}': only http and https addresses are opened", ForLog(url));
        return false;
    }
    if (headless) {
        Log::Info("Open link (headless, not opened): {}", ForLog(url));
        ++opened;
        return true;
    }
    if (!Launch(url)) return false;
    ++opened;
    return true;
}

bool SystemLinkOpener::Launch(const std::string& url) {
    std::string exe = ResolveProgram(program);
    if (exe.empty()) {
        Log::Warn("Cannot open '{}': the opener '{}' was not found", ForLog(url), program);
        return false;
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
    // Fork twice so the opener is not our child: nothing to reap, no zombie while it runs.
    pid_t child = fork();
    if (child < 0) {
        Log::Warn("Cannot open '{}': fork failed ({})", ForLog(url), std::strerror(errno));
        return false;
    }
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            // On success execv does not return. _exit skips the exit handlers and the flushing of
            // stdio buffers copied from the parent, which could write them twice.
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The middle process exits at once, with 1 when the second fork failed. The grandchild's 127
    // is not seen here, so success means that the second fork worked.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Warn("Cannot open '{}': the opener could not be started", ForLog(url));
        return false;
    }
    Log::Info("Opened link: {}", ForLog(url));
    return true;
}

void SystemLinkOpener::ShareText(const std::string& text) {
    // A desktop has no share sheet; the text is logged so the action is visible.
    Log::Info("Share: {}", ForLog(text));
}

}  // namespace Engine
