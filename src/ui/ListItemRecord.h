#pragma once

#include <string_view>

#include "platform/core/Component.h"

namespace wr {
class TextLabel;
}  // namespace wr

// One row of the record list: rank, score and the stage reached.
class ListItemRecord : public wr::Component {
public:
    wr::TextLabel* recordNumberText = nullptr;  // scene-set
    wr::TextLabel* recordValueText = nullptr;   // scene-set
    wr::TextLabel* stageText = nullptr;         // scene-set

    void SetListItemInfo(std::string_view recordNumber, std::string_view recordValue,
                         std::string_view stageNumber);
};
