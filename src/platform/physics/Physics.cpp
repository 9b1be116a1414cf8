#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Engine {

namespace {

// Pairs are keyed by the instance ids of their colliders, lower first, so sorting by key gives
// the same order on every run of the same scene.
uint64_t PairKey(const Collider* a, const Collider* b) {
    auto ia = static_cast<uint64_t>(static_cast<uint32_t>(a->GetInstanceID()));
    auto ib = static_cast<uint64_t>(static_cast<uint32_t>(b->GetInstanceID()));
    return ia < ib ? (ia << 32) | ib : (ib << 32) | ia;
}

enum TellBits : uint8_t { kToldA = 1, kToldB = 2 };

struct Pair {
    uint64_t key;
    Collider* a;  // the lower instance id
    Collider* b;
    uint8_t told;  // which sides heard the enter, so only they hear stay and exit
};

struct Candidate {
    uint64_t key;
    Collider* a;
    Collider* b;
};

enum class Message { Enter, Stay, Exit };

struct Event {
    uint64_t key;
    Ref<Collider> a;
    Ref<Collider> b;
    uint8_t told;
};

struct Entry {
    Collider* collider;
    GameObject* owner;
    WorldShape shape;
    Bounds box;
    int x0, x1, z0, z1;
    bool trigger;
    bool big;    // covers many cells: tested against everything instead of binned
    bool valid;  // finite bounds
};

constexpr int kMaxCells = 128 * 128;
constexpr int kBigCellCount = 32;

size_t Cell(int x, int z, int dimX) {
    return static_cast<size_t>(z) * static_cast<size_t>(dimX) + static_cast<size_t>(x);
}

struct World {
    std::vector<Collider*> colliders;
    std::vector<Pair> pairs;  // sorted by key
    std::vector<Pair> nextPairs;
    std::vector<Entry> entries;
    std::vector<int> bigEntries;
    std::vector<int> cellStart;
    std::vector<int> cellItems;
    std::vector<Candidate> found;
    std::vector<Event> exits, enters, stays;
    std::deque<std::vector<Pair>> endedScratch;  // per nesting level of Unregister; stable addresses
    int unregisterDepth = 0;
    std::weak_ptr<int> hookToken;
    bool inStep = false;
    float cellSize = 4.0f;
    Physics::Stats stats;
};

World& TheWorld() {
    static World w;
    return w;
}

// The hook owns a token; Runtime::Reset drops every hook and with it the token, which is how a
// reset is noticed and the step put back.
void EnsureInstalled(World& w) {
    if (!w.hookToken.expired()) return;
    auto token = std::make_shared<int>(0);
    w.hookToken = token;
    Runtime::Get().AddHook(FramePhase::Physics, [token] { Physics::Simulate(); });
}

}  // namespace

// Physics.cpp's window into the collider's private receiver list.
struct ColliderAccess {
    static bool Stale(const Collider* c, uint64_t& sum) {
        const auto& comps = c->gameObject()->Components();
        sum = 0;
        for (const auto& comp : comps)
            sum += static_cast<uint64_t>(static_cast<uint32_t>(comp->GetInstanceID()));
        return c->receivers.count != comps.size() || c->receivers.idSum != sum;
    }
    static size_t CachedCount(const Collider* c) { return c->receivers.count; }
    static bool Stale(const Collider* c) {
        uint64_t sum;
        return Stale(c, sum);
    }
    static const std::vector<Ref<Behaviour>>& Receivers(Collider* c) {
        auto& r = c->receivers;
        uint64_t sum;
        if (Stale(c, sum)) {
            r.list.clear();
            const auto& comps = c->gameObject()->Components();
            for (const auto& comp : comps) {
                // Colliders themselves have nothing to say to a trigger message.
                auto* b = dynamic_cast<Behaviour*>(comp.get());
                if (b && !dynamic_cast<Collider*>(b)) r.list.emplace_back(b);
            }
            r.count = comps.size();
            r.idSum = sum;
        }
        return r.list;
    }
};

namespace {

void Tell(Collider* self, Collider* other, Message m) {
    GameObject* go = self->gameObject();
    if (!go || !go->activeInHierarchy() || go->IsDestroying()) return;
    Ref<Collider> selfRef(self), otherRef(other);
    const std::vector<Ref<Behaviour>>* list = &ColliderAccess::Receivers(self);
    size_t i = 0;
    while (i < list->size()) {
        Ref<Behaviour> called = (*list)[i];
        Behaviour* b = called.Get();
        size_t next = i + 1;
        if (!b) {
            i = next;
            continue;
        }
        try {
            switch (m) {
                case Message::Enter:
                    b->OnTriggerEnter(other);
                    break;
                case Message::Stay:
                    b->OnTriggerStay(other);
                    break;
                case Message::Exit:
                    b->OnTriggerExit(other);
                    break;
            }
        } catch (const std::exception& e) {
            Log::Error("OnTrigger in {}: {}", go->name(), e.what());
        } catch (...) {
            Log::Error("OnTrigger in {}: unknown error", go->name());
        }
        // A handler that deactivates its own object ends the messages to it.
        if (!selfRef || !otherRef || !go->activeInHierarchy() || go->IsDestroying()) return;
        // Components added or removed by the handler change the count; a full check of the
        // list happens at the start of every message anyway.
        if (go->Components().size() != ColliderAccess::CachedCount(self) && ColliderAccess::Stale(self)) {
            // Components came or went: carry on after the one just called in the new list.
            list = &ColliderAccess::Receivers(self);
            auto it = std::find(list->begin(), list->end(), called);
            next = it != list->end() ? static_cast<size_t>(it - list->begin()) + 1 : i;
        }
        i = next;
    }
}

Pair* FindPair(World& w, uint64_t key) {
    auto it = std::lower_bound(w.pairs.begin(), w.pairs.end(), key,
                               [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != w.pairs.end() && it->key == key ? &*it : nullptr;
}

void ConsiderPair(World& w, const Entry& a, const Entry& b) {
    if (!a.trigger && !b.trigger) return;
    if (a.owner == b.owner) return;
    if (!a.box.Intersects(b.box)) return;
    ++w.stats.candidatePairs;
    if (!Overlaps(a.shape, b.shape)) return;
    bool aFirst = a.collider->GetInstanceID() < b.collider->GetInstanceID();
    Collider* lo = aFirst ? a.collider : b.collider;
    Collider* hi = aFirst ? b.collider : a.collider;
    w.found.push_back({PairKey(lo, hi), lo, hi});
}

void BuildEntries(World& w) {
    const size_t n = w.colliders.size();
    w.entries.resize(n);
    float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
    for (size_t i = 0; i < n; ++i) {
        Entry& e = w.entries[i];
        e.collider = w.colliders[i];
        e.owner = e.collider->gameObject();
        e.shape = e.collider->GetWorldShape();
        e.box = e.shape.ComputeBounds();
        e.trigger = e.collider->isTrigger;
        e.valid = std::isfinite(e.box.min.x) && std::isfinite(e.box.min.y) && std::isfinite(e.box.min.z) &&
                  std::isfinite(e.box.max.x) && std::isfinite(e.box.max.y) && std::isfinite(e.box.max.z);
        if (!e.valid) continue;
        minX = std::min(minX, e.box.min.x);
        minZ = std::min(minZ, e.box.min.z);
        maxX = std::max(maxX, e.box.max.x);
        maxZ = std::max(maxZ, e.box.max.z);
    }
    if (!(minX <= maxX)) minX = maxX = minZ = maxZ = 0;

    // A uniform grid over x and z, cell size doubled until the grid is small enough.
    float cell = w.cellSize;
    int dimX = 1, dimZ = 1;
    for (int guard = 0; guard < 64; ++guard) {
        double dx = std::floor((static_cast<double>(maxX) - minX) / cell) + 1;
        double dz = std::floor((static_cast<double>(maxZ) - minZ) / cell) + 1;
        if (dx * dz <= kMaxCells) {
            dimX = static_cast<int>(dx);
            dimZ = static_cast<int>(dz);
            break;
        }
        cell *= 2;
    }
    auto cellOf = [&](float v, float origin, int dim) {
        int c = static_cast<int>((v - origin) / cell);
        return std::clamp(c, 0, dim - 1);
    };

    w.bigEntries.clear();
    w.cellStart.assign(static_cast<size_t>(dimX) * dimZ + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        Entry& e = w.entries[i];
        if (!e.valid) continue;
        e.x0 = cellOf(e.box.min.x, minX, dimX);
        e.x1 = cellOf(e.box.max.x, minX, dimX);
        e.z0 = cellOf(e.box.min.z, minZ, dimZ);
        e.z1 = cellOf(e.box.max.z, minZ, dimZ);
        e.big = (e.x1 - e.x0 + 1) * (e.z1 - e.z0 + 1) > kBigCellCount;
        if (e.big) {
            w.bigEntries.push_back(static_cast<int>(i));
            continue;
        }
        for (int z = e.z0; z <= e.z1; ++z)
            for (int x = e.x0; x <= e.x1; ++x) ++w.cellStart[Cell(x, z, dimX) + 1];
    }
    for (size_t c = 1; c < w.cellStart.size(); ++c) w.cellStart[c] += w.cellStart[c - 1];
    w.cellItems.resize(static_cast<size_t>(w.cellStart.back()));
    // Fill using a running cursor per cell (the start array shifted by one).
    std::vector<int>& start = w.cellStart;
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = w.entries[i];
        if (!e.valid || e.big) continue;
        for (int z = e.z0; z <= e.z1; ++z)
            for (int x = e.x0; x <= e.x1; ++x)
                w.cellItems[static_cast<size_t>(start[Cell(x, z, dimX)]++)] = static_cast<int>(i);
    }
    // After filling, start[c] is the end of cell c, which is the start of cell c + 1.
    for (size_t c = start.size() - 1; c > 0; --c) start[c] = start[c - 1];
    start[0] = 0;

    w.found.clear();
    for (int z = 0; z < dimZ; ++z)
        for (int x = 0; x < dimX; ++x) {
            size_t c = Cell(x, z, dimX);
            int s = start[c], end = start[c + 1];
            for (int i = s; i < end; ++i) {
                const Entry& a = w.entries[static_cast<size_t>(w.cellItems[static_cast<size_t>(i)])];
                for (int j = i + 1; j < end; ++j) {
                    const Entry& b = w.entries[static_cast<size_t>(w.cellItems[static_cast<size_t>(j)])];
                    // A pair sharing several cells is tested only in the first of them.
                    if (std::max(a.x0, b.x0) != x || std::max(a.z0, b.z0) != z) continue;
                    ConsiderPair(w, a, b);
                }
            }
        }
    for (size_t k = 0; k < w.bigEntries.size(); ++k) {
        const Entry& a = w.entries[static_cast<size_t>(w.bigEntries[k])];
        for (size_t j = 0; j < n; ++j) {
            const Entry& b = w.entries[j];
            if (!b.valid || &b == &a) continue;
            if (b.big && j <= static_cast<size_t>(w.bigEntries[k])) continue;  // each big pair once
            ConsiderPair(w, a, b);
        }
    }
    std::sort(w.found.begin(), w.found.end(),
              [](const Candidate& l, const Candidate& r) { return l.key < r.key; });
}

}  // namespace

void Physics::Simulate() {
    World& w = TheWorld();
    if (w.inStep) return;  // a trigger handler asking for a step: the current one is enough
    w.inStep = true;
    w.stats = {};
    w.stats.colliders = static_cast<int>(w.colliders.size());
    BuildEntries(w);
    w.stats.overlaps = static_cast<int>(w.found.size());

    // Merge the previous and the current overlaps, both in key order.
    w.nextPairs.clear();
    w.exits.clear();
    w.enters.clear();
    w.stays.clear();
    size_t i = 0, j = 0;
    while (i < w.pairs.size() || j < w.found.size()) {
        if (j == w.found.size() || (i < w.pairs.size() && w.pairs[i].key < w.found[j].key)) {
            const Pair& p = w.pairs[i++];
            w.exits.push_back({p.key, p.a, p.b, p.told});
        } else if (i == w.pairs.size() || w.found[j].key < w.pairs[i].key) {
            const Candidate& c = w.found[j++];
            w.nextPairs.push_back({c.key, c.a, c.b, 0});
            w.enters.push_back({c.key, c.a, c.b, 0});
        } else {
            const Pair& p = w.pairs[i++];
            ++j;
            w.nextPairs.push_back(p);
            w.stays.push_back({p.key, p.a, p.b, p.told});
        }
    }
    std::swap(w.pairs, w.nextPairs);

    // Handlers may enable, disable or move colliders; every event re-checks its pair, and a
    // collider taken out meanwhile has already reported its own exits.
    for (const Event& e : w.exits) {
        if (e.told & kToldA)
            if (Collider* a = e.a.Get(); a && e.b.Get()) Tell(a, e.b.Get(), Message::Exit);
        if (e.told & kToldB)
            if (Collider* b = e.b.Get(); b && e.a.Get()) Tell(b, e.a.Get(), Message::Exit);
    }
    for (const Event& e : w.enters) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        Pair* p = a && b ? FindPair(w, e.key) : nullptr;
        if (!p) continue;
        p->told |= kToldA;
        Tell(a, b, Message::Enter);
        p = FindPair(w, e.key);
        if (!p || !e.a.Get() || !e.b.Get()) continue;
        p->told |= kToldB;
        Tell(b, a, Message::Enter);
    }
    for (const Event& e : w.stays) {
        Pair* p = e.a.Get() && e.b.Get() ? FindPair(w, e.key) : nullptr;
        if (!p) continue;
        if (p->told & kToldA) Tell(e.a.Get(), e.b.Get(), Message::Stay);
        p = e.a.Get() && e.b.Get() ? FindPair(w, e.key) : nullptr;
        if (p && (p->told & kToldB)) Tell(e.b.Get(), e.a.Get(), Message::Stay);
    }
    w.inStep = false;
}

void Physics::Register(Collider* c) {
    World& w = TheWorld();
    EnsureInstalled(w);
    if (c->physicsIndex >= 0) return;
    c->physicsIndex = static_cast<int>(w.colliders.size());
    w.colliders.push_back(c);
}

void Physics::Unregister(Collider* c, bool report) {
    World& w = TheWorld();
    int idx = c->physicsIndex;
    if (idx < 0) return;
    Collider* last = w.colliders.back();
    w.colliders[static_cast<size_t>(idx)] = last;
    last->physicsIndex = idx;
    w.colliders.pop_back();
    c->physicsIndex = -1;

    // Take its pairs out before telling anyone, so a handler sees a consistent world. An exit
    // handler may take out another collider, hence one scratch list per nesting level.
    auto depth = static_cast<size_t>(w.unregisterDepth);
    if (w.endedScratch.size() <= depth) w.endedScratch.emplace_back();
    std::vector<Pair>& ended = w.endedScratch[depth];
    ended.clear();
    for (const Pair& p : w.pairs)
        if (p.a == c || p.b == c) ended.push_back(p);
    if (ended.empty()) return;
    std::erase_if(w.pairs, [c](const Pair& p) { return p.a == c || p.b == c; });
    if (!report) return;
    ++w.unregisterDepth;
    for (const Pair& p : ended) {
        Ref<Collider> a(p.a), b(p.b);
        if ((p.told & kToldA) && a && b) Tell(a.Get(), b.Get(), Message::Exit);
        if ((p.told & kToldB) && a && b) Tell(b.Get(), a.Get(), Message::Exit);
    }
    --w.unregisterDepth;
}

int Physics::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results,
                           bool includeTriggers) {
    results.clear();
    WorldShape probe = MakeSphere(center, radius);
    Bounds probeBox = probe.ComputeBounds();
    for (Collider* c : TheWorld().colliders) {
        if (!includeTriggers && c->isTrigger) continue;
        WorldShape s = c->GetWorldShape();
        if (!s.ComputeBounds().Intersects(probeBox)) continue;
        if (Overlaps(s, probe)) results.push_back(c);
    }
    std::sort(results.begin(), results.end(),
              [](const Collider* l, const Collider* r) { return l->GetInstanceID() < r->GetInstanceID(); });
    return static_cast<int>(results.size());
}

void Physics::SetCellSize(float size) {
    if (size > 0 && std::isfinite(size)) TheWorld().cellSize = size;
}
float Physics::CellSize() {
    return TheWorld().cellSize;
}
Physics::Stats Physics::LastStepStats() {
    return TheWorld().stats;
}
int Physics::ColliderCount() {
    return static_cast<int>(TheWorld().colliders.size());
}

}  // namespace Engine
