/*
 * Runs one pooled particle effect from activation to its return to the pool. Init records the
 * authored values, OnEnable scales and starts the systems, and Update counts the time until
 * ParticleNotActive clears the effect and hands it back to the manager. EndParticleCreate ends an
 * effect early, or ends a looping one, by letting the remaining particles die out first.
 * CheckTimeFlag_ decides whether the timer or that waiting routine finishes the effect.
 */
#include "src/media/ParticleBase.h"

#include <algorithm>
#include <cmath>

void ParticleBase::Init() {
    for (const auto& ps : _ParticleSystemList) {
        // The longest duration decides: systems of 1 and 2.5 seconds give an effect of 2.5.
        if (ps) EndTime_ = std::max(EndTime_, ps->main.duration);
    }
    DefaultPosition_ = transform()->localPosition();
    if (!_ParticleSystemList.empty() && _ParticleSystemList[0]) {
        DefaultOrderInLayer_ = _ParticleSystemList[0]->sortingOrder;
    }
    authored_.clear();
    for (const auto& ps : _ParticleSystemList) {
        // A missing system still gets an entry, which keeps authored_ in step with
        // _ParticleSystemList for ApplyHierarchyScale.
        AuthoredScale a;
        if (ps) a = {ps->main.startSize, ps->main.startSpeed, ps->main.gravityModifier};
        authored_.push_back(a);
    }
}

void ParticleBase::OnEnable() {
    TimeCount_ = 0.0f;
    // Set again on each activation, because EndParticleCreate clears it.
    if (!_LoopFlag) CheckTimeFlag_ = true;
    // Has to come before Play, so that the first particles already have the scaled size and speed.
    ApplyHierarchyScale();
    for (const auto& ps : _ParticleSystemList) {
        if (ps) ps->Play();
    }
}

void ParticleBase::Update() {
    if (_LoopFlag || !CheckTimeFlag_) return;
    TimeCount_ += eng::Time::DeltaTime();
    if (TimeCount_ > EndTime_) {
        TimeCount_ = 0.0f;
        ParticleNotActive();
    }
}

void ParticleBase::OnDestroy() {
    // Pooled instances live under the manager; one that dies elsewhere went down with
    // the object the caller attached it to, and the pool rebuilds it.
    ParticleManager* manager = ParticleManager_.Get();
    // Nothing is reported when the manager is gone or going down itself, or when this instance has
    // no slot number.
    if (!manager || manager->gameObject()->IsDestroyPending() || ListNum_ < 0) return;
    manager->OnParticleLost(_ParticleType, ListNum_);
}

void ParticleBase::ParticleNotActive() {
    // Back in the pool nothing of it may stay lit, wherever it was left.
    for (const auto& ps : _ParticleSystemList) {
        if (ps) ps->Stop(true, eng::ParticleSystem::StopBehavior::StopEmittingAndClear);
    }
    gameObject()->SetActive(false);
    ParticleManager* manager = ParticleManager_.Get();
    // The effect moves back under the manager and regains its sorting order only if the manager
    // accepts the slot's return.
    if (!manager || !manager->ReturnListNum(_ParticleType, ListNum_)) return;
    transform()->SetParent(manager->transform(), false);
    SetSortingOrder(DefaultOrderInLayer_);
}

void ParticleBase::EndParticleCreate() {
    if (!gameObject()->activeInHierarchy()) return;
    // Stops the timer in Update, which could otherwise clear the effect while its last particles
    // are still fading.
    CheckTimeFlag_ = false;
    for (const auto& ps : _ParticleSystemList) {
        if (ps) ps->Stop(true, eng::ParticleSystem::StopBehavior::StopEmitting);
    }
    StartRoutine(CheckCreateEndParticle());
}

eng::Routine ParticleBase::CheckCreateEndParticle() {
    // A copy, since finished systems are erased from it while the effect's own list must stay
    // whole for the next use.
    std::vector<eng::Ref<eng::ParticleSystem>> alive = _ParticleSystemList;
    while (!alive.empty()) {
        std::erase_if(alive, [](const eng::Ref<eng::ParticleSystem>& ps) { return !ps || !ps->IsAlive(); });
        co_await eng::NextFrame{};
    }
    // If a timed effect was activated again during the wait, OnEnable has set the flag and the
    // timer is in charge, so this routine leaves the effect alone.
    if (!CheckTimeFlag_) ParticleNotActive();
}

void ParticleBase::SetSortingOrder(int OrderInLayer) {
    for (const auto& ps : _ParticleSystemList) {
        if (ps) ps->sortingOrder = OrderInLayer;
    }
}

void ParticleBase::SettingLayer(int Layer) {
    for (const auto& ps : _ParticleSystemList) {
        if (ps) ps->gameObject()->SetLayer(Layer);
    }
}

void ParticleBase::ApplyHierarchyScale() {
    for (size_t i = 0; i < _ParticleSystemList.size() && i < authored_.size(); ++i) {
        eng::ParticleSystem* ps = _ParticleSystemList[i].Get();
        if (!ps) continue;
        const AuthoredScale& a = authored_[i];
        // The x axis stands for the whole scale, and a mirrored object counts by its size. Zero or
        // NaN fails the test below and becomes 1.
        float s = std::abs(ps->transform()->lossyScale().x);
        if (!(s > 0.0f)) s = 1.0f;
        // Computed from the authored values, not the current ones, so repeated activations do not
        // add up: at scale 2 a size of 0.5 to 1 becomes 1 to 2 each time.
        ps->main.startSize = {a.startSize.min * s, a.startSize.max * s};
        // Local systems already move in their object's scaled space.
        const bool world = ps->main.simulationSpace == eng::ParticleSystem::SimulationSpace::World;
        // At scale 2 an authored speed of 3 becomes 6 in world space and stays 3 in local space.
        const float motion = world ? s : 1.0f;
        ps->main.startSpeed = {a.startSpeed.min * motion, a.startSpeed.max * motion};
        ps->main.gravityModifier = a.gravityModifier * motion;
    }
}
