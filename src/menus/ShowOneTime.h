#pragma once
// Shows its own object only the first time a ShowOneTime with this id starts after installation:
// the stored int "1Time_Class_" + UniqueId turns 1 then, and every later start hides the object.
// The key stays for good (a database reset leaves it).
#include <string>

#include "platform/component.h"
#include "platform/reflect.h"

class ShowOneTime : public platform::Component {
public:
    std::string UniqueId;  ///< names the stored key; objects sharing an id are shown once between them

    void start() override;

    static void reflect(platform::Reflect<ShowOneTime>& r) { r.field("UniqueId", &ShowOneTime::UniqueId); }
};
