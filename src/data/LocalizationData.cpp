#include "data/LocalizationData.h"

#include "data/TLocalizationData.h"

LocalizationData::LocalizationData(const TLocalizationData& form)
    : index(form.index.Value()), english(form.english.Value()), korea(form.korea.Value()) {}
