#pragma once
// What a path that is not a regular file is, in a message's words. The store
// and the recorder both refuse such paths: a FIFO would hold the start until
// something reads it, a device would swallow what is written.
#include <sys/stat.h>

#include <string>

inline std::string fileKindText(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a FIFO";
    if (S_ISSOCK(mode)) return "it is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    return "it is not a file";
}
