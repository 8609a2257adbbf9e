/*
 * Keeps a short list of baked meshes, ordered by last use and matched on equal settings and
 * geometry.
 */
#include "engine/nav/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <algorithm>

namespace detail {

NavMeshCache::Mesh NavMeshCache::Get(const NavGeometry& geometry, const NavMeshSettings& settings, std::string& error) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.settings == settings && e.geometry == geometry; });
    if (it != entries_.end()) {
        std::rotate(entries_.begin(), it, it + 1);
        return entries_.front().mesh;
    }
    Mesh mesh(BuildNavMesh(geometry, settings, error), dtFreeNavMesh);
    if (!mesh) return nullptr;
    // The last entry is the least recently used; whoever still holds its mesh keeps it alive
    // through the shared pointer.
    if (entries_.size() == kKept) entries_.pop_back();
    entries_.insert(entries_.begin(), Entry{geometry, settings, mesh});
    return mesh;
}

}  // namespace detail
