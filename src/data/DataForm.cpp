#include "data/DataForm.h"

void DataForm::SetDataValues(const TableData::Row& row) {
    for (IValue* value : valueList) {
        value->Load(row);
    }
}
