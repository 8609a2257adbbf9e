/*
 * Checks a level's bounds and build settings before a mesh is built, and returns the first problem
 * as text or an empty string.
 */
#include "engine/nav/NavBounds.h"

#include <Recast.h>
#include <fmt/format.h>

#include <cmath>

namespace detail {

std::string NavBoundsError(const float bmin[3], const float bmax[3], const NavMeshSettings& s) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(bmin[i]) || !std::isfinite(bmax[i]))
            return fmt::format("the level's bounds are not finite ([{}, {}, {}] to [{}, {}, {}])", bmin[0], bmin[1],
                               bmin[2], bmax[0], bmax[1], bmax[2]);
    // In double, so that no count overflows before it is checked; heights past the
    // library's span limit would be cut off.
    const struct {
        const char* what;
        // World length divided by cell size: 100 units at 0.2 give 500 cells.
        double cells;
        int most;
    } counts[] = {
        {"across x", (double(bmax[0]) - bmin[0]) / s.cellSize, kMaxNavCells},
        {"across z", (double(bmax[2]) - bmin[2]) / s.cellSize, kMaxNavCells},
        {"high", (double(bmax[1]) - bmin[1]) / s.cellHeight, RC_SPAN_MAX_HEIGHT},
        {"for the agent's radius", double(s.agentRadius) / s.cellSize, kMaxNavCells},
        {"for the agent's climb", double(s.maxClimb) / s.cellHeight, RC_SPAN_MAX_HEIGHT},
    };
    // The test is negated so that NaN fails too, as 0 / 0 gives when radius and cell size are both
    // zero. Bounds with max below min give a negative count and are refused as well.
    for (const auto& c : counts)
        if (!(c.cells >= 0 && c.cells <= c.most))
            return fmt::format("the level needs {:.3g} cells {} (cell size {}, height {}); at most {}", c.cells, c.what,
                               s.cellSize, s.cellHeight, c.most);
    return {};
}

}  // namespace detail
