#pragma once

namespace escort {

// Whether the level on screen has been lost: the current finish menu was last handed a failure
// (EASY::Fail), and no completion since. A scene loaded afresh is not lost: its finish menu is
// a new one, and there is none at all until its first frame.
bool levelLost();

// Whether the level on screen has ended, won or lost: its finish menu has been handed a result.
bool levelEnded();

}  // namespace escort
