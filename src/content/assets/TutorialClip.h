#pragma once
#include <memory>

namespace engine {
class VideoClip;
}

namespace assets {

// The tattoo tutorial's clip, "TattooTutorial": a needle inks a five-point star on a patch of
// skin, line by line.
std::shared_ptr<const engine::VideoClip> tutorialClip();

}  // namespace assets
