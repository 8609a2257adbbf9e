#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

namespace detail {
using StoreValue = std::variant<int, float, std::string>;
class StoreDatabase;
}  // namespace detail

// The game's persistent key/value store, one SQLite file.
// Reads see writes at once; nothing reaches the file until Save, which writes every pending
// change in one transaction. Each value keeps its type: reading it as another type gives the
// caller's default. Not thread-safe: use it from the game thread.
class KeyValueStore {
public:
    // Creates the parent folders and opens the file, or creates it. An unreadable file is moved
    // aside as `<file>.corrupt-N` and replaced by a fresh store; other failures leave the store
    // working in memory only. Both are reported as error lines in the debug log.
    explicit KeyValueStore(std::filesystem::path file);
    // Does not save: a crash or an unclean exit must not flush half-made changes.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes all pending changes in one transaction. On failure logs an error line and keeps
    // them pending, so a later Save can still write them.
    void Save();
    bool HasUnsavedChanges() const;

    const std::filesystem::path& File() const;

private:
    void Open();
    void Put(const std::string& key, detail::StoreValue value);

    std::filesystem::path file;
    std::unordered_map<std::string, detail::StoreValue> values;
    std::map<std::string, std::optional<detail::StoreValue>> pending;   // nullopt: delete the key
    bool clearAll = false;                                                // DeleteAll since the last Save
    std::unique_ptr<detail::StoreDatabase> database;                     // null: memory only
};
