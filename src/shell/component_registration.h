// Registers every component type the scene files may name.
#pragma once

void RegisterAllComponents();
