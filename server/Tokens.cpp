#include "server/Tokens.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include "platform/Sha256.h"

std::string randomHex(int bytes) {
    std::vector<unsigned char> b(static_cast<size_t>(bytes));
    size_t done = 0;
    while (done < b.size()) {
        ssize_t n = ::getrandom(b.data() + done, b.size() - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("no random bytes from the system");
        done += static_cast<size_t>(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (unsigned char c : b) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

std::string tokenHash(const std::string& token) { return Sha256::hexOf(token); }

bool sameHash(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
