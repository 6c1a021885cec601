#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Brenvik::json_detail {

// The one table of pre-encoded member names ("name":), one entry per distinct name of the
// registered records, in the order the records first use them.
class JsonPropertyNameTable {
public:
    static const JsonPropertyNameTable& Instance();

    std::string_view Find(std::string_view name) const;
    std::size_t Size() const { return encoded_.size(); }

    void Add(std::string_view name);

private:
    std::vector<std::string> encoded_;
};

// `name` as the writer puts it before a value: quoted, escaped, followed by a colon.
std::string EncodeName(std::string_view name);

} // namespace Brenvik::json_detail
