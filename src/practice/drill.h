// Main menu item B: every pair asked until it has been answered right, timed with the clock.
#pragma once

void DrillUntilRight();
