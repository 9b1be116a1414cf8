// The store file (prefs.sqlite in the save folder): opened as the game opens it at start, every
// entry read as each kind, then one change written and the store closed, as at quit.
#include "FuzzSupport.h"
#include "platform/store/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Setup();
    const std::string dir = Fuzz::FreshFolder("save");
    Fuzz::WriteFile(dir + "/prefs.sqlite", Fuzz::Text(data, size));
    Engine::PrefsStore store;
    store.Open(dir);
    for (const Engine::PrefsEntry& entry : store.Snapshot()) {
        store.GetInt(entry.key);
        store.GetFloat(entry.key);
        store.GetString(entry.key);
    }
    store.SetInt("FUZZ_WRITTEN", 1);
    store.Flush();
    store.Close();
    return 0;
}
