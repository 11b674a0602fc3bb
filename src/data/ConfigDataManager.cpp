/*
 * Sorts the rows of the config table into three maps, one per value type, and answers lookups by
 * key from them. LoadData starts the download, and its callback files the rows and then tells
 * GameManager that the table is done. A key is unique only within its type, so the same key can
 * stand in two maps.
 */
#include "data/ConfigDataManager.h"

#include "data/TConfigData.h"
#include "data/TableDataLoader.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace {
// emplace does not overwrite, so loading the table a second time keeps the old values and warns
// for each key already filed.
template <class Map, class Value>
void File(Map& map, const std::string& key, const Value& value, const std::string& type) {
    if (!map.emplace(key, value).second) {
        wr::Log::Warning("Config key " + key + " of type " + type +
                         " appears twice in the config table; the first row is kept");
    }
}
}  // namespace

void ConfigDataManager::OnCreate() {
    IsDuplicate();  // a second config manager is tolerated
    Owner().MarkSurviveSceneChange();
}

void ConfigDataManager::LoadData() {
    // The callback captures this, so the manager has to outlive the download.
    TableDataLoader::StartDownload(
        TableData::GoogleDocsID::CONFIG, [this](const TableData& tData) { LoadConfigTable(tData); },
        false);
}

void ConfigDataManager::LoadConfigTable(const TableData& tData) {
    TConfigData form;
    std::size_t rowsRead = 0;
    for (const auto& [key, row] : tData.dicTableData) {
        if (TableData::RowLimitReached(rowsRead++, "Config")) {
            break;
        }
        // One form serves every row; ConfigData takes its own copies before the next row
        // overwrites it.
        form.ReadRow(row);
        SetTableData(form.type.Value(), ConfigData(form));
    }
    // Reached after the row limit stops the loop too, and for an empty table.
    GameManager::Instance()->LoadCompleteTableData(TableData::GoogleDocsID::CONFIG);
}

// A row of another type is dropped silently here, since ConfigData's constructor has already
// logged it.
void ConfigDataManager::SetTableData(const std::string& type, const ConfigData& data) {
    if (type == "int") {
        File(dicintConfig, data.key, data.intValue, type);
    } else if (type == "float") {
        File(dicfloatConfig, data.key, data.floatValue, type);
    } else if (type == "string") {
        File(dicStringConfig, data.key, data.stringValue, type);
    }
}

bool ConfigDataManager::GetInt(const std::string& key, int32_t& value) const {
    value = 0;
    auto it = dicintConfig.find(key);
    if (it == dicintConfig.end()) {
        return false;
    }
    value = it->second;
    return true;
}

bool ConfigDataManager::GetFloat(const std::string& key, float& value) const {
    value = 0.0f;
    auto it = dicfloatConfig.find(key);
    if (it == dicfloatConfig.end()) {
        return false;
    }
    value = it->second;
    return true;
}

bool ConfigDataManager::GetString(const std::string& key, std::string& value) const {
    value.clear();
    auto it = dicStringConfig.find(key);
    if (it == dicStringConfig.end()) {
        return false;
    }
    value = it->second;
    return true;
}

void ConfigDataManager::DownLoadAndSaveData() {
    TableDataLoader::StartDownload(TableData::GoogleDocsID::CONFIG, nullptr, true);
}
