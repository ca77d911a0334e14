/*
 * Keeps listeners as a list of entries and invokes those whose kind matches a fired event.
 */
#include "engine/ui/EventTrigger.h"

namespace eng {

void EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> listener) {
    Entry entry;
    entry.eventID = type;
    entry.callback.AddListener(std::move(listener));
    triggers.push_back(std::move(entry));
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& eventData) {
    // Copied: a listener may change the list.
    const std::vector<Entry> entries = triggers;
    // An entry that a listener adds during this loop is first seen by the next Fire.
    for (const Entry& e : entries) {
        if (e.eventID == type) e.callback.Invoke(eventData);
    }
}

}  // namespace eng
