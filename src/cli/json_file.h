#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/command.h"

// "--json FILE": the typed result of a run as a JSON document
// (docs/schema/ondrel-batch.schema.json).
namespace ondrel::cli {

// The schema's name for this layout of the document; a reader checks it before
// trusting the members.
inline constexpr const char* kJsonFormat = "ondrel-batch-result/1";

// The messages a run wrote to standard error, one entry each: a message ends with
// "\n", and the "\r" that breaks its lines (as the windows show them) becomes "\n".
std::vector<std::string> MessagesOfText(const std::string& written);

// The whole document of a finished run: format, subcommand, status, exit status,
// messages, then the outcome's own members.
nlohmann::json ResultDocument(const std::string& subcommand, const Outcome& outcome,
                              const std::vector<std::string>& messages);

// Writes the document through a temporary file renamed over `path` (a device or a
// pipe gets the bytes directly). Returns an empty string when saved, else the
// Portuguese reason.
std::string SaveResultJson(const std::string& path, const nlohmann::json& document);

}  // namespace ondrel::cli
