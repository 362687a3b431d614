#pragma once
// The sound cache's files: one per definition, "<key>.pcm", holding a header and
// the clip's float samples. Anything that does not match exactly (size, magic,
// byte order, length, key, checksum) is a damaged file.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/CachePruner.h"

namespace sound {

// Reads a cached clip of `frames` samples for `key`; returns "" and fills
// `samples`, or says what is wrong with the file.
std::string readCacheFile(const std::filesystem::path& path, const std::string& key, size_t frames,
                          std::vector<float>& samples);
// Writes a clip whole or not at all, so a reader never sees half of one; false when it could not.
bool writeCacheFile(const std::filesystem::path& path, const std::string& key, const std::vector<float>& samples);
// How the folder is pruned: clips of another synthesis version, unused for
// 30 days or past 32 MB (least recently used first).
CachePolicy cachePolicy();

}  // namespace sound
