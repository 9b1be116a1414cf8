#pragma once
// The directory of one map, a service of its map scene: its number, camera, recycle bins, cashier
// desks and store shelves, and the bots' questions about them: which shelf sells a kind, at which
// desk to queue, which bin to use, which desk is worth robbing. At its first frame it records the
// map's progress total (the number of its unlock-feature zones).
#include <vector>

#include "characters/Player.h"
#include "foundation/Service.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/scene/Camera.h"
#include "stations/CashierDesk.h"
#include "stations/StoreShelf.h"
#include "stations/WorkPlace.h"

class MartManager : public Service {
public:
    // Authored on the map.
    int mapIndex = 0;
    Engine::Ref<Engine::Camera> mCamera;  // the main camera when unset
    Engine::Ref<Player> player;
    Engine::AudioClipPtr gameBGAudio;                                  // the map's music; may be absent
    std::vector<Engine::Ref<RecyleBinWorkPlace>> recyleBinWorkPlaces;  // the bins' worker places
    std::vector<Engine::Ref<CashierDesk>> cashierDesks;                // in a fixed order
    std::vector<Engine::Ref<StoreShelf>> stores;                       // in a fixed order
    // The map's unlock-feature zones; only their number is used.
    std::vector<Engine::Ref<Engine::GameObject>> unlockFeatureZones;

    int MapIndex() const { return mapIndex; }
    Engine::Camera* MainCamera() const;
    Player* MainPlayer() const { return player.Get(); }

    // The bin place whose worker slot is nearest the manager; the earlier on a tie. Only bins in
    // the mart now count: one behind an unbought zone would swallow a worker's goods unseen.
    RecyleBinWorkPlace* FindNearestRecyleBin() const;
    // One of the desks whose object is active, drawn uniformly; none when no desk is active.
    // Distance plays no part, whatever the name says.
    CashierDesk* GetNearestCashierDesk(Engine::RandomGenerator& random = Engine::Random::Generator()) const;
    // The active desk whose heap holds the most pieces, at least kRichDeskMinimum; ties keep the
    // earlier desk; none when no desk qualifies.
    CashierDesk* GetRichestCashierDesk() const;
    // The first shelf (active or not) whose container sells this kind; none when there is none.
    StoreShelf* GetStore(int productID) const;

    // Records the map's progress total and switches the music to the map's.
    void Start() override;

    static constexpr int kRichDeskMinimum = 25;
};
