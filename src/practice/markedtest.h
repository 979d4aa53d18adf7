// Main menu item 4: series of random questions with a mark from 1 to 10 and percentages.
#pragma once

void MarkedTest();
