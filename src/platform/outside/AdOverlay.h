#pragma once
// Where a full-screen advert is seen. In a window it is a full-screen layer with a countdown and a
// close button; headless it closes itself when its length has run. `onClosed(true)` means the
// advert ran to its end (a rewarded one earns its reward), false that it was closed early.
#include <functional>

#include "platform/outside/AdNetwork.h"

namespace Engine {

class AdOverlay {
public:
    virtual ~AdOverlay() = default;
    virtual void Show(AdFormat format, float seconds, std::function<void(bool completed)> onClosed) = 0;
};

// The headless overlay: closes, completed, after `seconds` of real time.
class AutoCloseAdOverlay : public AdOverlay {
public:
    ~AutoCloseAdOverlay() override;
    void Show(AdFormat format, float seconds, std::function<void(bool completed)> onClosed) override;
};

}  // namespace Engine
