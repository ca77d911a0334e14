#include "src/trains/CollisionTrainData.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/trains/GameItemData.h"
#include "src/trains/TrainClass.h"

void CollisionTrainData::Start() { _myRigid = GetComponent<eng::Rigidbody>(); }

void CollisionTrainData::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject* object = other.gameObject();
    if (!object) return;
    if (TrainClass* car = object->GetComponent<TrainClass>(); car && _ActColision) _ActColision(car);
    // The callback above may have crashed the train; the item test still runs.
    if (other.CompareTag(GameItemData::ItemTag) && _ActItemGet)
        _ActItemGet(object->GetComponent<GameItemData>());
}
