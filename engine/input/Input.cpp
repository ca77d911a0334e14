/*
 * Forwards static calls to the InputSystem of the current engine, which is looked up anew on each
 * call, so nothing is cached across engines. Without a current engine, reads return neutral values
 * and writes are dropped. Events and injected input are only queued by the system; reads show them
 * after its next sampling.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace eng {

namespace {
// Null without a current engine. The const result limits the read functions below to the system's
// const methods.
const InputSystem* Reader() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->GetSystem<InputSystem>() : nullptr;
}
InputSystem* Writer() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->GetSystem<InputSystem>() : nullptr;
}
}  // namespace

int Input::touchCount() { return Reader() ? Reader()->touchCount() : 0; }
// An index out of range also gives an empty Touch, but the system logs that case.
Touch Input::GetTouch(int index) { return Reader() ? Reader()->GetTouch(index) : Touch{}; }
bool Input::GetMouseButton(int button) { return Reader() && Reader()->GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return Reader() && Reader()->GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Reader() && Reader()->GetMouseButtonUp(button); }
Vector3 Input::mousePosition() { return Reader() ? Reader()->mousePosition() : Vector3(0); }
// True without an engine, unlike the other reads, which fall back to zero or false.
bool Input::multiTouchEnabled() { return Reader() ? Reader()->multiTouchEnabled() : true; }
void Input::SetMultiTouchEnabled(bool enabled) {
    if (InputSystem* s = Writer()) s->SetMultiTouchEnabled(enabled);
}
bool Input::GetKey(KeyCode key) { return Reader() && Reader()->GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Reader() && Reader()->GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Reader() && Reader()->GetKeyUp(key); }

void Input::HandleSdlEvent(const SDL_Event& event) {
    if (InputSystem* s = Writer()) s->HandleSdlEvent(event);
}
void Input::InjectTouch(TouchPhase phase, Vector2 screenPosition) {
    if (InputSystem* s = Writer()) s->InjectTouch(phase, screenPosition);
}
// One call queues both press and release, so no matching call is needed to let the key go.
void Input::InjectKey(KeyCode key) {
    if (InputSystem* s = Writer()) s->InjectKey(key);
}
// Replaces a running script and starts at the new one's first entry.
void Input::SetScript(InputScript script) {
    if (InputSystem* s = Writer()) s->SetScript(std::move(script));
}
void Input::SetWindowToScreenTransform(float scale, Vector2 offset) {
    if (InputSystem* s = Writer()) s->SetWindowToScreenTransform(scale, offset);
}

void Input::SetWindowSize(int width, int height) {
    if (InputSystem* s = Writer()) s->SetWindowSize(width, height);
}
void Input::StartRecording() {
    if (InputSystem* s = Writer()) s->StartRecording();
}
InputScript Input::StopRecording() {
    // Fetched once and tested, since an empty script must stand in when there is no engine.
    InputSystem* s = Writer();
    return s ? s->StopRecording() : InputScript{};
}

}  // namespace eng
