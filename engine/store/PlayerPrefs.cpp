/*
 * Forwards static calls to one store pointer shared by the whole process. Use has to come before
 * any other call, and values, defaults and pending changes are all handled by the store itself.
 */
#include "engine/store/PlayerPrefs.h"

#include <stdexcept>

#include "engine/store/KeyValueStore.h"

namespace {
// Not owned: nothing here deletes it.
KeyValueStore* attached = nullptr;

// Looked up on each call, so a switch of store takes effect at once.
KeyValueStore& Current() {
    if (!attached)
        throw std::logic_error("PlayerPrefs used with no store attached (the engine attaches one with PlayerPrefs::Use)");
    return *attached;
}
}  // namespace

// Does not save the store being replaced; its pending changes stay with it.
void PlayerPrefs::Use(KeyValueStore* store) { attached = store; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Current().GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Current().GetFloat(key, defaultValue); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Current().GetString(key, defaultValue);
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Current().SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Current().SetFloat(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Current().SetString(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return Current().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Current().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Current().DeleteAll(); }
void PlayerPrefs::Save() { Current().Save(); }
