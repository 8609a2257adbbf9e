// Calls go down the layers: every folder's sources include only their own folder and the
// folders below it, as the layer lists in the CMakeLists.txt files say. Configuring writes
// those lists to GAME_INCLUDE_RULES, one line per folder: "folder: folders it may include".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
using Rules = std::map<std::string, std::vector<std::string>>;

// Turns a line such as "core: core engine" into the entry core with the list core, engine. Lines
// without a colon are skipped, and a folder named on two lines gets both lists joined.
Rules ReadRules(const fs::path& file) {
    std::ifstream in(file);
    // Carrying on with no rules would report every source as lying outside them and hide the real
    // cause.
    if (!in) throw std::runtime_error("cannot read the include rules " + file.string());
    Rules rules;
    for (std::string line; std::getline(in, line);) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream words(line.substr(colon + 1));
        std::vector<std::string>& allowed = rules[line.substr(0, colon)];
        for (std::string word; words >> word;) allowed.push_back(word);
    }
    return rules;
}

// The folder whose rule covers `path` (relative to the root): the deepest one it lies in.
std::string RuleFolderOf(const fs::path& path, const Rules& rules) {
    std::string file = path.generic_string(), best;
    // The added slash stops "core" from claiming a file in a folder such as "core2". Of several
    // matches the longest name wins, and an empty result means that no rule covers the file.
    for (const auto& [folder, allowed] : rules)
        if (file.starts_with(folder + "/") && folder.size() > best.size()) best = folder;
    return best;
}

// Where the compiler finds an include: a quoted one next to the file first, then from the
// root (the one include directory of our own).
fs::path IncludedFile(const fs::path& root, const fs::path& file, bool quoted, const std::string& name) {
    // Normalising resolves ".." by text alone: "../gameplay/Down.cpp" included from engine/
    // becomes gameplay/Down.cpp under the root, so a climbing path can't hide its target folder.
    fs::path beside = (file.parent_path() / name).lexically_normal();
    // Existence is tested only for the neighbour. Everything else is taken as relative to the
    // root, even if no such file exists, so a system header like <vector> ends up as plain
    // "vector", which no rule covers.
    fs::path found = quoted && fs::exists(beside) ? beside : (root / name).lexically_normal();
    return found.lexically_relative(root);
}

bool IsSource(const fs::path& file) {
    std::string ext = file.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp";
}

// Build folders and hidden ones at the top hold no sources of ours.
bool Skipped(const fs::path& top) {
    std::string name = top.filename().string();
    // The names are tested only for entries directly under the root; a folder called "build"
    // further down is still checked. The last comparison catches the build directory in use under
    // whatever name it has.
    return name.starts_with(".") || name.starts_with("build") ||
           fs::equivalent(top, fs::path(GAME_BINARY_DIR));
}

void CheckFile(const fs::path& root, const fs::path& file, const Rules& rules, std::vector<std::string>& bad) {
    // Group 1 is the opening quote or bracket, group 2 the path. Spaces around the # are allowed,
    // but an include behind // doesn't match. Static, so the pattern is compiled once and not for
    // each file.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::string relative = file.lexically_relative(root).generic_string();
    std::string folder = RuleFolderOf(relative, rules);
    if (folder.empty()) {
        bad.push_back(relative + ": lies in no folder with an include rule (a layer or a program)");
        return;
    }
    const std::vector<std::string>& allowed = rules.at(folder);
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch m;
        // The plain text search comes first because it is far cheaper than the regular expression
        // and rules out most lines.
        if (line.find("include") == std::string::npos || !std::regex_search(line, m, kInclude)) continue;
        std::string to = RuleFolderOf(IncludedFile(root, file, m[1] == "\"", m[2]), rules);
        // An include that leads to no rule folder, such as a library header, is let through. A
        // folder gets no special treatment for its own files: it must be named in its own list, as
        // "core" is in "core: core engine".
        if (to.empty() || std::find(allowed.begin(), allowed.end(), to) != allowed.end()) continue;
        std::string may;
        for (const std::string& a : allowed) may += (may.empty() ? "" : ", ") + a;
        bad.push_back(relative + ":" + std::to_string(number) + ": includes \"" + m[2].str() + "\" from " + to +
                      ", which " + folder + " may not include (only " + may + ")");
    }
}

// One line per source outside every rule and per include its folder may not make.
std::vector<std::string> BadIncludes(const fs::path& root, const Rules& rules) {
    std::vector<std::string> bad;
    for (const fs::directory_entry& top : fs::directory_iterator(root)) {
        if (Skipped(top.path())) continue;
        // A source directly in the root is checked too and always ends in a complaint, because a
        // rule covers only files inside its folder.
        if (top.is_regular_file() && IsSource(top.path())) CheckFile(root, top.path(), rules, bad);
        if (!top.is_directory()) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top.path()))
            if (entry.is_regular_file() && IsSource(entry.path())) CheckFile(root, entry.path(), rules, bad);
    }
    // Directory iteration has no defined order, so sorting keeps the report the same from run to
    // run.
    std::sort(bad.begin(), bad.end());
    return bad;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}
}  // namespace

TEST(LayerIncludes, EveryFolderIncludesOnlyItsOwnAndLowerLayers) {
    Rules rules = ReadRules(GAME_INCLUDE_RULES);
    // The engine knows no game code, whatever the layer lists grow into.
    ASSERT_TRUE(rules.count("engine"));
    EXPECT_EQ(rules["engine"], std::vector<std::string>{"engine"});
    // Included paths are normalised before they are made relative to the root, so the root has to
    // be in the same form for the two to match.
    std::vector<std::string> bad = BadIncludes(fs::path(GAME_SOURCE_DIR).lexically_normal(), rules);
    EXPECT_TRUE(bad.empty()) << Lines(bad);
}

struct IncludeCase {
    const char* file;
    const char* include;
    const char* complaint;  // empty: allowed
};

TEST(LayerIncludes, ComplainsOfEachIncludeOfAHigherLayerWithFileLineAndFolder) {
    const Rules rules = {
        {"engine", {"engine"}},
        {"core", {"core", "engine"}},
        {"gameplay", {"gameplay", "core", "engine"}},
        {"tests/core", {"tests/core", "core", "engine"}},
    };
    // The rows cover includes downwards, beside the file, in the same folder and from the standard
    // library, then upwards by quotes, by angle brackets and by climbing with "..".
    // gameplay/Down.h is never written to disk, which shows that the folder is judged from the
    // path alone. tools/ has no rule, so its file is reported as a whole, without a line number.
    const IncludeCase cases[] = {
        {"gameplay/Down.cpp", "#include \"core/Hub.h\"", ""},
        {"core/Hub.h", "#include \"engine/Math.h\"", ""},
        {"core/Beside.cpp", "#include \"Hub.h\"", ""},
        {"core/System.cpp", "#include <vector>", ""},
        {"tests/core/Own.cpp", "#include \"tests/core/Fixture.h\"", ""},
        {"core/Up.cpp", "#include \"gameplay/Down.h\"",
         "core/Up.cpp:2: includes \"gameplay/Down.h\" from gameplay, which core may not include (only core, engine)"},
        {"engine/Angled.cpp", "  #  include <core/Hub.h>",
         "engine/Angled.cpp:2: includes \"core/Hub.h\" from core, which engine may not include (only engine)"},
        {"engine/Climb.cpp", "#include \"../gameplay/Down.cpp\"",
         "engine/Climb.cpp:2: includes \"../gameplay/Down.cpp\" from gameplay, which engine may not include (only "
         "engine)"},
        {"tests/core/Sideways.cpp", "#include \"gameplay/Down.h\"",
         "tests/core/Sideways.cpp:2: includes \"gameplay/Down.h\" from gameplay, which tests/core may not include "
         "(only tests/core, core, engine)"},
        {"tools/Loose.cpp", "#include \"engine/Math.h\"",
         "tools/Loose.cpp: lies in no folder with an include rule (a layer or a program)"},
    };
    fs::path root = fs::path(GAME_TEST_SCRATCH) / "tree";
    // Leftovers of an earlier run would be checked along with the new files.
    fs::remove_all(root);
    std::vector<std::string> expected;
    // All files are written before any is checked, because "Hub.h" in core/Beside.cpp resolves to
    // its neighbour only once core/Hub.h exists.
    for (const IncludeCase& c : cases) {
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << "// a line before it\n" << c.include << "\n";
        if (*c.complaint) expected.push_back(c.complaint);
    }
    // Sorted like the result of BadIncludes, so the rows can stay in a readable order. Comparing
    // joined text shows both lists in full when they differ.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Lines(BadIncludes(root, rules)), Lines(expected));
}
