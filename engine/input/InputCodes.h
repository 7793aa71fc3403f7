#pragma once
// Key and platform enumerations, numbered as the game's platform numbers them.

namespace engine::input {

enum class KeyCode {
    None = 0,
    Backspace = 8,
    Return = 13,
    Escape = 27, // the Android back key
    Space = 32,
};

enum class RuntimePlatform {
    OSXPlayer = 1,
    WindowsPlayer = 2,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
};

} // namespace engine::input
