#pragma once

namespace com::ostrune::fennicrest {

struct WindowSize {
    int w = 0, h = 0;
};

// The window a request opens within the display's usable area (without the task bar and the
// title bar): as asked when it fits, else shrunk to fit with the same shape. An unknown area
// (0 or less) leaves the request as it is.
WindowSize FitWindowToArea(WindowSize asked, WindowSize area);

}  // namespace com::ostrune::fennicrest
