// A ray over a height field, cell by cell. Every figure is worked out with the same vector
// operations and in the same order as Bullet's own walk, so that its hits agree with it to
// the bit; what it saves is the virtual calls (a corner read, a triangle test) in between.
#include "engine/physics/ground_ray.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ws::detail {
namespace {

// The field's own figures, read through member pointers taken in a derived class (the only
// way to reach protected members of an object one did not make as that class).
struct FieldAccess : btHeightfieldTerrainShape {
    static constexpr auto origin = &FieldAccess::m_localOrigin;
    static constexpr auto sticksX = &FieldAccess::m_heightStickWidth;
    static constexpr auto sticksZ = &FieldAccess::m_heightStickLength;
    static constexpr auto dataType = &FieldAccess::m_heightDataType;
    static constexpr auto flipEdges = &FieldAccess::m_flipQuadEdges;
    static constexpr auto diamond = &FieldAccess::m_useDiamondSubdivision;
    static constexpr auto bounds = &FieldAccess::m_vboundsGrid;
    static constexpr auto boundsX = &FieldAccess::m_vboundsGridWidth;
    static constexpr auto boundsZ = &FieldAccess::m_vboundsGridLength;
    static constexpr auto chunk = &FieldAccess::m_vboundsChunkSize;
    static constexpr auto lowest = &FieldAccess::m_minHeight;
    static constexpr auto highest = &FieldAccess::m_maxHeight;
};

struct Field {
    const float* heights;
    int sticksX, sticksZ;
    btScalar halfWidth, halfLength, originY;
    btVector3 scaling;
    bool alternate, flip;  // the diagonal alternates (diamond split), or always flips

    btVector3 Corner(int x, int z) const {
        btScalar h = heights[z * sticksX + x];
        btVector3 v(halfWidth + x, h - originY, halfLength + z);
        v *= scaling;
        return v;
    }
};

// The triangle test of Bullet's triangle ray callback, flags included, reporting to `cb` as
// its bridge for a concave object does (normal turned by the object's basis, x and z as the
// part and triangle).
struct TriangleRay {
    btVector3 from, to;
    btScalar hitFraction;
    unsigned int flags;
    const btCollisionObject* obj;
    btCollisionWorld::RayResultCallback* cb;

    void Test(const btVector3& vert0, const btVector3& vert1, const btVector3& vert2, int part,
              int index) {
        btVector3 v10 = vert1 - vert0;
        btVector3 v20 = vert2 - vert0;
        btVector3 normal = v10.cross(v20);
        const btScalar dist = vert0.dot(normal);
        btScalar distA = normal.dot(from);
        distA -= dist;
        btScalar distB = normal.dot(to);
        distB -= dist;
        if (distA * distB >= btScalar(0.0)) return;
        if ((flags & btTriangleRaycastCallback::kF_FilterBackfaces) != 0 && distA <= btScalar(0.0))
            return;
        const btScalar projected = distA - distB;
        const btScalar distance = distA / projected;
        if (!(distance < hitFraction)) return;
        btScalar tolerance = normal.length2();
        tolerance *= btScalar(-0.0001);
        btVector3 point;
        point.setInterpolate3(from, to, distance);
        btVector3 v0p = vert0 - point;
        btVector3 v1p = vert1 - point;
        btVector3 cp0 = v0p.cross(v1p);
        if (!(static_cast<btScalar>(cp0.dot(normal)) >= tolerance)) return;
        btVector3 v2p = vert2 - point;
        btVector3 cp1 = v1p.cross(v2p);
        if (!(static_cast<btScalar>(cp1.dot(normal)) >= tolerance)) return;
        btVector3 cp2 = v2p.cross(v0p);
        if (!(static_cast<btScalar>(cp2.dot(normal)) >= tolerance)) return;
        normal.normalize();
        if ((flags & btTriangleRaycastCallback::kF_KeepUnflippedNormal) == 0 && distA <= btScalar(0.0))
            normal = -normal;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = part;
        info.m_triangleIndex = index;
        btVector3 world = obj->getWorldTransform().getBasis() * normal;
        btCollisionWorld::LocalRayResult result(obj, &info, world, distance);
        hitFraction = cb->addSingleResult(result, true);
    }
};

// Whether the ray passes a cell well above its highest corner or well below its lowest,
// so that neither of its triangles can report a hit. A hit's point lies in its triangle
// (within an edge tolerance of a ten-thousandth of the triangle's size), on the ray and on
// the triangle's plane, each within rounding that grows with how far from the field's
// origin the ray's ends and corners are; `margin` and `spread` are ten times those bounds
// or more. So a cell is passed by only where the ray, over the cell widened by `spread`,
// stays more than `margin` (and a thousandth of the cell's own rise) clear of its corners.
struct Clearance {
    btVector3 begin, delta;       // the ray in cells, heights as stored
    btScalar inverseX, inverseZ;  // 1 / delta in x and z, or 0 where the ray is level
    btScalar spread;              // in cells
    btScalar margin;              // in stored height
    btScalar rise;                // a cell's own slack per stored height between its corners

    // Narrows t0..t1 (along the ray) to where coordinate `from + t * d` is over cell `i`,
    // widened; false when it never is.
    bool Over(btScalar from, btScalar inverse, int i, btScalar& t0, btScalar& t1) const {
        const btScalar lo = static_cast<btScalar>(i) - spread,
                       hi = static_cast<btScalar>(i + 1) + spread;
        if (inverse == 0) return from >= lo && from <= hi;
        btScalar a = (lo - from) * inverse, b = (hi - from) * inverse;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        return t0 <= t1;
    }

    bool Clear(int x, int z, btScalar low, btScalar high) const {
        btScalar t0 = 0, t1 = 1;
        if (!Over(begin[0], inverseX, x, t0, t1) || !Over(begin[2], inverseZ, z, t0, t1))
            return false;  // a walk's cell the ray never quite passes over: tested as ever
        const btScalar y0 = begin[1] + delta[1] * t0, y1 = begin[1] + delta[1] * t1;
        const btScalar slack = margin + (high - low) * rise;
        return std::min(y0, y1) > high + slack || std::max(y0, y1) < low - slack;
    }
};

// The bounds of `Clearance` for this ray over this field.
Clearance ClearanceOf(const btHeightfieldTerrainShape& hf, const Field& field,
                      const TriangleRay& ray, const btVector3& begin, const btVector3& end) {
    Clearance c;
    c.begin = begin;
    c.delta = end - begin;
    auto inverse = [](btScalar d) { return std::fabs(d) < btScalar(1e-12) ? 0 : 1 / d; };
    c.inverseX = inverse(c.delta[0]);
    c.inverseZ = inverse(c.delta[2]);
    const btVector3& scale = field.scaling;
    const btScalar cellsUp =
        (hf.*FieldAccess::highest - hf.*FieldAccess::lowest) * std::fabs(scale[1]);
    const btScalar across =
        std::fabs(scale[0]) * field.sticksX + std::fabs(scale[2]) * field.sticksZ;
    // The reach of every figure in the object's frame: the ray's ends and the corners.
    const btScalar reach = ray.from.length() + ray.to.length() + across + cellsUp +
                           std::fabs(field.originY * scale[1]);
    // A hit's point lies within about 1e-6 of `reach` of its triangle's plane; a triangle's
    // edge tolerance reaches a ten-thousandth of its longest side past it.
    const btScalar cellSide = std::fabs(scale[0]) + std::fabs(scale[2]);
    const btScalar off = btScalar(1e-5) * reach + btScalar(1e-3) * (cellSide + cellsUp);
    const btScalar flat = std::min(std::fabs(scale[0]), std::fabs(scale[2]));
    c.spread = btScalar(0.01) + off / flat;
    c.margin = btScalar(1e-3) + off / std::fabs(scale[1]);
    c.rise = btScalar(1e-3);
    return c;
}

// A `Clearance`, worked out when the walk first meets a cell of the field (most rays over
// the field pass it by chunks, or miss it, without one).
struct ClearanceOnce {
    const btHeightfieldTerrainShape* shape;
    const Field* field;
    const TriangleRay* ray;
    btVector3 begin, end;
    mutable std::optional<Clearance> made;

    bool Clear(int x, int z, btScalar low, btScalar high) const {
        if (!made) made = ClearanceOf(*shape, *field, *ray, begin, end);
        return made->Clear(x, z, low, high);
    }
};

struct CellAction {
    const Field* field;
    TriangleRay* ray;
    const ClearanceOnce* clearance;  // or none, to test every cell

    void Cell(int x, int z) const {
        if (x < 0 || z < 0 || x >= field->sticksX - 1 || z >= field->sticksZ - 1) return;
        const float* row = field->heights + z * field->sticksX + x;
        const float* next = row + field->sticksX;
        const btScalar low = std::min(std::min(row[0], row[1]), std::min(next[0], next[1]));
        const btScalar high = std::max(std::max(row[0], row[1]), std::max(next[0], next[1]));
        if (clearance && clearance->Clear(x, z, low, high)) return;
        btVector3 a = field->Corner(x, z), b = field->Corner(x + 1, z);
        btVector3 c = field->Corner(x, z + 1), d = field->Corner(x + 1, z + 1);
        if (field->flip || (field->alternate && ((z + x) & 1) > 0)) {
            ray->Test(a, b, d, x, z);
            ray->Test(a, d, c, x, z);
        } else {
            ray->Test(a, c, b, x, z);
            ray->Test(b, c, d, x, z);
        }
    }
};

// Where a walk over unit cells is: the cell it has just left and the stretch of the ray's
// flat length it spent there.
struct Step {
    int x, z;
    int prevX, prevZ;
    btScalar param, prevParam;
    btScalar flat, full;
};

// Whether a walk at index `i`, heading `step` (-1, 0 or 1), has left 0..n-1 for good.
bool Gone(int i, int step, int n) { return (i < 0 && step <= 0) || (i >= n && step >= 0); }

// Visits each unit cell the flat shadow of begin→end crosses, from begin to end, calling
// `act(step)` as each is left, among cells 0..limitX-1 by 0..limitZ-1: once the walk has
// left those for good, the cells it would still visit are none of them and it ends. It
// also ends, returning false, when `act` returns false.
template <class Act>
bool WalkCells(const Act& act, const btVector3& begin, const btVector3& end, int limitX,
               int limitZ) {
    Step s;
    s.full = begin.distance(end);
    if (s.full < 0.0001) return true;  // too short to hit anything
    btScalar dx = end[0] - begin[0];
    btScalar dz = end[2] - begin[2];
    s.flat = btSqrt(dx * dx + dz * dz);
    if (s.flat < 0.0001) {
        dx = 0;
        dz = 0;
    } else {
        dx /= s.flat;
        dz /= s.flat;
    }
    const int stepX = dx > 0 ? 1 : dx < 0 ? -1 : 0;
    const int stepZ = dz > 0 ? 1 : dz < 0 ? -1 : 0;
    const float infinite = 9999999;
    const btScalar deltaX = stepX != 0 ? 1.f / btFabs(dx) : infinite;
    const btScalar deltaZ = stepZ != 0 ? 1.f / btFabs(dz) : infinite;
    btScalar crossX = stepX == 0   ? infinite
                      : stepX == 1 ? (std::ceil(begin[0]) - begin[0]) * deltaX
                                   : (begin[0] - std::floor(begin[0])) * deltaX;
    btScalar crossZ = stepZ == 0   ? infinite
                      : stepZ == 1 ? (std::ceil(begin[2]) - begin[2]) * deltaZ
                                   : (begin[2] - std::floor(begin[2])) * deltaZ;
    s.x = static_cast<int>(std::floor(begin[0]));
    s.z = static_cast<int>(std::floor(begin[2]));
    // A start on a cell line belongs to the cell the ray heads into.
    if (crossX == 0.0) {
        crossX += deltaX;
        if (stepX == -1) s.x -= 1;
    }
    if (crossZ == 0.0) {
        crossZ += deltaZ;
        if (stepZ == -1) s.z -= 1;
    }
    s.param = 0;
    while (true) {
        s.prevX = s.x;
        s.prevZ = s.z;
        s.prevParam = s.param;
        if (crossX < crossZ) {
            s.x += stepX;
            s.param = crossX;
            crossX += deltaX;
        } else {
            s.z += stepZ;
            s.param = crossZ;
            crossZ += deltaZ;
        }
        if (s.param > s.flat) {
            s.param = s.flat;
            return act(s);
        }
        if (!act(s)) return false;
        if (Gone(s.x, stepX, limitX) || Gone(s.z, stepZ, limitZ)) return true;
    }
}

// Where the nearest hit so far lies, in cells. Cells two or more beyond it along the ray
// (in x or in z, the way the ray heads) hold no nearer hit: a hit's point lies on the ray
// before this one and in its triangle (give or take an edge tolerance of a ten-thousandth
// of a cell), and the ray's x and z only move one way. So the walk ends there; the cells
// it leaves would report nothing.
struct Reach {
    const TriangleRay* ray;
    btVector3 begin, delta;  // the whole ray in cells
    int stepX, stepZ;
    mutable btScalar known = 2;  // the fraction the hit cell below was found for
    mutable int hitX = 0, hitZ = 0;

    Reach(const TriangleRay* r, const btVector3& b, const btVector3& e)
        : ray(r), begin(b), delta(e - b), stepX(Sign(delta[0])), stepZ(Sign(delta[2])) {}

    static int Sign(btScalar v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
    static bool PastOn(int lo, int hi, int hit, int step) {
        return step > 0 ? lo - hit >= 2 : step < 0 && hit - hi >= 2;
    }
    // Whether cells lowX..highX by lowZ..highZ lie wholly past the nearest hit.
    bool Past(int lowX, int highX, int lowZ, int highZ) const {
        if (!(ray->hitFraction < 1)) return false;
        if (ray->hitFraction != known) {
            known = ray->hitFraction;
            btVector3 at = begin + delta * known;
            hitX = static_cast<int>(std::floor(at[0]));
            hitZ = static_cast<int>(std::floor(at[2]));
        }
        return PastOn(lowX, highX, hitX, stepX) || PastOn(lowZ, highZ, hitZ, stepZ);
    }
};

struct CellsAlong {
    CellAction cells;
    const Reach* reach;
    bool operator()(const Step& s) const {
        if (reach->Past(s.prevX, s.prevX, s.prevZ, s.prevZ)) return false;
        cells.Cell(s.prevX, s.prevZ);
        return true;
    }
};

// The coarse walk over chunks of cells, each with its lowest and highest corner: a chunk
// the ray passes wholly above or below is not walked cell by cell.
struct ChunksAlong {
    const btAlignedObjectArray<btHeightfieldTerrainShape::Range>* ranges;
    int chunksX, chunksZ, size;
    btVector3 begin, end, dir;
    CellsAlong cells;

    bool operator()(const Step& s) const {
        int x = s.prevX, z = s.prevZ;
        if (x < 0 || z < 0 || x >= chunksX || z >= chunksZ) return true;
        if (cells.reach->Past(x * size, x * size + size - 1, z * size, z * size + size - 1))
            return false;
        const btHeightfieldTerrainShape::Range range = (*ranges)[x + z * chunksX];
        btVector3 enter, exit;
        if (s.flat > 0.0001) {
            btScalar flatTo3d = size * s.full / s.flat;
            btScalar enterAt = s.prevParam * flatTo3d;
            btScalar exitAt = s.param * flatTo3d;
            enter = begin + dir * enterAt;
            exit = begin + dir * exitAt;
            if (enter[1] > range.max && exit[1] > range.max) return true;
            if (enter[1] < range.min && exit[1] < range.min) return true;
        } else {
            enter = begin;
            exit = end;
        }
        const Field& field = *cells.cells.field;
        return WalkCells(cells, enter, exit, field.sticksX - 1, field.sticksZ - 1);
    }
};

}  // namespace

bool WalkHeightField(const btCollisionObject* obj, const btVector3& from, const btVector3& to,
                     btCollisionWorld::RayResultCallback& cb) {
    const btCollisionShape* shape = obj->getCollisionShape();
    if (!shape || shape->getShapeType() != TERRAIN_SHAPE_PROXYTYPE) return false;
    if ((cb.m_flags & btTriangleRaycastCallback::kF_DisableHeightfieldAccelerator) != 0)
        return false;
    const auto& hf = *static_cast<const btHeightfieldTerrainShape*>(shape);
    if (hf.getUpAxis() != 1 || hf.*FieldAccess::dataType != PHY_FLOAT) return false;

    Field field;
    field.heights = reinterpret_cast<const float*>(hf.getHeightfieldRawData());
    field.sticksX = hf.*FieldAccess::sticksX;
    field.sticksZ = hf.*FieldAccess::sticksZ;
    // Bullet keeps the field's width and length in cells as floats made from the counts.
    field.halfWidth = -static_cast<btScalar>(field.sticksX - 1) / btScalar(2.0);
    field.halfLength = -static_cast<btScalar>(field.sticksZ - 1) / btScalar(2.0);
    const btVector3& origin = hf.*FieldAccess::origin;
    field.originY = origin.getY();
    field.scaling = hf.getLocalScaling();
    field.alternate = hf.*FieldAccess::diamond;
    field.flip = hf.*FieldAccess::flipEdges;

    // The ray in the object's frame, as Bullet's test of a single concave object puts it.
    const btTransform& pose = obj->getWorldTransform();
    btTransform toLocal = pose.inverse();
    TriangleRay ray;
    ray.from = toLocal * from;
    ray.to = toLocal * to;
    ray.hitFraction = cb.m_closestHitFraction;
    ray.flags = cb.m_flags;
    ray.obj = obj;
    ray.cb = &cb;

    // Into cell units, the field's corner at the origin.
    btVector3 begin = ray.from / field.scaling;
    btVector3 end = ray.to / field.scaling;
    begin += origin;
    end += origin;
    const Reach reach(&ray, begin, end);
    const ClearanceOnce clearance{&hf, &field, &ray, begin, end, {}};
    CellsAlong cells{CellAction{&field, &ray, &clearance}, &reach};
    const int cellsX = field.sticksX - 1, cellsZ = field.sticksZ - 1;
    int beginX = static_cast<int>(std::floor(begin[0]));
    int beginZ = static_cast<int>(std::floor(begin[2]));
    int endX = static_cast<int>(std::floor(end[0]));
    int endZ = static_cast<int>(std::floor(end[2]));
    if (beginX == endX && beginZ == endZ) {
        // Within one cell's column (a ray straight down ends here): the cell is tested, as
        // the clearance would cost more than it could save.
        CellAction{&field, &ray, nullptr}.Cell(beginX, endZ);
        return true;
    }
    const auto& ranges = hf.*FieldAccess::bounds;
    const int size = hf.*FieldAccess::chunk;
    if (ranges.size() == 0) {
        WalkCells(cells, begin, end, cellsX, cellsZ);
        return true;
    }
    btVector3 diff = end - begin;
    btScalar flat2 = diff[0] * diff[0] + diff[2] * diff[2];
    if (flat2 < size * size) {
        // Too short in the plane for the chunks to pay.
        WalkCells(cells, begin, end, cellsX, cellsZ);
        return true;
    }
    const int chunksX = hf.*FieldAccess::boundsX, chunksZ = hf.*FieldAccess::boundsZ;
    ChunksAlong chunks{&ranges, chunksX, chunksZ, size, begin, end, diff.normalized(), cells};
    WalkCells(chunks, begin / size, end / size, chunksX, chunksZ);
    return true;
}

}  // namespace ws::detail
