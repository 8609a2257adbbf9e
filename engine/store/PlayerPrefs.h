#pragma once
#include <string>

class KeyValueStore;

// The store as game code sees it: static calls on whatever store the engine has attached.
// Every call with no store attached throws std::logic_error.
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // The engine attaches its store at start-up; nullptr detaches. The store must outlive its use.
    static void Use(KeyValueStore* store);

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};
