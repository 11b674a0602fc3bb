#include "app/SurvivalChart.h"
#include "app/WindowModule.h"
#include "app/WindowRun.h"

// The window module's one entry; the binary finds it by name and calls it as what it is, a
// function that returns an untyped pointer.
extern "C" const void* wr_window_module() {
    static const WindowModule::Api api{WR_WINDOW_MODULE_BUILD, &RunWindow,
                                       &SurvivalChart::WritePng};
    return &api;
}
