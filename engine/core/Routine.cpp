/*
 * Runs coroutine chains on the engine's clock. StartRoutine takes over the root frame and resumes
 * it to its first wait; each awaiter records in the shared RoutineState what it waits for, and
 * ResumeRoutines later tests that record and resumes the innermost coroutine. Stopping only marks
 * a state. PruneRoutines destroys frames once routineDepth_ is back to 0, because a frame must not
 * be destroyed while it is running.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far would leak if it were overwritten without this.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Links the child into the parent's chain and returns its handle, which starts it at once without
// deepening the call stack. The child shares the parent's state, so its waits are the ones the
// scheduler sees.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->current = handle_;
    return handle_;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // An awaited routine passes control straight back to its parent. The root has no continuation,
    // so it marks the chain finished and returns to whoever called resume. Its frame stays
    // suspended here until PruneRoutines destroys it.
    if (p.continuation) {
        if (p.state) p.state->current = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    Log::Error("a frame routine ended with an exception");
    if (state) state->finished = true;
}

namespace {
RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) noexcept {
    RoutineState& s = StateOf(h);
    s.current = h;
    s.wait = WaitKind::NextFrame;
    // The scheduler requires a frame count above this one, so a wait made in frame 10 is ready in
    // frame 11.
    s.waitFrame = Engine::Current().time().frameCount;
}

void WaitSeconds::await_suspend(Routine::Handle h) noexcept {
    RoutineState& s = StateOf(h);
    s.current = h;
    s.wait = WaitKind::Seconds;
    s.waitFrame = Engine::Current().time().frameCount;
    // Measured on the scaled clock, so a time scale of 0 holds the wait indefinitely.
    s.waitStart = Engine::Current().time().time;
    s.waitLength = seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) noexcept {
    RoutineState& s = StateOf(h);
    s.current = h;
    s.wait = WaitKind::RealSeconds;
    s.waitFrame = Engine::Current().time().frameCount;
    // The unscaled clock keeps this wait independent of the time scale.
    s.waitStart = Engine::Current().time().unscaledTime;
    s.waitLength = seconds;
}

void WaitFixedStep::await_suspend(Routine::Handle h) noexcept {
    RoutineState& s = StateOf(h);
    s.current = h;
    s.wait = WaitKind::FixedStep;
    s.waitFixedStep = Engine::Current().time().fixedStepCount;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    RoutineState& s = StateOf(h);
    s.current = h;
    s.wait = WaitKind::Until;
    s.waitFrame = Engine::Current().time().frameCount;
    // Resume clears the state's copy, not the awaiter's own condition.
    s.until = condition;
}

// ---- the scheduler ---------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    // An empty routine yields a handle with id 0, which tests false.
    if (!routine.Valid()) return {};
    if (owner && !owner->gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner->gameObject()->name() +
                   "' is inactive!");
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextRoutineId_++;
    state->owner = owner;
    // From here on the state owns the frame; without Release the Routine's destructor would
    // destroy it too.
    state->root = routine.Release();
    state->root.promise().state = state.get();
    state->current = state->root;
    // The state lives on the heap, so this reference survives growth of routines_. It is listed
    // before Resume so that the routine can be found and stopped while it runs its first part.
    RoutineState& ref = *state;
    const uint64_t id = ref.id;
    routines_.push_back(std::move(state));
    Resume(ref);
    // An owner on its way out runs the routine up to its first wait and no further.
    const auto leaving = [owner] {
        if (owner->destroyPending_) return true;
        // Destroying any ancestor takes the owner with it, so the whole parent chain is checked.
        for (const Transform* t = owner->gameObject()->transform(); t; t = t->parent()) {
            if (t->gameObject()->IsDestroyPending()) return true;
        }
        return false;
    };
    if (owner && !ref.finished && leaving()) StopRoutine(id);
    return RoutineHandle{id};
}

void Engine::Resume(RoutineState& state) {
    // The wait must be cleared before resuming: the coroutine may record its next wait before
    // resume returns, and clearing afterwards would wipe it.
    state.wait = WaitKind::None;
    state.until = nullptr;
    routineDepth_ += 1;
    state.current.resume();
    routineDepth_ -= 1;
}

void Engine::ResumeRoutines(WaitKind phase) {
    // Absorbs rounding. 0.1f widens to about 0.1000000015, so an elapsed 0.1 would otherwise miss
    // its frame.
    const double kEps = 1e-7;
    // Routines started during this walk have already run to their first wait.
    const size_t count = routines_.size();
    // Goes by index because a resumed routine may start others and reallocate routines_. Stops
    // made inside a routine only mark entries, so they don't shift the indices.
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *routines_[i];
        if (s.finished || s.stopped) continue;
        bool ready = false;
        if (phase == WaitKind::FixedStep) {
            ready = s.wait == WaitKind::FixedStep && time_.fixedStepCount > s.waitFixedStep;
        } else {
            switch (s.wait) {
                case WaitKind::NextFrame: ready = time_.frameCount > s.waitFrame; break;
                case WaitKind::Seconds: ready = time_.time - s.waitStart + kEps >= s.waitLength; break;
                case WaitKind::RealSeconds: ready = time_.unscaledTime - s.waitStart + kEps >= s.waitLength; break;
                // The frame test comes first, so the condition isn't called in the frame where the
                // wait began.
                case WaitKind::Until: ready = time_.frameCount > s.waitFrame && s.until && s.until(); break;
                default: break;
            }
        }
        if (ready) Resume(*routines_[i]);
    }
    if (routineDepth_ == 0) PruneRoutines();
}

void Engine::PruneRoutines() {
    if (routineDepth_ > 0) return;
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& s) {
        if (!(s->finished || s->stopped)) return false;
        // Destroying the root also runs the destructors of its locals and of any Routine it was
        // awaiting, which frees the nested frames.
        if (s->root) s->root.destroy();
        return true;
    });
}

// A routine that stops itself still runs on to its next wait, because only the mark is set while
// routineDepth_ is above 0.
void Engine::StopRoutine(uint64_t id) {
    for (auto& s : routines_) {
        if (s->id == id) s->stopped = true;
    }
    PruneRoutines();
}

void Engine::StopRoutines(Component* owner) {
    bool any = false;
    for (auto& s : routines_) {
        if (s->owner == owner && !s->stopped) {
            s->stopped = true;
            any = true;
        }
    }
    if (any) PruneRoutines();
}

size_t Engine::RoutineCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->finished && !s->stopped; }));
}

}  // namespace eng
