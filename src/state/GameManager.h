#pragma once
// Owns the run: the frame rate, which map the player is on, and loading a map scene "Map {0}".
// A run-long singleton in the first scene; the loading routine runs on it while maps change.
#include <memory>

#include "foundation/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"

class GameManager : public Singleton<GameManager> {
public:
    // The map being played; stored under "CURRENT_MAP", written only by LoadMap.
    int CurrentMapIndex() const;
    void SetCurrentMapIndex(int index);

    // Stores the index, then loads that map's scene on this object.
    void LoadMap(int index);
    // The one way for play to change maps (the map car, the mart income screen's Go button):
    // loads map `index` when it is a map of the game with a file, unlocked, not the map being
    // played and no load is under way; otherwise logs why and changes nothing. True when the
    // load started.
    bool GoToMap(int index);
    // Why GoToMap(index) would refuse now, or null when it would go.
    const char* GoToMapRefusal(int index) const;
    // From LoadMap until play starts on the loaded map.
    bool IsLoading() const { return loading; }
    // Raised by LoadMap before anything changes, while the map being left still plays: what saves
    // only at quit saves here too.
    static inline Engine::Event<> OnLeavingMap;
    void StartGamePlay();
    // A soft vibration when both the player's flag and the device setting allow it.
    void Vibrate();

    // The screen's refresh rate the frame rate is set to; headless runs report 60.
    static inline int screenRefreshRate = 60;

    void Start() override;

    // Loads finished since the run began (tests and the report read it).
    int MapsStarted() const { return mapsStarted; }

    // The loading wait's progress, 0 to 1 (the loading bar follows it).
    float LoadingProgress() const { return loadingProgress; }

private:
    Engine::Routine LoadingRoutine(int mapIndex);
    void OnWaitingUpdate();
    void CloseLoading();
    int mapsStarted = 0;
    bool loading = false;
    float loadingProgress = 0;
    bool appOpenAsked = false;
    Engine::Tween waitingTween;
};
