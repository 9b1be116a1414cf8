/*
 * Picks the store on each call through a non-owning pointer; the fallback is built on first use.
 */
#include "platform/store/PlayerPrefs.h"

namespace Engine {
namespace {
PrefsStore* gStore = nullptr;

PrefsStore& FallbackStore() {
    static PrefsStore store;
    return store;
}
}  // namespace

void PlayerPrefs::SetStore(PrefsStore* store) {
    gStore = store;
}

PrefsStore& PlayerPrefs::Store() {
    return gStore ? *gStore : FallbackStore();
}

}  // namespace Engine
