#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {

class Collider;
namespace detail {
struct ColliderEntry;
struct TriggerPairKey;
}  // namespace detail

// The trigger pairs of the last step and the callbacks they owe. Each step's pairs are
// compared with the previous step's: ended pairs give OnTriggerExit, new ones
// OnTriggerEnter, continuing ones OnTriggerStay, delivered in that order, each group by
// instance ids. A collider leaving the world (disabled, its object deactivated) ends
// its pairs at the next step; a destroyed one ends them at once, to the other side only.
// The events a step found still reach both sides when a callback disables a collider.
class TriggerContacts {
public:
    TriggerContacts();
    ~TriggerContacts();
    TriggerContacts(const TriggerContacts&) = delete;
    TriggerContacts& operator=(const TriggerContacts&) = delete;

    // This step's overlapping pairs (sorted); queues the events for Deliver.
    void Update(const std::vector<detail::TriggerPairKey>& found);
    // Sends the queued events to every component of both objects (and of the body's
    // object for colliders on a body's child), skipping inactive and dying objects.
    void Deliver();
    void ColliderRemoved(const detail::ColliderEntry& entry);
    void ColliderDestroyed(Collider& collider);
    size_t PairCount() const;

private:
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        Ref<Collider> a;
        Ref<Collider> b;
        Ref<GameObject> aBody;  // the body's object when it is not the collider's own
        Ref<GameObject> bBody;
    };

    static Event MakeEvent(Phase phase, const detail::TriggerPairKey& pair);
    static void Send(Phase phase, Collider& self, GameObject* bodyObject, Collider& other);
    static void SendTo(Phase phase, GameObject* object, Collider& other);

    std::vector<detail::TriggerPairKey> pairs_;
    std::vector<Event> events_;
    std::vector<Event> pendingExits_;
    std::vector<Event> enters_;
    std::vector<Event> stays_;
};

}  // namespace eng
