/*
 * Works out, from plain numbers alone, whether two world-space shapes touch, where a ray enters
 * one, which of its points lies nearest a given point, and what axis-aligned box holds it. A Prim
 * is built first, then passed to these tests, which keep no state between calls. Overlap sorts a
 * pair by shape type and hands it to a distance or separating-axis test; a mesh instead pulls the
 * other shape into its own frame and lets Bullet feed it nearby triangles. RayPrim wraps the raw
 * ray test with checks on where the ray starts, so the raw test is not meant to be called without
 * it.
 */
#include "engine/physics/shape_tests.h"

#include "engine/physics/raycast_hit.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace hideout::physics_detail {
namespace {

// Projects p on the segment's line and clamps the fraction to the ends. With a = (0,0,0), b =
// (4,0,0) and p = (5,3,0), t is 20/16 = 1.25, clamped to 1, which gives b. A segment of almost no
// length returns a, which avoids dividing by zero.
vec3 ClosestOnSegment(const vec3& a, const vec3& b, const vec3& p) {
    const vec3 ab = b - a;
    const float l2 = glm::dot(ab, ab);
    if (l2 <= 1e-12f) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f);
    return a + ab * t;
}

// Closest points between segments p1-q1 and p2-q2; returns the squared distance.
float SegmentSegment(const vec3& p1, const vec3& q1, const vec3& p2, const vec3& q2) {
    const vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    const float eps = 1e-12f;
    // The near-zero length checks come first because each later division is by a or e.
    if (a <= eps && e <= eps) return glm::dot(r, r);
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2), denom = a * e - b * b;
            // Parallel segments make denom vanish; any s would then do as a start, so 0 is taken
            // and the lines below find the matching t.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // This s was best for the unclamped t, so once t is held at an end, s must be solved
            // again for that end. For (0,0,0)-(2,0,0) and (5,1,0)-(5,3,0), t comes out as -0.5, is
            // held at 0, and s becomes 10/4, clamped to 1; the squared distance is 10.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

}  // namespace

// Finds which part of the triangle p faces: a corner, an edge or the face. The d values are p's
// offsets from each corner measured along ab and ac; their signs rule out the parts one by one,
// and the face is what remains.
vec3 ClosestOnTriangle(const vec3& p, const vec3& a, const vec3& b, const vec3& c) {
    const vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of ab, so the quotient is the fraction of the way from a
    // to b. The ac and bc edges below work alike.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // va, vb and vc are the unscaled weights of a, b and c. For corners (0,0,0), (4,0,0), (0,4,0)
    // and p = (1,1,5) they are 128, 64 and 64, so b and c weigh 0.25 each and the result is
    // (1,1,0).
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

namespace {

// Minimum over t in [0,1] of a convex function of the point a + (b - a) t (ternary search).
template <class F>
float MinAlongSegment(const vec3& a, const vec3& b, F&& f) {
    // Each pass drops a third of the range, so 40 passes leave about 9e-8 of it, close to the
    // width limit. Dropping a third is sound only for a convex f: with two or more dips the lowest
    // could be thrown away.
    float lo = 0, hi = 1;
    for (int i = 0; i < 40 && hi - lo > 1e-7f; ++i) {
        const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (f(a + (b - a) * m1) <= f(a + (b - a) * m2))
            hi = m2;
        else
            lo = m1;
    }
    // The search only closes in on an end without reaching it, so both ends are measured exactly
    // too.
    return std::min({f(a + (b - a) * ((lo + hi) * 0.5f)), f(a), f(b)});
}

// Squared distance from q to the box (0 inside).
float BoxDist2(const Prim& box, const vec3& q) {
    // The transpose undoes the box's rotation, so the excess over the half extents can be taken
    // per axis. Half extents (1,1,1) and a local point (3,0.5,-2) leave (2,0,1), a squared
    // distance of 5.
    const vec3 l = glm::transpose(box.R) * (q - box.c);
    const vec3 d = glm::max(glm::abs(l) - box.h, vec3(0.0f));
    return glm::dot(d, d);
}

float TriDist2(const vec3& q, const vec3* t) {
    const vec3 d = q - ClosestOnTriangle(q, t[0], t[1], t[2]);
    return glm::dot(d, d);
}

// Half the length of the box's shadow on the axis, which must be unit length for the result to
// compare with distances. A box with half extents 1 reaches about 1.414 along its own face
// diagonal.
float Project(const Prim& box, const vec3& axis) {
    return box.h.x * std::abs(glm::dot(box.R[0], axis)) + box.h.y * std::abs(glm::dot(box.R[1], axis)) +
           box.h.z * std::abs(glm::dot(box.R[2], axis));
}

// Separating axis tests; touching counts as overlapping.
bool BoxBox(const Prim& A, const Prim& B) {
    // Two boxes are apart exactly when some axis shows a gap between their shadows; the candidates
    // are the three face directions of each box and the nine cross products of their edges.
    const vec3 d = B.c - A.c;
    auto separated = [&](vec3 axis) {
        const float len = glm::length(axis);
        // Parallel edges give a cross product of almost no length, which has no usable direction.
        // Skipping it loses nothing, since the face axes cover that case.
        if (len < 1e-6f) return false;
        axis /= len;
        const float reach = Project(A, axis) + Project(B, axis);
        // The slack grows with the boxes so that rounding does not part two that just touch: a
        // reach of 2 allows 3e-5.
        return std::abs(glm::dot(d, axis)) > reach + 1e-5f * (1.0f + reach);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(A.R[i]) || separated(B.R[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(A.R[i], B.R[j]))) return false;
    return true;
}

// A capsule (segment a-b, radius r) against a box: the search along the segment, decided without
// it where its answer is certain. The search's last candidates include both ends, so an end
// within reach answers yes; and the distance to a box changes no faster than one moves along the
// segment, so a middle farther than half the segment plus the radius (and a margin far above
// float noise) answers no.
bool BoxCapsule(const Prim& box, const Prim& cap) {
    const float rr = cap.r * cap.r;
    if (BoxDist2(box, cap.a) <= rr || BoxDist2(box, cap.b) <= rr) return true;
    // For a half length of 2, a radius of 0.5 and a middle 3 away from the box, no point comes
    // nearer than 1, so the answer is no without a search. What is left for the search is mostly a
    // capsule whose middle passes near the box while its ends stay clear.
    const float half = 0.5f * glm::length(cap.b - cap.a);
    const float middle = std::sqrt(BoxDist2(box, (cap.a + cap.b) * 0.5f));
    if (middle - half > cap.r + 1e-3f * (1.0f + cap.r)) return false;
    return MinAlongSegment(cap.a, cap.b, [&](const vec3& q) { return BoxDist2(box, q); }) <= rr;
}

bool BoxTriangle(const Prim& box, const vec3* t) {
    auto separated = [&](vec3 axis) {
        const float len = glm::length(axis);
        if (len < 1e-6f) return false;
        axis /= len;
        float lo = kInfinity, hi = -kInfinity;
        for (int i = 0; i < 3; ++i) {
            // Measuring from the box's centre makes the box's shadow the interval from -r to r, so
            // one comparison at each side shows a gap.
            const float p = glm::dot(t[i] - box.c, axis);
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
        const float r = Project(box, axis) + 1e-6f;
        return lo > r || hi < -r;
    };
    const vec3 e[3] = {t[1] - t[0], t[2] - t[1], t[0] - t[2]};
    for (int i = 0; i < 3; ++i)
        if (separated(box.R[i])) return false;
    // The triangle's own plane. A triangle with no area gives no normal, and the axis is skipped,
    // which can only lean the answer towards overlap.
    if (separated(glm::cross(e[0], e[1]))) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(box.R[i], e[j]))) return false;
    return true;
}

// A prim moved into the mesh's frame (rotation R, origin c).
Prim ToMeshFrame(const Prim& p, const Prim& mesh) {
    // Moving one shape into the mesh's frame is cheaper than moving each triangle out of it. The
    // move only turns and shifts, so radii and half extents carry over unchanged.
    const glm::mat3 Rt = glm::transpose(mesh.R);
    Prim l = p;
    l.c = Rt * (p.c - mesh.c);
    l.a = Rt * (p.a - mesh.c);
    l.b = Rt * (p.b - mesh.c);
    l.R = Rt * p.R;
    return l;
}

// Receives triangles from Bullet's walk over a mesh. `other` must be set before the walk and be in
// the mesh's frame, as the triangles are.
struct TriangleVisitor : btTriangleCallback {
    const Prim* other = nullptr;
    bool hit = false;
    void processTriangle(btVector3* tri, int, int) override {
        // The callback has no way to stop the walk, so after a hit the remaining triangles are
        // passed over at no cost.
        if (hit) return;
        const vec3 t[3] = {{tri[0].x(), tri[0].y(), tri[0].z()},
                           {tri[1].x(), tri[1].y(), tri[1].z()},
                           {tri[2].x(), tri[2].y(), tri[2].z()}};
        const Prim& o = *other;
        switch (o.type) {
            case Collider::ShapeType::Sphere:
                hit = TriDist2(o.c, t) <= o.r * o.r;
                break;
            case Collider::ShapeType::Box:
                hit = BoxTriangle(o, t);
                break;
            case Collider::ShapeType::Capsule:
                // The distance to a triangle is convex along a line, which is what the search
                // needs.
                hit = MinAlongSegment(o.a, o.b, [&](const vec3& q) { return TriDist2(q, t); }) <= o.r * o.r;
                break;
            case Collider::ShapeType::Mesh:
                break;
        }
    }
};

bool MeshOverlap(const Prim& mesh, const Prim& other) {
    if (!mesh.mesh || other.type == Collider::ShapeType::Mesh) return false;
    const Prim local = ToMeshFrame(other, mesh);
    const hideout::Bounds bb = PrimBounds(local);
    TriangleVisitor v;
    v.other = &local;
    // Widened a little so that a triangle just touching the bounds still reaches the exact test.
    const vec3 lo = bb.Min() - vec3(1e-4f), hi = bb.Max() + vec3(1e-4f);
    mesh.mesh->processAllTriangles(&v, btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z));
    return v.hit;
}

// Solves for the distance at which the ray meets the sphere; `d` must be unit length, as the
// quadratic's leading term is taken as 1. From (-3,0,0) along +x to a unit sphere at the origin, b
// = -3, cc = 8 and disc = 1, so t = 3 - 1 = 2. A start inside gives 0.
bool RaySphere(const vec3& c, float r, const vec3& o, const vec3& d, float& t) {
    const vec3 m = o - c;
    const float b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
    // Outside the sphere and heading away from its centre, so both roots lie behind the start.
    if (cc > 0 && b > 0) return false;
    const float disc = b * b - cc;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

}  // namespace

Prim SpherePrim(const vec3& c, float r) {
    Prim p;
    p.type = Collider::ShapeType::Sphere;
    p.c = c;
    p.r = r;
    return p;
}

Prim BoxPrim(const vec3& c, const vec3& h, const quat& q) {
    Prim p;
    p.type = Collider::ShapeType::Box;
    p.c = c;
    p.h = h;
    p.R = glm::mat3_cast(q);
    return p;
}

// `axis` picks the column of the rotation that the capsule runs along, 0 to 2. segHalf leaves out
// the round ends: a radius of 0.5 and a segHalf of 0.5 make a capsule 2 long overall.
Prim CapsulePrim(const vec3& c, float r, float segHalf, int axis, const quat& q) {
    Prim p;
    p.type = Collider::ShapeType::Capsule;
    p.c = c;
    p.r = r;
    p.segHalf = segHalf;
    p.axis = axis;
    p.R = glm::mat3_cast(q);
    p.a = c - p.R[axis] * segHalf;
    p.b = c + p.R[axis] * segHalf;
    return p;
}

// Leaves the rotation and axis unset, which is enough because the capsule tests here work from a,
// b and r.
Prim CapsuleBetween(const vec3& a, const vec3& b, float r) {
    Prim p;
    p.type = Collider::ShapeType::Capsule;
    p.a = a;
    p.b = b;
    p.c = (a + b) * 0.5f;
    p.r = r;
    p.segHalf = glm::length(b - a) * 0.5f;
    return p;
}

// The comparisons are strict, so a point on the surface counts as outside; RayPrim relies on this
// for rays that start there. A mesh is treated as a surface with no inside.
bool PointInside(const Prim& p, const vec3& q) {
    switch (p.type) {
        case Collider::ShapeType::Box: {
            const vec3 l = glm::abs(glm::transpose(p.R) * (q - p.c));
            return l.x < p.h.x && l.y < p.h.y && l.z < p.h.z;
        }
        case Collider::ShapeType::Sphere: {
            const vec3 d = q - p.c;
            return glm::dot(d, d) < p.r * p.r;
        }
        case Collider::ShapeType::Capsule: {
            const vec3 d = q - ClosestOnSegment(p.a, p.b, q);
            return glm::dot(d, d) < p.r * p.r;
        }
        case Collider::ShapeType::Mesh:
            return false;
    }
    return false;
}

namespace {
// Expects a unit `d` and a start that is not inside the shape.
bool RayPrimOutside(const Prim& p, const vec3& o, const vec3& d, float maxDist, float& t, vec3& n) {
    switch (p.type) {
        case Collider::ShapeType::Box: {
            const glm::mat3 Rt = glm::transpose(p.R);
            const vec3 lo = Rt * (o - p.c), ld = Rt * d;
            // Clips the ray against the three pairs of faces: tmin is the latest entry, tmax the
            // earliest exit, and the box is hit when entry comes first. The face of the latest
            // entry supplies the normal. With half extents 1 and a ray from (-3,0,0) along +x, t
            // runs from 2 to 4 and the normal is -x.
            float tmin = -kInfinity, tmax = kInfinity, sign = 0;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                // A ray parallel to these faces never crosses them: it either misses outright or
                // this axis sets no limit. Dividing would give infinities.
                if (std::abs(ld[i]) < 1e-12f) {
                    if (lo[i] < -p.h[i] || lo[i] > p.h[i]) return false;
                    continue;
                }
                const float inv = 1.0f / ld[i];
                float t1 = (-p.h[i] - lo[i]) * inv, t2 = (p.h[i] - lo[i]) * inv;
                float s = -1.0f;  // moving along +axis enters through the negative face
                if (t1 > t2) {
                    std::swap(t1, t2);
                    s = 1.0f;
                }
                if (t1 > tmin) {
                    tmin = t1;
                    axis = i;
                    sign = s;
                }
                tmax = std::min(tmax, t2);
            }
            // A tmax near zero means the box lies behind the start or the ray is just leaving it.
            if (axis < 0 || tmin > tmax || tmax <= 1e-6f) return false;
            t = std::max(tmin, 0.0f);
            n = p.R[axis] * sign;
            return t <= maxDist;
        }
        case Collider::ShapeType::Sphere: {
            if (!RaySphere(p.c, p.r, o, d, t) || t > maxDist) return false;
            n = glm::normalize(o + d * t - p.c);
            return true;
        }
        case Collider::ShapeType::Capsule: {
            // A capsule is two spheres and a cylinder between them; the nearest entry among the
            // three is the capsule's.
            float best = kInfinity;
            vec3 bestN{0.0f};
            float ts;
            if (RaySphere(p.a, p.r, o, d, ts) && ts < best) {
                best = ts;
                bestN = o + d * ts - p.a;
            }
            if (RaySphere(p.b, p.r, o, d, ts) && ts < best) {
                best = ts;
                bestN = o + d * ts - p.b;
            }
            // Cylinder body: |(x - a) x u| = r with x = o + d t, projection within the segment.
            const vec3 u = p.b - p.a;
            const float L = glm::length(u);
            if (L > 1e-6f) {
                const vec3 un = u / L;
                const vec3 m = o - p.a;
                // Removing the parts along the axis leaves a circle test in the plane across it. A
                // ray running along the axis has almost no such part, so A vanishes and the end
                // spheres answer instead.
                const vec3 dp = d - un * glm::dot(d, un), mp = m - un * glm::dot(m, un);
                const float A = glm::dot(dp, dp), B = glm::dot(dp, mp), C = glm::dot(mp, mp) - p.r * p.r;
                const float disc = B * B - A * C;
                if (A > 1e-12f && disc >= 0) {
                    // A cylinder behind the start also clamps to 0 here; RayPrim's check on tiny
                    // distances turns that down.
                    const float tc = std::max(0.0f, (-B - std::sqrt(disc)) / A);
                    const float s = glm::dot(m + d * tc, un);
                    // The quadratic describes an endless cylinder, so a meeting point beyond
                    // either end is left to the spheres.
                    if (s >= 0 && s <= L && tc < best) {
                        best = tc;
                        const vec3 x = o + d * tc;
                        bestN = x - (p.a + un * s);
                    }
                }
            }
            if (best > maxDist) return false;
            t = best;
            n = glm::length(bestN) > 1e-9f ? glm::normalize(bestN) : -d;
            return true;
        }
        case Collider::ShapeType::Mesh:
            return false;
    }
    return false;
}
}  // namespace

bool RayPrim(const Prim& p, const vec3& o, const vec3& d, float maxDist, float& t, vec3& n) {
    if (PointInside(p, o) || !RayPrimOutside(p, o, d, maxDist, t, n)) return false;
    if (t > 1e-6f) return true;
    // Starting on the surface: a hit only when the ray goes into the shape, not along or away.
    const float size = std::max({p.h.x, p.h.y, p.h.z, p.r, p.segHalf});
    // The step grows with the shape so that it stays above rounding: a box with half extents 1 is
    // probed 2e-4 ahead. A ray sliding along a face stays on the surface, which PointInside does
    // not count as inside.
    return PointInside(p, o + d * (1e-4f * (1.0f + size)));
}

bool Overlap(const Prim& A, const Prim& B) {
    using T = Collider::ShapeType;
    if (A.type == T::Mesh) return MeshOverlap(A, B);
    if (B.type == T::Mesh) return MeshOverlap(B, A);
    // Swapping leaves six pairings to write instead of nine. It depends on the order of the enum's
    // values, so reordering them would send pairs to the wrong test.
    if (B.type < A.type) return Overlap(B, A);  // order: Box < Sphere < Capsule
    if (A.type == T::Box) {
        if (B.type == T::Box) return BoxBox(A, B);
        if (B.type == T::Sphere) return BoxDist2(A, B.c) <= B.r * B.r;
        return BoxCapsule(A, B);
    }
    if (A.type == T::Sphere) {
        const float rr = (A.r + B.r) * (A.r + B.r);
        if (B.type == T::Sphere) {
            const vec3 d = A.c - B.c;
            return glm::dot(d, d) <= rr;
        }
        const vec3 d = A.c - ClosestOnSegment(B.a, B.b, A.c);
        return glm::dot(d, d) <= rr;
    }
    // Two capsules are all that can reach here, and they touch when their middle segments come
    // within the sum of the radii.
    return SegmentSegment(A.a, A.b, B.a, B.b) <= (A.r + B.r) * (A.r + B.r);
}

vec3 ClosestPoint(const Prim& p, const vec3& q) {
    switch (p.type) {
        case Collider::ShapeType::Box: {
            const vec3 l = glm::transpose(p.R) * (q - p.c);
            // A point inside is not moved by the clamp, so it comes back as itself, give or take
            // rounding.
            return p.c + p.R * glm::clamp(l, -p.h, p.h);
        }
        case Collider::ShapeType::Sphere: {
            const vec3 d = q - p.c;
            const float len = glm::length(d);
            // Returning q for inner points also keeps a q at the centre from dividing by zero.
            // With radius 2 at the origin, (0,5,0) is scaled by 2/5 to (0,2,0).
            return len <= p.r ? q : p.c + d * (p.r / len);
        }
        case Collider::ShapeType::Capsule: {
            const vec3 s = ClosestOnSegment(p.a, p.b, q);
            const vec3 d = q - s;
            const float len = glm::length(d);
            return len <= p.r ? q : s + d * (p.r / len);
        }
        // No nearest point is worked out for a mesh; the query point comes back unchanged.
        case Collider::ShapeType::Mesh:
            return q;
    }
    return q;
}

hideout::Bounds PrimBounds(const Prim& p) {
    hideout::Bounds b;
    switch (p.type) {
        case Collider::ShapeType::Box:
            b.center = p.c;
            // Adds up how far each half extent reaches along a world axis, whichever way it
            // points. A box with half extents 1 turned 45 degrees about z reaches about 1.414 in x
            // and y and still 1 in z.
            for (int i = 0; i < 3; ++i)
                b.extents[i] = p.h.x * std::abs(p.R[0][i]) + p.h.y * std::abs(p.R[1][i]) + p.h.z * std::abs(p.R[2][i]);
            break;
        case Collider::ShapeType::Sphere:
            b.center = p.c;
            b.extents = vec3(p.r);
            break;
        case Collider::ShapeType::Capsule:
            b.center = (p.a + p.b) * 0.5f;
            b.extents = glm::abs(p.b - p.a) * 0.5f + vec3(p.r);
            break;
        case Collider::ShapeType::Mesh:
            if (p.mesh) {
                btTransform tr;
                tr.setIdentity();
                tr.setOrigin(btVector3(p.c.x, p.c.y, p.c.z));
                // glm indexes columns first while Bullet's constructor takes rows, hence the
                // swapped indices; passing them straight through would turn the mesh the opposite
                // way.
                tr.setBasis(btMatrix3x3(p.R[0][0], p.R[1][0], p.R[2][0], p.R[0][1], p.R[1][1], p.R[2][1], p.R[0][2],
                                        p.R[1][2], p.R[2][2]));
                btVector3 lo, hi;
                p.mesh->getAabb(tr, lo, hi);
                b.center = vec3((lo.x() + hi.x()) * 0.5f, (lo.y() + hi.y()) * 0.5f, (lo.z() + hi.z()) * 0.5f);
                b.extents = vec3((hi.x() - lo.x()) * 0.5f, (hi.y() - lo.y()) * 0.5f, (hi.z() - lo.z()) * 0.5f);
            } else {
                b.center = p.c;
            }
            break;
    }
    return b;
}

}  // namespace hideout::physics_detail
