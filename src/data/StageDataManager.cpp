/*
 * Fills a map of stage records from the stage table and looks them up by stage number. LoadData
 * starts the download, and its callback turns each row into a form, then a StageData, then a map
 * entry, before telling GameManager the table is complete.
 */
#include "data/StageDataManager.h"

#include "data/TStageData.h"
#include "data/TableDataLoader.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void StageDataManager::OnCreate() {
    IsDuplicate();  // a second stage manager is tolerated
    Owner().MarkSurviveSceneChange();
}

void StageDataManager::LoadData() {
    // The callback captures this, so the manager must still exist when it runs.
    TableDataLoader::StartDownload(
        TableData::GoogleDocsID::STAGE, [this](const TableData& tData) { LoadStageTable(tData); },
        false);
}

void StageDataManager::LoadStageTable(const TableData& tData) {
    // One form is refilled for each row; StageData copies the values out.
    TStageData form;  // the game's tables are written with a decimal point
    std::size_t rowsRead = 0;
    for (const auto& [key, row] : tData.dicTableData) {
        if (TableData::RowLimitReached(rowsRead++, "Stage")) {
            break;
        }
        form.ReadRow(row);
        SetTableData(form.stageIndex.Value(), StageData(form));
    }
    // Also reached when the row limit ends the loop early.
    GameManager::Instance()->LoadCompleteTableData(TableData::GoogleDocsID::STAGE);
}

void StageDataManager::SetTableData(int32_t index, const StageData& data) {
    // emplace leaves an existing entry untouched.
    if (!dicItemData.emplace(index, data).second) {
        wr::Log::Warning("Stage " + std::to_string(index) +
                         " appears twice in the stage table; the first row is kept");
    }
}

const StageData* StageDataManager::GetStageData(int32_t stageIndex) const {
    auto it = dicItemData.find(stageIndex);
    if (it == dicItemData.end()) {
        wr::Log::Error("Not Exist Stage Data");
        return nullptr;
    }
    // Later insertions into a std::map do not move this record.
    return &it->second;
}

void StageDataManager::DownLoadAndSaveData() {
    TableDataLoader::StartDownload(TableData::GoogleDocsID::STAGE, nullptr, true);
}
