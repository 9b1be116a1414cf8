/*
 * Serves typed reads and writes from a map in memory and passes changes to a writer that owns the
 * file. A setter updates the map and puts the changed node on the dirty list once; Commit()
 * submits the listed nodes and empties the list, and Flush() also waits for the result. Without a
 * writer the same calls work on memory alone.
 */
#include "platform/store/PrefsStore.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/store/PrefsWriter.h"
#include "platform/store/SqlitePrefsFile.h"

namespace Engine {

PrefsStore::PrefsStore() = default;
PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;

PrefsStore& PrefsStore::operator=(PrefsStore&& other) noexcept {
    if (this != &other) {
        // This store's pending changes have to go to its own file before its map is replaced. The
        // pointers in the dirty list taken over stay valid, because moving the map hands over its
        // nodes instead of copying them.
        Close();
        entries = std::move(other.entries);
        dirty = std::move(other.dirty);
        writer = std::move(other.writer);
        commits = other.commits;
    }
    return *this;
}

PrefsStore::~PrefsStore() {
    Close();
}

PrefsOpenResult PrefsStore::Open(const std::filesystem::path& dir) {
    // Closing first writes pending changes to the old file and leaves writer null, so a failed
    // open below ends with an empty store in memory only.
    Close();
    entries.clear();
    dirty.clear();

    SqlitePrefsFile::OpenResult opened = SqlitePrefsFile::Open(dir);
    PrefsOpenResult result;
    result.movedAside = std::move(opened.movedAside);
    if (!opened.file) {
        result.error = std::move(opened.error);
        return result;
    }
    writer = std::make_unique<PrefsWriter>(std::move(opened.file));
    entries.reserve(opened.entries.size());
    // Loaded slots start out not dirty, so opening a file does not queue its entries to be written
    // back.
    for (auto& entry : opened.entries) entries.emplace(std::move(entry.key), Slot(std::move(entry.value)));
    result.ok = true;
    return result;
}

void PrefsStore::Close() {
    if (!writer) return;
    // Has to come before the reset: the writer knows nothing of changes still on the dirty list,
    // so its destructor could not write them.
    Commit();
    writer.reset();  // writes what is queued, then closes the file
}

std::filesystem::path PrefsStore::FilePath() const {
    return writer ? writer->Path() : std::filesystem::path();
}

const PrefsValue* PrefsStore::Find(std::string_view key) const {
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second.value;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const PrefsValue* v = Find(key);
    // std::get_if gives null for another kind, so a key holding the float 2.5 reads as
    // defaultValue here; nothing is converted.
    const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const PrefsValue* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const PrefsValue* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const {
    // The kind does not matter here: a key holding text exists, though GetInt returns the default
    // for it.
    return entries.find(key) != entries.end();
}

void PrefsStore::MarkDirty(Map::value_type& node) {
    // The flag keeps a node on the list at most once. Setting a key to 1, 2 and 3 between commits
    // lists it once, and the commit reads the 3 from the map.
    if (node.second.dirty) return;
    node.second.dirty = true;
    dirty.push_back(&node);
}

template <typename T>
void PrefsStore::SetScalar(std::string_view key, T value) {
    auto it = entries.find(key);
    if (it == entries.end()) {
        it = entries.emplace(std::string(key), Slot(PrefsValue(std::in_place_type<T>, value))).first;
    } else if (T* current = std::get_if<T>(&it->second.value)) {
        // Unchanged (bit for bit, so 0 and -0 differ): nothing to write.
        static_assert(sizeof(T) == sizeof(uint32_t));
        if (std::bit_cast<uint32_t>(*current) == std::bit_cast<uint32_t>(value)) return;
        *current = value;
    } else {
        // A change of kind counts as a change even when the numbers are equal: int 5 replaced by
        // float 5.0 is marked dirty.
        it->second.value.template emplace<T>(value);
    }
    MarkDirty(*it);
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    SetScalar<int32_t>(key, value);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Warn("Store: not storing NaN for key '{}'", key);
        return;
    }
    SetScalar<float>(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    auto it = entries.find(key);
    if (it == entries.end()) {
        it =
            entries.emplace(std::string(key), Slot(PrefsValue(std::in_place_type<std::string>, value))).first;
    } else if (auto* current = std::get_if<std::string>(&it->second.value)) {
        if (*current == value) return;
        current->assign(value);  // reuses the text's buffer when it is large enough
    } else {
        it->second.value.emplace<std::string>(value);
    }
    MarkDirty(*it);
}

bool PrefsStore::Commit() {
    ++commits;
    if (writer && !dirty.empty()) {
        Log::Debug("Store: commit {} queued ({} changes)", commits, dirty.size());
        // The callback reads the dirty list, which is emptied below, so it has to run before
        // Submit returns. The ticket kept in each slot lets a later commit replace the value in a
        // batch the writer has not taken yet.
        writer->Submit(commits, [this](PrefsWriter::Queue& queue) {
            for (auto* node : dirty) queue.Put(node->first, node->second.value, node->second.ticket);
        });
    } else if (writer) {
        writer->Retry();
    }
    for (auto* node : dirty) node->second.dirty = false;
    dirty.clear();
    // Nothing waits for the disk here, so the result can describe an earlier round rather than
    // this commit's changes.
    return !writer || !writer->Failing();
}

bool PrefsStore::Flush() {
    Commit();
    return !writer || writer->Flush();
}

std::vector<PrefsEntry> PrefsStore::Snapshot() const {
    std::vector<PrefsEntry> out;
    out.reserve(entries.size());
    for (const auto& [key, slot] : entries) out.push_back({key, slot.value});
    std::sort(out.begin(), out.end(), [](const PrefsEntry& a, const PrefsEntry& b) { return a.key < b.key; });
    return out;
}

void PrefsStore::DeleteAll() {
    // The list points at nodes of the map, so both are emptied together; a leftover pointer would
    // be followed at the next commit.
    dirty.clear();
    entries.clear();
    if (writer) {
        writer->SubmitDeleteAll();
        writer->Flush();
    }
}

}  // namespace Engine
