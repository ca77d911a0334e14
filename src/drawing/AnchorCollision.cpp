#include "src/drawing/AnchorCollision.h"

// The engine reports a new pair as an enter, not a stay; both count as "inside" here so
// that an anchor sees its blockers from the first physics step on.
void AnchorCollision::OnTriggerEnter(eng::Collider& other) {
    if (_ConnectColAct) _ConnectColAct(other);
}

void AnchorCollision::OnTriggerStay(eng::Collider& other) {
    if (_ConnectColAct) _ConnectColAct(other);
}
