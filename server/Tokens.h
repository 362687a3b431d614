#pragma once
// Player ids and secret tokens: random from the system's generator. A token
// is kept only as its SHA-256 (it is 128 random bits, so no salt or slow hash
// is needed to keep it from being guessed back), and never logged.
#include <string>

// `bytes` random bytes as hex. Throws std::runtime_error when the system gives none.
std::string randomHex(int bytes);
std::string tokenHash(const std::string& token);
// Compares in time that does not depend on where the two differ.
bool sameHash(const std::string& a, const std::string& b);
