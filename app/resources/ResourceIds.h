// Resource ids shared by the program's code and its resource script (plain macros: the
// resource compiler reads this file too).
#pragma once

#define RUNHELD_PROGRAM_ICON 1
