#pragma once

#include "platform/SingletonBase.h"

// The first-play tutorial. Until its lessons are written it hands over to the first stage on
// its first frame and marks itself completed, exactly as the end of the script does.
class TutorialManager : public SingletonBase<TutorialManager> {
public:
    void Update_Tutorial();

protected:
    void OnCreate() override;
};
