#pragma once
// Operations are named by strings: scheduled calls, repeats and cancels, and
// invocations by bindings, clip events and components. A name that no
// component of the target has is a programming error (a typo, a renamed or
// unregistered operation), never something the game does on purpose.
//
// What happens to one depends on the mode:
//   Fail        the message goes to stderr and the program aborts. The default
//               of debug builds (NDEBUG not defined); the unit tests' main and
//               the scenario runner switch it on in every build.
//   ReportOnce  the first time a name turns up its message goes to stderr; the
//               call is dropped and the game carries on. The default of release
//               builds. reported() counts the names (the soak fails on any).
// A handler set with setHandler takes every message instead (tests).
#include <cstddef>
#include <functional>
#include <string>

class GameObject;

namespace wrong_operation {

enum class Mode { Fail, ReportOnce };
void setMode(Mode m);
Mode mode();

// Receives every wrong name instead of the mode's action; empty restores the mode.
void setHandler(std::function<void(const std::string& message)> handler);

// `action` is "schedule", "repeat", "cancel" or "invoke"; `componentType` is the
// component asked (empty: any component of the object).
void report(const char* action, const GameObject* target, const std::string& componentType, const std::string& op);

// Distinct wrong names reported in ReportOnce mode since the program started.
std::size_t reported();

}  // namespace wrong_operation
