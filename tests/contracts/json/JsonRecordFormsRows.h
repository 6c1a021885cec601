#pragma once

// Rows of the record-form tables of JsonRecordFormsTest: (written, expected).
void AddRecordWriteRows();
// Rows (type, input, expected): the text written after reading `input` as `type`, or
// "error: <message>".
void AddRecordReadRows();
