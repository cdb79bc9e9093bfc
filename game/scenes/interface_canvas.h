#pragma once

#include <vector>

struct InterfaceStyle;
struct Language;
class UIManager;

// The interface of the whole game, on a canvas object of its own: the main menu with the question
// before Play throws a match away, the gender choice, the in-game bar with the turn cue and the
// hints, the item highlight, the result, the pause screen, the settings with the question before
// a reset, the save warning and the loading fade,
// each element shaped by `style`. The canvas carries the interface controller, which keeps it
// across scene loads; when a controller exists already, the new one removes itself and nothing
// more is built. The style (and the sprites it holds) must outlive the canvas.
// Its texts are built in the style's labels; `languages`, when given, are the others it can be
// said in (UIManager::UseLanguage), and must outlive it too.
UIManager& BuildInterfaceCanvas(const InterfaceStyle& style,
                                const std::vector<Language>* languages = nullptr);
