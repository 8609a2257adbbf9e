/*
 * Tests a key-value store kept in an SQLite file: values change in memory at once and reach the
 * file only through Save. Most tests work in scopes, where one store writes and closes and a
 * second one opened on the same path shows what really got to the disk. Others disturb the file
 * from outside, with a second SQLite connection, a forked process or spoiled bytes, and check that
 * the store keeps its data, makes a backup or reports the trouble once. Log capture is shared
 * state, so tests clear it just before the step whose error lines they count.
 */
#include "engine/store/KeyValueStore.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <functional>
#include <optional>
#include <random>
#include <thread>
#include <variant>
#include <vector>

#include "tests/engine/store/StoreTestSupport.h"

namespace {

using Value = std::variant<int, float, std::string>;

// A variant holds one alternative at a time, so exactly one of these pointers is non-null and one
// setter runs.
void Put(KeyValueStore& store, const std::string& key, const Value& value) {
    if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// What `key` reads as with the getter of variant index `kind`; nullopt when the getter gives
// its default, told apart from a stored value equal to it by asking with two defaults.
std::optional<Value> Read(const KeyValueStore& store, const std::string& key, size_t kind) {
    // Takes the same key read twice with different defaults. A stored int 1 reads as 1 and 1,
    // which differs from the defaults 1 and 2, so it is returned as a value; a missing key reads
    // as 1 and 2 and becomes nullopt.
    auto either = [](auto a, auto b, auto defaultA, auto defaultB) -> std::optional<Value> {
        if (a == defaultA && b == defaultB) return std::nullopt;
        EXPECT_EQ(a, b);
        return Value(a);
    };
    // The case numbers follow the order of the alternatives in Value, so reordering that variant
    // means changing them too.
    switch (kind) {
        case 0: return either(store.GetInt(key, 1), store.GetInt(key, 2), 1, 2);
        case 1: return either(store.GetFloat(key, 1.f), store.GetFloat(key, 2.f), 1.f, 2.f);
        default:
            return either(store.GetString(key, "<a>"), store.GetString(key, "<b>"), std::string("<a>"),
                          std::string("<b>"));
    }
}

// Picks the getter from the type that `like` holds; its value plays no part.
std::optional<Value> Read(const KeyValueStore& store, const std::string& key, const Value& like) {
    return Read(store, key, like.index());
}

class KeyValueStoreTest : public testing::Test {
protected:
    void SetUp() override { Debug::ClearCapture(); }

    // dir must be declared before file, because members are initialised in that order and file is
    // built from dir. Nothing here creates the "nested" folder.
    const std::filesystem::path dir = FreshTestDirectory();
    const std::filesystem::path file = dir / "nested" / "prefs.db";
};

TEST_F(KeyValueStoreTest, ValuesSurviveAReopenOnlyWhenSaved) {
    // Values at the edges of their types, where a detour through text or a narrower type would
    // lose something. The string with a NUL is given its length of 3, since otherwise it would end
    // after "a". The last entry uses an empty key.
    const std::vector<std::pair<std::string, Value>> saved = {
        {"int.max", INT_MAX},          {"int.min", INT_MIN},
        {"float.tenth", 0.1f},         {"float.subnormal", 1e-40f},
        {"float.huge", -3.4e38f},      {"string.empty", std::string()},
        {"string.utf8", "naïve ☂"},    {"string.with.nul", std::string("a\0b", 3)},
        {"", 7},
    };
    {
        KeyValueStore store(file);
        for (const auto& [key, value] : saved) {
            Put(store, key, value);
            EXPECT_EQ(Read(store, key, value), value) << "not readable at once: " << key;
        }
        store.Save();
        EXPECT_FALSE(store.HasUnsavedChanges());

        // Changed after the Save and dropped when the scope ends: closing the store must not write
        // them, so int.max has to read as INT_MAX again below.
        store.SetInt("int.max", 5);
        store.SetString("unsaved", "gone");
        EXPECT_TRUE(store.HasUnsavedChanges());
    }
    KeyValueStore reopened(file);
    for (const auto& [key, value] : saved) EXPECT_EQ(Read(reopened, key, value), value) << key;
    EXPECT_FALSE(reopened.HasKey("unsaved"));
    EXPECT_FALSE(reopened.HasUnsavedChanges());
    EXPECT_EQ(ErrorLinesWith(std::string()), 0);
}

TEST_F(KeyValueStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
    // Values a careless store would happily convert into one another.
    const std::vector<Value> stored = {3, 3.0f, std::string("3")};
    auto check = [&](const KeyValueStore& store, const char* when) {
        for (size_t s = 0; s < stored.size(); ++s) {
            const std::string key = "key" + std::to_string(s);
            EXPECT_TRUE(store.HasKey(key));
            for (size_t kind = 0; kind < stored.size(); ++kind) {
                std::optional<Value> expected;
                // Otherwise expected stays nullopt, meaning the getter gave its default. Key1
                // holds 3.0f, for example, and must read as nothing through GetInt and GetString.
                if (kind == s) expected = stored[s];
                EXPECT_EQ(Read(store, key, kind), expected) << when << ": stored as " << s << ", read as " << kind;
            }
        }
    };
    {
        KeyValueStore store(file);
        for (size_t s = 0; s < stored.size(); ++s) Put(store, "key" + std::to_string(s), stored[s]);
        // The same nine combinations are checked twice, first against values still in memory and
        // then against those loaded from the file.
        check(store, "before saving");
        store.Save();
    }
    check(KeyValueStore(file), "after reopening");
}

TEST_F(KeyValueStoreTest, DeletesReachTheFileOnlyWhenSaved) {
    {
        KeyValueStore store(file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        store.Save();
        store.DeleteKey("a");
        store.DeleteKey("b");
        store.SetInt("b", 20);   // set again after its delete, in the same Save
        store.DeleteKey("never.set");
        EXPECT_FALSE(store.HasKey("a"));
        store.Save();
    }
    {
        KeyValueStore store(file);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 20);
        EXPECT_EQ(store.GetInt("c"), 3);
        // Hides c in this store at once but is not saved, so the next scope must still find c in
        // the file.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("c"));
        EXPECT_TRUE(store.HasUnsavedChanges());
    }
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.GetInt("c"), 3) << "an unsaved DeleteAll reached the file";
        // A Save has to clear the file before it writes the new values; in the other order d would
        // be wiped along with c.
        store.DeleteAll();
        store.SetInt("d", 4);    // written after the clear, in the same Save
        store.Save();
    }
    KeyValueStore store(file);
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetInt("d"), 4);
}

TEST_F(KeyValueStoreTest, AKilledProcessKeepsExactlyWhatItSaved) {
    // A separate process is needed because SIGKILL ends it without running destructors, so nothing
    // but the earlier Save can have put data in the file.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        try {
            KeyValueStore store(file);
            store.SetInt("score", 10);
            store.SetFloat("volume", 0.75f);
            store.SetString("name", "kept");
            store.SetInt("doomed", 1);
            store.Save();
            store.SetInt("score", 99);
            store.SetString("unsaved", "lost");
            store.DeleteKey("doomed");
            raise(SIGKILL);   // with the store still open, as in a crash
        } catch (...) {
        }
        // Reached when the store throws. _exit leaves at once, without running the test
        // framework's remaining code in the child's copy of the process.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells the intended kill from an early exit, which would make the checks below fail for a
    // misleading reason.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child failed before it was killed";

    KeyValueStore store(file);
    // The saved 10, not the 99 set after the Save; likewise doomed is still there because its
    // delete was only pending.
    EXPECT_EQ(store.GetInt("score"), 10);
    EXPECT_EQ(store.GetFloat("volume"), 0.75f);
    EXPECT_EQ(store.GetString("name"), "kept");
    EXPECT_EQ(store.GetInt("doomed"), 1);
    EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(KeyValueStoreTest, ASaveThatFailsKeepsItsWritesPending) {
    // The lock below is held by this same thread, so it cannot be released while Save runs, and
    // the short limit of 20 ms keeps the test quick.
    KeyValueStore store(file, std::chrono::milliseconds(20));
    store.SetInt("level", 4);
    store.DeleteKey("old");

    sqlite3* other = nullptr;   // another writer holding the file's write lock
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock straight away; a plain BEGIN would wait until the first
    // statement and leave the store free to write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.Save();
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(ErrorLinesWith(fmt::format("'{}'", file.string())), 1);
    // The failed write must not cost the value in memory either.
    EXPECT_EQ(store.GetInt("level"), 4);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Drops the error from the failed attempt, so that the count below covers the retry alone.
    Debug::ClearCapture();
    store.Save();
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(ErrorLinesWith(std::string()), 0);
    EXPECT_EQ(KeyValueStore(file).GetInt("level"), 4);
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsKeptAsABackupAndReplaced) {
    // One way to spoil a file: make leaves an unusable file at the given path, and the loop below
    // runs the same checks on each.
    struct Damage {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Damage> damages = {
        {"random bytes",
         [](const std::filesystem::path& f) {
             // The fixed seed gives the same bytes on each run, so a failure can be repeated.
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             WriteBytes(f, bytes);
         }},
        {"another program's database",
         [](const std::filesystem::path& f) {
             RunSql(f, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 10)");
         }},
        {"our table with other columns",
         [](const std::filesystem::path& f) {
             RunSql(f, "CREATE TABLE prefs (name TEXT PRIMARY KEY, data BLOB); INSERT INTO prefs VALUES ('a', x'00')");
         }},
        {"our table without a unique key",
         [](const std::filesystem::path& f) {
             RunSql(f, "CREATE TABLE prefs (key TEXT, kind TEXT, value); INSERT INTO prefs VALUES ('a', 'int', 1)");
         }},
        {"a damaged key index, which reading the table never touches",
         [](const std::filesystem::path& f) {
             {
                 KeyValueStore store(f);
                 store.SetInt("a", 1);
                 store.Save();
             }
             SpoilPage(f, KeyIndexPage(f));
         }},
        {"a header with a schema format no SQLite reads",  // "unsupported file format", not a damage code
         [](const std::filesystem::path& f) {
             {
                 KeyValueStore store(f);
                 store.SetInt("a", 1);
                 store.Save();
             }
             std::string bytes = ReadBytes(f);
             // SQLite keeps the schema format number in the four header bytes at offset 44 and
             // knows the formats 1 to 4. Four bytes replace four, so the rest of the file stays in
             // place.
             bytes.replace(44, 4, "iiii");
             WriteBytes(f, bytes);
         }},
        {"a key index that disagrees with its table, which only a full check sees",
         [](const std::filesystem::path& f) {
             {
                 KeyValueStore store(f);
                 store.SetString("name", "Hero");
                 store.Save();
             }
             std::string bytes = ReadBytes(f);
             // SQLite stores a row's columns back to back, so key, kind and value appear as one
             // run of text. Starting at 4096 skips the first page, and the check below makes sure
             // that the match lies in the second one, and not in the index.
             const size_t key = bytes.find("namestringHero", 4096);  // the row, on the table's page
             ASSERT_LT(key, 2u * 4096);
             // The new key is as long as the old one, so the row stays well formed; only the
             // index, which still says "name", no longer agrees with it.
             bytes.replace(key, 4, "fuzz");
             WriteBytes(f, bytes);
         }},
        {"a damaged table page",
         [](const std::filesystem::path& f) {
             {
                 KeyValueStore store(f);
                 store.SetInt("a", 1);
                 store.Save();
             }
             std::string bytes = ReadBytes(f);
             ASSERT_GE(bytes.size(), 3u * 4096) << "expected the schema, table and key index pages";
             // The first page, with the header and schema, is left whole, so the file still looks
             // like a database until its table is read.
             std::fill(bytes.begin() + 4096, bytes.end(), '\xff');
             WriteBytes(f, bytes);
         }},
    };
    for (size_t i = 0; i < damages.size(); ++i) {
        SCOPED_TRACE(damages[i].name);
        // A folder for each case, so that the backup number starts from 1 every time.
        const std::filesystem::path damaged = dir / std::to_string(i) / "prefs.db";
        damages[i].make(damaged);
        // Must be read before the store opens the file, because opening it moves these bytes to
        // the backup and puts a new database in their place.
        const std::string original = ReadBytes(damaged);
        Debug::ClearCapture();
        {
            KeyValueStore store(damaged);
            const std::filesystem::path backup = damaged.string() + ".corrupt-1";
            EXPECT_EQ(ReadBytes(backup), original);
            // One error line has to name both the damaged file and its backup, so that a player
            // can find the old data.
            EXPECT_EQ(ErrorLinesWith(fmt::format("'{}'", damaged.string()), fmt::format("'{}'", backup.string())), 1);
            EXPECT_FALSE(store.HasKey("a"));
            store.SetInt("fresh", 1);
            store.Save();
            EXPECT_FALSE(store.HasUnsavedChanges());
        }
        Debug::ClearCapture();
        // The replacement must be an ordinary store file that opens again without a complaint.
        EXPECT_EQ(KeyValueStore(damaged).GetInt("fresh"), 1);
        EXPECT_EQ(ErrorLinesWith(std::string()), 0);
    }
}

TEST_F(KeyValueStoreTest, ABackupNeverOverwritesAnEarlierOne) {
    // Takes the first backup name in advance, so the store has to go on to the next number, 2, and
    // leave this file as it is.
    const std::filesystem::path first = file.string() + ".corrupt-1";
    WriteBytes(first, "earlier backup");
    WriteBytes(file, "not a database, and long enough to look like a file header");
    KeyValueStore store(file);
    EXPECT_EQ(ReadBytes(first), "earlier backup");
    EXPECT_EQ(ReadBytes(file.string() + ".corrupt-2"), "not a database, and long enough to look like a file header");
}

TEST_F(KeyValueStoreTest, BadStoredRowsAreReportedAndSkipped) {
    {
        KeyValueStore store(file);
        store.SetInt("good", 5);
        store.Save();
    }
    struct BadRow {
        std::string key;   // as shown in the error line
        std::string sql;   // key, kind, value
    };
    // Each row breaks one rule: an unknown kind, a value of the wrong storage type, a number out
    // of range, or a key that is not text. 10000000000 is above the int limit of 2147483647, and
    // 1e300 is far above the largest float, about 3.4e38.
    const std::vector<BadRow> rows = {
        {"colour", "'colour', 'rgb', 'red'"},
        {"int.as.text", "'int.as.text', 'int', '5'"},
        {"int.as.real", "'int.as.real', 'int', 5.0"},
        {"int.too.big", "'int.too.big', 'int', 10000000000"},
        {"float.null", "'float.null', 'float', NULL"},
        {"float.too.big", "'float.too.big', 'float', 1e300"},
        {"string.as.int", "'string.as.int', 'string', 5"},
        {"blob.key", "x'626c6f622e6b6579', 'int', 1"},
    };
    // Relies on the prefs table that the store above created. SQL is used because the store's own
    // setters cannot produce such rows.
    for (const BadRow& row : rows) RunSql(file, "INSERT INTO prefs VALUES (" + row.sql + ")");

    Debug::ClearCapture();
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.GetInt("good"), 5);
        for (const BadRow& row : rows) {
            EXPECT_FALSE(store.HasKey(row.key)) << row.key;
            EXPECT_EQ(ErrorLinesWith(fmt::format("'{}'", row.key)), 1) << row.key;
        }
        // Bad rows are not damage to the file: the good ones stay in use and no backup is made.
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt-1"));
        // A bad row can still be replaced or deleted.
        store.SetInt("int.too.big", 1);
        store.DeleteKey("colour");
        store.Save();
    }
    Debug::ClearCapture();
    KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("int.too.big"), 1);
    EXPECT_EQ(ErrorLinesWith("'colour'"), 0);
    // Of the eight bad rows, one was replaced and one deleted, so opening the file reports the
    // other six again.
    EXPECT_EQ(ErrorLinesWith(std::string()), static_cast<int>(rows.size()) - 2);
}

TEST_F(KeyValueStoreTest, ASaveThatMeetsDamageKeepsTheFileAsABackupAndWritesEverythingAfresh) {
    {
        KeyValueStore store(file);
        store.SetInt("saved", 1);
        store.SetString("name", "ann");
        store.Save();
    }
    {
        KeyValueStore store(file);   // opens cleanly; the damage comes after
        SpoilPage(file, KeyIndexPage(file));
        // Without a change from another connection, the store's own could keep using cached pages
        // and not notice the spoiled one.
        RunSql(file, "PRAGMA user_version = 7");   // another program's write: the store reads the file anew
        store.SetInt("level", 3);
        Debug::ClearCapture();
        store.Save();
        const std::filesystem::path backup = file.string() + ".corrupt-1";
        EXPECT_TRUE(std::filesystem::exists(backup));
        EXPECT_EQ(ErrorLinesWith(fmt::format("'{}'", file.string()), fmt::format("'{}'", backup.string())), 1);
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    Debug::ClearCapture();
    KeyValueStore store(file);
    // Neither key was pending in that last Save. They had to come from the values the store
    // already held in memory, since the damaged file was set aside and a new one begun.
    EXPECT_EQ(store.GetInt("saved"), 1);
    EXPECT_EQ(store.GetString("name"), "ann");
    EXPECT_EQ(store.GetInt("level"), 3);
    EXPECT_EQ(ErrorLinesWith(std::string()), 0);
}

TEST_F(KeyValueStoreTest, AnOpenWaitsForAnotherGameHoldingTheFile) {
    // SQLite creates a missing file but not a missing folder, and here the other connection comes
    // before the store.
    std::filesystem::create_directories(file.parent_path());
    sqlite3* other = nullptr;   // a second game, setting up the same fresh file
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // EXCLUSIVE also shuts out readers, so the store cannot even look at the file until the
    // transaction ends.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Lets go after 300 ms while the constructor below is waiting, so the store's default wait has
    // to be longer than that.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    KeyValueStore store(file);
    // The thread must be joined before its object is destroyed, or the program would be
    // terminated.
    release.join();
    store.SetInt("a", 1);
    store.Save();
    EXPECT_EQ(ErrorLinesWith(std::string()), 0);
    EXPECT_EQ(KeyValueStore(file).GetInt("a"), 1);
}

TEST_F(KeyValueStoreTest, TwoGamesStartedAtOnceOnAFreshFolderBothSave) {
    // A race shows up only on some runs, so it is tried 20 times, each in a folder where no
    // database exists yet.
    for (int round = 0; round < 20; ++round) {
        const std::filesystem::path fresh = dir / std::to_string(round) / "prefs.db";
        // Serves as the starting gate: both children block in read until the parent has forked the
        // two of them and writes.
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t games[2];
        for (int g = 0; g < 2; ++g) {
            games[g] = fork();
            ASSERT_NE(games[g], -1);
            if (games[g] == 0) {
                char go;
                // Each child takes one byte, which is why the parent writes two. Status 3 marks a
                // gate that failed, apart from 1 for a store that did.
                if (read(start[0], &go, 1) != 1) _exit(3);
                KeyValueStore store(fresh);
                store.SetInt("game" + std::to_string(g), 1);
                store.Save();
                // _exit runs no destructor, so the Save alone must have put the value in the file.
                _exit(store.HasUnsavedChanges() || ErrorLinesWith(std::string()) > 0 ? 1 : 0);
            }
        }
        ASSERT_EQ(write(start[1], "gg", 2), 2);   // both at once
        close(start[0]);
        close(start[1]);
        for (pid_t game : games) {
            int status = 0;
            ASSERT_EQ(waitpid(game, &status, 0), game);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": a game lost its save";
        }
        KeyValueStore store(fresh);
        // Each game wrote 1 under its own key, so the sum is 2 only if neither save replaced the
        // other's file.
        EXPECT_EQ(store.GetInt("game0") + store.GetInt("game1"), 2) << "round " << round;
    }
}

TEST_F(KeyValueStoreTest, AStoreThatCouldNotOpenReportsOnceAndOpensAtALaterSave) {
    {
        KeyValueStore store(file);
        store.SetInt("kept", 1);
        store.SetInt("mine", 0);
        store.Save();
    }
    sqlite3* other = nullptr;   // holds the file until it closes
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In exclusive locking mode the connection keeps its lock after COMMIT, so the file stays shut
    // to others until sqlite3_close.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr),
              SQLITE_OK);
    Debug::ClearCapture();
    KeyValueStore store(file, std::chrono::milliseconds(20));
    EXPECT_FALSE(store.HasKey("kept"));
    store.SetInt("mine", 2);
    // All six attempts count as failed, yet the open and the saves together may log only one error
    // line.
    for (int save = 0; save < 6; ++save) store.Save();   // a demo's worth
    EXPECT_EQ(store.FailedSaves(), 6);
    EXPECT_EQ(ErrorLinesWith(fmt::format("'{}'", file.string())), 1);
    EXPECT_EQ(ErrorLinesWith(std::string()), 1);

    sqlite3_close(other);
    // This Save opens the file at last, reads what is in it and then writes what is pending.
    store.Save();
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(store.FailedSaves(), 0);
    EXPECT_TRUE(Debug::Contains("saved after 6 failed save(s)"));
    EXPECT_EQ(store.GetInt("kept"), 1);   // the file's values come in under this run's own
    // Both sides have this key, 0 in the file and 2 pending; the pending value wins.
    EXPECT_EQ(store.GetInt("mine"), 2);
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetInt("kept"), 1);
    EXPECT_EQ(reopened.GetInt("mine"), 2);
}

TEST_F(KeyValueStoreTest, AStorePathThatIsNotARegularFileIsNeverOpenedAndReportedOnce) {
    const std::filesystem::path elsewhere = dir / "elsewhere.db";   // a file outside the store's reach
    {
        KeyValueStore store(elsewhere);
        store.SetInt("a", 1);
        store.Save();
    }
    // Compared byte for byte after each case, to show that the store did not write through a link.
    const std::string before = ReadBytes(elsewhere);
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // A pipe could also make a plain open hang until something opens its other end. In the last
    // case prefs.db itself is absent, and only the name SQLite would use for its write-ahead log
    // is a link.
    const std::vector<Case> cases = {
        {"a link to another file", [&](const fs::path& f) { fs::create_symlink(elsewhere, f); }},
        {"a link to nothing", [&](const fs::path& f) { fs::create_symlink(dir / "nothing.db", f); }},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
        {"a linked log beside it", [&](const fs::path& f) { fs::create_symlink(elsewhere, f.string() + "-wal"); }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const fs::path path = dir / std::to_string(i) / "prefs.db";
        fs::create_directories(path.parent_path());
        cases[i].make(path);
        Debug::ClearCapture();
        KeyValueStore store(path);
        // elsewhere.db does hold "a", so finding the key here would mean that the link was
        // followed.
        EXPECT_FALSE(store.HasKey("a"));
        store.SetInt("x", 1);
        for (int save = 0; save < 6; ++save) store.Save();
        EXPECT_EQ(store.FailedSaves(), 6);
        EXPECT_EQ(ErrorLinesWith("is not a regular file"), 1);
        EXPECT_EQ(ErrorLinesWith(std::string()), 1);
        EXPECT_EQ(ReadBytes(elsewhere), before);
        EXPECT_FALSE(fs::exists(dir / "nothing.db"));
        // symlink_status does not follow links, so this would also catch a dangling link that had
        // been moved to the backup name.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path.string() + ".corrupt-1")));
    }
}

}  // namespace

TEST_F(KeyValueStoreTest, AWatcherIsToldWhatEachSaveWritesAndWhenItIsInTheFile) {
    KeyValueStore store(file, std::chrono::milliseconds(20));
    std::vector<std::string> told;
    // Turns each call into one line of text, with "=" after a key that gets a value and "-" after
    // one that is deleted: setting coins and deleting old gives "writing coins= old-".
    store.WatchSaves([&](SavePhase phase, const StoreWrites& writes) {
        std::string line = phase == SavePhase::Writing ? "writing" : "written";
        if (writes.clearAll) line += " clear";
        for (const auto& [key, value] : writes.changes) line += " " + key + (value ? "=" : "-");
        told.push_back(line);
    });
    store.SetInt("coins", 5);
    store.DeleteKey("old");
    sqlite3* other = nullptr;  // holds the write lock: this Save fails and tells only its start
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.Save();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The retry announces the same changes again, since the failed Save left them pending, and
    // this time the "written" line follows.
    store.Save();
    store.Save();  // nothing pending: nothing told
    store.DeleteAll();
    store.SetString("name", "a");
    store.Save();
    // Five lines in all: one from the failed Save, two from the retry, none from the empty Save
    // and two from the last, whose clear comes with the name set after it.
    EXPECT_EQ(told, (std::vector<std::string>{"writing coins= old-", "writing coins= old-", "written coins= old-",
                                              "writing clear name=", "written clear name="}));
}
