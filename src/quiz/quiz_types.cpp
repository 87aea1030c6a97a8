/*
 * Ties the quiz component classes to their registry names, so it must run before those names are
 * looked up.
 */
#include "quiz/quiz_types.h"

#include "quiz/TestSystem.h"
#include "quiz/TestSystemFalseAnswer.h"
#include "quiz/TestSystemTrueAnswer.h"

namespace quiz {

void registerQuizTypes() {
    platform::registerComponent<TestSystem>("TestSystem");
    platform::registerComponent<TestSystemTrueAnswer>("TestSystemTrueAnswer");
    platform::registerComponent<TestSystemFalseAnswer>("TestSystemFalseAnswer");
}

}  // namespace quiz
