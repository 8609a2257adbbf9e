#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/Object.h"

// Data the scenes name by kind and name: clips, textures, materials, sprites, avatars,
// animator controllers, prefabs.
class Asset : public Object {
public:
    std::string name;
    std::string DebugName() const override;
};

// How a kind of asset is found. The default reads `assets/<kind>.json`, an object of
// name -> fields (the asset type's described fields).
struct AssetKind {
    std::string kind;
    const std::type_info* type = nullptr;
    // Returns nullptr and sets `error` when the asset is missing or malformed.
    std::function<std::unique_ptr<Asset>(const std::filesystem::path& assetsDir, const std::string& name,
                                         std::string& error)>
        load;
};

class AssetRegistry {
public:
    static bool Register(AssetKind kind);
    template <class T>
    static bool RegisterKind(const std::string& kind);  // default loader; in Schema.h
    static const AssetKind* Find(const std::type_info& type);
    static const AssetKind* Find(const std::string& kind);
};

// One engine's loaded assets; an asset lives as long as the engine.
class Assets {
public:
    explicit Assets(std::filesystem::path dir) : dir_(std::move(dir)) {}
    const std::filesystem::path& Directory() const { return dir_; }

    // Loads on first use; nullptr (and `error`) when missing.
    Asset* Find(const std::type_info& type, const std::string& name, std::string* error = nullptr);
    template <class T>
    T* Get(const std::string& name) {
        return dynamic_cast<T*>(Find(typeid(T), name));
    }
    // Adds an asset made in code (tests, runtime copies).
    Asset& Add(std::unique_ptr<Asset> asset, const std::type_info& type);

private:
    std::filesystem::path dir_;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Asset>> loaded_;
};

#define REGISTER_ASSET(T, kind) static const bool kAssetKind_##T = AssetRegistry::RegisterKind<T>(kind)
