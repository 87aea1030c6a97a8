#pragma once
// JSON from outside the game. Every reader of a file or an answer goes through parseJson() or
// readJsonFile(): text that nests deeper than kJsonMaxDepth is refused while it is parsed (a
// hostile file cannot exhaust the stack of whatever walks the value later), every error the
// library can raise comes back as a message instead of an exception, and a file larger than the
// cap of its kind is refused before it is read whole. Messages quote values through
// jsonExcerpt(), never whole.
//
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
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

/// Deepest nesting of arrays and objects accepted in any JSON we read (our scenes use under 20).
inline constexpr int kJsonMaxDepth = 200;

/// The largest file of each kind the game reads, in bytes.
namespace file_cap {
inline constexpr std::uintmax_t kSettings = 1u << 20;   ///< --settings and the shipped settings
inline constexpr std::uintmax_t kScenario = 1u << 20;   ///< --scenario
inline constexpr std::uintmax_t kScene = 64u << 20;     ///< a scene or a prefab (bus template)
inline constexpr std::uintmax_t kList = 1u << 20;       ///< the scene, resource, sound and language lists
inline constexpr std::uintmax_t kLangTable = 8u << 20;  ///< a language table
}  // namespace file_cap

/// Parses JSON text. nullopt when it is not JSON, nests deeper than kJsonMaxDepth, or holds a
/// number beyond the double range; `error` then says what and where ("line 3, column 7: ...").
std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error);

/// The bytes of `file`, at most `cap` of them. nullopt when it cannot be read or is larger (a
/// device such as /dev/zero is read only up to the cap); `error` says which, without the name.
std::optional<std::string> readCappedFile(const std::filesystem::path& file, std::uintmax_t cap, std::string& error);

/// readCappedFile() and parseJson() together; `error` says what is wrong, without the name.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::uintmax_t cap, std::string& error);

/// The start of a value's JSON text for messages, at most about `maxChars` characters ("..."
/// marks a cut), however big or deep the value is.
std::string jsonExcerpt(const nlohmann::json& value, size_t maxChars = 60);

/// `text` for a message: cut (between characters) to at most `maxChars` bytes and "...".
std::string textExcerpt(std::string_view text, size_t maxChars = 120);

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
