#pragma once
// The app's start, shared by every program: the command line read, then the
// mode it names run. The developer's tools (scenario scripts, screenshots, the
// frame-cost report) come from the program that carries them; the page, which
// only plays, carries none of their code.
struct CommandLine;

struct DeveloperTools {
    int (*script)(const CommandLine& cl, const char* argv0);
    int (*screenshot)(const CommandLine& cl, const char* argv0);
    int (*bench)(const CommandLine& cl, const char* argv0);
};

// Runs the app. With no tools, a mode that needs one says so and exits 2.
int runApp(int argc, char** argv, const DeveloperTools* tools);
