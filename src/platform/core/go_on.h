#pragma once

#include <functional>

namespace qo {

// Runs one step of a sequence that goes on after a failed step: a failure (any std::exception, the
// platform's Error included) is dropped without a message and the caller's next step runs.
void goOn(const std::function<void()>& step);

} // namespace qo
