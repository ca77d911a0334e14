/*
 * Turns window events, scripted entries and injected input into one steady state per frame.
 * Feeding calls only append to queues: one per contact, mouse button and key. SampleInput then
 * takes from each queue up to one change of state, so a tap that starts and ends between two
 * frames is still seen as a press in one frame and a release in the next. Contacts from mouse,
 * fingers and scripts share the same path and become touches, which are split between the game and
 * a claimant when they begin. The getters read the sampled state, so their answers change only
 * when SampleInput runs again.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

namespace eng {

namespace {

// Converts SDL's numbering to left 0, right 1, middle 2. Other buttons give -1, which the caller
// must test before indexing.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Physical keys that give the same KeyCode share one track, so Android's back key acts as Escape.
// None means the key is not followed, and the caller drops it.
KeyCode KeyFromScancode(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_F1:
            return KeyCode::F1;
        case SDL_SCANCODE_F2:
            return KeyCode::F2;
        case SDL_SCANCODE_F3:
            return KeyCode::F3;
        case SDL_SCANCODE_F4:
            return KeyCode::F4;
        default:
            return KeyCode::None;
    }
}

}  // namespace

InputSystem::InputSystem(Engine& engine) : System(engine) {}

// Takes at most one change from the queue. With press and release both waiting, the first call
// sets held and down, and the second clears held and sets up; down and up each last for one
// sample.
void InputSystem::ButtonTrack::Sample() {
    down = false;
    up = false;
    bool changed = false;
    while (!pending.empty()) {
        const bool press = pending.front();
        // An entry that matches the current state is no change and is dropped, such as the release
        // CancelEverything queues for a button that is not held.
        if (press == held) {
            pending.pop_front();
            continue;
        }
        if (changed) break;  // the second change waits for the next frame
        held = press;
        (press ? down : up) = true;
        changed = true;
        pending.pop_front();
    }
}

// ---- feeding -------------------------------------------------------------------------

InputSystem::Contact& InputSystem::ContactFor(Source source, int64_t id) {
    for (Contact& c : contacts_) {
        if (c.source == source && c.sourceId == id) return c;
    }
    // A new contact starts out not pressed; SampleContacts removes it again if its queue leads to
    // no press.
    Contact& c = contacts_.emplace_back();
    c.source = source;
    c.sourceId = id;
    return c;
}

void InputSystem::Queue(Source source, int64_t id, RawKind kind, Vector2 position) {
    ContactFor(source, id).pending.push_back(RawEvent{kind, position});
}

void InputSystem::SetWindowToScreenTransform(float scale, Vector2 offset) {
    // Written as a negation so that NaN fails too; WindowToScreen divides by this value.
    if (!(scale > 0)) {
        Log::Error("Input: the window scale must be above 0, got " + std::to_string(scale));
        return;
    }
    windowScale_ = scale;
    windowOffset_ = offset;
}

void InputSystem::SetWindowSize(int width, int height) {
    // Other sizes are ignored and the last good one stays in force.
    if (width > 0 && height > 0) windowSize_ = Vector2(width, height);
}

// Removes the offset, then the scale, then flips y to a bottom-left origin. With offset (0, 100),
// scale 2 and a screen height of 800, window point (300, 500) becomes (150, 200) from the top and
// ends as (150, 600).
Vector2 InputSystem::WindowToScreen(Vector2 windowPixels) const {
    const Vector2 fromTop = (windowPixels - windowOffset_) / windowScale_;
    return Vector2(fromTop.x, static_cast<float>(Screen::Height()) - fromTop.y);
}

// Finger positions are fractions of the window, so its size is needed to get pixels. A size set
// explicitly wins, then the one SDL reports.
Vector2 InputSystem::WindowSizeFor(uint32_t windowId) const {
    if (windowSize_) return *windowSize_;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) return Vector2(w, h);
    }
    // Last resort, the reverse of WindowToScreen with equal margins on both sides: a 400 by 800
    // screen at scale 2 and offset (0, 100) gives 800 by 1800.
    return Vector2(Screen::Width(), Screen::Height()) * windowScale_ + 2.0f * windowOffset_;
}

void InputSystem::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool press = event.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 at = WindowToScreen(Vector2(event.button.x, event.button.y));
            // Held back until SampleInput, so the mouse position does not move in the middle of a
            // frame; the last event wins.
            pendingMousePosition_ = at;
            const int index = MouseButtonIndex(event.button.button);
            if (index >= 0) mouseButtons_[static_cast<size_t>(index)].pending.push_back(press);
            // Touch screens also send mouse events; the finger events speak for them.
            if (index == 0 && event.button.which != SDL_TOUCH_MOUSEID) {
                Queue(Source::Mouse, 0, press ? RawKind::Down : RawKind::Up, at);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            const Vector2 at = WindowToScreen(Vector2(event.motion.x, event.motion.y));
            pendingMousePosition_ = at;
            // Movement is queued even with no button pressed; SampleContact drops it for a contact
            // that is not down.
            if (event.motion.which != SDL_TOUCH_MOUSEID) Queue(Source::Mouse, 0, RawKind::Move, at);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // our own mouse, seen above
            const Vector2 size = WindowSizeFor(event.tfinger.windowID);
            // The fractions become window pixels first, so fingers and mouse go through the same
            // conversion.
            const Vector2 at = WindowToScreen(Vector2(event.tfinger.x * size.x, event.tfinger.y * size.y));
            const RawKind kind = event.type == SDL_FINGERDOWN ? RawKind::Down
                                 : event.type == SDL_FINGERUP ? RawKind::Up
                                                              : RawKind::Move;
            Queue(Source::Finger, static_cast<int64_t>(event.tfinger.fingerId), kind, at);
            break;
        }
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus may not reach this one, so
            // everything held is let go here.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelEverything();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Only the first press counts; the system's repeats while a key is held are no new
            // presses.
            if (event.key.repeat) break;
            const KeyCode key = KeyFromScancode(event.key.keysym.scancode);
            if (key == KeyCode::None) break;
            keys_[static_cast<size_t>(key)].pending.push_back(event.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
    }
}

// The cancels go behind the events already queued, so a press still waiting is reported first and
// then ended. Contacts, buttons and keys that are not down simply drop them.
void InputSystem::CancelEverything() {
    for (Contact& c : contacts_) c.pending.push_back(RawEvent{RawKind::Cancel, c.position});
    for (ButtonTrack& b : mouseButtons_) b.pending.push_back(false);
    for (ButtonTrack& k : keys_) k.pending.push_back(false);
}

// Scripted touches share one source and id, so they act as a single finger. Positions are already
// screen coordinates and skip the window conversion.
void InputSystem::InjectTouch(TouchPhase phase, Vector2 screenPosition) {
    switch (phase) {
        case TouchPhase::Began:
            Queue(Source::Script, 0, RawKind::Down, screenPosition);
            break;
        case TouchPhase::Moved:
            Queue(Source::Script, 0, RawKind::Move, screenPosition);
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
            Queue(Source::Script, 0, RawKind::Up, screenPosition);
            break;
        case TouchPhase::Canceled:
            Queue(Source::Script, 0, RawKind::Cancel, screenPosition);
            break;
    }
}

void InputSystem::InjectKey(KeyCode key) {
    if (key == KeyCode::None) return;
    ButtonTrack& track = keys_[static_cast<size_t>(key)];
    // Sample takes one change per frame, so the key goes down in one frame and up in the next.
    track.pending.push_back(true);
    track.pending.push_back(false);
}

void InputSystem::SetScript(InputScript script) {
    script_ = std::move(script);
    // Playback restarts at the first entry. Events the old script has already queued are not taken
    // back.
    scriptNext_ = 0;
}

void InputSystem::ClearScript() { SetScript(InputScript{}); }

void InputSystem::StartRecording() {
    // Starting again discards a recording that was not collected.
    recorded_ = InputScript{};
    recording_ = true;
}

InputScript InputSystem::StopRecording() {
    recording_ = false;
    return std::move(recorded_);
}

// ---- sampling ------------------------------------------------------------------------

void InputSystem::ApplyScript() {
    const int64_t frame = engine().time().frameCount;
    const auto& entries = script_.Entries();
    // Entries whose frame has already passed are applied too. Setting a script with frames 5, 10
    // and 12 at frame 10 queues the first two together and leaves the third for later.
    while (scriptNext_ < entries.size() && entries[scriptNext_].frame <= frame) {
        const InputScript::Entry& e = entries[scriptNext_++];
        if (e.kind == InputScript::Entry::Kind::Key) {
            InjectKey(e.key);
        } else {
            InjectTouch(e.phase, e.position);
        }
    }
}

// Gives the lowest id not in use: with 0 and 2 taken, the next finger is 1. The loop ends because
// the contacts are finite in number.
int InputSystem::FreeFingerId() const {
    for (int id = 0;; ++id) {
        const bool used = std::any_of(contacts_.begin(), contacts_.end(),
                                      [id](const Contact& c) { return c.fingerId == id; });
        if (!used) return id;
    }
}

bool InputSystem::AnotherContactDown(const Contact& self) const {
    // Ignored contacts do not count, so only a finger that is really followed blocks another one.
    return std::any_of(contacts_.begin(), contacts_.end(),
                       [&self](const Contact& c) { return &c != &self && c.down && !c.ignored; });
}

// Consumes the contact's events up to its first change of state; true when it has a
// touch to report in this frame.
bool InputSystem::SampleContact(Contact& c, Touch& out) {
    // The touch ended in the last sample. Its id was kept until now so that a finger starting in
    // that same sample could not be given it.
    if (c.finished) {
        c.finished = false;
        c.fingerId = -1;
    }
    std::optional<TouchPhase> change;
    // Set when an event must wait for the next frame. That event stays at the head of the queue,
    // and everything behind it waits as well.
    bool stop = false;
    while (!c.pending.empty() && !stop) {
        const RawEvent ev = c.pending.front();
        switch (ev.kind) {
            case RawKind::Down:
                // A second press without a release between them only moves the contact.
                if (c.down) {
                    c.position = ev.position;
                } else if (change) {
                    stop = true;
                } else if (!multiTouchEnabled_ && AnotherContactDown(c)) {
                    // With multi-touch off, the extra finger is marked down but ignored until it
                    // lifts, so it does not turn into a touch halfway when the first finger
                    // leaves.
                    c.down = true;
                    c.ignored = true;
                } else {
                    c.down = true;
                    c.ignored = false;
                    c.fingerId = FreeFingerId();
                    c.position = c.lastPosition = ev.position;
                    change = TouchPhase::Began;
                }
                break;
            case RawKind::Move:
                if (!c.down) break;
                // Moves after a change wait. Down at (10, 10), moves to (20, 10) and (30, 10) and
                // an up at (30, 10) in one frame give Began at (10, 10), then Ended at (30, 10)
                // with a delta of (20, 0).
                if (change) {
                    stop = true;
                } else {
                    c.position = ev.position;
                }
                break;
            case RawKind::Up:
            case RawKind::Cancel:
                // A release without a press has nothing to end, for instance one that follows a
                // cancel.
                if (!c.down) break;
                if (change) {
                    stop = true;
                    break;
                }
                c.down = false;
                // The ignored finger lifts unreported, and no change is recorded, so a new press
                // later in the same queue may still begin a touch.
                if (c.ignored) {
                    c.ignored = false;
                    break;
                }
                // A canceled touch ends at its last known position.
                if (ev.kind == RawKind::Up) c.position = ev.position;
                change = ev.kind == RawKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                break;
        }
        if (!stop) c.pending.pop_front();
    }
    if (c.ignored || (!change && !c.down)) return false;

    TouchPhase phase = TouchPhase::Stationary;
    if (change) {
        phase = *change;
    } else if (c.position != c.lastPosition) {
        phase = TouchPhase::Moved;
    }
    out.fingerId = c.fingerId;
    out.phase = phase;
    out.position = c.position;
    out.deltaPosition = phase == TouchPhase::Began ? Vector2(0, 0) : c.position - c.lastPosition;
    out.deltaTime = static_cast<float>(engine().time().unscaledDelta);
    // Updated only after the delta has been taken from it.
    c.lastPosition = c.position;
    // Keeps the contact in the list for one more sample although it is no longer down.
    c.finished = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    return true;
}

void InputSystem::SetTouchClaimant(std::function<bool(Vector2)> claims) { claimant_ = std::move(claims); }

void InputSystem::SampleContacts() {
    touches_.clear();
    claimedTouches_.clear();
    for (Contact& c : contacts_) {
        Touch touch;
        if (!SampleContact(c, touch)) continue;
        // Decided once, at the start: a touch that begins on the claimant's area stays with it
        // when it slides off, and a game touch stays with the game when it slides on. Claimed
        // touches still use up finger ids.
        if (touch.phase == TouchPhase::Began) c.claimed = claimant_ && claimant_(touch.position);
        (c.claimed ? claimedTouches_ : touches_).push_back(touch);
    }
    // Contacts are kept by arrival, while callers get touches by finger id, so index 0 is the
    // lowest id present.
    const auto byFinger = [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; };
    std::sort(touches_.begin(), touches_.end(), byFinger);
    std::sort(claimedTouches_.begin(), claimedTouches_.end(), byFinger);
    // Contacts that are gone and have nothing queued are forgotten.
    std::erase_if(contacts_, [](const Contact& c) { return !c.down && !c.finished && c.pending.empty(); });
}

void InputSystem::Record() {
    const int64_t frame = engine().time().frameCount;
    // Only the game's first touch is recorded, and not what the claimant took. Stationary is left
    // out because playback holds the finger still between entries.
    if (!touches_.empty() && touches_.front().phase != TouchPhase::Stationary) {
        recorded_.AddTouch(frame, touches_.front().phase, touches_.front().position);
    }
    for (int k = 1; k < kKeyCodeCount; ++k) {
        // Only the press is stored; playback adds the release itself.
        if (keys_[static_cast<size_t>(k)].down) recorded_.AddKey(frame, static_cast<KeyCode>(k));
    }
}

void InputSystem::SampleInput() {
    // Runs first so that entries due in this frame are sampled in this frame.
    ApplyScript();
    if (pendingMousePosition_) {
        mousePosition_ = *pendingMousePosition_;
        pendingMousePosition_.reset();
    }
    for (ButtonTrack& b : mouseButtons_) b.Sample();
    for (ButtonTrack& k : keys_) k.Sample();
    SampleContacts();
    // Last, because Record reads the touches and key presses the steps above have just produced.
    if (recording_) Record();
}

// ---- reading -------------------------------------------------------------------------

Touch InputSystem::GetTouch(int index) const {
    // A bad index is logged and answered with an empty touch instead of failing.
    if (index < 0 || index >= touchCount()) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of bounds (" +
                   std::to_string(touchCount()) + " touches)");
        return Touch{};
    }
    return touches_[static_cast<size_t>(index)];
}

bool InputSystem::GetMouseButton(int button) const {
    // The range test comes first, so an unknown button number reads as not pressed.
    return button >= 0 && button < kMouseButtons && mouseButtons_[static_cast<size_t>(button)].held;
}
bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && mouseButtons_[static_cast<size_t>(button)].down;
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && mouseButtons_[static_cast<size_t>(button)].up;
}

// The key code itself is the index into the tracks.
bool InputSystem::GetKey(KeyCode key) const { return keys_[static_cast<size_t>(key)].held; }
bool InputSystem::GetKeyDown(KeyCode key) const { return keys_[static_cast<size_t>(key)].down; }
bool InputSystem::GetKeyUp(KeyCode key) const { return keys_[static_cast<size_t>(key)].up; }

}  // namespace eng
