/*
 * Turns an asset file into a JSON tree, or into an AssetFileError that names the file and the
 * spot. ReadAssetFile checks that the file is regular and small enough and reads it, then
 * ParseAssetJson feeds the text through PathBuilder, which grows the tree event by event and keeps
 * a stack of the containers still open. When an event returns false parsing stops, and that stack
 * still tells where.
 */
#include "engine/AssetFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {
using Json = nlohmann::json;

// Builds the document like the library's own parser, but keeps where it is, so an error
// can say which object and field it met.
class PathBuilder : public nlohmann::json_sax<Json> {
public:
    Json root;
    std::string error;

    bool null() override { return Add(nullptr); }
    bool boolean(bool v) override { return Add(v); }
    bool number_integer(number_integer_t v) override { return Add(v); }
    bool number_unsigned(number_unsigned_t v) override { return Add(v); }
    bool number_float(number_float_t v, const string_t&) override { return Add(v); }
    bool string(string_t& v) override { return Add(std::move(v)); }
    bool binary(binary_t& v) override { return Add(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    // Comes before the key's value, which Place then stores under it; the key also stays for Path
    // to name.
    bool key(string_t& k) override {
        open_.back().key = std::move(k);
        open_.back().hasKey = true;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // The library's messages start with "[json.exception.<kind>] ".
        std::string_view what = e.what();
        // Turns "[json.exception.parse_error.101] parse error at ..." into "parse error at ...".
        if (auto end = what.find("] "); what.starts_with("[json.exception.") && end != std::string_view::npos)
            what.remove_prefix(end + 2);
        error = std::string(what);
        return false;
    }

    // "objects[3] (id 'ladder').transform.position[0]": where the parser stands.
    std::string Path() const {
        constexpr size_t kShown = 8;
        std::string path;
        for (size_t i = 0; i < open_.size() && i < kShown; ++i) {
            const Frame& o = open_[i];
            if (o.container->is_array()) {
                // An open element is in the array already; a value being read is not yet.
                bool inner = i + 1 < open_.size();
                // With the fourth element open the array holds 4, giving [3]; with the fourth
                // still being read it holds 3, again giving [3].
                path += fmt::format("[{}]", o.container->size() - (inner ? 1 : 0));
                if (inner) {
                    const Json& element = *open_[i + 1].container;
                    // Shown only if the id was read before the error.
                    auto id = element.find("id");
                    if (element.is_object() && id != element.end() && id->is_string())
                        path += fmt::format(" (id '{}')", id->get_ref<const std::string&>());
                }
            } else if (o.hasKey) {
                path += (path.empty() ? "" : ".") + o.key;
            }
        }
        if (open_.size() > kShown) path += "...";
        return path;
    }

private:
    // An open array or object. The pointer leads into root and stays valid because a container
    // gains elements only while it is the innermost open one, so no array reallocates under an
    // open child.
    struct Frame {
        Json* container;
        std::string key;
        bool hasKey = false;
    };

    Json* Place(Json&& value) {
        if (open_.empty()) {
            root = std::move(value);
            return &root;
        }
        Frame& o = open_.back();
        if (o.container->is_array()) {
            o.container->push_back(std::move(value));
            return &o.container->back();
        }
        // A repeated key finds its existing slot, so the last value wins.
        Json& slot = (*o.container)[o.key];
        slot = std::move(value);
        return &slot;
    }
    bool Add(Json&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json&& container) {
        // Tested before placing: with 64 containers open, a 65th is refused and false ends the
        // parse.
        if (open_.size() >= static_cast<size_t>(kMaxAssetJsonDepth)) {
            error = fmt::format("nested deeper than {} levels", kMaxAssetJsonDepth);
            return false;
        }
        Json* placed = Place(std::move(container));
        open_.push_back({placed, {}, false});
        return true;
    }
    // The container was filled in place inside root, so only its frame goes.
    bool Close() {
        open_.pop_back();
        return true;
    }

    std::vector<Frame> open_;
};

AssetFileError NotRegular(const struct stat& info, const std::string& label) {
    const char* kind = S_ISDIR(info.st_mode)    ? "a directory"
                       : S_ISFIFO(info.st_mode) ? "a FIFO"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                       : S_ISSOCK(info.st_mode) ? "a socket"
                                                : "something else";
    return AssetFileError(fmt::format("{}: not a regular file but {}", label, kind), false);
}
}  // namespace

nlohmann::json ParseAssetJson(std::string_view text, const std::string& label) {
    PathBuilder builder;
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        std::string path = builder.Path();
        throw AssetFileError(path.empty() ? fmt::format("{}: not valid JSON: {}", label, builder.error)
                                          : fmt::format("{}: not valid JSON at {}: {}", label, path, builder.error),
                             false);
    }
    return std::move(builder.root);
}

std::string ReadAssetFile(const std::filesystem::path& file, const std::string& label) {
    // A name that does not exist (ENOENT) or a path through a non-directory (ENOTDIR) counts as
    // missing; other errors, such as EACCES, do not.
    auto cannotRead = [&](int error) {
        return AssetFileError(fmt::format("{}: cannot be read ({})", label, std::strerror(error)),
                              error == ENOENT || error == ENOTDIR);
    };
    auto tooLarge = [&] {
        return AssetFileError(fmt::format("{}: larger than the {} MiB an asset file may hold", label, kMaxAssetFileBytes >> 20),
                              false);
    };
    // Looked at before it is opened: opening a FIFO waits for a writer, and a device may do anything.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) throw cannotRead(errno);
    if (!S_ISREG(info.st_mode)) throw NotRegular(info, label);
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxAssetFileBytes) throw tooLarge();
    // O_NONBLOCK keeps the open from waiting if a FIFO has taken the file's place since the stat;
    // O_CLOEXEC keeps the descriptor out of programs started by exec.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw cannotRead(errno);
    // Closes the descriptor on every way out, the throws below included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // It may have been swapped for something else in between.
    if (::fstat(fd, &info) != 0) throw cannotRead(errno);
    if (!S_ISREG(info.st_mode)) throw NotRegular(info, label);
    // The size said is not trusted: a file may grow while it is read.
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before it got any data, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw cannotRead(errno);
        if (n == 0) return text;
        // Checked before appending, so text never passes the limit; a file of exactly
        // kMaxAssetFileBytes is accepted.
        if (text.size() + static_cast<size_t>(n) > kMaxAssetFileBytes) throw tooLarge();
        text.append(buffer, static_cast<size_t>(n));
    }
}

nlohmann::json ReadAssetJson(const std::filesystem::path& file, const std::string& label) {
    return ParseAssetJson(ReadAssetFile(file, label), label);
}
