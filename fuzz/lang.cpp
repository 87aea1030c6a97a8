// The language table: parsed, then a Dil applies it to a canvas of texts (some holding the table's
// own keys) and switches through every language and back to the authored wording, which must then
// show again exactly (sizes at most as authored: they are recomputed, not remembered).
#include "data/data_types.h"
#include "localisation/Dil.h"
#include "localisation/lang_table.h"
#include "localisation/localisation_types.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "support.h"

namespace {

const fuzz::fs::path& assets() {
    static const fuzz::fs::path dir = fuzz::scratch() / "assets";
    return dir;
}

/// Texts to translate: plain words, and the table's first keys alone and inside a sentence.
std::vector<std::string> labelsFor(std::string_view table) {
    std::vector<std::string> labels = {"Level", "Level complete", "", "12"};
    try {
        const auto rows = localisation::parseLangTable(table);
        for (size_t i = 0; i < rows.size() && i < 4; ++i) {
            labels.push_back(rows[i][0]);
            labels.push_back("<" + rows[i][0] + "> and " + rows[i][0]);
        }
    } catch (const localisation::LangTableError&) {
        // The Dil meets the same error and reports it.
    }
    return labels;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    platform::registerUiTypes();
    playerdata::registerDataTypes();
    localisation::registerLocalisationTypes();
    fuzz::writeFile(assets() / "lang" / "index.json", R"({"tables": {"Fuzz": "fuzz.txt"}})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view table = fuzz::text(data, size);
    fuzz::writeFile(assets() / "lang" / "fuzz.txt", table);
    platform::Engine engine(platform::EngineConfig{.assetsDir = assets()});
    const std::vector<std::string> labels = labelsFor(table);
    std::vector<platform::Text*> texts;
    for (const std::string& label : labels) {
        platform::GameObject& object = engine.createObject("Label");
        auto* text = object.addComponent<platform::Text>();
        text->text = label;
        text->fontSize = 20;
        texts.push_back(text);
    }
    Dil* dil = engine.createObject("Lang").addComponent<Dil>();
    dil->csvFile = "Fuzz";
    engine.frame(1.f / 60.f);  // the Dil starts: reads the table and applies the stored language
    const int languages = dil->languageCount();
    for (int id = -1; id <= languages; ++id) dil->SetLang(id);
    if (languages > 0) {
        dil->SetLang(0);
        for (size_t i = 0; i < texts.size(); ++i) {
            FUZZ_CHECK(texts[i]->text == labels[i], "language 0 shows the authored texts again");
            // Sizes are recomputed on the way back (truncated product, then truncated quotient), so
            // a round trip may lose a point or more but never grows a text or turns it negative.
            FUZZ_CHECK(texts[i]->fontSize >= 0 && texts[i]->fontSize <= 20,
                       "language 0 never shows a text larger than authored");
        }
    }
    return 0;
}
