// The measurements; each adds its rows, every subject against a baseline measured
// in the same run.
#pragma once

#include "Subjects.h"
#include "Table.h"
#include "tests/win32support/ThisProgram.h"

namespace bench {

void MeasureCpuWhileWaiting(Subjects& subjects, Table& table);
void MeasureExitToReturn(Subjects& subjects, Table& table);
void MeasureRunOverhead(Subjects& subjects, Table& table);
void MeasureResponsiveness(Subjects& subjects, Table& table);
void MeasureFootprintAndScale(Subjects& subjects, Table& table);
void MeasureRunInterface(Subjects& subjects, Table& table);

}  // namespace bench
