/*
 * Finds assets by C++ type and name, loading on first use. The type picks a registered AssetKind,
 * whose kind string and the name form the key into loaded_; the kind's loader runs only when that
 * key is absent. A failed load is not stored, so the next Find tries again.
 */
#include "engine/Asset.h"

#include <fmt/format.h>

#include <vector>

namespace {
std::vector<AssetKind>& Kinds() {
    // Built on the first call, so static registrations in other files may run in any order.
    static std::vector<AssetKind> kinds;
    return kinds;
}
}  // namespace

std::string Asset::DebugName() const { return fmt::format("{} '{}'", TypeNameOf(typeid(*this)), name); }

bool AssetRegistry::Register(AssetKind kind) {
    Kinds().push_back(std::move(kind));
    return true;
}

const AssetKind* AssetRegistry::Find(const std::type_info& type) {
    for (const AssetKind& k : Kinds())
        if (*k.type == type) return &k;
    return nullptr;
}

const AssetKind* AssetRegistry::Find(const std::string& kind) {
    for (const AssetKind& k : Kinds())
        if (k.kind == kind) return &k;
    return nullptr;
}

Asset* Assets::Find(const std::type_info& type, const std::string& name, std::string* error) {
    const AssetKind* kind = AssetRegistry::Find(type);
    if (!kind) {
        if (error) *error = fmt::format("{} is not a kind of asset", TypeNameOf(type));
        return nullptr;
    }
    auto key = std::make_pair(kind->kind, name);
    auto it = loaded_.find(key);
    if (it != loaded_.end()) return it->second.get();
    std::string why;
    std::unique_ptr<Asset> asset = kind->load(dir_, name, why);
    if (!asset) {
        if (error) *error = why;
        return nullptr;
    }
    asset->name = name;
    return loaded_.emplace(key, std::move(asset)).first->second.get();
}

Asset& Assets::Add(std::unique_ptr<Asset> asset, const std::type_info& type) {
    const AssetKind* kind = AssetRegistry::Find(type);
    std::string k = kind ? kind->kind : TypeNameOf(type);
    // Taken before the move below, which leaves asset empty.
    auto key = std::make_pair(k, asset->name);
    auto& slot = loaded_[key];
    slot = std::move(asset);
    return *slot;
}
