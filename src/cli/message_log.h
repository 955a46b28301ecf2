#pragma once

#include <streambuf>
#include <string>

namespace ondrel::cli {

// Standard error's copy for --json: every character passes on to `next` unchanged
// and is kept, so the document lists exactly the messages the user saw, whichever
// part of the run wrote them.
class MessageLog : public std::streambuf {
 public:
  explicit MessageLog(std::streambuf* next) : next_(next) {}
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  const std::string& Text() const { return text_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override { return next_->pubsync(); }

 private:
  std::streambuf* next_;
  std::string text_;
};

}  // namespace ondrel::cli
