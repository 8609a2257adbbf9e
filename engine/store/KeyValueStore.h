#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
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

// One Save's writes: each key set (its value) or deleted (nullopt), after a clear of the whole
// store when `clearAll`.
struct StoreWrites {
    bool clearAll = false;
    const std::map<std::string, std::optional<detail::StoreValue>>& changes;
};
// Told just before a Save writes (Writing) and once those writes are in the file (Written);
// a Save that fails tells only Writing, and one that meets damage tells Writing again with
// everything it holds before it writes the fresh file.
enum class SavePhase { Writing, Written };
using SaveWatcher = std::function<void(SavePhase, const StoreWrites&)>;

// The game's persistent key/value store, one SQLite file.
// Reads see writes at once; nothing reaches the file until Save, which writes every pending
// change in one transaction. Each value keeps its type: reading it as another type gives the
// caller's default. Not thread-safe: use it from the game thread.
class KeyValueStore {
public:
    // How long an open or a Save waits while another program (another game) holds the file's lock.
    static constexpr std::chrono::milliseconds kBusyTimeout{5000};

    // Creates the parent folders and opens the file, or creates it. An unreadable or damaged
    // file is moved aside as `<file>.corrupt-N` and replaced by a fresh store. A path that is
    // not a regular file (a link, a folder, a device) is never opened. Any other failure leaves
    // the store in memory until a Save manages to open the file. Each is an error line.
    explicit KeyValueStore(std::filesystem::path file, std::chrono::milliseconds wait = kBusyTimeout);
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

    // Writes all pending changes in one transaction, first opening the file if it is not open.
    // On failure keeps them pending for a later Save; the first failure is an error line, the
    // rest are only counted until a Save works. A Save that finds the file damaged moves it
    // aside as an open does and writes everything held to a fresh one.
    void Save();
    bool HasUnsavedChanges() const;
    int FailedSaves() const;  // since the last Save that worked

    const std::filesystem::path& File() const;

    // A test aid: the kill tests learn from it what reached the file before a kill. One at a time.
    void WatchSaves(SaveWatcher watcher);

private:
    bool Open(std::string& error);
    bool ReplaceDamaged(const std::string& reason, std::string& error);
    void SaveFailed(const std::string& error);
    void Report(const std::string& line);  // an error line, unless one is out since the last Save that worked
    void Put(const std::string& key, detail::StoreValue value);
    void Tell(SavePhase phase) const;

    std::filesystem::path file;
    std::unordered_map<std::string, detail::StoreValue> values;
    std::map<std::string, std::optional<detail::StoreValue>> pending;   // nullopt: delete the key
    SaveWatcher watcher;
    bool clearAll = false;                                                // DeleteAll since the last Save
    std::unique_ptr<detail::StoreDatabase> database;                     // null: memory only
    std::chrono::milliseconds busyTimeout;
    int failedSaves = 0;
    bool reported = false;
};
