#pragma once
// An entity link that lets go of its entity when the link registry tells it the entity is being
// deleted: afterwards it holds no entity and its destructor releases nothing. Units keep ten of
// them for the planes they launched; player records, screens, weapons and cameras hold their
// entities this way.
#include "world/entity/EntityLink.h"

class cClearingEntityLink : public cEntityLink2 {
public:
    using cEntityLink2::cEntityLink2;

    // Notified about its own entity, clears the pointer and releases the link to it; any other
    // subject changes nothing.
    void OnSubjectDeleted(cLinkHandle* subject) override;
};
