#pragma once
// The game's types by name only, for a header that holds them by reference, pointer or handle:
// including this costs nothing, the type's own header is for the file that uses it.

namespace game {

class ChapterScript;
class FootInputDriver;
class HelicopterHealthScript;
class InputControl;
class LevelData;
class SelectionHandler;

} // namespace game
