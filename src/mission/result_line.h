#pragma once
// A line of a result panel that says what its number is: the number the mission controller
// wrote into the panel's own text (the gold a win paid, the level it opened) put into this
// element's wording, "+{0} gold" or "Level {0} unlocked", as the language switch left it. The
// line stays blank while the number is (a win that opened nothing).
//
// The number's own element is kept as the controller's record and is not drawn; this line is
// what the player reads.
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

namespace platform {
class Text;
}

namespace mission {

class ResultLine : public platform::Component {
public:
    platform::Handle<platform::Text> value;  ///< the number the controller writes

    void update() override;

    /// `wording` with each "{0}" replaced by `value`; "" when `value` is.
    static std::string compose(std::string_view wording, std::string_view value);

    static void reflect(platform::Reflect<ResultLine>& r);

private:
    std::string wording_;  ///< the element's text before this line first wrote it
    std::string written_;  ///< what this line wrote last
    bool wrote_ = false;
};

}  // namespace mission
