#include "platform/WrongOperation.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

#include "platform/GameObject.h"

namespace wrong_operation {
namespace {

#ifdef NDEBUG
Mode mode_ = Mode::ReportOnce;
#else
Mode mode_ = Mode::Fail;
#endif

std::function<void(const std::string&)>& handler() {
    static std::function<void(const std::string&)> h;
    return h;
}

// Keys are component type, slash, operation, without action or object: "jump" scheduled on one
// Body and cancelled on another is "Body/jump" twice and counts once.
std::set<std::string>& seen() {
    static std::set<std::string> s;
    return s;
}

}  // namespace

void setMode(Mode m) { mode_ = m; }
Mode mode() { return mode_; }
void setHandler(std::function<void(const std::string&)> h) { handler() = std::move(h); }
std::size_t reported() { return seen().size(); }

void report(const char* action, const GameObject* target, const std::string& componentType, const std::string& op) {
    const std::string object = target ? target->name : "(none)";
    std::string message = std::string(action) + " \"" + op + "\" on object \"" + object + "\": ";
    if (componentType.empty())
        message += "no component of it has that operation";
    else if (target && !target->componentOfType(componentType))
        message += "it has no component " + componentType;
    else
        message += "its component " + componentType + " has no such operation";
    if (handler()) {
        handler()(message);
        return;
    }
    if (mode_ == Mode::Fail) {
        std::fprintf(stderr, "tumbo: wrong operation name: %s\n", message.c_str());
        std::fflush(stderr);
        std::abort();
    }
    // Once per name: the same typo runs every frame in a long session (of any thread's world).
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    if (seen().insert(componentType + "/" + op).second)
        std::fprintf(stderr, "tumbo: wrong operation name: %s (reported once)\n", message.c_str());
}

}  // namespace wrong_operation
