#include "platform/core/go_on.h"

#include <exception>

namespace qo {

void goOn(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception&) {
        // the step is dropped; the sequence goes on
    }
}

} // namespace qo
