// The kill trials: the demo run in a child and killed with SIGKILL, at a chosen frame (the
// game's --kill-at-frame), at a random moment, or just as a save starts writing; after each,
// the store must open and hold what the game's save trace says it flushed.
//   KillTrials --game PATH [--trials N] [--seed S] [--jobs J] [--keep DIR]
// 1,000 trials by default; prints one line per trial that lost something and a closing count.
#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Handed to posix_spawn, so that the game runs with this program's environment.
extern char** environ;

namespace {
namespace fs = std::filesystem;
using Values = std::map<std::string, nlohmann::json>;  // key -> [kind, value]

// One save as the trace records it: an optional wipe, the values set and the keys removed.
struct Flush {
    bool clear = false;
    Values set;
    std::vector<std::string> deleted;
};

// The order carries meaning. The wipe comes first, so it spares what the same save sets, and the
// deletes come last, so a key both set and deleted ends up absent.
void Apply(Values& values, const Flush& flush) {
    if (flush.clear) values.clear();
    for (const auto& [key, value] : flush.set) values[key] = value;
    for (const std::string& key : flush.deleted) values.erase(key);
}

// What the trace says: the values every written save left, and the save under way when the
// game died (its Writing line with no Written after it), if any.
struct Traced {
    Values flushed;
    std::optional<Flush> underWay;
    int saves = 0;
};

// Replays the trace: a Writing record is held back in `writing` and joins `flushed` only when its
// Written record follows. Writing A, Written, Writing B gives A flushed, B under way and one save.
// A trace that does not exist reads as no saves at all.
Traced ReadTrace(const fs::path& file) {
    Traced traced;
    std::ifstream in(file);
    std::string line;
    std::optional<Flush> writing;
    while (std::getline(in, line)) {
        // getline reaches the end of the file inside a line only when the newline is missing;
        // parsing such a fragment would throw.
        if (in.eof()) break;  // no newline: cut short by the kill
        const nlohmann::json record = nlohmann::json::parse(line);
        if (record.at("save") == "written") {
            // value() throws if a Written record comes with no Writing record before it, so a
            // trace out of order is not taken for a good one.
            Apply(traced.flushed, writing.value());
            ++traced.saves;
            writing.reset();
            continue;
        }
        Flush flush;
        flush.clear = record.at("clear");
        for (const auto& [key, value] : record.at("set").items()) flush.set[key] = value;
        for (const auto& key : record.at("delete")) flush.deleted.push_back(key);
        writing = std::move(flush);
    }
    traced.underWay = std::move(writing);
    return traced;
}

// The store file as another program reads it; `problem` set when it does not open cleanly.
struct Stored {
    bool exists = false;
    std::string problem;
    Values values;
};

// Gives the first SQL error or failed check in `problem` instead of throwing, so that the trial
// can report it. Both a missing file and a file without tables give no values and no problem;
// whether that is a loss is for the invariants to say.
Stored ReadStore(const fs::path& file) {
    Stored stored;
    stored.exists = fs::exists(file);
    if (!stored.exists) return stored;
    sqlite3* db = nullptr;
    // Opened for writing because SQLite may have to roll back a journal the kill left behind.
    // Without the create flag, a missing file is not made here.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        stored.problem = fmt::format("does not open: {}", sqlite3_errmsg(db));
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // after its message is read.
        sqlite3_close(db);
        return stored;
    }
    // Calls `row` for each result row. After a row rc goes back to SQLITE_OK to keep the loop
    // going; any other code ends it, and only SQLITE_DONE counts as a full read.
    auto query = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            row(s);
            rc = SQLITE_OK;
        }
        // The first problem found is kept, since later errors tend to follow from it.
        if (rc != SQLITE_DONE && stored.problem.empty()) stored.problem = fmt::format("{}: {}", sql, sqlite3_errmsg(db));
        sqlite3_finalize(s);
    };
    // Copies at once, because SQLite's pointer lasts only until the next step or finalize. A NULL
    // column becomes an empty string.
    auto text = [](sqlite3_stmt* s, int column) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return t ? std::string(t) : std::string();
    };
    query("PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (text(s, 0) != "ok") stored.problem = "quick_check: " + text(s, 0);
    });
    // A game killed as it first made the file leaves it with no table: a fresh store, as the game opens it.
    int objects = 0;
    query("SELECT count(*) FROM sqlite_master", [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); });
    if (objects == 0 && stored.problem.empty()) {
        sqlite3_close(db);
        return stored;
    }
    query("SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* s) {
        const std::string kind = text(s, 1);
        nlohmann::json value;
        // The column's own type picks the JSON type, so that an integer prints as one and compares
        // equal to the trace's value.
        switch (sqlite3_column_type(s, 2)) {
            case SQLITE_INTEGER: value = sqlite3_column_int64(s, 2); break;
            case SQLITE_FLOAT: value = sqlite3_column_double(s, 2); break;
            default: value = text(s, 2);
        }
        // The same [kind, value] pair as in the trace, so a changed kind is a difference too.
        stored.values[text(s, 0)] = nlohmann::json::array({kind, value});
    });
    sqlite3_close(db);
    return stored;
}

// Values are compared as text. A stored pair prints with a leading bracket, so it cannot be
// mistaken for "absent".
std::string Shown(const Values& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? "absent" : it->second.dump();
}

// One trial's evidence: what was flushed, what may also be there (the save under way), and the file.
struct Evidence {
    // These are references, so the three objects have to outlive the checks; RunTrial keeps them
    // as locals.
    const Traced& traced;
    const Values& withUnderWay;  // flushed + the save under way
    const Stored& stored;
};

// The checks after each kill; each gives "" or what is wrong. A new rule is one row.
struct Invariant {
    const char* name;
    std::function<std::string(const Evidence&)> check;
};

// Joins the keys of all three sides, so that a key found only in the store is checked as well. The
// sort is needed because unique drops only neighbours.
std::vector<std::string> AllKeys(const Evidence& e) {
    std::vector<std::string> keys;
    for (const Values* v : {&e.traced.flushed, &e.withUnderWay, &e.stored.values})
        for (const auto& [key, value] : *v) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

const Invariant kInvariants[] = {
    {"the store opens",
     [](const Evidence& e) {
         // A kill before the first finished save may leave no file; after one, its absence is a
         // loss.
         if (!e.stored.exists)
             return e.traced.flushed.empty() ? std::string() : std::string("the file is gone after a save");
         return e.stored.problem;
     }},
    {"every flushed write is there, and nothing no save wrote",
     [](const Evidence& e) {
         for (const std::string& key : AllKeys(e)) {
             const std::string now = Shown(e.stored.values, key);
             // Two states are allowed per key, before and after the save under way. With 100
             // flushed and 150 being written, 100 or 150 passes and 120 does not.
             if (now != Shown(e.traced.flushed, key) && now != Shown(e.withUnderWay, key))
                 return fmt::format("'{}' is {}, flushed {}", key, now, Shown(e.traced.flushed, key));
         }
         return std::string();
     }},
    {"a save is kept whole or not at all",  // a coin purchase's payment and unlock, among others
     [](const Evidence& e) {
         // Counts the keys the save under way would change and how many already hold the new
         // value. A payment and an unlock make two changes: 0 or 2 kept passes, 1 is a torn save.
         // With no save under way both counts stay 0.
         int changed = 0, kept = 0;
         for (const std::string& key : AllKeys(e)) {
             const std::string before = Shown(e.traced.flushed, key), after = Shown(e.withUnderWay, key);
             if (before == after) continue;
             ++changed;
             kept += Shown(e.stored.values, key) == after;
         }
         return kept == 0 || kept == changed ? std::string()
                                             : fmt::format("{} of the {} changes of one save are kept", kept, changed);
     }},
    {"the coin balance is never below the flushed one",
     [](const Evidence& e) {
         // Element 1 of the pair is the value; a balance that is absent or not an integer gives
         // nullopt.
         auto coins = [](const Values& v) -> std::optional<int64_t> {
             auto it = v.find("Coin");
             if (it == v.end() || !it->second[1].is_number_integer()) return std::nullopt;
             return it->second[1].get<int64_t>();
         };
         std::optional<int64_t> flushed = coins(e.traced.flushed), now = coins(e.stored.values);
         // With no balance flushed there is nothing to fall below.
         if (!flushed) return std::string();
         // The save under way may itself spend coins, so the lower of the two balances is the
         // limit. With 500 flushed and 400 being written, 400 passes and 399 fails.
         const int64_t lowest = std::min(*flushed, coins(e.withUnderWay).value_or(*flushed));
         return now && *now >= lowest ? std::string()
                                      : fmt::format("Coin is {}, flushed {}", now ? std::to_string(*now) : "absent", *flushed);
     }},
};

struct Options {
    std::string game;
    int trials = 1000;
    uint64_t seed = 1;
    int jobs = 4;
    std::string keep;
};

// RunTrial casts index % 3 to a Mode and names it from kModeNames, so a new mode has to change the
// enum, the names and the divisor together.
enum class Mode { AtFrame, AtMoment, AtSave };
constexpr const char* kModeNames[] = {"at frame", "at a random moment", "as a save starts"};

// Taken from one run that is not killed; its numbers are the upper bounds for the random draws.
struct Reference {
    int frames = 0;
    int saves = 0;
    std::chrono::microseconds wall{0};
};

// Starts args[0], which has to be a path because posix_spawn does not search PATH, and gives -1 on
// failure. The argv pointers borrow from `args`, which outlives the call.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to /dev/null, so that games running side by side do not write into the report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    // A signal to this program can interrupt the wait, which is then taken up again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Store and trace both lie under `dir`, so runs in different directories share neither.
std::vector<std::string> GameArgs(const Options& o, const fs::path& dir) {
    return {o.game, "--data-dir", (dir / "data").string(), "--save-trace", (dir / "trace").string()};
}

// Looks for the quoted word without parsing, since the game may be in the middle of a line when
// this reads it.
int WritingLines(const fs::path& trace) {
    std::ifstream in(trace);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.find("\"writing\"") != std::string::npos;
    return n;
}

struct Outcome {
    std::string failure;  // empty: every invariant held
    bool killed = false;
    // Taken from the trace after the kill, so a trial of any mode can count here.
    bool midSave = false;
};

// Runs the game once, ends it in the way the index selects and holds the store against the trace.
// `dir` belongs to this trial alone while it runs.
Outcome RunTrial(const Options& o, const Reference& ref, const fs::path& dir, int index) {
    // The draws depend only on seed and index, not on which worker takes the trial: seed 1 and
    // index 7 give 1000010. The instant a timed kill lands still varies.
    std::mt19937_64 random(o.seed * 1000003 + static_cast<uint64_t>(index));
    const Mode mode = static_cast<Mode>(index % 3);
    // The directory served an earlier trial, whose store and trace would otherwise be read as this
    // one's.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> args = GameArgs(o, dir);
    std::string what;
    if (mode == Mode::AtFrame) {
        const int frame = std::uniform_int_distribution<int>(0, ref.frames - 1)(random);
        args.insert(args.end(), {"--kill-at-frame", std::to_string(frame)});
        what = fmt::format("{} {}", kModeNames[0], frame);
    }
    // Taken before the spawn, as in Measure, so that the delay and ref.wall count from the same
    // point.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = Spawn(args);
    if (pid < 0) return {fmt::format("cannot start '{}'", o.game)};
    if (mode == Mode::AtMoment) {
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution<int64_t>(0, std::max<int64_t>(1, ref.wall.count()))(random));
        std::this_thread::sleep_until(start + delay);
        // The game may have ended by itself already. It has not been waited for, so its pid is
        // still taken and the signal does nothing.
        kill(pid, SIGKILL);
        what = fmt::format("{} {} us", kModeNames[1], delay.count());
    }
    std::optional<int> status;  // set once the child is reaped
    if (mode == Mode::AtSave) {
        // Watches the trace and kills as the chosen save's Writing line appears, or a little after.
        const int save = std::uniform_int_distribution<int>(1, std::max(1, ref.saves))(random);
        const auto lag = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
        what = fmt::format("{} (save {}, {} us after)", kModeNames[2], save, lag.count());
        // Looks every 50 microseconds until the game ends or the chosen line appears. waitpid with
        // WNOHANG reaps a finished child, and setting `status` then keeps Wait from asking for it
        // again.
        for (int s = 0; !status; std::this_thread::sleep_for(std::chrono::microseconds(50))) {
            if (waitpid(pid, &s, WNOHANG) == pid) status = s;  // it finished first
            else if (WritingLines(dir / "trace") >= save) {
                // Up to 3 ms more, which spreads the kills over different points of the write.
                std::this_thread::sleep_for(lag);
                kill(pid, SIGKILL);
                break;
            }
        }
    }
    if (!status) status = Wait(pid);
    Outcome outcome;
    outcome.killed = WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL;
    // A clean exit is accepted, as the kill may come too late, and the store is checked all the
    // same. Another signal or a nonzero exit code is reported as a failure.
    if (!outcome.killed && !(WIFEXITED(*status) && WEXITSTATUS(*status) == 0))
        return {fmt::format("{}: the game failed on its own (status {})", what, *status)};

    Traced traced = ReadTrace(dir / "trace");
    Stored stored = ReadStore(dir / "data" / "prefs.db");
    Values withUnderWay = traced.flushed;
    if (traced.underWay) Apply(withUnderWay, *traced.underWay);
    outcome.midSave = traced.underWay.has_value();
    const Evidence evidence{traced, withUnderWay, stored};
    // Goes through all the rows even after a failure, so one report names everything that broke.
    for (const Invariant& inv : kInvariants)
        if (std::string problem = inv.check(evidence); !problem.empty())
            outcome.failure += fmt::format("{}: {}; ", inv.name, problem);
    if (!outcome.failure.empty()) outcome.failure = what + ": " + outcome.failure;
    return outcome;
}

// Plays the demo to its end to learn its frames, its saves and its running time. Throws when the
// game does not start, is ended by a signal or logs no summary, as the trials would have no ranges
// to draw from.
Reference Measure(const Options& o, const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> args = GameArgs(o, dir);
    args.insert(args.end(), {"--log", (dir / "log").string()});
    const pid_t pid = Spawn(args);
    if (pid < 0 || !WIFEXITED(Wait(pid))) throw std::runtime_error("the un-killed run failed");
    Reference ref;
    ref.wall = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ref.saves = ReadTrace(dir / "trace").saves;
    std::ifstream log(dir / "log");
    std::string line, summary;
    while (std::getline(log, line))
        if (line.starts_with("summary: ")) summary = line;
    // The frame count is the number after the summary's first comma, and atoi stops at the first
    // character that is not a digit. The last summary line in the log is used.
    const size_t comma = summary.find(", ");
    if (comma == std::string::npos) throw std::runtime_error("the un-killed run printed no summary");
    ref.frames = std::atoi(summary.c_str() + comma + 2);
    return ref;
}

// Options come in name and value pairs, hence the step of two. Values that are not numbers make
// stoi or stoull throw, which main reports like any other bad option.
Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 == argc) throw std::runtime_error(fmt::format("{} needs a value", argv[i]));
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--game") o.game = value;
        else if (name == "--trials") o.trials = std::stoi(value);
        else if (name == "--seed") o.seed = std::stoull(value);
        else if (name == "--jobs") o.jobs = std::max(1, std::stoi(value));
        else if (name == "--keep") o.keep = value;
        else throw std::runtime_error("unknown option " + name);
    }
    if (o.game.empty() || o.trials < 1) throw std::runtime_error("usage: KillTrials --game PATH [--trials N] [--seed S] [--jobs J] [--keep DIR]");
    return o;
}
}  // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for bad options or a failed reference run, 1 when a trial lost something, 0
    // otherwise.
    Options o;
    try {
        o = Parse(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    // The process id keeps two runs of this program at the same time apart.
    const fs::path base = fs::temp_directory_path() / fmt::format("kill-trials-{}", getpid());
    Reference ref;
    try {
        ref = Measure(o, base / "reference");
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    std::cout << fmt::format("un-killed run: {} frames, {} saves, {} ms\n", ref.frames, ref.saves,
                             ref.wall.count() / 1000);
    // Shared by the workers: an increment hands each trial number to exactly one of them, and a
    // worker stops once its number reaches o.trials.
    std::atomic<int> next{0};
    std::mutex mutex;
    int losses = 0, killed = 0, midSave = 0;
    std::vector<std::thread> workers;
    for (int j = 0; j < o.jobs; ++j)
        workers.emplace_back([&, j] {
            const fs::path dir = base / fmt::format("worker-{}", j);
            for (int i; (i = next++) < o.trials;) {
                Outcome outcome = RunTrial(o, ref, dir, i);
                // The trial itself runs outside the lock, so the jobs overlap; the totals, the
                // printed lines and the copies are handled by one worker at a time.
                std::lock_guard lock(mutex);
                killed += outcome.killed;
                midSave += outcome.midSave;
                if (outcome.failure.empty()) continue;
                ++losses;
                std::cout << fmt::format("trial {}: {}\n", i, outcome.failure);
                // Copied now because this worker's next trial empties the directory.
                if (!o.keep.empty()) fs::copy(dir, fs::path(o.keep) / fmt::format("trial-{}", i), fs::copy_options::recursive);
            }
        });
    // The totals are read without the lock below, which needs the workers to be finished.
    for (std::thread& w : workers) w.join();
    fs::remove_all(base);
    std::cout << fmt::format("kill trials: {}, killed {} ({} while a save was writing), losses {}\n", o.trials, killed,
                             midSave, losses);
    return losses == 0 ? 0 : 1;
}
