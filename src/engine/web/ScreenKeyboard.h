#pragma once

namespace com::ostrune::fennicrest {

// A phone's on-screen keyboard for the focused text field: in a browser on a touch screen, a
// hidden input of the page takes the typing (typing.pre.js) and queues it as the window's keys
// would be. Does nothing elsewhere.
void ShowScreenKeyboard(bool on);

}  // namespace com::ostrune::fennicrest
