#include "base/rounding_mode.h"
#include "render/render.h"

Renderer::Renderer() {
  // Every floor and ceiling of the renderer is a conversion in the current mode.
  UseShowRounding();
}
