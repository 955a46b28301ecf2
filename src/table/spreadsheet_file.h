#pragma once

#include <functional>
#include <string>

namespace ondrel {

// Writes a file so that an interrupted or failed export never leaves a damaged file
// under the target name: `write` fills a fresh temporary file beside the target,
// which is flushed to disk and then renamed over the target. On failure the
// temporary file is removed and the target is untouched.
void WriteFileAtomically(const std::string& path,
                         const std::function<void(const std::string& tempPath)>& write);

}  // namespace ondrel
