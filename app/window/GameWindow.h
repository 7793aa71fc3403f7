#pragma once
// `pursuit window`: the game in an SDL window, in real time: one engine frame per displayed
// frame (vsync, at most 60 a second), the real delta from the wall clock clamped to 0.1 s so
// a stall does not fast-forward the game; then the frame's draw list, then present.
//
// A window script (--script FILE, for tests and demos) drives it as a player would: its
// window lines inject events into SDL's queue, so they take the same road as real keys and
// clicks; every other line is a scenario command run between frames (the set-up lines at
// its top, `pref`, `seed`, `clock`, `platform`, before the app boots).
//   wait 1.5s | frames N                 drawn frames
//   click "LABEL" | click X Y            the left button down and up on a visible button
//   key down NAME | key up NAME | key NAME    (w a s d up down left right space shift c r
//                                             e p escape f1 f12 plus minus 0..9)
//   mouse move DX DY                     the mouse, by pixels
//   view map | view 3d                   the map from above, or the 3D view
//   pointer hold                         the pointer is held while playing, as by hand
//   screenshot PATH                      a PNG, and PATH.txt: the window size, the view, whether
//                                        the pointer is held, the scene, the visible buttons'
//                                        rectangles, the followed object

#include <iosfwd>
#include <string>

namespace app {
class GameApp;
}

namespace app::window {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string script; // empty: played by hand
};

// Runs until the window is closed, the game quits or the script ends; the exit status.
int runWindow(GameApp& app, const WindowOptions& options, std::ostream& out, std::ostream& err);

} // namespace app::window
