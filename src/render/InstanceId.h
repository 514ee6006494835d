#pragma once

namespace engine {
class Object;
}

namespace render {

// A number naming `object` for as long as the process runs: the same object always gets
// the same number, no two objects share one. Used in the names of made objects.
int instanceId(const engine::Object& object);

}  // namespace render
