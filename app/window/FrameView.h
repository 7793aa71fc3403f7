#pragma once
// One displayed frame as a draw list: the world from above first (or, over the 3D view, only
// its minimap square), then every visible canvas
// in order, then the window's own overlays (the help and legend on F1, a line at the bottom
// saying how to get it). Reads the engine's scene only; knows no backend.

#include "app/window/DrawList.h"
#include "app/window/InterfaceView.h"
#include "app/window/WorldView.h"
#include "engine/EngineFwd.h"

namespace app::window {

class FrameView {
  public:
    void build(const engine::World& world, WindowSize window, Point pointer);

    const DrawList& list() const { return list_; }
    const InterfaceView& interface() const { return interface_; }
    InterfaceView& interface() { return interface_; }
    WorldView& world() { return world_; }
    const WorldView& world() const { return world_; }

    bool showHelp = false;
    // The line saying how to get the help: only where there is a keyboard to press F1 on.
    bool keyHint = true;
    // The world from above over the whole window; otherwise only its minimap square, over a
    // 3D view drawn first.
    bool mapView = true;

    // The legend: what each colour of the map stands for.
    static std::vector<std::pair<Rgba, std::string>> legend();

  private:
    void help(WindowSize window);

    DrawList list_;
    WorldView world_;
    InterfaceView interface_;
};

} // namespace app::window
