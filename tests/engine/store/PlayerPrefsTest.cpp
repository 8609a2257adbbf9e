/*
 * Checks that the static PlayerPrefs calls act on the store last given to Use, and throw
 * std::logic_error while that is null. Attached brackets each use: its constructor attaches a
 * store and its destructor passes nullptr. A store is declared before its Attached, so destruction
 * in reverse order detaches it while it still exists.
 */
#include "engine/store/PlayerPrefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace {

// Detaches on the way out so a failing test leaves no dangling store behind.
struct Attached {
    explicit Attached(KeyValueStore& store) { PlayerPrefs::Use(&store); }
    ~Attached() { PlayerPrefs::Use(nullptr); }
};

TEST(PlayerPrefsTest, EveryCallWithNoStoreAttachedThrows) {
    KeyValueStore store(FreshTestDirectory() / "prefs.db");
    { Attached attached(store); }   // attached, then detached again
    // Each call is wrapped in a lambda so the loop can run it inside its own try block and name it
    // on failure.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"GetInt", [] { PlayerPrefs::GetInt("k"); }},
        {"GetFloat", [] { PlayerPrefs::GetFloat("k"); }},
        {"GetString", [] { PlayerPrefs::GetString("k"); }},
        {"SetInt", [] { PlayerPrefs::SetInt("k", 1); }},
        {"SetFloat", [] { PlayerPrefs::SetFloat("k", 1); }},
        {"SetString", [] { PlayerPrefs::SetString("k", "v"); }},
        {"HasKey", [] { PlayerPrefs::HasKey("k"); }},
        {"DeleteKey", [] { PlayerPrefs::DeleteKey("k"); }},
        {"DeleteAll", [] { PlayerPrefs::DeleteAll(); }},
        {"Save", [] { PlayerPrefs::Save(); }},
    };
    for (const auto& [name, call] : calls) {
        try {
            call();
            // Non-fatal, so one call that fails to throw does not hide the results of those after
            // it.
            ADD_FAILURE() << name << " did not throw";
        } catch (const std::logic_error& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr("no store attached")) << name;
        }
    }
    // The setters and deletes above must not have reached the store that was attached earlier.
    EXPECT_FALSE(store.HasUnsavedChanges());
}

TEST(PlayerPrefsTest, CallsGoToTheStoreAttachedNow) {
    const std::filesystem::path dir = FreshTestDirectory();
    KeyValueStore first(dir / "first.db");
    KeyValueStore second(dir / "second.db");
    {
        Attached attached(first);
        PlayerPrefs::SetInt("lives", 3);
        PlayerPrefs::SetFloat("volume", 0.5f);
        PlayerPrefs::SetString("name", "ann");
        PlayerPrefs::SetInt("gone", 1);
        PlayerPrefs::DeleteKey("gone");
        PlayerPrefs::Save();
    }
    EXPECT_FALSE(first.HasUnsavedChanges());
    EXPECT_EQ(first.GetInt("lives"), 3);
    EXPECT_FALSE(first.HasKey("gone"));

    Attached attached(second);
    EXPECT_FALSE(PlayerPrefs::HasKey("lives"));
    second.SetString("name", "bea");
    EXPECT_EQ(PlayerPrefs::GetString("name"), "bea");
    // "volume" was set to 0.5 in the first store only, so the second gives back the default of 2.
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", 2.f), 2.f);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(second.HasKey("name"));
    // DeleteAll emptied the second store and left the first one's "name" alone.
    EXPECT_EQ(first.GetString("name"), "ann");
}

}  // namespace
