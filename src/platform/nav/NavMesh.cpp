/*
 * Turns floor triangles and obstacle boxes into a tiled Detour navigation mesh that can be re-cut
 * while it is in use, and answers nearest-point and corner-path queries on it. Build rasterises
 * each tile with Recast into tile cache layers, then lets the cache produce the Detour polygons.
 * Runtime obstacles only change bookkeeping and a dirty queue at first; UpdateTiles later sends
 * them to the tile cache in batches and rebuilds tiles one step at a time. A change to an obstacle
 * therefore shows in queries only after UpdateTiles or FlushTiles has run.
 */
#include "platform/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshDetour.h"

namespace Engine {

namespace {

// Polygon flag bit that walkFilter asks for. A polygon whose flags are 0 passes neither of the two
// filters in Impl.
constexpr unsigned short kWalkFlag = 0x01;
// Detour uses the area as an index for traversal cost, so walkable polygons are moved from the
// tile cache's own walkable value to this one.
constexpr unsigned char kGroundArea = 0;
// dtTileCache takes at most this many obstacle requests and tile rebuilds per batch (its
// MAX_REQUESTS and MAX_UPDATE); submitting more would silently drop tiles.
constexpr int kMaxRequestsPerBatch = 64;
constexpr int kMaxTilesPerBatch = 64;
// Tile cache layers of one tile column (floors stacked above each other).
constexpr int kMaxLayersPerTile = 32;

// Tile data is kept uncompressed: the maps are small and memory is not the constraint here.
struct PassThroughCompressor final : dtTileCacheCompressor {
    // Sizes the output buffer when a layer is built. It must not be smaller than the input, or
    // compress would refuse the data.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        // Refuse instead of writing past the caller's buffer; the failed status travels up through
        // dtBuildTileCacheLayer and makes BuildTile fail.
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Every polygon the tile cache emits is plain walkable floor.
struct FloorFlagsProcess final : dtTileCacheMeshProcess {
    // Called by the tile cache for each tile it builds, both in Build and on later rebuilds,
    // before the polygons become Detour data. Flags set anywhere else would be lost at the next
    // rebuild of the tile.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) {
                polyAreas[i] = kGroundArea;
                polyFlags[i] = kWalkFlag;
            } else {
                polyFlags[i] = 0;
            }
        }
    }
};

// Keeps Recast's last error message so a failed build can say what went wrong.
class BuildContext final : public rcContext {
public:
    // Logging must stay enabled, because rcContext calls doLog only then; the timers are not read,
    // so they are switched off.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    // Keeps errors only, each replacing the one before. Build appends the text to its failure
    // message and falls back to "out of memory" when nothing was logged.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(0, len)));
    }
};

// A box from the build input, baked into the tiles for good: four xyz corners of its grown
// footprint, the height range in which floor is cut, and xz bounds for skipping tiles it does not
// reach.
struct StaticObstacle {
    float corners[12];
    float hmin, hmax;
    float minX, minZ, maxX, maxZ;
};

// The whole floor as flat arrays, shared by all BuildTile calls. Triangle t owns tris[3t..3t+2],
// areas[t] and triBounds[4t..4t+3], so these must stay in step.
struct RasterInput {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<float> triBounds;  // minX, minZ, maxX, maxZ per triangle
    std::vector<StaticObstacle> obstacles;
    // Scratch per tile.
    std::vector<int> tileTris;
    // One entry per triple in tileTris. Both are cleared for each tile but keep their capacity.
    std::vector<unsigned char> tileAreas;
};

// A built layer waiting to enter the tile cache. The data is a raw Detour allocation with no
// destructor behind it: Build must free it until addTile has accepted it.
struct LayerBlob {
    unsigned char* data = nullptr;
    int size = 0;
    int tx = 0, tz = 0;
};

// One tile cache obstacle. A NavBox becomes one or several of these, since the cache records only
// a small fixed number of touched tiles per obstacle.
struct Piece {
    bool aabb = true;
    float bmin[3]{}, bmax[3]{};                         // axis-aligned pieces
    float center[3]{}, halfExtents[3]{}, yawRadians{};  // turned pieces
    // 0 while the piece is not in the tile cache. SubmitDirty compares this with the wanted state
    // to decide whether a request is needed.
    dtObstacleRef ref = 0;
    bool offMesh = false;  // touches no tile: nothing to cut
};

// A reusable slot behind a NavObstacleId. With used false and queued true it has been removed, but
// its pieces may still have to be taken out of the tile cache.
struct Obstacle {
    // Stored in the upper half of the id and changed on removal, so an id kept from the slot's
    // former owner stops resolving.
    std::uint16_t generation = 1;
    bool used = false;
    bool enabled = false;
    // Set while the slot sits in the dirty list. Without it a slot could be listed twice and, once
    // removed, be handed to freeObstacles twice.
    bool queued = false;
    std::vector<Piece> pieces;
};

// Rectangles that only touch along an edge count as overlapping, so a triangle ending exactly on a
// tile border is kept for both sides.
bool Overlaps(float aMinX, float aMinZ, float aMaxX, float aMaxZ, float bMinX, float bMinZ, float bMaxX,
              float bMaxZ) {
    return aMinX <= bMaxX && aMaxX >= bMinX && aMinZ <= bMaxZ && aMaxZ >= bMinZ;
}

// Returns the first problem found, or an empty string when the settings can be used. Build relies
// on these ranges and does not check them again.
std::string SettingsError(const NavSettings& s) {
    // The finite test is needed as well as the sign test, since infinity is greater than 0.
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    if (!positive(s.cellSize) || !positive(s.cellHeight)) return "cell size and cell height must be positive";
    // The upper limit keeps layer sizes within the unsigned char fields of the tile header filled
    // in BuildTile.
    if (s.tileSize < 8 || s.tileSize > 255) return "tile size must be 8..255 cells";
    if (!positive(s.agentRadius) || !positive(s.agentHeight))
        return "agent radius and height must be positive";
    if (!std::isfinite(s.agentMaxClimb) || s.agentMaxClimb < 0) return "agent max climb must not be negative";
    if (!std::isfinite(s.agentMaxSlope) || s.agentMaxSlope <= 0 || s.agentMaxSlope >= 90)
        return "agent max slope must be between 0 and 90 degrees";
    if (s.agentHeight / s.cellHeight < 3) return "agent height must be at least three cell heights";
    // An id has 16 bits for the slot number, and 0 is kept for "no obstacle", which leaves 65535.
    if (s.maxObstacles < 1 || s.maxObstacles > 65535) return "max obstacles must be 1..65535";
    if (s.maxAgents < 1 || s.maxAgents > 65535) return "max agents must be 1..65535";
    if (s.maxTileRebuildsPerUpdate < 1) return "max tile rebuilds per update must be at least 1";
    if (!positive(s.maxAgentRadius) || s.maxAgentRadius > 10) return "max agent radius must be in (0, 10]";
    if (!positive(s.destinationSnapDistance) || s.destinationSnapDistance > 100)
        return "destination snap distance must be in (0, 100]";
    if (s.avoidanceQuality < 0 || s.avoidanceQuality > 3) return "avoidance quality must be 0..3";
    return {};
}

}  // namespace

struct NavMesh::Impl {
    NavSettings settings;
    std::string error;
    // Goes up on Build, on Clear and on each UpdateTiles call that did work, so callers can notice
    // that polygons may have changed.
    std::uint32_t changeCount = 0;
    // Goes up only on Build and Clear, when the Detour objects themselves are replaced or dropped.
    std::uint32_t buildCount = 0;

    dtNavMesh* nav = nullptr;
    dtTileCache* tileCache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter walkFilter;
    dtQueryFilter anyFilter;
    // The tile cache keeps pointers to this and the next two members, so they must outlive it; the
    // destructor frees the cache before members are destroyed.
    PassThroughCompressor compressor;
    dtTileCacheAlloc alloc;
    FloorFlagsProcess process;

    // Minimum corner of the tile grid. Tile (tx, tz) starts at origin + (tx, tz) * tileWorld in x
    // and z, and the tile cache and the mesh must both be given this same origin.
    float origin[3]{};
    float boundsMin[3]{}, boundsMax[3]{};
    float tileWorld = 0;
    int tilesX = 0, tilesZ = 0;
    int tileCount = 0;

    // Adding an obstacle can reallocate this vector, so an Obstacle pointer or reference must not
    // be kept across AddObstacle.
    std::vector<Obstacle> obstacles;
    std::vector<int> freeObstacles;
    std::vector<int> dirty;  // obstacle slots in the order they changed
    // Entries before this index are done. The list is emptied only once the head reaches its end,
    // which saves shifting the rest.
    size_t dirtyHead = 0;
    // Pieces reserved by live obstacles, enabled or not, counted against settings.maxObstacles.
    int piecesInUse = 0;
    // True from handing over a batch until the tile cache reports that its rebuilds are finished.
    // No new batch is submitted in between.
    bool tileCacheBusy = false;

    Impl() {
        walkFilter.setIncludeFlags(kWalkFlag);
        walkFilter.setExcludeFlags(0);
        anyFilter.setIncludeFlags(0xffff);
        anyFilter.setExcludeFlags(0);
    }
    ~Impl() { Free(); }

    // Drops the Detour objects and all obstacle state; the dtFree functions accept null, so it
    // also works on a mesh that was never built or only partly built. The query goes first because
    // it points into the mesh.
    void Free() {
        dtFreeNavMeshQuery(query);
        query = nullptr;
        dtFreeTileCache(tileCache);
        tileCache = nullptr;
        dtFreeNavMesh(nav);
        nav = nullptr;
        obstacles.clear();
        freeObstacles.clear();
        dirty.clear();
        dirtyHead = 0;
        piecesInUse = 0;
        tileCacheBusy = false;
        tileCount = 0;
    }

    // Leaves the mesh unbuilt, records and logs the reason, and returns false so that callers can
    // write "return Fail(...)". Layer blobs not yet owned by the tile cache must be freed before
    // calling it.
    bool Fail(std::string message) {
        Free();
        error = "navigation mesh: " + std::move(message);
        Log::Error("{}", error);
        return false;
    }

    bool Build(const NavMeshBuildInput& input, const NavSettings& s);
    bool BuildTile(BuildContext& ctx, const rcConfig& base, int tx, int tz, RasterInput& in,
                   std::vector<LayerBlob>& out);
    // False (and no pieces) when the box would need more than maxPieces.
    bool MakePieces(const NavBox& box, std::vector<Piece>& out, int maxPieces) const;
    int TouchedTiles(const Piece& p) const;
    bool SubmitDirty();
    bool Submit(Piece& p, bool add, int& requests, int& tiles, bool& stop);
    Obstacle* Find(NavObstacleId id);
    void MarkDirty(int slot);
};

// Runs in a fixed order: validate, classify triangles, size the grid, build the layers of each
// tile, create the cache and the mesh, store the layers, build the polygons, create the query. The
// old mesh is gone from the first line on, so a failed build does not bring it back.
bool NavMesh::Impl::Build(const NavMeshBuildInput& input, const NavSettings& s) {
    Free();
    error.clear();
    settings = s;
    if (std::string e = SettingsError(s); !e.empty()) return Fail("settings: " + e);
    if (std::string e = input.Validate(); !e.empty()) return Fail(e);

    const float cs = s.cellSize, ch = s.cellHeight;
    // Rounded to the strict side: height and radius up, climb down. With 0.2 high and 0.3 wide
    // cells, height 1.9 gives 9.5 -> 10 cells, climb 0.5 gives 2.5 -> 2 and radius 0.5 gives 1.67
    // -> 2.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));

    // Floor triangles, with walkability decided by slope alone (winding does not matter).
    RasterInput in;
    const auto& verts = input.Vertices();
    in.verts.reserve(verts.size() * 3);
    for (Vector3 v : verts) in.verts.insert(in.verts.end(), {v.x, v.y, v.z});
    in.tris = input.Triangles();
    const int ntris = input.TriangleCount();
    in.areas.resize(static_cast<size_t>(ntris));
    in.triBounds.resize(static_cast<size_t>(ntris) * 4);
    // A triangle is walkable when the vertical part of its unit normal reaches this cosine; for a
    // 45 degree limit that is about 0.707, and flat floor scores 1.
    const float minUp = std::cos(s.agentMaxSlope * Mathf::Deg2Rad);
    float bmin[3] = {INFINITY, INFINITY, INFINITY}, bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
    bool anyWalkable = false;
    for (int t = 0; t < ntris; ++t) {
        Vector3 a = verts[static_cast<size_t>(in.tris[t * 3])];
        Vector3 b = verts[static_cast<size_t>(in.tris[t * 3 + 1])];
        Vector3 c = verts[static_cast<size_t>(in.tris[t * 3 + 2])];
        Vector3 n = Vector3::Cross(b - a, c - a);
        float len = n.magnitude();
        // The length test comes first so that a degenerate triangle is never divided by a length
        // near zero. Steep triangles stay in the input as unwalkable surface.
        bool walkable = len > 1e-8f && std::fabs(n.y) / len >= minUp;
        in.areas[static_cast<size_t>(t)] = walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;
        anyWalkable = anyWalkable || walkable;
        float* tb = &in.triBounds[static_cast<size_t>(t) * 4];
        tb[0] = std::min({a.x, b.x, c.x});
        tb[1] = std::min({a.z, b.z, c.z});
        tb[2] = std::max({a.x, b.x, c.x});
        tb[3] = std::max({a.z, b.z, c.z});
        for (Vector3 v : {a, b, c})
            for (int k = 0; k < 3; ++k) {
                bmin[k] = std::min(bmin[k], v[k]);
                bmax[k] = std::max(bmax[k], v[k]);
            }
    }
    if (!anyWalkable)
        return Fail("no walkable floor: every floor triangle is degenerate or steeper than " +
                    std::to_string(static_cast<int>(s.agentMaxSlope)) + " degrees");

    // Put the lowest floor just below a cell boundary so its voxel top lands on the floor itself
    // rather than up to a cell height above it (agents would float).
    bmin[1] -= ch * 0.99f;
    // Makes room for an agent above the highest floor. It also widens boundsMax, so
    // DistanceToBounds gives 0 for points up to this far above that floor.
    bmax[1] += s.agentHeight + ch;

    tileWorld = static_cast<float>(s.tileSize) * cs;
    const double spanX = static_cast<double>(bmax[0]) - bmin[0],
                 spanZ = static_cast<double>(bmax[2]) - bmin[2];
    // Counted in doubles before anything is cast to int, so a huge floor is reported rather than
    // overflowing. The small addition makes a zero span count as one tile.
    const double tiles = std::ceil(spanX / tileWorld + 1e-6) * std::ceil(spanZ / tileWorld + 1e-6);
    if (tiles > 4096)
        return Fail("the floor spans " + std::to_string(static_cast<long long>(spanX)) + " x " +
                    std::to_string(static_cast<long long>(spanZ)) + " units, which needs " +
                    std::to_string(static_cast<long long>(tiles)) +
                    " tiles (at most 4096; raise the tile or cell size)");
    int gridW = 0, gridH = 0;
    rcCalcGridSize(bmin, bmax, cs, &gridW, &gridH);
    // Rounds up to whole tiles: 100 cells with a tile size of 48 give (100 + 47) / 48 = 3.
    tilesX = std::max(1, (gridW + s.tileSize - 1) / s.tileSize);
    tilesZ = std::max(1, (gridH + s.tileSize - 1) / s.tileSize);
    dtVcopy(origin, bmin);
    dtVcopy(boundsMin, bmin);
    dtVcopy(boundsMax, bmax);

    // Static obstacles: footprint grown by half a cell so every partly covered cell is cut, and a
    // vertical reach that blocks any floor an agent standing there would bump its head or body on.
    for (const NavBox& box : input.Obstacles()) {
        StaticObstacle so{};
        Vector3 corners[4];
        NavGeometry::RectCorners(box.center, box.halfExtents.x + cs * 0.5f, box.halfExtents.z + cs * 0.5f,
                                 box.yawDegrees, corners);
        // Start inverted, so the first corner sets all four bounds.
        so.minX = so.minZ = INFINITY;
        so.maxX = so.maxZ = -INFINITY;
        for (int i = 0; i < 4; ++i) {
            NavGeometry::ToFloats(corners[i], &so.corners[i * 3]);
            so.minX = std::min(so.minX, corners[i].x);
            so.maxX = std::max(so.maxX, corners[i].x);
            so.minZ = std::min(so.minZ, corners[i].z);
            so.maxZ = std::max(so.maxZ, corners[i].z);
        }
        // For a box from y 0 to 2 with agent height 2 and cell height 0.2, floors between -2 and
        // 2.2 are cut: those whose agent would hit the underside, and the top of the box itself.
        so.hmin = box.center.y - box.halfExtents.y - s.agentHeight;
        so.hmax = box.center.y + box.halfExtents.y + ch;
        in.obstacles.push_back(so);
    }

    rcConfig base{};
    base.cs = cs;
    base.ch = ch;
    base.walkableSlopeAngle = s.agentMaxSlope;
    base.walkableHeight = walkableHeight;
    base.walkableClimb = walkableClimb;
    base.walkableRadius = walkableRadius;
    base.maxSimplificationError = s.edgeMaxError;
    base.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    base.tileSize = s.tileSize;
    // Extra cells around each tile let erosion and filtering see the neighbouring floor, so that
    // tile edges are not mistaken for walls. A radius of 3 cells gives a border of 6, and a 48
    // cell tile is rasterised 60 cells wide.
    base.borderSize = walkableRadius + 3;
    base.width = s.tileSize + base.borderSize * 2;
    base.height = s.tileSize + base.borderSize * 2;
    // Only the vertical bounds are shared by all tiles; BuildTile fills in x and z.
    base.bmin[1] = bmin[1];
    base.bmax[1] = bmax[1];

    BuildContext ctx;
    std::vector<LayerBlob> blobs;
    // Frees the blobs from the given index on. After some have been stored, the index must skip
    // them, since the tile cache then frees those itself.
    auto freeBlobs = [&blobs](size_t from) {
        for (size_t i = from; i < blobs.size(); ++i) dtFree(blobs[i].data);
    };
    // Layers of one column end up next to each other in blobs, which the polygon loop further down
    // relies on.
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx)
            if (!BuildTile(ctx, base, tx, tz, in, blobs)) {
                freeBlobs(0);
                return Fail("tile " + std::to_string(tx) + "," + std::to_string(tz) +
                            " failed: " + (ctx.lastError.empty() ? "out of memory" : ctx.lastError));
            }
    if (blobs.empty()) {
        return Fail("nothing walkable remains: the floor is narrower than an agent (radius " +
                    std::to_string(s.agentRadius) + ") or covered by obstacles");
    }

    tileCount = static_cast<int>(blobs.size());
    // Bits needed to number the tile layers: 100 layers round up to 128, which is 7 bits.
    const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tileCount))));
    if (tileBits > 12) {
        freeBlobs(0);
        return Fail("the floor needs " + std::to_string(tileCount) + " tile layers (at most 4096)");
    }

    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, origin);
    tcp.cs = cs;
    tcp.ch = ch;
    tcp.width = s.tileSize;
    tcp.height = s.tileSize;
    // The tile cache takes height, radius and climb in world units, unlike the Recast config
    // above, which takes them in cells.
    tcp.walkableHeight = s.agentHeight;
    tcp.walkableRadius = s.agentRadius;
    tcp.walkableClimb = s.agentMaxClimb;
    tcp.maxSimplificationError = s.edgeMaxError;
    tcp.maxTiles = static_cast<int>(dtNextPow2(static_cast<unsigned>(std::max(tileCount, 16))));
    tcp.maxObstacles = s.maxObstacles;
    tileCache = dtAllocTileCache();
    if (!tileCache || dtStatusFailed(tileCache->init(&tcp, &alloc, &compressor, &process))) {
        freeBlobs(0);
        return Fail("could not create the tile cache");
    }

    dtNavMeshParams np{};
    dtVcopy(np.orig, origin);
    np.tileWidth = tileWorld;
    np.tileHeight = tileWorld;
    // Tile and polygon numbers share 22 bits of Detour's 32-bit reference, leaving the 10 salt
    // bits that dtNavMesh requires at least. With 7 tile bits that is 128 tiles of up to 32768
    // polygons each.
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << (22 - tileBits);
    nav = dtAllocNavMesh();
    if (!nav || dtStatusFailed(nav->init(&np))) {
        freeBlobs(0);
        return Fail("could not create the navigation mesh");
    }

    for (size_t i = 0; i < blobs.size(); ++i) {
        // With this flag the tile cache owns the data once the call succeeds. On failure blob i is
        // still ours, so freeing starts at i.
        dtStatus st = tileCache->addTile(blobs[i].data, blobs[i].size, DT_COMPRESSEDTILE_FREE_DATA, nullptr);
        if (dtStatusFailed(st)) {
            freeBlobs(i);
            return Fail("could not store tile " + std::to_string(blobs[i].tx) + "," +
                        std::to_string(blobs[i].tz));
        }
    }
    int lastTx = -1, lastTz = -1;
    for (const LayerBlob& b : blobs) {
        // buildNavMeshTilesAt handles a whole column, so repeating it for each layer would redo
        // the same work.
        if (b.tx == lastTx && b.tz == lastTz) continue;  // all layers of a column build together
        lastTx = b.tx;
        lastTz = b.tz;
        if (dtStatusFailed(tileCache->buildNavMeshTilesAt(b.tx, b.tz, nav)))
            return Fail("could not build tile " + std::to_string(b.tx) + "," + std::to_string(b.tz));
    }

    query = dtAllocNavMeshQuery();
    // 2048 is the size of the search node pool; a path search that uses it up ends with a partial
    // path. IsBuilt tests the query, which is created last.
    if (!query || dtStatusFailed(query->init(nav, 2048))) return Fail("could not create the mesh query");
    return true;
}

// Appends one blob per walkable layer of the tile. A tile without triangles succeeds and adds
// nothing. On failure, blobs already appended stay in out for the caller to free.
bool NavMesh::Impl::BuildTile(BuildContext& ctx, const rcConfig& base, int tx, int tz, RasterInput& in,
                              std::vector<LayerBlob>& out) {
    rcConfig cfg = base;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The tile's own square, widened by the border on each side.
    cfg.bmin[0] = origin[0] + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[2] = origin[2] + static_cast<float>(tz) * tileWorld - border;
    cfg.bmax[0] = origin[0] + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[2] = origin[2] + static_cast<float>(tz + 1) * tileWorld + border;

    in.tileTris.clear();
    in.tileAreas.clear();
    const int ntris = static_cast<int>(in.areas.size());
    // Picks triangles by the widened bounds, so floor belonging to neighbouring tiles fills the
    // border.
    for (int t = 0; t < ntris; ++t) {
        const float* tb = &in.triBounds[static_cast<size_t>(t) * 4];
        if (!Overlaps(tb[0], tb[1], tb[2], tb[3], cfg.bmin[0], cfg.bmin[2], cfg.bmax[0], cfg.bmax[2]))
            continue;
        in.tileTris.insert(in.tileTris.end(), {in.tris[t * 3], in.tris[t * 3 + 1], in.tris[t * 3 + 2]});
        in.tileAreas.push_back(in.areas[static_cast<size_t>(t)]);
    }
    if (in.tileAreas.empty()) return true;

    // Frees the three Recast objects on every way out, including the early failures.
    struct Scratch {
        rcHeightfield* hf = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
        ~Scratch() {
            rcFreeHeightField(hf);
            rcFreeCompactHeightfield(chf);
            rcFreeHeightfieldLayerSet(lset);
        }
    } sc;
    if (!sc.hf || !sc.chf || !sc.lset) return false;

    if (!rcCreateHeightfield(&ctx, *sc.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    const int nverts = static_cast<int>(in.verts.size() / 3);
    if (!rcRasterizeTriangles(&ctx, in.verts.data(), nverts, in.tileTris.data(), in.tileAreas.data(),
                              static_cast<int>(in.tileAreas.size()), *sc.hf, cfg.walkableClimb))
        return false;
    // The filters change the area of spans, so they must run before the compact heightfield is
    // built, which takes over walkable spans only.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *sc.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *sc.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *sc.hf);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *sc.hf, *sc.chf))
        return false;
    // Cut static obstacles before eroding, so the agent radius is kept clear around them too.
    for (const StaticObstacle& so : in.obstacles) {
        if (!Overlaps(so.minX, so.minZ, so.maxX, so.maxZ, cfg.bmin[0], cfg.bmin[2], cfg.bmax[0], cfg.bmax[2]))
            continue;
        rcMarkConvexPolyArea(&ctx, so.corners, 4, so.hmin, so.hmax, RC_NULL_AREA, *sc.chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *sc.chf)) return false;
    // The border is cut off here; the resulting layers cover just the tile's own cells.
    if (!rcBuildHeightfieldLayers(&ctx, *sc.chf, cfg.borderSize, cfg.walkableHeight, *sc.lset)) return false;

    const int nlayers = std::min(sc.lset->nlayers, kMaxLayersPerTile);
    for (int i = 0; i < nlayers; ++i) {
        const rcHeightfieldLayer& layer = sc.lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // These narrowing casts fit because a layer without its border is at most tileSize, so at
        // most 255, cells wide.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        LayerBlob blob;
        blob.tx = tx;
        blob.tz = tz;
        if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons,
                                                 &blob.data, &blob.size)))
            return false;
        out.push_back(blob);
    }
    return true;
}

// Splits a box into pieces the tile cache can hold, for any yaw. The sizes must follow the current
// build, as they depend on tileWorld and the agent's radius and height.
bool NavMesh::Impl::MakePieces(const NavBox& box, std::vector<Piece>& out, int maxPieces) const {
    out.clear();
    const NavSettings& s = settings;
    // Cached layers were eroded before runtime obstacles cut them, so the agent radius has to be
    // added to the box itself to keep agents clear of it.
    float hx = box.halfExtents.x + s.agentRadius;
    float hz = box.halfExtents.z + s.agentRadius;
    const float yLo = box.center.y - box.halfExtents.y - s.agentHeight;
    const float yHi = box.center.y + box.halfExtents.y + s.cellHeight;
    // Yaw 90 gives 1, an odd turn that swaps the two half extents; 180 gives 2 and changes
    // nothing. Values within 0.0001 of a quarter turn count as exact.
    const float quarterTurns = box.yawDegrees / 90.0f;
    const float rounded = std::round(quarterTurns);
    if (std::fabs(quarterTurns - rounded) < 1e-4f) {
        // Axis-aligned: exact bounds, cut so that each piece touches at most 2 x 2 tiles.
        if (static_cast<long long>(rounded) % 2 != 0) std::swap(hx, hz);
        // Checked in floating point before the casts below, so an enormous box is refused instead
        // of overflowing an int. With no budget left, even a single piece is refused.
        if (std::ceil(2.0 * hx / tileWorld) * std::ceil(2.0 * hz / tileWorld) > maxPieces) return false;
        // With 10 unit tiles and hx 12, the 24 units become 3 pieces of 8. A piece no wider than a
        // tile can straddle only one tile border per axis.
        const int nx = std::max(1, static_cast<int>(std::ceil(2 * hx / tileWorld)));
        const int nz = std::max(1, static_cast<int>(std::ceil(2 * hz / tileWorld)));
        const float sx = 2 * hx / static_cast<float>(nx), sz = 2 * hz / static_cast<float>(nz);
        for (int i = 0; i < nx; ++i)
            for (int k = 0; k < nz; ++k) {
                Piece p;
                p.aabb = true;
                p.bmin[0] = box.center.x - hx + sx * static_cast<float>(i);
                // The last piece ends on the exact edge, so rounding in the steps cannot leave a
                // sliver uncut.
                p.bmax[0] = i == nx - 1 ? box.center.x + hx : p.bmin[0] + sx;
                p.bmin[2] = box.center.z - hz + sz * static_cast<float>(k);
                p.bmax[2] = k == nz - 1 ? box.center.z + hz : p.bmin[2] + sz;
                p.bmin[1] = yLo;
                p.bmax[1] = yHi;
                out.push_back(p);
            }
        return true;
    }
    // Turned: the tile cache bounds such a box by a square of 1.41 x its longer half extent, so
    // keep pieces short enough for that square to fit in one tile.
    const float limit = tileWorld / 2.9f;
    if (std::ceil(static_cast<double>(hx) / limit) * std::ceil(static_cast<double>(hz) / limit) > maxPieces)
        return false;
    const int nx = std::max(1, static_cast<int>(std::ceil(hx / limit)));
    const int nz = std::max(1, static_cast<int>(std::ceil(hz / limit)));
    const float phx = hx / static_cast<float>(nx), phz = hz / static_cast<float>(nz);
    const float r = box.yawDegrees * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            // Piece centre in the box's own axes. With hx 15 cut in two, phx is 7.5 and the
            // centres lie at -7.5 and 7.5; the rotation below matches NavGeometry::RectCorners.
            const float lx = -hx + phx * (2.0f * static_cast<float>(i) + 1.0f);
            const float lz = -hz + phz * (2.0f * static_cast<float>(k) + 1.0f);
            Piece p;
            p.aabb = false;
            p.center[0] = box.center.x + lx * cs + lz * sn;
            p.center[1] = (yLo + yHi) * 0.5f;
            p.center[2] = box.center.z - lx * sn + lz * cs;
            p.halfExtents[0] = phx;
            p.halfExtents[1] = (yHi - yLo) * 0.5f;
            p.halfExtents[2] = phz;
            p.yawRadians = r;
            out.push_back(p);
        }
    return true;
}

// Counts the tile layers a piece reaches, stacked floors separately, up to DT_MAX_TOUCHED_TILES.
// Submit uses it to budget rebuilds and to spot pieces that lie off the mesh.
int NavMesh::Impl::TouchedTiles(const Piece& p) const {
    float bmin[3], bmax[3];
    if (p.aabb) {
        dtVcopy(bmin, p.bmin);
        dtVcopy(bmax, p.bmax);
    } else {
        // Same bounds the tile cache uses for a turned box.
        const float maxr = 1.41f * std::max(p.halfExtents[0], p.halfExtents[2]);
        bmin[0] = p.center[0] - maxr;
        bmax[0] = p.center[0] + maxr;
        bmin[1] = p.center[1] - p.halfExtents[1];
        bmax[1] = p.center[1] + p.halfExtents[1];
        bmin[2] = p.center[2] - maxr;
        bmax[2] = p.center[2] + maxr;
    }
    dtCompressedTileRef refs[DT_MAX_TOUCHED_TILES];
    int n = 0;
    tileCache->queryTiles(bmin, bmax, refs, &n, DT_MAX_TOUCHED_TILES);
    return n;
}

// Sends one add or remove request. Setting stop means the piece is unchanged and must be retried
// with a later batch; false without stop means it touches no tile and needs no request.
bool NavMesh::Impl::Submit(Piece& p, bool add, int& requests, int& tiles, bool& stop) {
    const int touched = p.offMesh ? 0 : TouchedTiles(p);
    if (add && touched == 0) {
        p.offMesh = true;  // the tile set never changes after the build
        return false;
    }
    // Tested before the request is made, so a batch never exceeds what the tile cache can queue.
    // Sixteen pieces touching 4 layers each already fill the 64 tiles.
    if (requests + 1 > kMaxRequestsPerBatch || tiles + touched > kMaxTilesPerBatch) {
        stop = true;
        return false;
    }
    dtStatus st;
    if (add) {
        st = p.aabb ? tileCache->addBoxObstacle(p.bmin, p.bmax, &p.ref)
                    : tileCache->addBoxObstacle(p.center, p.halfExtents, p.yawRadians, &p.ref);
        if (dtStatusFailed(st)) p.ref = 0;
    } else {
        st = tileCache->removeObstacle(p.ref);
        // Cleared as soon as the removal is accepted, although the tiles are rebuilt later. From
        // here on the piece counts as not applied.
        if (dtStatusSucceed(st)) p.ref = 0;
    }
    if (dtStatusFailed(st)) {
        // Pool or request queue full (slots of removed pieces free up once their tiles are
        // rebuilt): try again with the next batch.
        stop = true;
        return false;
    }
    ++requests;
    tiles += touched;
    return true;
}

// Brings the tile cache in line with the dirty obstacles, oldest change first, until the batch is
// full. Returns whether a request was made, so false means there is nothing to rebuild. Call it
// only while the tile cache is idle.
bool NavMesh::Impl::SubmitDirty() {
    int requests = 0, tiles = 0;
    bool stop = false;
    while (dirtyHead < dirty.size() && !stop) {
        const int slot = dirty[dirtyHead];
        Obstacle& ob = obstacles[static_cast<size_t>(slot)];
        // The state is read now, not when the slot was marked: an obstacle enabled and disabled
        // again between batches makes no request.
        const bool want = ob.used && ob.enabled;
        bool settled = true;
        for (Piece& p : ob.pieces) {
            if (p.offMesh) continue;
            const bool applied = p.ref != 0;
            if (applied == want) continue;
            Submit(p, want, requests, tiles, stop);
            // The slot stays at the head of the queue. Pieces already sent match the wanted state,
            // so the next batch skips them and goes on from this one.
            if (stop) {
                settled = false;
                break;
            }
        }
        if (!settled) break;
        ob.queued = false;
        ++dirtyHead;
        // Only now may the slot be reused: until each removal was accepted, the pieces still held
        // references needed to take them out.
        if (!ob.used) {
            ob.pieces.clear();
            freeObstacles.push_back(slot);
        }
    }
    if (dirtyHead == dirty.size()) {
        dirty.clear();
        dirtyHead = 0;
    }
    return requests > 0;
}

// Splits an id into slot and generation: 0x20005 is generation 2 at index 4. Returns null for an
// empty, out-of-range, removed or outdated id.
Obstacle* NavMesh::Impl::Find(NavObstacleId id) {
    const std::uint32_t slot = (id.value & 0xffffu);
    const std::uint32_t gen = id.value >> 16;
    if (slot == 0 || slot > obstacles.size()) return nullptr;
    Obstacle& ob = obstacles[slot - 1];
    return ob.used && ob.generation == gen ? &ob : nullptr;
}

// Queues a slot for SubmitDirty. Further changes while it waits need no second entry, since the
// final state is read there.
void NavMesh::Impl::MarkDirty(int slot) {
    Obstacle& ob = obstacles[static_cast<size_t>(slot)];
    if (ob.queued) return;
    ob.queued = true;
    dirty.push_back(slot);
}

NavMesh::NavMesh() : impl(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

// The counters go up even if the build fails, because the previous mesh is gone in that case too.
bool NavMesh::Build(const NavMeshBuildInput& input, const NavSettings& settings) {
    ++impl->buildCount;
    ++impl->changeCount;
    return impl->Build(input, settings);
}

void NavMesh::Clear() {
    ++impl->buildCount;
    ++impl->changeCount;
    impl->Free();
    impl->error.clear();
}

bool NavMesh::IsBuilt() const {
    return impl->nav != nullptr && impl->query != nullptr;
}
const std::string& NavMesh::LastError() const {
    return impl->error;
}
const NavSettings& NavMesh::Settings() const {
    return impl->settings;
}

// Reserves a slot and pieces but leaves the mesh as it is; the cut appears once UpdateTiles has
// worked through the queue. Returns an empty id without a built mesh, for bad values or when the
// budget is spent.
NavObstacleId NavMesh::AddObstacle(const NavBox& box, bool enabled) {
    if (!IsBuilt()) return {};
    auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!finite(box.center) || !finite(box.halfExtents) || !std::isfinite(box.yawDegrees) ||
        box.halfExtents.x < 0 || box.halfExtents.y < 0 || box.halfExtents.z < 0) {
        Log::Warn("navigation: obstacle box ignored (non-finite or negative size)");
        return {};
    }
    std::vector<Piece> pieces;
    // Done before a slot is taken, so a refusal leaves no trace in the bookkeeping.
    if (!impl->MakePieces(box, pieces, impl->settings.maxObstacles - impl->piecesInUse)) {
        Log::Warn("navigation: obstacle budget of {} pieces spent; obstacle ignored",
                  impl->settings.maxObstacles);
        return {};
    }
    int slot;
    if (!impl->freeObstacles.empty()) {
        slot = impl->freeObstacles.back();
        impl->freeObstacles.pop_back();
    } else {
        if (impl->obstacles.size() >= 0xffff) return {};
        slot = static_cast<int>(impl->obstacles.size());
        impl->obstacles.emplace_back();
    }
    Obstacle& ob = impl->obstacles[static_cast<size_t>(slot)];
    ob.used = true;
    ob.enabled = enabled;
    ob.pieces = std::move(pieces);
    impl->piecesInUse += static_cast<int>(ob.pieces.size());
    // A disabled obstacle holds its share of the budget but needs no tile work yet.
    if (enabled) impl->MarkDirty(slot);
    // The slot number is stored plus one, so a valid id never has 0 in its lower half.
    return NavObstacleId{(static_cast<std::uint32_t>(ob.generation) << 16) |
                         static_cast<std::uint32_t>(slot + 1)};
}

// Returns false only for an unknown id; setting the state it already has succeeds without queueing
// work.
bool NavMesh::SetObstacleEnabled(NavObstacleId id, bool enabled) {
    Obstacle* ob = impl->Find(id);
    if (!ob) return false;
    if (ob->enabled != enabled) {
        ob->enabled = enabled;
        impl->MarkDirty(static_cast<int>(id.value & 0xffffu) - 1);
    }
    return true;
}

bool NavMesh::IsObstacleEnabled(NavObstacleId id) const {
    const Obstacle* ob = impl->Find(id);
    return ob && ob->enabled;
}

bool NavMesh::RemoveObstacle(NavObstacleId id) {
    Obstacle* ob = impl->Find(id);
    if (!ob) return false;
    ob->used = false;
    ob->enabled = false;
    // The id stops resolving at once; the slot is reused after its pieces leave the tile cache.
    ob->generation = static_cast<std::uint16_t>(ob->generation == 0xffff ? 1 : ob->generation + 1);
    // The budget is given back at once, while the tile cache may still hold the pieces. A new
    // obstacle can thus find the cache's pool full, in which case Submit retries it later.
    impl->piecesInUse -= static_cast<int>(ob->pieces.size());
    // Queued even if the obstacle was disabled, because SubmitDirty is what returns the slot to
    // the free list.
    impl->MarkDirty(static_cast<int>(id.value & 0xffffu) - 1);
    return true;
}

bool NavMesh::IsUpToDate() const {
    return !impl->tileCacheBusy && impl->dirtyHead == impl->dirty.size();
}

// Does at most maxTileRebuilds steps and returns how many it did. A batch touching 10 different
// tiles with a limit of 4 takes calls of 4, 4 and 2 steps; whatever remains waits for the next
// call.
int NavMesh::UpdateTiles(int maxTileRebuilds) {
    if (!IsBuilt()) return 0;
    int steps = 0;
    while (steps < maxTileRebuilds) {
        if (!impl->tileCacheBusy) {
            // Submitting only when the cache is idle keeps a new batch from adding to a request
            // queue that is still being worked off.
            if (!impl->SubmitDirty()) break;
            impl->tileCacheBusy = true;
        }
        bool upToDate = false;
        // Each call rebuilds at most one tile.
        impl->tileCache->update(0, impl->nav, &upToDate);
        ++steps;
        if (upToDate) impl->tileCacheBusy = false;
    }
    // Counts once per call, however many tiles were rebuilt.
    if (steps > 0) ++impl->changeCount;
    return steps;
}

// Works off the whole queue at once. The second condition ends the loop when a call can make no
// progress.
void NavMesh::FlushTiles() {
    while (!IsUpToDate() && UpdateTiles(64) > 0) {
    }
}

std::uint32_t NavMesh::ChangeCount() const {
    return impl->changeCount;
}
std::uint32_t NavMesh::BuildCount() const {
    return impl->buildCount;
}

// Distance from p to the box around the floor, 0 inside it. A point 3 units past the box in x and
// 4 in z gives 5. Infinity stands for no mesh or a non-finite point.
float NavMesh::DistanceToBounds(Vector3 p) const {
    if (!IsBuilt() || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return std::numeric_limits<float>::infinity();
    float d2 = 0;
    for (int k = 0; k < 3; ++k) {
        const float v = p[k];
        const float out = v < impl->boundsMin[k] ? impl->boundsMin[k] - v
                                                 : (v > impl->boundsMax[k] ? v - impl->boundsMax[k] : 0);
        d2 += out * out;
    }
    return std::sqrt(d2);
}

bool NavMesh::SampleNearest(Vector3 point, float maxDistance, NavHit* hit) const {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0)) return false;
    // Points off the map by more than the radius have nothing near; this also keeps Detour's tile
    // arithmetic away from huge coordinates.
    const float outside = DistanceToBounds(point);
    if (outside > maxDistance) return false;
    const float* lo = impl->boundsMin;
    const float* hi = impl->boundsMax;
    const float diagonal = std::sqrt(dtSqr(hi[0] - lo[0]) + dtSqr(hi[1] - lo[1]) + dtSqr(hi[2] - lo[2]));
    // No mesh point is farther away than the gap to the box plus its diagonal, so a larger search
    // box gains nothing. With a gap of 5 and a diagonal of 100, a maxDistance of 1000 becomes 105.
    const float reach = std::min(maxDistance, outside + diagonal);
    float center[3], ext[3] = {reach, reach, reach}, nearest[3];
    NavGeometry::ToFloats(point, center);
    dtPolyRef ref = 0;
    // Detour also reports success when it found no polygon; the reference is then 0.
    if (dtStatusFailed(impl->query->findNearestPoly(center, ext, &impl->anyFilter, &ref, nearest)) || !ref)
        return false;
    Vector3 p = NavGeometry::FromFloats(nearest);
    // The search area is a box, whose corners lie about 1.73 times the reach away, so the true
    // distance has to be tested again.
    const float d = Vector3::Distance(p, point);
    if (d > maxDistance) return false;
    if (hit) *hit = NavHit{p, d};
    return true;
}

int NavMesh::TileCount() const {
    return impl->tileCount;
}

int NavMesh::PolygonCount() const {
    if (!impl->nav) return 0;
    int n = 0;
    const dtNavMesh* nav = impl->nav;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        // Tile slots without a header are empty and hold no polygons.
        if (tile && tile->header) n += tile->header->polyCount;
    }
    return n;
}

// Finds the polygon corridor from start to end, then pulls it tight into corner points. Each end
// is first snapped to a walkable polygon within its own extent. On false, corners is left empty;
// true can also mean a path that stops short of the end.
bool NavMesh::FindCorners(Vector3 start, Vector3 end, Vector3 startExtent, Vector3 endExtent,
                          std::vector<Vector3>& corners) const {
    corners.clear();
    dtNavMeshQuery* query = impl->query;
    const dtQueryFilter* filter = &impl->walkFilter;
    if (!query) return false;
    const float near[3] = {startExtent.x, startExtent.y, startExtent.z};
    const float far[3] = {endExtent.x, endExtent.y, endExtent.z};
    const float from[3] = {start.x, start.y, start.z};
    const float to[3] = {end.x, end.y, end.z};
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float startPoint[3];
    float endPoint[3];
    if (dtStatusFailed(query->findNearestPoly(from, near, filter, &startRef, startPoint)) || !startRef)
        return false;
    if (dtStatusFailed(query->findNearestPoly(to, far, filter, &endRef, endPoint)) || !endRef) return false;

    std::array<dtPolyRef, kMaxPathPolygons> polys{};
    int polyCount = 0;
    if (dtStatusFailed(query->findPath(startRef, endRef, startPoint, endPoint, filter, polys.data(),
                                       &polyCount, kMaxPathPolygons)) ||
        polyCount == 0)
        return false;
    // A partial path ends on the polygon nearest the target: walk to the point nearest it there.
    if (polys[polyCount - 1] != endRef)
        query->closestPointOnPoly(polys[polyCount - 1], endPoint, endPoint, nullptr);

    // Room for kMaxPathCorners points. When a path has more, Detour still reports success and the
    // list ends early, so the last corner need not be the target.
    std::array<float, kMaxPathCorners * 3> straight{};
    int cornerCount = 0;
    if (dtStatusFailed(query->findStraightPath(startPoint, endPoint, polys.data(), polyCount, straight.data(),
                                               nullptr, nullptr, &cornerCount, kMaxPathCorners)) ||
        cornerCount == 0)
        return false;
    for (int i = 0; i < cornerCount; ++i)
        corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return true;
}

// Hands out pointers that NavMesh keeps owning. The mesh and the query are null while nothing is
// built and become invalid on the next Build or Clear, which BuildCount reveals.
dtNavMesh* NavMeshDetour::Mesh(const NavMesh& mesh) {
    return mesh.impl->nav;
}
dtNavMeshQuery* NavMeshDetour::Query(const NavMesh& mesh) {
    return mesh.impl->query;
}
// Unlike the mesh and the query, the filter is a member of Impl, so its address stays the same
// across rebuilds.
const dtQueryFilter* NavMeshDetour::WalkFilter(const NavMesh& mesh) {
    return &mesh.impl->walkFilter;
}

}  // namespace Engine
