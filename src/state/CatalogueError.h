#pragma once
// The error every authored-data loader throws, and the small path helper that names where in a
// file a problem is, so every message reads "<file>: <entry path>: <problem>".
#include <stdexcept>
#include <string>

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where in a file an entry is, for messages: `hats[2] ("hat_crown").Price`.
struct CataloguePath {
    const std::string& file;
    std::string path;

    [[noreturn]] void Fail(const std::string& problem) const {
        throw CatalogueError(file + ": " + (path.empty() ? std::string() : path + ": ") + problem);
    }
    CataloguePath At(const std::string& key) const { return {file, path.empty() ? key : path + "." + key}; }
    CataloguePath At(size_t index, const std::string& id = {}) const {
        std::string p = path + "[" + std::to_string(index) + "]";
        if (!id.empty()) p += " (\"" + id + "\")";
        return {file, p};
    }
};
