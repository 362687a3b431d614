// Fuzz target: any bytes read as a scenario script or a recording (a bug
// report may come from anyone) give a parse error or a run of the game, never
// a crash. A script that parses plays headless for at most 600 frames (ten
// seconds of game time, a recording of a few seconds whole); its screenshot
// lines are left out, as they would write files wherever the input says.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParseResult parsed = parseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!parsed.ok()) return 0;
    std::erase_if(parsed.commands, [](const ScriptCommand& c) { return c.verb == "screenshot"; });
    ScriptOptions options;
    options.frameLimit = 600;
    std::ostringstream out;
    runParsedScript(parsed, "fuzz.tumbo", options, out);
    return 0;
}
