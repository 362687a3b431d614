#pragma once
// The skin table: saved "CurrentSkin" 1 to 6 and the picture the default ship's
// Tumbonaut wears, in a round and on the title screen alike.
#include <string>

#include "common/DataNames.h"

// Null for 0 (no skin) and any other number: the template keeps its own picture.
inline const std::string* skinPicture(int skin) {
    switch (skin) {
        case 1:
            return &pic::Flamestumbodude;
        case 2:
            return &pic::surf2;
        case 3:
            return &pic::_802;
        case 4:
            return &pic::camotumbodude;
        case 5:
            return &pic::ProgramTumboDude;
        case 6:
            return &pic::GamerTumboDude;
        default:
            return nullptr;
    }
}
