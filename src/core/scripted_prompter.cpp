/*
 * Plays the user from two independent queues, one of single answers and one of whole lists. Every
 * question or message is recorded before an answer is taken, so the record stays complete even
 * when the script has run out. Single answers are used up in the order of the calls, whichever
 * kind of question asks, so a script must follow the order of the run.
 */
#include "core/scripted_prompter.h"

namespace ondrel {

std::string ScriptedPrompter::Next() {
  // The default is returned without being used up, so it serves any number of further questions.
  if (answers_.empty()) return default_;
  std::string a = std::move(answers_.front());
  answers_.pop_front();
  return a;
}

std::vector<std::string> ScriptedPrompter::Texts() const {
  std::vector<std::string> out;
  out.reserve(shown_.size());
  for (const Shown& m : shown_) out.push_back(m.text);
  return out;
}

bool ScriptedPrompter::WasShown(const std::string& text) const {
  for (const Shown& m : shown_) {
    if (m.text == text) return true;
  }
  return false;
}

void ScriptedPrompter::Warning(const std::string& text) {
  shown_.push_back({"warning", text});
}
void ScriptedPrompter::Information(const std::string& text) {
  shown_.push_back({"information", text});
}
void ScriptedPrompter::Error(const std::string& text) {
  shown_.push_back({"error", text});
}

bool ScriptedPrompter::YesNo(const std::string& text) {
  shown_.push_back({"yesno", text});
  const std::string a = Next();
  return a == "yes" || a == "ok";
}

Prompter::Answer ScriptedPrompter::YesNoCancel(const std::string& text) {
  shown_.push_back({"yesnocancel", text});
  const std::string a = Next();
  if (a == "no") return Answer::No;
  if (a == "cancel") return Answer::Cancel;
  // Only "no" and "cancel" are singled out; any other answer, "ok" included, counts as Yes.
  return Answer::Yes;
}

bool ScriptedPrompter::OkCancel(const std::string& text) {
  shown_.push_back({"okcancel", text});
  const std::string a = Next();
  return a == "ok" || a == "yes";
}

std::optional<std::string> ScriptedPrompter::InputText(const std::string& caption,
                                                       const std::string& prompt,
                                                       const std::string& initial) {
  shown_.push_back({"input", caption + "|" + prompt});
  // The default is bypassed here: otherwise its "yes" would be entered as the text of the field.
  if (answers_.empty()) return initial;
  std::string a = Next();
  // "cancel" is reserved, so a script cannot enter that word as text.
  if (a == "cancel") return std::nullopt;
  return a;
}

std::optional<std::vector<std::string>> ScriptedPrompter::InputList(const std::string& caption,
                                                                    const std::string& prompt,
                                                                    std::size_t) {
  shown_.push_back({"list", caption + "|" + prompt});
  if (lists_.empty()) return std::nullopt;
  std::vector<std::string> l = std::move(lists_.front());
  lists_.pop_front();
  return l;
}

}  // namespace ondrel
