#pragma once

#include <string_view>

// Whether the debug tools exist in this run: "Settings/Debug" ({"Enabled": bool,
// "ShowAtStartUp": bool}) or the --debug flag. Off, nothing of the tools is created.
class DebugSettings {
public:
    static constexpr std::string_view SETTINGS_PATH = "Settings/Debug";

    bool Enabled = false;
    bool ShowAtStartUp = false;

    // The file's values (absent file or keys: off), then the flag on top. A file that
    // is no object or has a key of the wrong type is logged and that part ignored.
    static DebugSettings Current();
    // --debug: the tools exist whatever the file says.
    static void ForceEnable(bool enable);
};
