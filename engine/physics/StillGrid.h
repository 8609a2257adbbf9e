#pragma once
#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

namespace detail {
struct ColliderBody;

// Where a collider is filed in the grid: the columns its broadphase box covered then.
struct GridPlace {
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};  // that box
    int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    int32_t first = -1;  // its first entry, the others chained after it
    bool filed = false;
    bool aside = false;  // too wide for columns: looked at by every query
    uint64_t mark = 0;   // the last query that found it
};

// The still colliders by the columns of ground their broadphase boxes stand on, for the still
// pairs' queries: cheaper than asking Bullet's tree, which holds the bodies under physics too.
// A collider is refiled only when its broadphase box changes (that box is loose, so a walking
// guard is refiled now and then); queries take the tight box. Level geometry wider than a
// few columns is kept aside. Columns and entries stay once made, so a steady frame allocates
// nothing.
class StillGrid {
public:
    // Files `b` (its place `g`, b.grid) under its broadphase box lo-hi, or again when the box
    // has moved to other columns; a box unchanged across the ground is told at once.
    void File(ColliderBody& b, const GridPlace& g, const btVector3& lo, const btVector3& hi) {
        if (!g.filed || lo.x() != g.lo.x() || lo.z() != g.lo.z() || hi.x() != g.hi.x() || hi.z() != g.hi.z()) Refile(b);
    }
    void Take(ColliderBody& b);
    // Appends, once each, the colliders filed whose tight box meets lo-hi.
    void Meeting(const btVector3& lo, const btVector3& hi, std::vector<ColliderBody*>& out);

private:
    struct Entry {
        ColliderBody* body;
        int32_t next, prev;  // in its column
        int32_t column;
        int32_t sibling;  // the body's next entry
    };
    struct Slot {
        uint64_t key;
        int32_t column;  // -1: empty
    };
    int32_t Column(uint64_t key, bool make);
    void Refile(ColliderBody& b);
    void Visit(int32_t column, const btVector3& lo, const btVector3& hi, std::vector<ColliderBody*>& out);

    std::vector<Slot> slots_;     // columns by key, open addressing
    std::vector<int32_t> heads_;  // each column's first entry
    std::vector<Entry> entries_;
    int32_t free_ = -1;  // unused entries, chained by `next`
    std::vector<ColliderBody*> aside_;
    uint64_t mark_ = 0;
};

}  // namespace detail
