#pragma once
// Typed access to the saved keys through the running world's preferences store.
#include <string>

#include "common/SavedKeys.h"
#include "platform/Prefs.h"
#include "platform/World.h"

namespace store {
inline int getInt(const SavedKey& k, int def = 0) { return world().prefs().getInt(std::string(k.name), def); }
inline float getReal(const SavedKey& k, float def = 0) { return world().prefs().getFloat(std::string(k.name), def); }
inline void setInt(const SavedKey& k, int v) { world().prefs().setInt(std::string(k.name), v); }
inline void setReal(const SavedKey& k, float v) { world().prefs().setFloat(std::string(k.name), v); }
inline std::string getText(const SavedKey& k) { return world().prefs().getText(std::string(k.name)); }
inline void setText(const SavedKey& k, const std::string& v) { world().prefs().setText(std::string(k.name), v); }
}  // namespace store
