#pragma once
// An off-screen picture a camera draws into, held by the component that uses it and set from
// the scene (name and size). Nothing is drawn headless; Release and DiscardContents are
// counted and written to the log at debug level ("render: discard contents of NAME"), so a
// test can tell they happened.

#include "engine/EngineFwd.h"

#include <string>

namespace engine::render {

class RenderTexture {
  public:
    static void describe(meta::TypeBuilder<RenderTexture>& t);

    std::string name;
    int width = 256;
    int height = 256;

    void discardContents();
    void release();

    int discardCount() const { return discards_; }
    int releaseCount() const { return releases_; }

  private:
    int discards_ = 0;
    int releases_ = 0;
};

} // namespace engine::render
