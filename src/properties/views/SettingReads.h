// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <string>

// The one way the core reads its settings through the typed views: a setting that cannot be read
// keeps the value its target held before (its default), and the first failing code is kept, so
// that one setting or a group of them is reported once with the caller's own line, or, where the
// defaults stand in silently, not at all.
//
//     SettingReads()
//         .read(resolutionY, hidden, &PropUtilHidden::getResolutionY)
//         .report("Error retrieving print image vertical resolution, code = %x");
class SettingReads {
public:
    // `getter` is a call of one getter: it takes the output and gives the getter's code. It reads
    // into a copy, since some getters write their output before they fail.
    template <typename T, typename Getter> SettingReads& read(T& target, Getter getter) {
        T value = target;
        const uint32_t code = getter(value);
        if (code == 0) {
            target = value;
        } else if (mFailure == 0) {
            mFailure = code;
        }
        return *this;
    }

    // A getter of `view` that takes a device-code pointer (not asked for here).
    template <typename View, typename T>
    SettingReads& read(T& target, const View& view,
                       uint32_t (View::*getter)(T&, std::string*) const) {
        return read(target, [&](T& out) { return (view.*getter)(out, nullptr); });
    }

    // A getter of `view` without a device code.
    template <typename View, typename T>
    SettingReads& read(T& target, const View& view, uint32_t (View::*getter)(T&) const) {
        return read(target, [&](T& out) { return (view.*getter)(out); });
    }

    bool failed() const { return mFailure != 0; }
    // The code of the first read that failed; 0 when every read succeeded.
    uint32_t failure() const { return mFailure; }

    // When a read failed, logs `format` at the critical level with the first failing code (its
    // one conversion, "%x"); the line carries the caller's source location.
    void report(const char* format, const char* file = __builtin_FILE(),
                int line = __builtin_LINE(), const char* function = __builtin_FUNCTION()) const;

private:
    uint32_t mFailure = 0;
};
