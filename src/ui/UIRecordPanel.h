#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

class ListItemRecord;

// The best-score list: refilled from the records each time it opens.
class UIRecordPanel : public wr::Component {
public:
    std::vector<ListItemRecord*> listRecordItem;  // scene-set, in display order

    // Score and stage pairs, best first; rows beyond the entries stay hidden, entries beyond
    // the rows are skipped.
    void SetRecordInfo(const std::vector<std::pair<int32_t, int32_t>>& dic);
};
