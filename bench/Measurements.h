// The measurements; each adds its rows, every subject against a baseline measured
// in the same run.
#pragma once

#include <cstddef>
#include <string>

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
void MeasureStartInterface(Subjects& subjects, Table& table);

// Each way a whole run, 300 times in turns so that a drift of the machine falls on all
// alike: a row each against the first.
void AddWholeRunRows(Table& table, const std::string& measure, const Way* ways, std::size_t count);

}  // namespace bench
