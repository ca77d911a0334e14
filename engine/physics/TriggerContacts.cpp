#include "engine/physics/TriggerContacts.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

using detail::ColliderEntry;
using detail::TriggerPairKey;

namespace {
GameObject* BodyObject(const ColliderEntry& e) {
    if (!e.body) return nullptr;
    GameObject* object = e.body->rigidbody->gameObject();
    return object == e.collider->gameObject() ? nullptr : object;
}
}  // namespace

TriggerContacts::TriggerContacts() = default;
TriggerContacts::~TriggerContacts() = default;

TriggerContacts::Event TriggerContacts::MakeEvent(Phase phase, const TriggerPairKey& pair) {
    return Event{phase, pair.a->collider, pair.b->collider, BodyObject(*pair.a), BodyObject(*pair.b)};
}

void TriggerContacts::Update(const std::vector<TriggerPairKey>& found) {
    for (Event& e : pendingExits_) events_.push_back(std::move(e));
    pendingExits_.clear();
    enters_.clear();
    stays_.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < pairs_.size() || j < found.size()) {
        if (j == found.size() || (i < pairs_.size() && pairs_[i] < found[j])) {
            events_.push_back(MakeEvent(Phase::Exit, pairs_[i++]));
        } else if (i == pairs_.size() || found[j] < pairs_[i]) {
            enters_.push_back(MakeEvent(Phase::Enter, found[j++]));
        } else {
            stays_.push_back(MakeEvent(Phase::Stay, found[j]));
            ++i;
            ++j;
        }
    }
    for (Event& e : enters_) events_.push_back(std::move(e));
    for (Event& e : stays_) events_.push_back(std::move(e));
    pairs_ = found;
}

void TriggerContacts::Deliver() {
    std::vector<Event> events;
    events.swap(events_);
    for (const Event& e : events) {
        // Every pair this step found reaches both sides, even when an earlier callback
        // disabled one of the colliders meanwhile: its Exit follows at the next step, so
        // no side gets an Exit without its Enter. Destroyed colliders get nothing more.
        auto usable = [](Collider* c) { return c != nullptr; };
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!usable(a) || !usable(b)) continue;
        Send(e.phase, *a, e.aBody.Get(), *b);
        a = e.a.Get();
        b = e.b.Get();
        if (!usable(a) || !usable(b)) continue;
        Send(e.phase, *b, e.bBody.Get(), *a);
    }
    // Keep the buffer for the next step unless a callback queued something meanwhile.
    if (events_.empty()) {
        events.clear();
        events_.swap(events);
    }
}

void TriggerContacts::ColliderRemoved(const ColliderEntry& entry) {
    const auto ends = [&entry](const TriggerPairKey& p) { return p.a == &entry || p.b == &entry; };
    for (const TriggerPairKey& p : pairs_) {
        if (ends(p)) pendingExits_.push_back(MakeEvent(Phase::Exit, p));
    }
    std::erase_if(pairs_, ends);
}

void TriggerContacts::ColliderDestroyed(Collider& collider) {
    std::vector<Event> owed;
    std::erase_if(pendingExits_, [&](Event& e) {
        if (e.a.Get() != &collider && e.b.Get() != &collider) return false;
        owed.push_back(std::move(e));
        return true;
    });
    for (const Event& e : owed) {
        const bool destroyedIsA = e.a.Get() == &collider;
        Collider* other = destroyedIsA ? e.b.Get() : e.a.Get();
        if (other) Send(Phase::Exit, *other, destroyedIsA ? e.bBody.Get() : e.aBody.Get(), collider);
    }
}

void TriggerContacts::Send(Phase phase, Collider& self, GameObject* bodyObject, Collider& other) {
    SendTo(phase, self.gameObject(), other);
    if (bodyObject && bodyObject != self.gameObject()) SendTo(phase, bodyObject, other);
}

void TriggerContacts::SendTo(Phase phase, GameObject* object, Collider& other) {
    if (!object || object->IsDestroyPending() || !object->activeInHierarchy()) return;
    // Components added by a callback wait for the next event; none can go away meanwhile
    // (destruction is deferred), so indices stay valid.
    const auto& components = object->components();
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i].get();
        if (c->IsTransform()) continue;
        switch (phase) {
            case Phase::Enter:
                c->OnTriggerEnter(other);
                break;
            case Phase::Stay:
                c->OnTriggerStay(other);
                break;
            case Phase::Exit:
                c->OnTriggerExit(other);
                break;
        }
    }
}

// Out of line: the pair key is only complete here (clang wants it for the vector's size).
size_t TriggerContacts::PairCount() const { return pairs_.size(); }

}  // namespace eng
