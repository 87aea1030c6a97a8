/*
 * Carries a language choice from the database to the screen and back. ProcessCSV fills diction,
 * UpdateTexts copies one column into the shared dictionary and takes the font factor from it, then
 * Process runs on each existing text element. Process records the old wording in texts before
 * rewriting. UpdateTextsBack undoes the change from texts and fontsize, so it has to run before
 * either is replaced; SetLang keeps that order.
 */
#include "localisation/Dil.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "data/Database.h"
#include "localisation/lang_assets.h"
#include "platform/log.h"

std::unordered_map<std::string, std::string> Dil::dictionary;

namespace {

constexpr const char* kTag = "Dil";

/// Truncates toward zero, held within int (a huge factor must not overflow the cast).
int truncateSize(float size) {
    // Only NaN differs from itself; it would pass both range checks below and reach the cast,
    // which is undefined for it.
    if (!(size == size)) return 0;
    if (size >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (size <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(size);
}

// The search resumes after the inserted wording, so a wording that contains its own key, such as
// "Go" to "Go on", is not expanded again.
void replaceAll(std::string& text, const std::string& key, const std::string& with) {
    // Keys are never empty (the parser refuses them), so this always advances.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + with.size()))
        text.replace(at, key.size(), with);
}

}  // namespace

void Dil::start() {
    langId = Database::Instance().Lang();
    ProcessCSV();
    if (diction.empty()) return;
    if (langId < 0 || langId >= languageCount()) {
        platform::logWarning(kTag, "stored language " + std::to_string(langId) + " is not in table \"" + csvFile +
                                       "\"; showing the authored texts");
        // With 0 the UpdateTexts call below returns at once.
        langId = 0;
    }
    UpdateTexts();
    // The shipped build then always shows language 6, whatever was stored, and stores 6. When that
    // is the language just applied, putting the texts back and translating them again would give
    // the same texts: only the choice is stored.
    if (translated && langId == kStartLanguage) {
        Database::Instance().Lang(kStartLanguage);
        return;
    }
    // A table of six columns or fewer has no column 6: SetLang then refuses, and the language
    // applied above stays on screen.
    SetLang(kStartLanguage);
}

void Dil::SetLang(int id) {
    if (id < 0 || id >= languageCount()) {
        platform::logWarning(kTag, "language " + std::to_string(id) + " is not in table \"" + csvFile + "\" (" +
                                       std::to_string(languageCount()) + " languages); nothing changed");
        return;
    }
    // Comes before langId and the font factor change, because the sizes are divided by the factor
    // that scaled them.
    UpdateTextsBack();
    langId = id;
    Database::Instance().Lang(id);
    UpdateTexts();
}

void Dil::ProcessCSV() {
    // Cleared first, so a missing or malformed table leaves no rows of an earlier one behind.
    diction.clear();
    std::string error;
    std::optional<std::string> text = localisation::loadLangTableText(csvFile, error);
    if (!text) {
        platform::logError(kTag, "\"" + gameObject().path() + "\" field csvFile: " + error);
        return;
    }
    diction = *localisation::sortedLangTable(*text);  // throws on a malformed table
    // A new table may have as many keys as the old one, which the count check in matcher() cannot
    // tell apart.
    matcherStale_ = true;
}

void Dil::UpdateDictionary() {
    assert(langId >= 0 && langId < languageCount());
    for (const localisation::LangRow& row : diction) dictionary[row[0]] = row[langId];
}

void Dil::UpdateTexts() {
    // Leaves translated false, so a later UpdateTextsBack has nothing to undo.
    if (langId == 0) return;
    if (langId < 0 || langId >= languageCount()) {
        platform::logWarning(kTag, "language " + std::to_string(langId) + " is not in table \"" + csvFile + "\"");
        return;
    }
    UpdateDictionary();
    // Drops the authored wordings of the last translation, which must be back in their elements by
    // now.
    texts.clear();

    auto it = dictionary.find("font_size");
    if (it == dictionary.end()) {
        platform::logWarning(kTag, "HATA:no \"font_size\" row in table \"" + csvFile + "\"");
    } else {
        const std::string& value = it->second;
        const std::optional<int> parsed = localisation::parseFontSizePercent(value);
        const int percent = parsed.value_or(0);
        if (!parsed) {
            platform::logWarning(kTag, "HATA:font_size \"" + value + "\" of language " + std::to_string(langId) +
                                    " is not a whole number");
        } else if (percent <= 0) {
            // A zero factor would make restoring divide by zero, and a negative one flips sizes.
            platform::logWarning(kTag, "HATA:font_size " + value + " of language " + std::to_string(langId) +
                                    " is not a positive percentage");
        } else {
            // An entry of "80" gives 0.8, so a size of 20 becomes 16.
            fontsize = static_cast<float>(percent) / 100.f;
        }
    }

    for (platform::Text* txt : platform::Text::all()) Process(*txt);
    translated = true;
}

void Dil::UpdateTextsBack() {
    if (!translated) return;
    for (const SafeText& safe : texts) {
        platform::Text* txt = safe.text.get();
        if (!txt) continue;  // destroyed since: nothing to put back
        txt->text = safe.first;
        txt->fontSize = truncateSize(static_cast<float>(txt->fontSize) / fontsize);
    }
    translated = false;
}

void Dil::Process(platform::Text& txt) {
    const int k = matcher().firstKey(txt.text);
    if (k < 0) return;
    const localisation::LangRow& row = diction[static_cast<size_t>(k)];
    // Saved before the replacement below, while the element still holds its old wording.
    texts.push_back(SafeText{platform::Handle<platform::Text>(&txt), txt.text});
    // Replaces every occurrence of this one key; other keys in the same text are not tried.
    replaceAll(txt.text, row[0], row[langId]);
    txt.fontSize = truncateSize(fontsize * static_cast<float>(txt.fontSize));
}

const localisation::KeyMatcher& Dil::matcher() {
    if (matcherStale_ || !matcher_ || matcher_->keyCount() != diction.size()) {
        // The views from keysOf are needed only during this call: shared() copies the keys it
        // keeps.
        matcher_ = localisation::KeyMatcher::shared(localisation::keysOf(diction));
        matcherStale_ = false;
    }
    return *matcher_;
}
