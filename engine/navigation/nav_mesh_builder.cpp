/*
 * Bakes box and mesh sources into one Detour tile and returns it as NavMeshData. Build checks the
 * settings, then splits the sources: upright boxes are set aside to be written as solid spans,
 * while tilted boxes and meshes become triangles in a shared soup. Both end up in the same
 * heightfield, which passes through Recast's filters, erosion, regions, contours, polygon mesh and
 * detail mesh, each stage reading the results before it. The soup's lo and hi also take in the
 * upright boxes, so they can supply the bake region. A bad source is logged and skipped; bad
 * settings or a failed stage are logged and give null.
 */
#include "engine/navigation/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace hideout {
namespace {

// Frees Recast's intermediate results whatever path the bake leaves by.
struct RecastScratch {
    // Each pointer stays null until its stage allocates it. Recast's free functions accept null,
    // so a return from any stage releases just what exists by then.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// The level's triangles as Recast wants them: flat float vertices, int indices, an area each.
struct TriangleSoup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Starts inverted, so the first point sets both ends. Build also widens these for upright
    // boxes, which add no vertices.
    vec3 lo{INFINITY}, hi{-INFINITY};

    // Returns the index of the new vertex, not of its first float: with 9 floats stored after the
    // insert, the result is 2.
    int AddVertex(const vec3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
        return int(verts.size() / 3 - 1);
    }
    vec3 Vertex(int i) const { return {verts[size_t(i) * 3], verts[size_t(i) * 3 + 1], verts[size_t(i) * 3 + 2]}; }
    // Recast treats a triangle as facing up when cross(b - a, c - a) points up.
    void AddTriangle(int a, int b, int c, NavMeshArea area, float walkableCos) {
        // The triangle is kept even when it is not walkable. With RC_NULL_AREA it still rasterises
        // as solid matter, which is how obstacles and steep faces block the space they fill.
        tris.insert(tris.end(), {a, b, c});
        unsigned char id = RC_NULL_AREA;
        if (area == NavMeshArea::Walkable) {
            const vec3 n = glm::cross(Vertex(b) - Vertex(a), Vertex(c) - Vertex(a));
            const float len = glm::length(n);
            // n.y / len is the cosine of the slope. With a 45 degree limit walkableCos is about
            // 0.707: a 30 degree face gives 0.866 and passes, a 60 degree face gives 0.5 and does
            // not. The length test keeps degenerate triangles out of the division.
            if (len > 1e-12f && n.y / len > walkableCos) id = RC_WALKABLE_AREA;
        }
        areas.push_back(id);
    }
};

bool Finite(float v) { return std::isfinite(v); }

// Stops at the first field that is not finite or is out of range. The lower limits on cellSize and
// cellHeight matter most, since Build divides by both. The partition is not checked here;
// BuildRegions treats an unknown value as Watershed.
bool CheckSettings(const NavMeshBuildSettings& s, std::string_view name) {
    struct Field {
        const char* name;
        float value;
        float lo;
        float hi;
    };
    const Field fields[] = {
        {"agentRadius", s.agentRadius, 0.0f, 100.0f},
        {"agentHeight", s.agentHeight, 0.01f, 100.0f},
        {"agentClimb", s.agentClimb, 0.0f, 100.0f},
        {"agentSlope", s.agentSlope, 0.0f, 90.0f},
        {"cellSize", s.cellSize, 0.01f, 10.0f},
        {"cellHeight", s.cellHeight, 0.01f, 10.0f},
        {"minRegionArea", s.minRegionArea, 0.0f, 1e6f},
        {"mergeRegionArea", s.mergeRegionArea, 0.0f, 1e6f},
        {"maxEdgeLength", s.maxEdgeLength, 0.0f, 1e4f},
        {"maxSimplificationError", s.maxSimplificationError, 0.0f, 100.0f},
        {"detailSampleDistance", s.detailSampleDistance, 1.0f, 1e4f},
        {"detailSampleMaxError", s.detailSampleMaxError, 0.0f, 1e4f},
    };
    for (const Field& f : fields) {
        if (!Finite(f.value) || f.value < f.lo || f.value > f.hi) {
            Log::Error(Str("NavMeshBuilder '", name, "': settings field ", f.name, " = ", f.value, " is outside ", f.lo,
                           "..", f.hi));
            return false;
        }
    }
    return true;
}

// A box turned only about y is rasterised straight into the heightfield as one solid span per
// cell it overlaps: much faster than its twelve triangles and free of the hollow inside a box.
bool IsUpright(const NavMeshBuildSource& src) {
    // The tolerance allows a tilt of about a quarter of a degree. A box turned upside down has
    // up.y near -1, so it takes the triangle path.
    const vec3 up = glm::normalize(src.rotation) * kUp;
    return up.y > 1.0f - 1e-5f;
}

void RasterizeUprightBox(rcContext* ctx, rcHeightfield& hf, const NavMeshBuildSource& src, int flagMergeThr) {
    const quat q = glm::normalize(src.rotation);
    const vec3 h = glm::abs(src.size) * 0.5f;
    // The box's own axes seen from above. In these vec2 values the y component holds world z. The
    // signs of u and v do not matter, because every use below takes an absolute value.
    const vec3 u3 = q * kRight, v3 = q * kForward;
    const vec2 u{u3.x, u3.z}, v{v3.x, v3.z}, c{src.center.x, src.center.z};
    // Half extents of the axis-aligned rectangle around the turned box. Half sizes 2 and 1 at 45
    // degrees give (2 + 1) * 0.707, about 2.12, both ways.
    const float ex = h.x * std::abs(u.x) + h.z * std::abs(v.x);
    const float ez = h.x * std::abs(u.y) + h.z * std::abs(v.y);
    // Heights are measured from the grid floor, as spans count cells up from there. A box entirely
    // below or above the grid adds nothing.
    const float bottom = src.center.y - h.y - hf.bmin[1], top = src.center.y + h.y - hf.bmin[1];
    const float fullHeight = hf.bmax[1] - hf.bmin[1];
    if (top < 0.0f || bottom > fullHeight) return;
    const float ich = 1.0f / hf.ch;
    // The span is rounded outwards to whole cells. With cellHeight 0.1, a floor from y -1 to 0 in
    // a fitted grid has bmin.y at about -1.001, so bottom is 0.001 and top 1.001, giving cells 0
    // to 11.
    const int smin = std::clamp(int(std::floor(bottom * ich)), 0, RC_SPAN_MAX_HEIGHT);
    const int smax = std::clamp(int(std::ceil(top * ich)), smin + 1, RC_SPAN_MAX_HEIGHT);
    const unsigned char area = src.area == NavMeshArea::Walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;
    const float half = hf.cs * 0.5f;
    // Overlap by more than this counts, so a box edge exactly on a cell border takes no extra cell.
    constexpr float kTouch = 1e-4f;
    const int x0 = std::max(0, int(std::floor((c.x - ex - hf.bmin[0]) / hf.cs)));
    // This range may hold one cell too many. With cells of 0.25 and a box ending 1.0 from the grid
    // edge it reaches cell 4, which only touches the box and is dropped by the overlap test.
    const int x1 = std::min(hf.width - 1, int(std::floor((c.x + ex - hf.bmin[0]) / hf.cs)));
    const int z0 = std::max(0, int(std::floor((c.y - ez - hf.bmin[2]) / hf.cs)));
    const int z1 = std::min(hf.height - 1, int(std::floor((c.y + ez - hf.bmin[2]) / hf.cs)));
    // Half the cell's width as projected on each box axis: 0.125 for a 0.25 cell and an unturned
    // box, about 0.177 at 45 degrees.
    const float ru = half * (std::abs(u.x) + std::abs(u.y)), rv = half * (std::abs(v.x) + std::abs(v.y));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const vec2 cell{hf.bmin[0] + (float(x) + 0.5f) * hf.cs, hf.bmin[2] + (float(z) + 0.5f) * hf.cs};
            const vec2 d = cell - c;
            // Separating axes: the cell's two and the box's two.
            if (std::abs(d.x) >= half + ex - kTouch || std::abs(d.y) >= half + ez - kTouch) continue;
            // The test above only compares against the surrounding rectangle. This one drops the
            // cells in that rectangle's corners, which a turned box does not reach.
            if (std::abs(glm::dot(d, u)) >= h.x + ru - kTouch || std::abs(glm::dot(d, v)) >= h.z + rv - kTouch)
                continue;
            // Recast merges overlapping spans in a column. When their tops are within flagMergeThr
            // cells of each other the larger area id wins, so walkable beats null there.
            rcAddSpan(ctx, hf, x, z, uint16_t(smin), uint16_t(smax), area, flagMergeThr);
        }
    }
}

bool AddBox(TriangleSoup& soup, const NavMeshBuildSource& src, float walkableCos) {
    const vec3 h = glm::abs(src.size) * 0.5f;
    const quat q = glm::normalize(src.rotation);
    int v[8];
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the sign on x, y and z: corner 5 is (+x, -y, +z). The face
        // table relies on this numbering.
        const vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        v[i] = soup.AddVertex(src.center + q * corner);
    }
    // Each face as a quad of corner indices, then wound so its normal points out of the box.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        vec3 faceCenter{0.0f};
        for (int k = 0; k < 4; ++k) faceCenter += soup.Vertex(v[f[k]]);
        faceCenter *= 0.25f;
        const vec3 out = faceCenter - src.center;
        for (int t = 0; t < 2; ++t) {
            // Splits the quad into a fan from its first corner: corners 0, 1, 2 and then 0, 2, 3.
            int a = v[f[0]], b = v[f[t + 1]], c = v[f[t + 2]];
            const vec3 n = glm::cross(soup.Vertex(b) - soup.Vertex(a), soup.Vertex(c) - soup.Vertex(a));
            // The table's winding is not uniform, so it is settled here. The top face {2, 3, 7, 6}
            // of an unturned box has a normal towards -y as listed and gets swapped; without that,
            // AddTriangle would see it facing down and mark it unwalkable.
            if (glm::dot(n, out) < 0.0f) std::swap(b, c);
            soup.AddTriangle(a, b, c, src.area, walkableCos);
        }
    }
    return true;
}

bool AddMesh(TriangleSoup& soup, const NavMeshBuildSource& src, size_t index, std::string_view name,
             float walkableCos) {
    if (src.indices.size() % 3 != 0) {
        Log::Error(Str("NavMeshBuilder '", name, "': source ", index, " has ", src.indices.size(),
                       " indices, not a multiple of 3; source skipped"));
        return false;
    }
    // Checked before anything is appended, because AddTriangle reads vertices by index without a
    // range check.
    for (uint32_t i : src.indices) {
        if (i >= src.vertices.size()) {
            Log::Error(Str("NavMeshBuilder '", name, "': source ", index, " index ", i, " is past its ",
                           src.vertices.size(), " vertices; source skipped"));
            return false;
        }
    }
    // Source indices count from zero within their own mesh, so they are shifted past the vertices
    // already in the soup. With 8 vertices present, index 2 becomes 10.
    const int base = int(soup.verts.size() / 3);
    for (const vec3& p : src.vertices) {
        const vec3 w = vec3(src.transform * vec4(p, 1.0f));
        if (!IsFinite(w)) {
            Log::Error(Str("NavMeshBuilder '", name, "': source ", index, " has a non-finite vertex; source skipped"));
            soup.verts.resize(size_t(base) * 3);
            return false;
        }
        soup.AddVertex(w);
    }
    // Runs only after every vertex has passed, so no triangle can refer to a vertex removed by the
    // rollback above.
    for (size_t t = 0; t + 2 < src.indices.size(); t += 3)
        soup.AddTriangle(base + int(src.indices[t]), base + int(src.indices[t + 1]), base + int(src.indices[t + 2]),
                         src.area, walkableCos);
    return true;
}

// Only Watershed needs the distance field, and it must be built before the regions. Layers takes
// no merge size, so mergeRegionArea has no effect with it.
bool BuildRegions(rcContext* ctx, rcCompactHeightfield& chf, const rcConfig& cfg, NavMeshPartition partition) {
    switch (partition) {
        case NavMeshPartition::Monotone:
            return rcBuildRegionsMonotone(ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
        case NavMeshPartition::Layers:
            return rcBuildLayerRegions(ctx, chf, 0, cfg.minRegionArea);
        case NavMeshPartition::Watershed:
        default:
            return rcBuildDistanceField(ctx, chf) &&
                   rcBuildRegions(ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    }
}

}  // namespace

std::shared_ptr<NavMeshData> NavMeshBuilder::Build(const std::vector<NavMeshBuildSource>& sources,
                                                   const NavMeshBuildSettings& settings, const NavMeshBounds& bounds,
                                                   std::string_view name) {
    if (!CheckSettings(settings, name)) return nullptr;
    const float walkableCos = std::cos(glm::radians(settings.agentSlope));

    TriangleSoup soup;
    // Points into `sources`, which has to stay unchanged until the boxes are rasterised below.
    std::vector<const NavMeshBuildSource*> uprightBoxes;
    for (size_t i = 0; i < sources.size(); ++i) {
        const NavMeshBuildSource& src = sources[i];
        if (src.shape == NavMeshBuildSource::Shape::Box) {
            // A rotation of almost zero length is refused as well, since normalising it would
            // divide by about zero.
            if (!IsFinite(src.center) || !IsFinite(src.size) || !std::isfinite(src.rotation.w) ||
                !std::isfinite(src.rotation.x) || !std::isfinite(src.rotation.y) || !std::isfinite(src.rotation.z) ||
                glm::length(src.rotation) < 1e-6f) {
                Log::Error(Str("NavMeshBuilder '", name, "': source ", i,
                               " (box) has a non-finite centre, size or rotation; source skipped"));
                continue;
            }
            if (IsUpright(src)) {
                uprightBoxes.push_back(&src);
                const vec3 h = glm::abs(src.size) * 0.5f;
                const quat q = glm::normalize(src.rotation);
                // These boxes never pass through AddVertex, so their extent is added by hand. With
                // no tilt, the four corners seen from above plus or minus h.y cover the whole box.
                for (int k = 0; k < 4; ++k) {
                    const vec3 corner = src.center + q * vec3((k & 1) ? h.x : -h.x, 0.0f, (k & 2) ? h.z : -h.z);
                    soup.lo = glm::min(soup.lo, corner - vec3(0, h.y, 0));
                    soup.hi = glm::max(soup.hi, corner + vec3(0, h.y, 0));
                }
            } else {
                AddBox(soup, src, walkableCos);
            }
        } else {
            AddMesh(soup, src, i, name, walkableCos);
        }
    }
    // Skipped sources leave nothing behind in either list, so a bake whose sources were all
    // rejected also ends here.
    if (soup.tris.empty() && uprightBoxes.empty()) {
        Log::Error(Str("NavMeshBuilder '", name, "': no source geometry to bake"));
        return nullptr;
    }

    vec3 bmin, bmax;
    // Given bounds count only when all three sizes are positive, and they are used without added
    // headroom. A zero size quietly fits the sources; a partly zero one such as 10 x 0 x 10 logs a
    // warning and then fits them too.
    if (bounds.size.x > 0.0f && bounds.size.y > 0.0f && bounds.size.z > 0.0f && IsFinite(bounds.center) &&
        IsFinite(bounds.size)) {
        bmin = bounds.center - bounds.size * 0.5f;
        bmax = bounds.center + bounds.size * 0.5f;
    } else {
        if (bounds.size != vec3(0.0f))
            Log::Warning(Str("NavMeshBuilder '", name, "': bounds size ", bounds.size.x, " x ", bounds.size.y, " x ",
                             bounds.size.z, " is not usable; fitting the sources instead"));
        bmin = soup.lo;
        // Room above the highest surface for the agent to stand.
        bmax = soup.hi + vec3(0.0f, settings.agentHeight, 0.0f);
    }

    // Surfaces at whole multiples of cellHeight (the usual floor heights) would land exactly on a
    // voxel border, where float noise decides whether Recast rounds their top up by a cell. A
    // base a hair below the border makes the round-up certain, and the tile is lowered by one
    // cell height below to match.
    bmin.y = std::floor(bmin.y / settings.cellHeight) * settings.cellHeight - 0.01f * settings.cellHeight;

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentSlope;
    // Recast wants these in cells. Height rounds up and climb rounds down, so the voxel agent is
    // never more capable than the real one: the defaults give 20 and 4 cells.
    cfg.walkableHeight = int(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(settings.agentClimb / cfg.ch));
    // Rounds up, so a radius of 0.6 with 0.25 cells keeps 3 cells, or 0.75 m, from walls. The
    // small subtraction stops float noise from costing a cell: a ratio of 2.00001 gives 2, not 3.
    cfg.walkableRadius = int(std::ceil(settings.agentRadius / cfg.cs - 1e-4f));
    // 12 m becomes 48 cells of 0.25. A length under one cell becomes 0, which turns off the
    // splitting of long edges in Recast.
    cfg.maxEdgeLen = int(settings.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = settings.maxSimplificationError;
    // Areas are counted in cells: 2 m^2 at cellSize 0.25 is 2 / 0.0625 = 32 cells.
    cfg.minRegionArea = int(settings.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = int(settings.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Unlike the cell counts above, the two detail values are world units: 6 cells of 0.25 give a
    // sampling step of 1.5 m.
    cfg.detailSampleDist = cfg.cs * settings.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * settings.detailSampleMaxError;
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The product is taken in 64 bits because two large int sides could overflow. At cellSize 0.25
    // the limit is reached by a square of 1024 m.
    if (cfg.width <= 0 || cfg.height <= 0 || int64_t(cfg.width) * cfg.height > 4096LL * 4096LL) {
        Log::Error(Str("NavMeshBuilder '", name, "': grid of ", cfg.width, " x ", cfg.height,
                       " cells is empty or too large (raise cellSize or shrink the bounds)"));
        return nullptr;
    }

    // False turns off Recast's own logging and timers, so the messages here are the only report of
    // a failed stage.
    rcContext ctx(false);
    RecastScratch s;
    s.solid = rcAllocHeightfield();
    if (!s.solid || !rcCreateHeightfield(&ctx, *s.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::Error(Str("NavMeshBuilder '", name, "': out of memory for the heightfield"));
        return nullptr;
    }
    for (const NavMeshBuildSource* box : uprightBoxes) RasterizeUprightBox(&ctx, *s.solid, *box, cfg.walkableClimb);
    if (!soup.tris.empty() &&
        !rcRasterizeTriangles(&ctx, soup.verts.data(), int(soup.verts.size() / 3), soup.tris.data(), soup.areas.data(),
                              int(soup.areas.size()), *s.solid, cfg.walkableClimb)) {
        Log::Error(Str("NavMeshBuilder '", name, "': rasterising the sources failed"));
        return nullptr;
    }
    // No ledge filter: erosion already keeps the radius from every drop, and the ledge filter would
    // take one more cell off each rim.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *s.solid);
    // Must follow the low-hanging filter, which can turn unwalkable spans walkable. Run the other
    // way round, a span rejected for lack of headroom could become walkable again.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *s.solid);

    s.chf = rcAllocCompactHeightfield();
    // The order matters: erosion needs the compact field, and regions must come after erosion so
    // that they cover only ground where the agent's centre may be.
    if (!s.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid, *s.chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.chf) ||
        !BuildRegions(&ctx, *s.chf, cfg, settings.partition)) {
        Log::Error(Str("NavMeshBuilder '", name, "': building the walkable regions failed"));
        return nullptr;
    }
    s.cset = rcAllocContourSet();
    if (!s.cset || !rcBuildContours(&ctx, *s.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.cset)) {
        Log::Error(Str("NavMeshBuilder '", name, "': tracing the region contours failed"));
        return nullptr;
    }
    s.pmesh = rcAllocPolyMesh();
    if (!s.pmesh || !rcBuildPolyMesh(&ctx, *s.cset, cfg.maxVertsPerPoly, *s.pmesh)) {
        Log::Error(Str("NavMeshBuilder '", name, "': building the polygon mesh failed"));
        return nullptr;
    }
    // Recast does not treat an empty result as an error. Narrow ground can cause it: a walkway
    // 0.75 m wide is 3 cells of 0.25, and a radius of 0.5 erodes 2 from each side.
    if (s.pmesh->npolys == 0) {
        Log::Error(Str("NavMeshBuilder '", name,
                       "': nothing is walkable (check the sources' areas, slope and the agent size)"));
        return nullptr;
    }
    // Polygons store vertex indices in 16 bits, with 0xffff reserved to mean no vertex.
    if (s.pmesh->nverts >= 0xffff) {
        Log::Error(Str("NavMeshBuilder '", name, "': ", s.pmesh->nverts, " vertices is more than one tile holds"));
        return nullptr;
    }
    s.dmesh = rcAllocPolyMeshDetail();
    if (!s.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *s.pmesh, *s.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *s.dmesh)) {
        Log::Error(Str("NavMeshBuilder '", name, "': building the detail mesh failed"));
        return nullptr;
    }

    // Recast's vertices sit one cell height above the surface they were rasterised from (the top of
    // the first free voxel); both the polygon and the detail vertices are lowered back onto it.
    for (int i = 0; i < s.dmesh->nverts; ++i) s.dmesh->verts[i * 3 + 1] -= cfg.ch;

    // Detour areas are our NavMeshArea values; the query flags are 1 << area.
    for (int i = 0; i < s.pmesh->npolys; ++i) {
        // Flags of 0 keep a polygon out of Detour queries, whose default filter needs at least one
        // matching flag bit. Walkable polygons get 1 << 0 = 1.
        const bool walkable = s.pmesh->areas[i] == RC_WALKABLE_AREA;
        s.pmesh->areas[i] = uint8_t(walkable ? NavMeshArea::Walkable : NavMeshArea::NotWalkable);
        s.pmesh->flags[i] = walkable ? uint16_t(1u << uint8_t(NavMeshArea::Walkable)) : 0;
    }

    // Holds pointers into s.pmesh and s.dmesh, not copies, so both must live until the tile is
    // packed. Fields left at zero mean tile 0, 0 and no off-mesh links.
    dtNavMeshCreateParams params{};
    params.verts = s.pmesh->verts;
    params.vertCount = s.pmesh->nverts;
    params.polys = s.pmesh->polys;
    params.polyAreas = s.pmesh->areas;
    params.polyFlags = s.pmesh->flags;
    params.polyCount = s.pmesh->npolys;
    params.nvp = s.pmesh->nvp;
    params.detailMeshes = s.dmesh->meshes;
    params.detailVerts = s.dmesh->verts;
    params.detailVertsCount = s.dmesh->nverts;
    params.detailTris = s.dmesh->tris;
    params.detailTriCount = s.dmesh->ntris;
    // The agent's sizes go in as metres here, not as the rounded cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, s.pmesh->bmin);
    rcVcopy(params.bmax, s.pmesh->bmax);
    // Polygon vertices are whole cells counted from bmin, so lowering the origin lowers them all.
    // Detail vertices are absolute positions, which is why they were shifted one by one above.
    params.bmin[1] -= cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) {
        Log::Error(Str("NavMeshBuilder '", name, "': packing the Detour tile failed"));
        return nullptr;
    }
    // Detour allocated the buffer, so it has to go back through dtFree once its bytes are copied.
    std::vector<unsigned char> tile(navData, navData + navDataSize);
    dtFree(navData);

    // Records the region really baked, including the lowered floor and any added headroom, rather
    // than the bounds passed in.
    NavMeshBounds baked;
    baked.center = (bmin + bmax) * 0.5f;
    baked.size = bmax - bmin;
    return std::make_shared<NavMeshData>(std::string(name), settings, baked, std::move(tile), s.pmesh->npolys);
}

}  // namespace hideout
