#pragma once
// The synthesiser: a sound definition's layers or tracks turned into samples,
// the same on every run. An effect is made in one step; a music loop a few
// thousand samples of a note at a time, so that its synthesis can be spread
// over frames (SoundBank::prepareNext), with the same samples either way.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundDefinition.h"

namespace sound {

// Bump when the synthesis changes what any definition sounds like: cached
// clips of older versions are then rebuilt.
constexpr int SynthesisVersion = 1;

// The samples an effect of these layers lasts, tails included.
size_t effectLength(const std::vector<Layer>& layers);
// The synthesis of an effect, and of a music loop of `loopSteps` steps of `stepSamples` samples.
std::unique_ptr<SynthesisSteps> effectSynthesis(std::shared_ptr<const std::vector<Layer>> layers);
std::unique_ptr<SynthesisSteps> musicSynthesis(std::shared_ptr<const std::vector<Track>> tracks, size_t stepSamples,
                                               int loopSteps);
// A synthesis run to its end at once.
std::vector<float> synthesiseAll(const SoundClip::Synthesis& synthesis);

}  // namespace sound
