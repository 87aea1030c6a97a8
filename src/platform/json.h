#pragma once
// Plain records read from JSON text by member name (network answers):
//
//   struct Place {
//       std::string city;
//       static void jsonMembers(platform::JsonMembers<Place>& m) { m.text("city", &Place::city); }
//   };
//   std::optional<Place> p = platform::readJsonRecord<Place>(body, &error);
//
// A text member takes a JSON string as it is, a number or boolean as its JSON text (1 -> "1"), and
// null or a missing member as "". A record member takes a JSON object. Members the record does not
// declare are ignored, and so are the kinds of members declared `unused` (kept for the record, read
// by no one): they take any value, an array or object as its JSON text. The text is not the
// expected record (nullopt, with `error` saying why) when it is not JSON, is not an object, a used
// member has a kind that does not fit (an array where a text is declared), a member declared
// required is missing, or none of a `requireAny` group is given (missing or null).
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

namespace detail {
/// The JSON object in `text`, or nullopt with `error` set.
std::optional<nlohmann::json> parseJsonObject(std::string_view text, std::string& error);
/// The text of a scalar member; false (with `error`) for arrays and objects.
bool jsonScalarText(const nlohmann::json& value, std::string& out, std::string& error);
}  // namespace detail

enum class JsonPresence { Optional, Required };

template <class T>
class JsonMembers {
public:
    JsonMembers& text(const char* name, std::string T::*member, JsonPresence presence = JsonPresence::Optional) {
        add(name, presence, [member](T& self, const nlohmann::json& v, std::string& error) {
            return detail::jsonScalarText(v, self.*member, error);
        });
        return *this;
    }

    /// A member the game does not use: any value, never a reason to refuse the record.
    JsonMembers& unused(const char* name, std::string T::*member) {
        add(name, JsonPresence::Optional, [member](T& self, const nlohmann::json& v, std::string& error) {
            if (!detail::jsonScalarText(v, self.*member, error)) self.*member = v.dump();
            return true;
        });
        return *this;
    }

    /// At least one of these members must be given, with a value other than null.
    JsonMembers& requireAny(std::vector<std::string> names) {
        anyOf_.push_back(std::move(names));
        return *this;
    }

    template <class R>
    JsonMembers& record(const char* name, R T::*member, JsonPresence presence = JsonPresence::Optional) {
        add(name, presence, [member](T& self, const nlohmann::json& v, std::string& error) {
            return JsonMembers<R>::read(self.*member, v, error);
        });
        return *this;
    }

    /// Fills `out` from the object `json`; false with `error` naming the member path.
    static bool read(T& out, const nlohmann::json& json, std::string& error) {
        if (!json.is_object()) {
            error = "expected an object, got " + std::string(json.type_name());
            return false;
        }
        JsonMembers m;
        T::jsonMembers(m);
        for (const Member& member : m.members_) {
            auto it = json.find(member.name);
            if (it == json.end()) {
                if (member.presence == JsonPresence::Required) {
                    error = "member \"" + member.name + "\" is missing";
                    return false;
                }
                continue;
            }
            std::string inner;
            if (!member.read(out, *it, inner)) {
                error = "member \"" + member.name + "\": " + inner;
                return false;
            }
        }
        for (const std::vector<std::string>& group : m.anyOf_) {
            auto given = [&json](const std::string& name) {
                auto it = json.find(name);
                return it != json.end() && !it->is_null();
            };
            if (std::none_of(group.begin(), group.end(), given)) {
                error = "none of the members";
                for (size_t i = 0; i < group.size(); ++i) error += (i ? " or \"" : " \"") + group[i] + "\"";
                error += " is given";
                return false;
            }
        }
        return true;
    }

private:
    struct Member {
        std::string name;
        JsonPresence presence;
        std::function<bool(T&, const nlohmann::json&, std::string&)> read;
    };
    void add(const char* name, JsonPresence presence, std::function<bool(T&, const nlohmann::json&, std::string&)> fn) {
        members_.push_back(Member{name, presence, std::move(fn)});
    }
    std::vector<Member> members_;
    std::vector<std::vector<std::string>> anyOf_;
};

/// Reads `text` as a T; nullopt when it is not the expected record (`error`, if given, says why).
template <class T>
std::optional<T> readJsonRecord(std::string_view text, std::string* error = nullptr) {
    std::string why;
    std::optional<T> out;
    if (auto json = detail::parseJsonObject(text, why)) {
        T record{};
        if (JsonMembers<T>::read(record, *json, why)) out = std::move(record);
    }
    if (!out && error) *error = why;
    return out;
}

}  // namespace platform
