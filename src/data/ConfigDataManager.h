#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "data/ConfigData.h"
#include "data/TableData.h"
#include "platform/core/SingletonBase.h"

// Typed tuning entries of the config table. The same key may exist once per type.
class ConfigDataManager : public SingletonBase<ConfigDataManager> {
public:
    static constexpr const char* kObjectName = "ConfigDataManager";

    void LoadData();
    // Files the entry by its type; an entry of any other type is filed nowhere.
    void SetTableData(const std::string& type, const ConfigData& data);
    // Each sets `value` to the default, then to the stored value when the key is there.
    bool GetInt(const std::string& key, int32_t& value) const;
    bool GetFloat(const std::string& key, float& value) const;
    bool GetString(const std::string& key, std::string& value) const;
    void DownLoadAndSaveData();

protected:
    void OnCreate() override;

private:
    void LoadConfigTable(const TableData& tData);

    std::map<std::string, std::string> dicStringConfig;
    std::map<std::string, int32_t> dicintConfig;
    std::map<std::string, float> dicfloatConfig;
};
