#pragma once
// An asteroid of the storm: it enters at the top or the bottom edge and flies
// straight across toward the target its whole kind shares. There are seven
// kinds (classes Astroid, Astroid2 ... Astroid7, one per template); a new
// asteroid re-aims the ones of its kind still in flight.
#include <string>

#include "platform/Component.h"
#include "platform/World.h"

template <int Kind>
class AstroidOf : public ComponentOf<AstroidOf<Kind>> {
public:
    static_assert(Kind >= 1 && Kind <= 7);
    // The first five kinds make the opening wave; the two faster ones come with the second.
    static constexpr float Speed = Kind <= 5 ? 5.0f : 7.0f;

    // The kind's name: its component, template and script prefix ("Astroid", "Astroid2" ...).
    static std::string kindName() { return Kind == 1 ? "Astroid" : "Astroid" + std::to_string(Kind); }
    // Shared by every asteroid of this kind in the world, held by the world (World::state).
    struct Shared {
        Vec3 GoTo{};  // where every asteroid of this kind is heading
        template <class Name>
        static void scriptNames(Name name) {
            name(kindName() + ".GoTo", &Shared::GoTo);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }

    void onCreated() override;
    void update() override;
};

using Astroid = AstroidOf<1>;
using Astroid2 = AstroidOf<2>;
using Astroid3 = AstroidOf<3>;
using Astroid4 = AstroidOf<4>;
using Astroid5 = AstroidOf<5>;
using Astroid6 = AstroidOf<6>;
using Astroid7 = AstroidOf<7>;
