#pragma once

// What the browser build tells its page tests (tests/web): the functions the page calls are in
// web_test_hook.cpp; they only read the game, and the bot's counter of its own claim taps.
namespace web_test_hook {

// After each frame the loop draws.
void CountFrame();
// The loop has stopped drawing: nothing moves until an event or a timed change.
void CountRest();

}  // namespace web_test_hook
