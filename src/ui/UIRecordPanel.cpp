/*
 * Hides every row before showing one per entry, so a shorter list leaves no rows over from a
 * longer one.
 */
#include "ui/UIRecordPanel.h"

#include <string>

#include "platform/core/SceneObject.h"
#include "ui/ListItemRecord.h"

void UIRecordPanel::SetRecordInfo(const std::vector<std::pair<int32_t, int32_t>>& dic) {
    for (ListItemRecord* row : listRecordItem) {
        if (row != nullptr) {
            row->Owner().SetActive(false);
        }
    }
    std::size_t i = 0;
    for (const auto& [score, stage] : dic) {
        if (i < listRecordItem.size() && listRecordItem[i] != nullptr) {
            listRecordItem[i]->SetListItemInfo(std::to_string(i + 1), std::to_string(score),
                                               std::to_string(stage));
            listRecordItem[i]->Owner().SetActive(true);
        }
        // A null row still uses up its rank: with the second row null, the third entry shows as 3.
        ++i;
    }
}
