#pragma once
// The check of every picture file (each read once at a small size), whole or
// a file at a time: the desktop does it all before the window opens, the page
// between its first frames, where the whole check would hold up the first one.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

class PictureCheck {
public:
    // The .svg files of `folder`, in name order.
    explicit PictureCheck(const std::filesystem::path& folder);
    bool done() const { return next_ == files_.size(); }
    // Checks the next file: "" when it can be drawn, else what is wrong with it.
    std::string checkNext();
    // Checks every file not yet checked; the problems found.
    std::vector<std::string> checkRest();

private:
    std::vector<std::filesystem::path> files_;
    std::size_t next_ = 0;
};
