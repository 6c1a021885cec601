#pragma once

#include "json/ContractsJsonContext.h"
#include <QMetaType>
#include <memory>

// A record made in code, held by a table row until the test body writes it.
class RecordToWrite {
public:
    RecordToWrite() = default;

    template <Brenvik::Record R>
    explicit RecordToWrite(R record)
        : record_(std::make_shared<const R>(std::move(record)))
        , write_([](const void* value) {
            return Brenvik::ContractsJsonContext::Default().Write(*static_cast<const R*>(value));
        }) {}

    [[nodiscard]] Brenvik::JsonResult<QByteArray> Write() const { return write_(record_.get()); }

private:
    std::shared_ptr<const void> record_;
    Brenvik::JsonResult<QByteArray> (*write_)(const void*) = nullptr;
};
Q_DECLARE_METATYPE(RecordToWrite)

// Rows (record, expected): a record made in code and the exact text written for it.
void AddRecordWriteRows();
// Rows (type, input, expected): the record type by name, a text to read as that type, and the
// text written for what was read, or "error: <message>".
void AddRecordReadRows();
