/*
 * Stores the played share codes under numbered keys with a count, and tells the player when a code
 * is refused. A refusal goes from Refuse into m_sWaiting, by way of Early while no instance
 * exists, and Update turns it into a popup once the window system is ready.
 */
#include "src/shell/SharedStage.h"

#include <algorithm>

#include "engine/core/PersistentSingleton.h"
#include "engine/storage/KeyValueStore.h"
#include "src/shell/Window/WindowSystem.h"

namespace {

constexpr const char* kCountKey = "PLAYED_CODE_COUNT";

std::string CodeKey(int n) { return "PLAYED_CODE_" + std::to_string(n); }

// A refusal given before the game's objects exist waits here for the first one.
std::string& Early() {
    static std::string early;
    return early;
}

}  // namespace

eng::Ref<SharedStage> SharedStage::_Instance;

std::vector<std::string> SharedStage::PlayedCodes(const eng::KeyValueStore& store) {
    std::vector<std::string> codes;
    // The stored count is held to 0..MaxPlayedCodes before it drives the loop. Empty slots are
    // skipped, so the list can be shorter than the count.
    const int count = std::clamp(store.GetInt(kCountKey, 0), 0, MaxPlayedCodes);
    for (int n = 1; n <= count; ++n) {
        std::string code = store.GetString(CodeKey(n));
        if (!code.empty()) codes.push_back(std::move(code));
    }
    return codes;
}

void SharedStage::RememberPlayed(eng::KeyValueStore& store, const std::string& code) {
    std::vector<std::string> codes = PlayedCodes(store);
    if (std::find(codes.begin(), codes.end(), code) != codes.end()) return;
    codes.push_back(code);
    // With 101 codes the first one goes and the others move down a number, which is why every slot
    // is rewritten below.
    if (codes.size() > static_cast<size_t>(MaxPlayedCodes))
        codes.erase(codes.begin(), codes.end() - MaxPlayedCodes);
    for (size_t i = 0; i < codes.size(); ++i) store.SetString(CodeKey(static_cast<int>(i) + 1), codes[i]);
    store.SetInt(kCountKey, static_cast<int>(codes.size()));
    store.Save();
}

std::string SharedStage::RefusalText(const std::string& reason) {
    constexpr size_t kWidth = 27;
    std::string text = "This stage code can't be\nopened:";
    size_t line = 7;  // "opened:"
    size_t start = 0;
    while (start < reason.size()) {
        size_t end = reason.find(' ', start);
        if (end == std::string::npos) end = reason.size();
        const std::string word = reason.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        // The 1 is the space before the word: after "opened:" a 19-letter word still fits (7 + 1 +
        // 19 = 27), a 20-letter one starts a new line.
        if (line + 1 + word.size() > kWidth) {
            text += "\n" + word;
            line = word.size();
        } else {
            text += " " + word;
            line += 1 + word.size();
        }
    }
    return text;
}

void SharedStage::Refuse(const std::string& reason) {
    SharedStage* self = Instance();
    if (!self) {
        Early() = reason;
        return;
    }
    self->m_sWaiting = reason;
}

void SharedStage::Awake() {
    // A component that fails the claim leaves here, before it can empty Early.
    if (!eng::ClaimPersistentInstance(this, _Instance)) return;
    m_sWaiting = Early();
    Early().clear();
}

void SharedStage::OnDestroy() {
    if (_Instance == this) _Instance.Reset();
}

void SharedStage::Update() {
    if (m_sWaiting.empty()) return;
    Window::WindowSystem* windows = Window::WindowSystem::Instance();
    // Before its first frame a window would come a frame late, out of our reach.
    if (!windows || !windows->InitEnd()) return;
    const std::string text = RefusalText(m_sWaiting);
    // Cleared before the window is asked for, so a refusal is tried once; m_sShown changes only if
    // ShowMessage succeeds.
    m_sWaiting.clear();
    if (windows->ShowMessage(Window::WindowSystem::eWindowListId::Popup_StageCode, text)) {
        m_sShown = text;
        eng::Log::Warning("SharedStage: told the player a stage code was refused");
    }
}
