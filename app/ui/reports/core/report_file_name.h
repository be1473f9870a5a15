// The suggested name of an exported report file.
#pragma once

#include <string>
#include <string_view>

namespace pendrel::ReportFileName {

// The client name reduced to letters, marks, numbers and "_": every run of
// other characters between kept ones becomes one "-", runs at either end
// vanish; cut to 60 user-perceived characters; "Client" when nothing is left.
// No path separator or dot can pass.
std::string fileSafe(std::string_view client);

// "Report-", the safe client, "-", the first day, the suffix, "." and the extension.
std::string make(std::string_view client, std::string_view firstDay, std::string_view suffix,
                 std::string_view extension);

}  // namespace pendrel::ReportFileName
