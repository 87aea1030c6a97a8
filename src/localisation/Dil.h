#pragma once
// The language switch: rewrites every on-screen text of the open scenes into the selected
// language from a language table (see assets/lang/README.md), by replacing the text's longest
// key with that key's wording, and scales font sizes by the language's factor. It remembers each
// text it changed with its authored wording, so that the authored texts are put back before
// another language is applied and a text is never translated twice.
//
// The selected language is the player's `Lang` in the database: a Dil applies it when it starts,
// and the language buttons call SetLang.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "localisation/key_matcher.h"
#include "localisation/lang_table.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"
#include "platform/ui.h"

/// One text element changed by a translation, with its wording before it.
struct SafeText {
    platform::Handle<platform::Text> text;  ///< the element; empty once destroyed
    std::string first;                      ///< its text before the translation
};

class Dil : public platform::Component {
public:
    /// The language every start applies (the table needs at least kStartLanguage + 1 columns).
    static constexpr int kStartLanguage = 6;

    std::string csvFile;                         ///< name of the language table in assets/lang/index.json
    int langId = 0;                              ///< language applied; 0 is the authored wording
    std::vector<localisation::LangRow> diction;  ///< the parsed table, longest key first
    /// Source text -> wording in the language last applied by UpdateDictionary. One map for every
    /// Dil of the run, empty at the start of each run.
    static std::unordered_map<std::string, std::string> dictionary;
    float fontsize = 1.0f;              ///< font-size factor of the applied language (1 = unchanged)
    bool translated = false;            ///< the elements in `texts` carry a translation
    std::vector<SafeText> texts;        ///< elements changed by the last translation, in change order

    /// Reads the table and applies the player's stored language. A malformed table raises and
    /// nothing is translated or stored.
    void start() override;

    /// Puts the authored texts back, then applies language `id` and stores it as the player's
    /// language. An id that is not a column of the table is refused with a warning and changes
    /// nothing.
    void SetLang(int id);

    /// Reads `csvFile` into `diction` (sorted longest key first). Throws
    /// localisation::LangTableError on a malformed table; a table that cannot be found is logged
    /// and leaves `diction` empty.
    void ProcessCSV();
    /// Fills the shared dictionary from column `langId` of every row.
    void UpdateDictionary();
    /// Translates every text element that exists now into `langId` (nothing for language 0).
    void UpdateTexts();
    /// Gives every element in `texts` back its authored text and unscaled size.
    void UpdateTextsBack();
    /// Translates one element by the first key (longest first) found in its text.
    void Process(platform::Text& txt);

    /// Number of languages of the parsed table (0 before ProcessCSV or when it found no table).
    int languageCount() const { return diction.empty() ? 0 : static_cast<int>(diction.front().size()); }

    static void reflect(platform::Reflect<Dil>& r) { r.field("csvFile", &Dil::csvFile).op("SetLang", &Dil::SetLang); }

private:
    /// The keys of `diction` in its order, matched in one pass per text; looked up again after a
    /// new table is read (or rows were added or removed since), and shared with every Dil whose
    /// table has the same keys.
    const localisation::KeyMatcher& matcher();
    std::shared_ptr<const localisation::KeyMatcher> matcher_;
    bool matcherStale_ = true;
};
