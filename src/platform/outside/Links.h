#pragma once
// Opening addresses in the system's browser or store, and the share sheet. Only http and https
// addresses are opened; anything else is refused and logged. The system opener is started with
// an argument vector (fork and exec), never through a shell, so nothing in an address is
// interpreted.
#include <string>
#include <string_view>

namespace Engine {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // True when the address was handed on (or, headless, logged).
    virtual bool OpenUrl(const std::string& url) = 0;
    // Offers `text` to the system's share sheet.
    virtual void ShareText(const std::string& text) = 0;

    // An http:// or https:// address (any case) with something after the scheme and no white
    // space or control characters.
    static bool IsWebAddress(std::string_view url);
    // The address made safe for a log line: control characters escaped, long text cut.
    static std::string ForLog(std::string_view url);
};

class SystemLinkOpener : public LinkOpener {
public:
    // Headless: log instead of opening. `program` is the opener, found on PATH unless it holds a '/'.
    explicit SystemLinkOpener(bool headless, std::string program = "xdg-open");
    bool OpenUrl(const std::string& url) override;
    void ShareText(const std::string& text) override;
    int OpenedCount() const { return opened; }

private:
    bool Launch(const std::string& url);

    bool headless;
    std::string program;
    int opened = 0;
};

}  // namespace Engine
