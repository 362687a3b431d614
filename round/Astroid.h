#pragma once
// An asteroid of the storm: it enters at the top or the bottom edge and flies
// straight across toward the target its whole kind shares. There are seven
// kinds (classes Astroid, Astroid2 ... Astroid7, one per template); a new
// asteroid re-aims the ones of its kind still in flight.
#include "platform/Component.h"

template <int Kind>
class AstroidOf : public ComponentOf<AstroidOf<Kind>> {
public:
    static_assert(Kind >= 1 && Kind <= 7);
    // The first five kinds make the opening wave; the two faster ones come with the second.
    static constexpr float Speed = Kind <= 5 ? 5.0f : 7.0f;

    static inline Vec3 GoTo;  // where every asteroid of this kind is heading
    static void resetProgramStart() { GoTo = {}; }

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

// Registers the seven kinds with their class-wide target, for the reset and for scripts.
