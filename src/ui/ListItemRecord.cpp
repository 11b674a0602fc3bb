/*
 * Copies three ready-made strings into a row's labels exactly as given; a label left unset is
 * skipped and the others still get their text.
 */
#include "ui/ListItemRecord.h"

#include "platform/text/TextLabel.h"

void ListItemRecord::SetListItemInfo(std::string_view recordNumber, std::string_view recordValue,
                                     std::string_view stageNumber) {
    if (recordNumberText != nullptr) {
        recordNumberText->SetText(recordNumber);
    }
    if (recordValueText != nullptr) {
        recordValueText->SetText(recordValue);
    }
    if (stageText != nullptr) {
        stageText->SetText(stageNumber);
    }
}
