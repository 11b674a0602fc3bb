/*
 * Fills a map of texts from the downloaded table, then serves them by index in the current
 * language. Labels subscribe with a callback. They are notified once when the table has loaded and
 * again on each language switch, where the reset flag makes them replace a text they already show.
 */
#include "data/LocalizationDataManager.h"

#include "data/TLocalizationData.h"
#include "data/TableDataLoader.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/text/Culture.h"

int32_t LocalizationDataManager::SystemLanguageCode() {
    return wr::Culture::SystemUi().Language() == "ko" ? kKorean : kEnglish;
}

void LocalizationDataManager::OnCreate() {
    IsDuplicate();  // a second localization manager is tolerated
    Owner().MarkSurviveSceneChange();
}

// Only the owner's lifetime token is kept, so there is no unsubscribe call: Notify drops the entry
// once the token has expired.
void LocalizationDataManager::AddListener(const wr::Component& owner, Listener callable) {
    listener.push_back({owner.Lifetime(), std::move(callable)});
}

void LocalizationDataManager::LoadData() {
    TableDataLoader::StartDownload(
        TableData::GoogleDocsID::LOCALIZATION,
        [this](const TableData& tData) { LoadLocalizationTable(tData); }, false);
}

void LocalizationDataManager::LoadLocalizationTable(const TableData& tData) {
    TLocalizationData form;
    std::size_t rowsRead = 0;
    for (const auto& [key, row] : tData.dicTableData) {
        if (TableData::RowLimitReached(rowsRead++, "Localization")) {
            break;
        }
        // One form serves all rows. ReadRow puts a failed column back to its initial value, so a
        // bad cell can't carry over the previous row's text.
        form.ReadRow(row);
        SetTableData(form.index.Value(), LocalizationData(form));
    }
    GameManager::Instance()->LoadCompleteTableData(TableData::GoogleDocsID::LOCALIZATION);
    // Both this flag and the language must be set before Notify: labels ignore the call while the
    // flag is false, and would otherwise show the default language instead of the stored one.
    LoadComplete = true;
    GetCurrentLanguageSettings();
    Notify(false);
}

void LocalizationDataManager::SetTableData(int32_t index, const LocalizationData& data) {
    // emplace leaves an existing entry untouched, which is what keeps the first row of a repeated
    // index.
    if (!dicLocalization.emplace(index, data).second) {
        wr::Log::Warning("Localization index " + std::to_string(index) +
                         " appears twice in the localization table; the first row is kept");
    }
}

void LocalizationDataManager::GetCurrentLanguageSettings() {
    const int stored = GetEngine().Prefs().GetInt(kLanguageKey, SystemLanguageCode());
    // Any stored code other than kKorean counts as English, so `language` holds one of the two
    // known codes after this.
    language = stored == kKorean ? kKorean : kEnglish;
}

std::string LocalizationDataManager::GetLocalizationData(int32_t index) const {
    auto it = dicLocalization.find(index);
    if (it == dicLocalization.end()) {
        wr::Log::Error("Localization table has no entry for index " + std::to_string(index));
        return {};
    }
    return language == kKorean ? it->second.korea : it->second.english;
}

const std::string* LocalizationDataManager::FindText(int32_t index) const {
    auto it = dicLocalization.find(index);
    if (it == dicLocalization.end()) {
        return nullptr;
    }
    // Points into the map entry itself, which later insertions don't move. After a language switch
    // the pointer still leads to the old language's text, so look it up again.
    return language == kKorean ? &it->second.korea : &it->second.english;
}

void LocalizationDataManager::UpdateLanguageText(int32_t newLanguage) {
    language = newLanguage;
    GetEngine().Prefs().SetInt(kLanguageKey, newLanguage);
    Notify(true);
}

void LocalizationDataManager::Notify(bool reset) {
    std::erase_if(listener, [](const Subscriber& s) { return s.owner.expired(); });
    // A label made by a listener joins from the next notification on.
    const size_t count = listener.size();
    // The count is fixed beforehand because a callback may add listeners. The owner is checked
    // again since an earlier callback in this round may have destroyed it.
    for (size_t i = 0; i < count; ++i) {
        if (!listener[i].owner.expired()) {
            // Called through a copy: if the callback adds a listener, the vector may reallocate
            // and destroy the stored function while it runs.
            Listener callable = listener[i].callable;
            callable(reset);
        }
    }
}

void LocalizationDataManager::DownLoadAndSaveData() {
    TableDataLoader::StartDownload(TableData::GoogleDocsID::LOCALIZATION, nullptr, true);
}
