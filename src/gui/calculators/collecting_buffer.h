#pragma once

// The calculators, estimation and the tests collect their text in the start-up
// report window and hand it to the current report window on their report button.
#include <functional>
#include <string>

namespace ondrel::gui {

void ClearCollectingBuffer();
void AppendToCollectingBuffer(const std::string& text);
// Appends the buffer to the current report window, clears it and shows that window.
void HandOverCollectedText();
// Appends straight to the current report window (ahead of the buffered lines).
void AppendToCurrentReport(const std::string& text);

// Runs a calculation from a button: a fault of the arithmetic ends it with an
// error box instead of escaping the slot; the busy cursor when asked.
void RunGuarded(const std::function<void()>& work, bool busy = false);

}  // namespace ondrel::gui
