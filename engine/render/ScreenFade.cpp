/*
 * Forwards the fade to the current engine's RenderSystem, which stores it; since SetFade takes
 * colour and alpha together, each setter reads back the other value and passes it on unchanged.
 */
#include "engine/render/ScreenFade.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void ScreenFade::SetColor(const Vector3& rgb) {
    RenderSystem& s = Engine::Current().GetSystem<RenderSystem>();
    s.SetFade(rgb, s.fadeAlpha());
}

void ScreenFade::SetAlpha(float alpha) {
    RenderSystem& s = Engine::Current().GetSystem<RenderSystem>();
    s.SetFade(s.fadeColor(), alpha);
}

Vector3 ScreenFade::Color() { return Engine::Current().GetSystem<RenderSystem>().fadeColor(); }
float ScreenFade::Alpha() { return Engine::Current().GetSystem<RenderSystem>().fadeAlpha(); }

}  // namespace eng
