#include "platform/Buzz.h"

#include <utility>

namespace {

std::function<void(Buzz)>& handler() {
    static std::function<void(Buzz)> h;
    return h;
}

}  // namespace

void buzz(Buzz kind) {
    if (handler()) handler()(kind);
}

void setBuzzHandler(std::function<void(Buzz)> h) { handler() = std::move(h); }
