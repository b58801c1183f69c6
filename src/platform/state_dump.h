// The state dump: time, store and every active object with its transform and registered fields, as JSON.
#pragma once

#include <string>

class Engine;

std::string DumpState(Engine& engine);
bool WriteStateDump(Engine& engine, const std::string& path);
