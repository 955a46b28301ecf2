#include "cli/json_file.h"

#include <exception>

#include "table/file_access.h"

namespace ondrel::cli {

std::vector<std::string> MessagesOfText(const std::string& written) {
  std::vector<std::string> messages;
  std::string current;
  for (std::size_t i = 0; i < written.size(); ++i) {
    const char c = written[i];
    if (c == '\n') {
      messages.push_back(current);
      current.clear();
    } else if (c == '\r') {
      // "\r\n" ends the message as "\n" does; a "\r" alone breaks a line inside it.
      if (i + 1 < written.size() && written[i + 1] == '\n') continue;
      current += '\n';
    } else {
      current += c;
    }
  }
  if (!current.empty()) messages.push_back(current);
  return messages;
}

nlohmann::json ResultDocument(const std::string& subcommand, const Outcome& outcome,
                              const std::vector<std::string>& messages) {
  nlohmann::json document = {
      {"format", kJsonFormat},
      {"subcommand", subcommand},
      {"status", outcome.status == kDone ? "done" : "refused"},
      {"exit_status", outcome.status},
      {"messages", messages},
  };
  for (const auto& [key, value] : outcome.json.items()) document[key] = value;
  return document;
}

std::string SaveResultJson(const std::string& path, const nlohmann::json& document) {
  try {
    // Texts come from the user's tables: a byte that is no UTF-8 becomes U+FFFD
    // instead of stopping the write.
    WriteWholeFile(path,
                   document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace ondrel::cli
