/*
 * Destroys objects tagged ComboLerps on contact and leaves others alone.
 */
#include "scoring/ComboCollider.h"

#include "platform/World.h"

void ComboCollider::onContact(GameObject& other) {
    if (other.tag == "ComboLerps") world().destroy(&other);
}
