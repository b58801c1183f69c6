// The offer of a new version of the browser build: its text in the chosen language, and only between runs.
#pragma once

#include <string>

class Engine;

// The words of the offer to show now: empty while a run is on (started, paused or offering to continue), so
// no child is pulled out of a run; the chosen language's text at the menu.
std::string UpdateOfferText(Engine& engine);
