#pragma once
// What the eight-position switch setup window shows, as short texts a test
// can compare.

#include "switches/EightSwitchSetupForm.h"

#include <string>

namespace view {

// Per switch 1..8: "P" push on/push off, "M" momentary, "?" neither or both.
inline std::string types(const qk::EightSwitchSetupForm& form) {
    std::string out;
    for (int sw = 0; sw < 8; ++sw) {
        const bool push = form.typeBox(2 * sw)->isChecked();
        const bool momentary = form.typeBox(2 * sw + 1)->isChecked();
        out += push && !momentary ? 'P' : momentary && !push ? 'M' : '?';
    }
    return out;
}

// chk8Sw(0..4) as "0" and "1".
inline std::string grouping(const qk::EightSwitchSetupForm& form) {
    std::string out;
    for (int j = 0; j < 5; ++j) out += form.groupingBox(j)->isChecked() ? '1' : '0';
    return out;
}

// Picture1(0) and Picture1(1) as "0" hidden, "1" shown.
inline std::string frames(const qk::EightSwitchSetupForm& form) {
    std::string out;
    for (int k = 0; k < 2; ++k) out += form.switchFrame(k)->isVisible() ? '1' : '0';
    return out;
}

}  // namespace view
