#include "platform/audio/SoundCacheFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/audio/Synthesiser.h"

namespace sound {

namespace {

constexpr char CacheMagic[8] = {'T', 'U', 'M', 'B', 'O', 'P', 'C', 'M'};
constexpr std::uint32_t ByteOrderMark = 0x01020304;

struct CacheHeader {
    char magic[8];
    std::uint32_t byteOrder;
    std::uint32_t version;
    std::uint64_t frames;
    std::uint64_t checksum;
    char key[16];
};

// FNV-1a over the samples' bit patterns, a sample at a time (fast enough to
// check a whole music loop in well under a millisecond).
std::uint64_t checksumOf(const std::vector<float>& samples) {
    std::uint64_t h = 14695981039346656037ull;
    for (float s : samples) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &s, sizeof bits);
        h ^= bits;
        h *= 1099511628211ull;
    }
    return h ^ (h >> 29);
}

// "<16 hex digits>.pcm": a clip.
bool isSoundEntry(std::string_view name) {
    return name.size() == 20 && isHex(name.substr(0, 16), 16) && name.ends_with(".pcm");
}

}  // namespace

std::string readCacheFile(const std::filesystem::path& path, const std::string& key, size_t frames,
                          std::vector<float>& samples) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot be read";
    CacheHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return "too short for its header";
    if (std::memcmp(h.magic, CacheMagic, sizeof CacheMagic) != 0) return "not a sound cache file";
    if (h.byteOrder != ByteOrderMark) return "written with another byte order";
    if (h.version != SynthesisVersion) return "of another synthesis version";
    if (std::memcmp(h.key, key.data(), sizeof h.key) != 0) return "holds another sound";
    if (h.frames != frames) return "holds " + std::to_string(h.frames) + " samples, not " + std::to_string(frames);
    samples.resize(frames);
    if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(frames * sizeof(float))))
        return "shorter than its samples";
    if (in.peek() != std::char_traits<char>::eof()) return "longer than its samples";
    if (checksumOf(samples) != h.checksum) return "its samples do not match their checksum";
    return "";
}

bool writeCacheFile(const std::filesystem::path& path, const std::string& key, const std::vector<float>& samples) {
    CacheHeader h{};
    std::memcpy(h.magic, CacheMagic, sizeof CacheMagic);
    h.byteOrder = ByteOrderMark;
    h.version = SynthesisVersion;
    h.frames = samples.size();
    h.checksum = checksumOf(samples);
    std::memcpy(h.key, key.data(), sizeof h.key);
    return !writeFileAtomically(
        path,
        {std::string_view(reinterpret_cast<const char*>(&h), sizeof h),
         std::string_view(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float))},
        CacheWrite);
}

CachePolicy cachePolicy() {
    CachePolicy p;
    p.kind = [](std::string_view name) {
        if (isSoundEntry(name)) return CachePolicy::Kind::Entry;
        if (isTemporaryOf(name, isSoundEntry)) return CachePolicy::Kind::Temporary;
        return CachePolicy::Kind::Foreign;
    };
    p.current = [](std::string_view header) {
        CacheHeader h{};
        if (header.size() < sizeof h) return false;  // damaged: the bank would not read it either
        std::memcpy(&h, header.data(), sizeof h);
        return std::memcmp(h.magic, CacheMagic, sizeof CacheMagic) == 0 && h.byteOrder == ByteOrderMark &&
               h.version == SynthesisVersion;
    };
    p.headerBytes = sizeof(CacheHeader);
    p.maxBytes = std::uintmax_t{32} << 20;
    p.maxUnused = std::chrono::hours(24 * 30);
    return p;
}

}  // namespace sound
