// Fuzz target: any bytes given to the data loader as a template file or a
// scene file give errors or objects, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/GameHost.h"
#include "platform/DataLoader.h"
#include "platform/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = (registerAllComponents(), true);
    (void)registered;
    std::string text(reinterpret_cast<const char*>(data), size);
    World w;
    w.makeCurrent();
    DataLoader loader(w, findDataRoots(nullptr));
    loader.loadTemplateText(text, "fuzz.json");
    loader.loadSceneText(text, "fuzz.json");
    // Whatever loaded must also instantiate and start cleanly.
    for (auto& [name, proto] : w.templates()) w.instantiate(*proto);
    if (const SceneData* s = w.scene(0)) w.loadSceneNow(s->index);
    w.frame(1.0 / 60);
    return 0;
}
