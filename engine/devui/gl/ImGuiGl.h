#pragma once

struct ImDrawData;

namespace eng::imgui_gl {

// Dear ImGui's GL renderer on the current GLES 3 context. The prebuilt backend is a
// desktop-GL build that makes a few calls ES refuses; the errors they leave are
// drained here so that the engine's own error check stays meaningful.
bool Init();
void NewFrame();
void Draw(ImDrawData* data);
void Shutdown();

}  // namespace eng::imgui_gl
