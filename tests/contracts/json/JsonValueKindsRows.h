#pragma once

// Rows (kind, input, expected) of the value-kind tables.
void AddRoundTripRows();
void AddReadFailuresRows();
