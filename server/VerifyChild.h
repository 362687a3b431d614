#pragma once
// A verification in a child process of its own: a child's memory and time
// can be bounded and, past them, ended without touching the server (a world
// on a thread could run beside others, but not be bounded or stopped). The child is this program again with
// `--verify-child`: it reads the recording on its standard input and writes
// its verdict as one JSON line.
#include <cstddef>
#include <string>

#include "server/Verifier.h"

struct ChildLimits {
    VerifyLimits run;
    std::size_t mostMemoryBytes = std::size_t(1) << 30;  // the child's address space
};

// Runs `exe --verify-child ...` on the recording and waits for its verdict, at
// most the run's wall time and a few seconds for the start; a child that
// takes longer is killed. `today` as in verifyDailyRun.
Verdict verifyInChild(const std::string& exe, const std::string& recording, int today, const ChildLimits& limits);

// The child's side: argv[i] is "--verify-child", followed by what the parent passes.
// Returns the exit status.
int verifyChildMain(int argc, char** argv, int i);
