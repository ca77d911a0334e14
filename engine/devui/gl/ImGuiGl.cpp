/*
 * Wraps Dear ImGui's OpenGL 3 backend and empties the GL error queue after each call.
 */
#include "engine/devui/gl/ImGuiGl.h"

#include <GLES3/gl3.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

namespace eng::imgui_gl {

namespace {

void DrainErrors() {
    // The bound ends the loop even if glGetError keeps returning an error.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

bool Init() {
    const bool ok = ImGui_ImplOpenGL3_Init("#version 300 es");
    DrainErrors();
    return ok;
}

void NewFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    DrainErrors();
}

void Draw(ImDrawData* data) {
    ImGui_ImplOpenGL3_RenderDrawData(data);
    DrainErrors();
}

void Shutdown() {
    ImGui_ImplOpenGL3_Shutdown();
    DrainErrors();
}

}  // namespace eng::imgui_gl
