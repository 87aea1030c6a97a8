#pragma once

namespace quiz {

/// Registers the theory test's components with the reflection registry.
void registerQuizTypes();

}  // namespace quiz
