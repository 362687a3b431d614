#include "platform/PictureCheck.h"

#include <algorithm>

#include "platform/SvgRaster.h"

PictureCheck::PictureCheck(const std::filesystem::path& folder) {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".svg") files_.push_back(e.path());
    std::sort(files_.begin(), files_.end());
}

std::string PictureCheck::checkNext() { return done() ? "" : checkPicture(files_[next_++]); }

std::vector<std::string> PictureCheck::checkRest() {
    std::vector<std::string> problems;
    while (!done())
        if (std::string e = checkNext(); !e.empty()) problems.push_back(std::move(e));
    return problems;
}
