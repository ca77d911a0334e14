#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace eng {

// A list of listeners, as buttons, sliders and scroll views offer them. Copyable,
// so a component can install a whole prepared event on a widget.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener; an empty function is refused (-1).
    int AddListener(Listener listener) {
        if (!listener) return -1;
        const int id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    // Unknown ids are ignored.
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Calls every listener in the order they were added. Listeners added or removed
    // by a listener take effect from the next Invoke.
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace eng
