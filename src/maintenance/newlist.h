// Typing word pairs: a new list (main menu item 1) and pairs appended to an existing one (item 8).
#pragma once

void NewList();
void AppendToList();
