#pragma once
// SHA-256 of bytes, as lower-case hex: the data files' hash that a daily run's
// recording names, and the score server's stored token hashes. Our own, so the
// browser build computes the same hash without another library.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class Sha256 {
public:
    Sha256();
    void add(std::string_view bytes);
    // The digest of everything added; the object is spent afterwards.
    std::array<std::uint8_t, 32> digest();
    std::string hex();

    static std::string hexOf(std::string_view bytes) {
        Sha256 h;
        h.add(bytes);
        return h.hex();
    }

private:
    void block(const std::uint8_t* p);
    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;  // bytes added
};
