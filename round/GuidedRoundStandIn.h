#pragma once
// STAND-IN until the guided first round exists: a saved "TutorialCheck" of 0
// plays a normal round instead of the lesson. Remove this file, and its two
// uses in the scene start, when the guided round is built.
namespace guidedRoundStandIn {
inline bool playsNormalRound() { return true; }
}  // namespace guidedRoundStandIn
