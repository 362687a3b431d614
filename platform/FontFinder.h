#pragma once
// Where the label fonts are: $TUMBO_FONT / $TUMBO_FONT_BOLD, then DejaVu Sans
// from fonts-dejavu-core, then what fontconfig's fc-match reports.
#include <string>

// The TTF file for regular or bold labels; "" when there is none.
std::string findFont(bool bold);
