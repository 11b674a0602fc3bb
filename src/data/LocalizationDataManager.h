#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/LocalizationData.h"
#include "data/TableData.h"
#include "platform/core/SingletonBase.h"

// The player-visible texts in English and Korean: loads the table, chooses the language and
// tells the labels when it changes.
class LocalizationDataManager : public SingletonBase<LocalizationDataManager> {
public:
    static constexpr const char* kObjectName = "LocalizationDataManager";

    // Codes of the platform's system-language numbering.
    static constexpr int32_t kEnglish = 10;
    static constexpr int32_t kKorean = 23;
    static constexpr const char* kLanguageKey = "Language";

    // Korean when the environment's locale is Korean, English otherwise.
    static int32_t SystemLanguageCode();

    using Listener = std::function<void(bool reset)>;
    // Subscribes a label for as long as its component lives.
    void AddListener(const wr::Component& owner, Listener callable);

    bool LoadComplete = false;
    int32_t CurrentLanguage() const { return language; }

    void LoadData();
    void SetTableData(int32_t index, const LocalizationData& data);
    // The stored language, or the system's when none is stored; writes nothing.
    void GetCurrentLanguageSettings();
    // The text of the index in the current language; empty after an error line when absent.
    std::string GetLocalizationData(int32_t index) const;
    // The same text for an entry that may be missing: null, and no line, when it is.
    const std::string* FindText(int32_t index) const;
    // Switches language, stores it and sets every label again.
    void UpdateLanguageText(int32_t newLanguage);
    void DownLoadAndSaveData();

protected:
    void OnCreate() override;

private:
    struct Subscriber {
        std::weak_ptr<wr::Component*> owner;
        Listener callable;
    };

    void LoadLocalizationTable(const TableData& tData);
    void Notify(bool reset);

    std::vector<Subscriber> listener;
    int32_t language = kEnglish;
    std::map<int32_t, LocalizationData> dicLocalization;
};
