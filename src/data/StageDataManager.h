#pragma once

#include <cstdint>
#include <map>

#include "data/StageData.h"
#include "data/TableData.h"
#include "platform/core/SingletonBase.h"

// Holds one StageData per stage, keyed by the stage number (1, 2, ... without gaps).
class StageDataManager : public SingletonBase<StageDataManager> {
public:
    static constexpr const char* kObjectName = "StageDataManager";

    void LoadData();
    void SetTableData(int32_t index, const StageData& data);
    // The record of that stage, or null after logging "Not Exist Stage Data".
    const StageData* GetStageData(int32_t stageIndex) const;
    // The number of records: the last stage's number when they run from 1 without gaps.
    int32_t FinalStageIndex() const { return static_cast<int32_t>(dicItemData.size()); }
    // Authoring: refreshes the built-in copy from the online sheet.
    void DownLoadAndSaveData();

protected:
    void OnCreate() override;

private:
    void LoadStageTable(const TableData& tData);

    std::map<int32_t, StageData> dicItemData;
};
