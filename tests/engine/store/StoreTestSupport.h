#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Debug.h"

// A folder of its own for the running test, emptied first.
inline std::filesystem::path FreshTestDirectory() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    std::filesystem::path dir = std::filesystem::path(GAME_TEST_DATA_DIR) / "store" / name;
    std::filesystem::remove_all(dir);
    return dir;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs SQL on the file through a connection of its own, as another program would.
inline void RunSql(const std::filesystem::path& file, const std::string& sql) {
    std::filesystem::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The page (counted from 1) where the table's key index starts.
inline int KeyIndexPage(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &query, nullptr);
    const int page = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : 0;
    sqlite3_finalize(query);
    sqlite3_close(db);
    return page;
}

// Overwrites one page (counted from 1, of the default 4096 bytes) with bytes that make no page.
inline void SpoilPage(const std::filesystem::path& file, int page) {
    constexpr size_t kPage = 4096;
    std::string bytes = ReadBytes(file);
    ASSERT_GT(page, 1);
    ASSERT_GE(bytes.size(), page * kPage);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>((page - 1) * kPage), kPage, '\xff');
    WriteBytes(file, bytes);
}

// Error lines logged since the last ClearCapture that mention every one of `parts`.
template <class... Parts>
int ErrorLinesWith(const Parts&... parts) {
    int found = 0;
    for (const LogLine& line : Debug::Lines())
        if (line.level == LogLevel::Error && ((line.text.find(parts) != std::string::npos) && ...)) ++found;
    return found;
}
