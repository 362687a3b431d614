// Fuzzes loading the prefs file: any bytes must load without crashing, and a
// file the store accepted must still load after the store rewrites it; so must
// the file it saves in place of one with bad values in some keys.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Prefs.h"

namespace fs = std::filesystem;

namespace {

// One folder per fuzzing process, emptied after every input.
const fs::path& fuzzFolder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("tumbo-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void emptyFolder(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& dir = fuzzFolder();
    const fs::path file = dir / "prefs.json";
    emptyFolder(dir);

    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }

    bool accepted = false;
    bool savedAgain = false;
    {
        Prefs prefs(file);
        accepted = prefs.load().empty();
        savedAgain = !accepted && prefs.savesWritten() > 0;
        if (savedAgain) {
            Prefs cleaned(file);
            if (!cleaned.load().empty()) std::abort();
        }
        (void)prefs.getInt("TumboCoins");
        (void)prefs.getFloat("Heart");
        if (accepted) {
            prefs.setInt("TumboCoins", 1);
            if (!prefs.flush()) std::abort();
        }
    }
    if (accepted) {
        Prefs reread(file);
        if (!reread.load().empty() || reread.getInt("TumboCoins") != 1) std::abort();
    }

    emptyFolder(dir);
    return 0;
}
