/*
 * Keeps one state object, built at first use, reset in place.
 */
#include "core/shared_state.h"

namespace qo::core {

SharedState& shared() {
    static SharedState state;
    return state;
}

void resetShared() { shared() = SharedState{}; }

} // namespace qo::core
